/*
 * Copies a file with its bare line feeds turned into CR LF pairs and reports the outcome as a
 * message for the user. ConvertUnixToDos reads the source whole, converts it in memory with
 * DosLineEnds and goes on to write only when the target's name is still free.
 */
#include "tools/unix_to_dos.h"

#include <system_error>

#include "storage/text_file.h"

namespace qor {

std::string DosLineEnds(std::string_view text, std::size_t& converted) {
    converted = 0;
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The test looks back in the input, not in the output: "a\n\r\n" becomes "a\r\n\r\n" with
        // a count of 1.
        if (c == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
            ++converted;
        }
        out += c;
    }
    return out;
}

UnixToDosOutcome ConvertUnixToDos(const std::filesystem::path& source,
                                  const std::filesystem::path& target) {
    UnixToDosOutcome outcome;
    std::error_code error;
    // symlink_status does not follow a link, so a link whose destination is gone still counts as
    // an existing target.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
        outcome.message = kTargetExists;
        return outcome;
    }
    const std::optional<std::string> bytes = ReadWholeFile(source);
    if (!bytes) {
        outcome.message = "Cannot open file \"" + source.string() + "\"";
        if (const std::error_code reason = UnreadableReason(source))
            outcome.message += ": " + reason.message();
        return outcome;
    }
    const std::string converted = DosLineEnds(*bytes, outcome.converted);
    // The target was checked above; should it appear meanwhile, the new file is refused too.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
        outcome.message = kTargetExists;
        return outcome;
    }
    std::error_code reason;
    if (!ReplaceFileContents(target, converted, std::nullopt, &reason)) {
        outcome.message = "Cannot write file \"" + target.string() + "\"";
        if (reason) outcome.message += ": " + reason.message();
        // DosLineEnds has already set the count, which must not stand for a file that was not
        // written.
        outcome.converted = 0;
        return outcome;
    }
    outcome.written = true;
    outcome.message = std::to_string(outcome.converted) + std::string(kRecordsConverted);
    return outcome;
}

}  // namespace qor
