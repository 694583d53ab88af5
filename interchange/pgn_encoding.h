// The encodings of PGN files: they come in UTF-8 (with or without a byte-order mark) or in a
// single-byte code page; the program's texts are Windows-1252, and the export writes UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The bytes of a file as Windows-1252 text: a UTF-8 byte-order mark is dropped; valid UTF-8
// is converted, each character without a Windows-1252 byte folded to its closest form (Đ to
// D, ő to ö) and only one without any form becoming "?"; anything else is taken as
// Windows-1252 already. With foldedAt, the offsets in the result where a folded character
// stands (or would have, for one dropped) are appended to it, in order.
std::string Windows1252FromFileBytes(std::string_view bytes,
                                     std::vector<std::size_t>* foldedAt = nullptr);

// Valid UTF-8 converted as Windows1252FromFileBytes converts it (a byte-order mark included),
// appended to `out`; the offsets in `out` of the folded characters appended to foldedAt.
void AppendWindows1252OfUtf8(std::string_view bytes, std::string& out,
                             std::vector<std::size_t>* foldedAt = nullptr);

// Windows-1252 text as UTF-8.
std::string Utf8FromWindows1252Text(std::string_view text);

}  // namespace qor
