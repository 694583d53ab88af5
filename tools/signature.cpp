/*
 * Turns the bytes of a small file into text with uniform line ends and hands the same text to the
 * clipboard and the e-mail window. Nothing is touched when the file cannot be read.
 */
#include "tools/signature.h"

#include "interchange/pgn_encoding.h"
#include "storage/text_file.h"
#include "tools/program_file.h"

namespace qor {

std::string SignatureText(std::string_view fileBytes) {
    const std::string decoded = Windows1252FromFileBytes(fileBytes);
    std::string text;
    for (std::string_view line : SplitLines(decoded)) {
        // Cutting by bytes is cutting by characters here, since the text is already Windows-1252.
        // Shorter lines pass whole.
        text += line.substr(0, kSignatureLineWidth);
        text += "\r\n";
    }
    return text;
}

bool AddSignature(Session& session) {
    const std::filesystem::path file =
        ProgramFile(PathFromName(session.app.startDirectory), kSignatureFileName);
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        session.platform.ShowMessage(std::string(kNoSignature) +
                                     std::string(session.app.startDirectory.View()));
        return false;
    }
    const std::string text = SignatureText(*bytes);
    session.platform.SetClipboardText(text);
    session.platform.PasteIntoEmailWindow(text);
    session.platform.Sound(Beep::Default);
    return true;
}

}  // namespace qor
