/*
 * Keeps lines without their ends and joins them with CR LF, so mixed line ends come out alike.
 */
#include "interchange/text_lines.h"

#include "storage/text_file.h"

namespace qor {

void TextLines::AddText(std::string_view text) {
    for (std::string_view line : SplitLines(text))
        lines_.emplace_back(line);
}

std::string TextLines::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace qor
