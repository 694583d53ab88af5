/*
 * Turns a game result into its text form; Unknown, like a value outside the enumeration, leaves
 * the switch and gives "*".
 */
#include "reference/reference_types.h"

namespace qor::reference {

std::string ResultText(GameResult result) {
    switch (result) {
        case GameResult::WhiteWins:
            return "1-0";
        case GameResult::Draw:
            return "1/2-1/2";
        case GameResult::BlackWins:
            return "0-1";
        case GameResult::Unknown:
            break;
    }
    return "*";
}

}  // namespace qor::reference
