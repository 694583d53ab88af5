// The bytes of a PGN file listed as the PGN dialog lists them: any bytes, in any encoding.
//
// The rows must be numbered from 1, lie in the text in order without overlapping, each start
// at a line holding an Event tag, with rising line numbers that count the line ends before
// them. The same file streamed from the disk, as the import reads it, must tell the same
// games with the same lines, texts and folded characters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "core/text_encoding.h"
#include "fuzz/fuzz_harness.h"
#include "interchange/pgn_encoding.h"
#include "interchange/pgn_game_stream.h"
#include "interchange/pgn_listing.h"

namespace {

using namespace qor;
using fuzz::Finding;

std::size_t LineOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') ++line;
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PgnFile file(bytes);
    const std::string& text = file.Text();
    if (IsValidUtf8(bytes) && text.size() > bytes.size()) Finding("decoding made the text longer");
    std::size_t previousEnd = 0;
    int number = 0;
    for (const PgnGameRow& row : file.Games()) {
        if (row.number != ++number) Finding("rows are not numbered in order");
        if (row.begin < previousEnd || row.begin > row.end || row.end > text.size())
            Finding("a game's text lies outside its place");
        if (row.line != LineOf(text, row.begin)) Finding("a row's line is not its Event line");
        if (text.find("Event", row.begin) >= text.find('\n', row.begin))
            Finding("a row starts at a line without Event");
        previousEnd = row.end;
    }
    if (!file.Games().empty() && file.Games().back().end != text.size())
        Finding("the last game does not run to the end");

    std::error_code reason;
    std::optional<PgnGameStream> stream =
        PgnGameStream::Open(fuzz::WriteInput("input.pgn", bytes), reason);
    if (!stream) Finding("the file written cannot be streamed");
    if (stream->Games() != file.Games().size()) Finding("the stream counts other games");
    PgnStreamGame game;
    std::size_t index = 0;
    while (stream->Next(game)) {
        if (index >= file.Games().size()) Finding("the stream tells more games");
        if (game.number != static_cast<int>(index) + 1 || game.line != file.Games()[index].line)
            Finding("a streamed game has another number or line");
        if (game.text != file.GameText(index)) Finding("a streamed game has another text");
        if (game.folded != file.FoldedIn(index)) Finding("a streamed game folds elsewhere");
        ++index;
    }
    if (index != file.Games().size()) Finding("the stream tells fewer games");
    return 0;
}
