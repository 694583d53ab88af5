// Characters that Windows-1252 has no place for, folded to their closest form in it: letters
// lose the marks the code page lacks (Đ to D, ć to c, ł to l) or take a near one (ő to ö),
// typographic dashes, quotes and spaces become their Windows-1252 or ASCII forms, and the
// figurine pieces their letters. Texts read from outside thus keep their words instead of "?".
#pragma once

#include <optional>
#include <string_view>

namespace qor {

// The Windows-1252 bytes of a character: its own byte when the code page has it, else its
// folded form (possibly empty: a combining mark or a zero-width character is dropped);
// nullopt when no form is known.
std::optional<std::string_view> Windows1252FormOf(char32_t code);

// True when the character has no byte of its own in Windows-1252 but a folded form.
bool IsFolded(char32_t code);

}  // namespace qor
