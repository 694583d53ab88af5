/*
 * Converts move languages to stored letters and back; the way back accepts only the exact capital,
 * so "e" or an empty text gives nullopt.
 */
#include "storage/language_letter.h"

namespace qor {

char LanguageLetter(MoveLanguage language) {
    switch (language) {
        case MoveLanguage::Espanol:
            return 'S';
        case MoveLanguage::Francais:
            return 'F';
        case MoveLanguage::Deutsch:
            return 'G';
        case MoveLanguage::English:
            // English shares the final return with values outside the enumerators.
            break;
    }
    return 'E';
}

std::optional<MoveLanguage> LanguageOfLetter(std::string_view letter) {
    if (letter == "E") return MoveLanguage::English;
    if (letter == "S") return MoveLanguage::Espanol;
    if (letter == "F") return MoveLanguage::Francais;
    if (letter == "G") return MoveLanguage::Deutsch;
    return std::nullopt;
}

}  // namespace qor
