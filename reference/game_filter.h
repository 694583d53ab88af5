// Which games of a collection a tree or a game list counts: by player, the player's colour,
// years, ratings and result. An empty filter counts every game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "reference/reference_types.h"

namespace qor::reference {

enum class PlayerColour : std::uint8_t { Either = 0, White = 1, Black = 2 };

// Bits of GameFilter::results.
namespace results {
inline constexpr std::uint8_t WhiteWins = 1;
inline constexpr std::uint8_t Draws = 2;
inline constexpr std::uint8_t BlackWins = 4;
inline constexpr std::uint8_t Unfinished = 8;  // "*" or no result
inline constexpr std::uint8_t All = 15;
}  // namespace results

struct GameFilter {
    // A player's name as the user types it (Windows-1252): "Smith", "Smith, J.", "smith john",
    // "J. Smith". Empty: any player. See PlayerNameMatches.
    std::string player;
    // The colour the named player had; with no player named, ignored.
    PlayerColour colour = PlayerColour::Either;
    // Years played, inclusive; 0 leaves that end open. A game without a year fails a bounded
    // range.
    int sinceYear = 0;
    int untilYear = 0;
    // Both players rated at least this (WhiteElo, BlackElo); 0: no bound. A game without a
    // rating for either side fails a bound.
    int minimumRating = 0;
    std::uint8_t results = results::All;

    bool IsEmpty() const {
        return player.empty() && sinceYear == 0 && untilYear == 0 && minimumRating == 0 &&
               results == results::All;
    }
};

// True if the stored name (as a PGN tag gives it) is the player the typed text names. Names
// are compared by surname and given names, ignoring case, accents, dots and the order
// "Surname, Given" or "Given Surname": the surname must be equal, and each given name present
// in both must agree, where an initial agrees with any name of that letter. So "Smith, J."
// matches "Smith, John", "Smith, J." and "Smith" but not "Smith, Anna"; "Smith" matches every
// Smith; "Smith, John" matches "Smith, J." but not "Smith, James". A one-word text (an online
// handle) must equal the surname or the whole name.
bool PlayerNameMatches(std::string_view typed, std::string_view stored);

// The same test prepared once for many stored names.
class PlayerMatcher {
  public:
    explicit PlayerMatcher(std::string_view typed);
    bool Matches(std::string_view stored) const;

  private:
    struct Wanted;
    std::shared_ptr<const Wanted> wanted_;
};

}  // namespace qor::reference
