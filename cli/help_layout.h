// Laying out qor's help for the width it is read at, as a manual page is: each synopsis and
// each line of explanation broken between words at the width, the lines that follow indented.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qor::cli {

// The width help is laid out at when stdout is no terminal.
inline constexpr std::size_t kPlainHelpWidth = 80;

// One paragraph broken between words so that no line passes `width` (a word longer than a line
// stands alone on its own): the first line after `indent` blanks, the others after `hang`
// blanks. Each line ends in "\n".
std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent, std::size_t hang);

// A synopsis laid out the same way, a bracketed group of it ("[--lines K]") kept on one line
// where it fits on one.
std::string WrappedSynopsis(std::string_view synopsis, std::size_t width, std::size_t indent,
                            std::size_t hang);

// Lines of text each wrapped at the width, a broken line's rest indented as far as the line
// itself was, and two more.
std::string WrappedLines(std::string_view lines, std::size_t width);

}  // namespace qor::cli
