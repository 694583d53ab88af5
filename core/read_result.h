// What a reading of outside bytes (a game file, a Genius file) came to: read in full, or where
// and why it stopped. The readers fill it, the window shows its message and `qor` names the
// file with its reason.
#pragma once

#include <cstddef>
#include <string>

namespace qor {

struct ReadResult {
    bool loaded = false;
    std::size_t line = 0;  // the line of the file where the reader stopped, from 1; 0 for none
    std::string reason;    // what it found there ("no field separator after the Sent date")
    // The program's own box before the one message, where one applies: "Node ...",
    // "Missing ID : ..." or "Elapsed".
    std::string notice;
    // What a reading that went through tells the user (variation moves left out), if anything.
    std::string warning;
    // The reader's one message for a failure ("Cannot restore from this file - absent or
    // corrupt?", "Error in import").
    std::string failure;

    // "line 7: no field separator after the Sent date".
    std::string ReasonText() const {
        if (reason.empty()) return {};
        return line == 0 ? reason : "line " + std::to_string(line) + ": " + reason;
    }
    // The window's message: the failure and the reason on the next line.
    std::string Message() const {
        std::string text = failure;
        if (!reason.empty()) text += "\n" + ReasonText();
        return text;
    }
};

}  // namespace qor
