// The encodings of PGN files: they come in UTF-8 (with or without a byte-order mark) or in a
// single-byte code page; the program's texts are Windows-1252, and the export writes UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace qor {

// The bytes of a file as Windows-1252 text: a UTF-8 byte-order mark is dropped; valid UTF-8
// is converted, each character without a Windows-1252 form becoming "?"; anything else is
// taken as Windows-1252 already.
std::string Windows1252FromFileBytes(std::string_view bytes);

// Windows-1252 text as UTF-8.
std::string Utf8FromWindows1252Text(std::string_view text);

}  // namespace qor
