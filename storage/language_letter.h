// The one letter that stands for a move language in the files the program keeps: E, S, F, G.
#pragma once

#include <optional>
#include <string_view>

#include "core/session.h"

namespace qor {

char LanguageLetter(MoveLanguage language);
// The language of a letter; nullopt for anything else.
std::optional<MoveLanguage> LanguageOfLetter(std::string_view letter);

}  // namespace qor
