// Game texts are Windows-1252 bytes; terminals want UTF-8.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qor::cli {

// Every byte as its Windows-1252 character in UTF-8; the five bytes that code page leaves
// undefined become the control characters of the same number, as Windows maps them.
std::string Utf8FromWindows1252(std::string_view text);

// What the user typed, in the program's Windows-1252 texts; a character that code page has
// no room for is folded to its closest form there (Đ as D), and one without any form, or a
// byte that is not UTF-8, becomes "?".
std::string Windows1252FromUtf8(std::string_view text);

// A program message for the terminal: converted as above, except where it holds one of the
// file names: those are the file system's bytes, UTF-8 already, and are copied as they are.
std::string Utf8FromMessage(std::string_view text, std::span<const std::string> fileNames);

// A field of a printed row, UTF-8 already: each control character (a line break or a tab in
// a file name or a game text) becomes \n, \r, \t or \xHH, so that every row stays one line
// and its fields stay apart. Other characters, backslashes included, are kept as they are.
std::string RowField(std::string_view text);

// A row whose fields were joined with tabs elsewhere: each field as RowField gives it.
std::string RowOfFields(std::string_view row);

}  // namespace qor::cli
