// "Save Clip&board": the clipboard text written to a file the user names.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace qor {

inline constexpr std::string_view kSaveClipboardFilter =
    "PGN  (*.PGN)|*.pgn|Text (*.txt)|*.txt|All  (*.*)|*.*";
inline constexpr std::string_view kSaveClipboardFailed = "Failed";

enum class SaveClipboardOutcome { Saved, Cancelled, Failed };

// Asks for the file, then writes each line of the clipboard text ended by CR LF through a
// temporary file and a rename, so a failed write leaves an existing file whole. The text is
// written in UTF-8, unless the file it replaces was Windows-1252 (not valid UTF-8). "Failed" is
// shown when the file cannot be written.
SaveClipboardOutcome SaveClipboard(Platform& platform);

}  // namespace qor
