/*
 * Cuts a PGN file into games at its Event tag lines, in two passes over one open file handle. Open
 * runs a Lines reader over everything to settle the encoding and the game count, then rewinds and
 * sets up a second reader for Next. Lines turns blocks read from the disk into views of single
 * lines. Next converts those lines where the survey found UTF-8 and gathers them into current_,
 * which moves to the caller once the following Event line or the end shows it complete.
 */
#include "interchange/pgn_game_stream.h"

#include <cerrno>
#include <cstring>

#include "core/text_encoding.h"
#include "interchange/pgn_encoding.h"
#include "interchange/pgn_listing.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr std::size_t kPiece = 1 << 20;

// The line as the listing reads it: without its line end.
std::string_view Bare(std::string_view line) {
    // The order matters: "\r\n" loses both characters only when the "\n" goes first.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool MayBeTag(std::string_view line) {
    const std::size_t at = line.find_first_not_of(" \t");
    return at != std::string_view::npos && line[at] == '[';
}

bool IsEventLine(std::string_view line, std::string& value) {
    std::string_view name;
    return ReadTagLine(Bare(line), name, value) && name == "Event";
}

bool IsAscii(std::string_view line) {
    return AsciiRunAt(line, 0) == line.size();
}

}  // namespace

bool PgnGameStream::Lines::Next(std::string_view& line) {
    while (true) {
        // The mark is looked for once, when enough bytes are held to compare it whole or the file
        // has ended; until then no line is given out.
        if (!started_ && (end_ || held_.size() >= kUtf8ByteOrderMark.size())) {
            if (std::string_view(held_).starts_with(kUtf8ByteOrderMark))
                at_ = kUtf8ByteOrderMark.size();
            started_ = true;
        }
        if (started_) {
            const void* found = std::memchr(held_.data() + at_, '\n', held_.size() - at_);
            // Bytes without a "\n" are a line only at the end of the file; before that they may be
            // the start of a longer one, so more is read.
            if (found != nullptr || (end_ && at_ < held_.size())) {
                const std::size_t end =
                    found != nullptr
                        ? static_cast<std::size_t>(static_cast<const char*>(found) - held_.data()) +
                              1
                        : held_.size();
                // The view points into held_ and is good only until the next call, which may erase
                // or move those bytes.
                line = std::string_view(held_).substr(at_, end - at_);
                at_ = end;
                return true;
            }
        }
        if (end_) return false;
        // Lines already given out are dropped and the unfinished one moves to the front, so a line
        // longer than kPiece simply grows held_ by further pieces.
        held_.erase(0, at_);
        at_ = 0;
        const std::size_t before = held_.size();
        held_.resize(before + kPiece);
        const std::size_t read = std::fread(held_.data() + before, 1, kPiece, file_);
        held_.resize(before + read);
        // A short read means the end or an error. A file of exactly kPiece bytes takes a second
        // read, of 0 bytes, to learn this.
        if (read < kPiece) {
            end_ = true;
            failed_ = std::ferror(file_) != 0;
        }
    }
}

std::optional<PgnGameStream> PgnGameStream::Open(const std::filesystem::path& file,
                                                 std::error_code& reason) {
    reason = UnreadableReason(file);
    if (reason) return std::nullopt;
    PgnGameStream stream;
    // Cleared so that an older error is not reported as the reason; EIO stands in when fopen sets
    // none.
    errno = 0;
    stream.file_.reset(std::fopen(file.c_str(), "rb"));
    if (!stream.file_) {
        reason = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
        return std::nullopt;
    }
    // The survey: is the whole file UTF-8, and how many games has it then or else. Only a line
    // with other bytes than ASCII can be a tag in one reading and not in the other.
    bool utf8 = true;
    std::size_t asUtf8 = 0;
    std::size_t asBytes = 0;
    std::string value;
    std::string converted;
    Lines lines(stream.file_.get());
    for (std::string_view line; lines.Next(line);) {
        const bool ascii = IsAscii(line);
        // Checking line by line is enough, since a "\n" byte never occurs inside a multi-byte
        // UTF-8 character.
        if (!ascii && utf8 && !IsValidUtf8(line)) utf8 = false;
        const bool event = MayBeTag(line) && IsEventLine(line, value);
        asBytes += event;
        if (ascii) {
            asUtf8 += event;
        } else if (utf8) {
            // Converted, a line may start otherwise (a character before its "[" dropped).
            converted.clear();
            AppendWindows1252OfUtf8(line, converted);
            asUtf8 += MayBeTag(converted) && IsEventLine(converted, value);
        }
    }
    if (lines.Failed()) {
        reason = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    stream.utf8_ = utf8;
    stream.games_ = utf8 ? asUtf8 : asBytes;
    // The survey left the handle at its end and its reader finished, so the second pass needs both
    // the rewind and a fresh Lines.
    std::rewind(stream.file_.get());
    stream.lines_ = std::make_unique<Lines>(stream.file_.get());
    return stream;
}

std::error_code PgnGameStream::Failure() const {
    if (lines_ && lines_->Failed()) return std::make_error_code(std::errc::io_error);
    return {};
}

bool PgnGameStream::Next(PgnStreamGame& game) {
    if (done_) return false;
    for (std::string_view line; lines_->Next(line);) {
        ++lineNumber_;
        std::string_view text = line;
        folded_.clear();
        if (utf8_ && !IsAscii(line)) {
            converted_.clear();
            AppendWindows1252OfUtf8(line, converted_, &folded_);
            text = converted_;
        }
        const bool event = MayBeTag(text) && IsEventLine(text, value_);
        bool whole = false;
        if (event) {
            if (gathering_) {
                game = std::move(current_);
                whole = true;
            }
            current_ = PgnStreamGame{};
            current_.number = ++numbered_;
            current_.line = lineNumber_;
            gathering_ = true;
        }
        if (gathering_) {
            // Offsets in folded_ count from the start of this line, so they are shifted by the
            // text gathered before it: 4 in a line added after 100 characters becomes 104. This
            // must come before the append.
            for (const std::size_t at : folded_)
                current_.folded.push_back(current_.text.size() + at);
            current_.text.append(text);
        }
        // Returns only now because the Event line just read already belongs to the next game and
        // had to be stored first.
        if (whole) return true;
    }
    done_ = true;
    if (!gathering_) return false;
    // A character dropped at the very end of the file stands at no character of the game.
    while (!current_.folded.empty() && current_.folded.back() >= current_.text.size())
        current_.folded.pop_back();
    game = std::move(current_);
    gathering_ = false;
    return true;
}

}  // namespace qor
