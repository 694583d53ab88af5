// Game texts are Windows-1252 bytes; Qt speaks UTF-16. Every text that crosses into or out of
// a Qt control goes through these two functions, so accented names ("Français", "Matériel")
// show and come back unchanged.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qor {

// Bytes 0x80-0x9F take their Windows-1252 meaning (the euro sign, curly quotes, dashes, Š,
// Œ, Ž, Ÿ ...); the five bytes that code page leaves unassigned keep the control code point
// of the same value, so every byte survives a round trip. The rest is Latin-1.
QString FromCp1252(std::string_view text);

// The inverse; a character the code page cannot hold is folded to its closest form there (Đ
// as D, ő as ö), and one without any form becomes "?".
std::string ToCp1252(const QString& text);

}  // namespace qor
