// Game texts are Windows-1252 bytes; terminals want UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qor::cli {

// Every byte as its Windows-1252 character in UTF-8; the five bytes that code page leaves
// undefined become the control characters of the same number, as Windows maps them.
std::string Utf8FromWindows1252(std::string_view text);

}  // namespace qor::cli
