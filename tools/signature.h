// The signature file "SIG.TXT" in the start folder, added to the e-mail window with
// Shift+F6.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kSignatureFileName = "SIG.TXT";
inline constexpr std::string_view kNoSignature = "No SIG.TXT file in ";
inline constexpr std::size_t kSignatureLineWidth = 255;

// The signature as one text (Windows-1252): every line of the file, each cut to 255
// characters and followed by CR LF. The file is read as UTF-8 when it is valid UTF-8, else as
// Windows-1252.
std::string SignatureText(std::string_view fileBytes);

// Shift+F6: the signature file's text goes on the clipboard and into the e-mail window, and
// the default beep sounds. A missing or unreadable file: "No SIG.TXT file in " + the start
// folder, and false.
bool AddSignature(Session& session);

}  // namespace qor
