// The games of a PGN file read from the disk one after another, as PgnFile lists them (a game
// from one Event tag line to the next) and with the same Windows-1252 text, without holding
// the file: memory stays the same however many games it has. The file is read twice: once to
// learn its encoding and count its games, once for the games.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace qor {

struct PgnStreamGame {
    int number = 0;                   // from 1
    std::size_t line = 0;             // of its Event tag, from 1
    std::string text;                 // Windows-1252, as PgnFile::GameText
    std::vector<std::size_t> folded;  // as PgnFile::FoldedIn
};

class PgnGameStream {
  public:
    // The file surveyed and opened for its games; the system's reason when it cannot be read.
    static std::optional<PgnGameStream> Open(const std::filesystem::path& file,
                                             std::error_code& reason);

    std::size_t Games() const { return games_; }
    // The next game, from the first; false after the last (or when the file fails now).
    bool Next(PgnStreamGame& game);
    // Why the file could not be read to its end; empty when it was (or still may be).
    std::error_code Failure() const;

  private:
    struct Closer {
        void operator()(std::FILE* file) const {
            if (file != nullptr) std::fclose(file);
        }
    };
    // The lines of the file in turn, each with its line end, the byte-order mark dropped.
    class Lines {
      public:
        explicit Lines(std::FILE* file) : file_(file) {}
        bool Next(std::string_view& line);
        bool Failed() const { return failed_; }

      private:
        std::FILE* file_;
        std::string held_;
        std::size_t at_ = 0;
        bool end_ = false;
        bool started_ = false;
        bool failed_ = false;
    };

    PgnGameStream() = default;

    std::unique_ptr<std::FILE, Closer> file_;
    std::unique_ptr<Lines> lines_;
    bool utf8_ = false;  // the file is UTF-8: converted
    std::size_t games_ = 0;
    std::size_t lineNumber_ = 0;
    PgnStreamGame current_;   // the game being gathered
    bool gathering_ = false;  // its Event line was met
    bool done_ = false;
    int numbered_ = 0;
    std::string converted_;  // a line in Windows-1252, reused
    std::vector<std::size_t> folded_;
    std::string value_;  // a tag value, reused
};

}  // namespace qor
