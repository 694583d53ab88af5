// Any bytes through the PGN tokenizer and the reader that walks its tokens for a visitor.
//
// Input: one byte for the size of the pieces a stream is read in (1 to 256), then the text.
//
// Every token must lie in the text at its offset, in order, and move the reading on; the
// reader must open and close games in turn with their places in order, balance every
// variation, and tell a stream read in pieces exactly what it tells for the whole text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "interchange/pgn_reader.h"
#include "interchange/pgn_tokenizer.h"

namespace {

using namespace qor;
using fuzz::Finding;

class Checker : public PgnVisitor {
  public:
    explicit Checker(std::string_view text) : text_(text) {}

    void BeginGame(const PgnGamePlace& p) override {
        if (open_) Finding("a game opened inside another");
        if (p.number != ++games_) Finding("games are not numbered in order");
        if (p.offset < lastEnd_ || p.offset >= text_.size()) Finding("a game starts out of place");
        open_ = true;
        Log('B', p.offset, p.line);
    }
    void Tag(std::string_view name, std::string_view value) override {
        Inside();
        log_ += 'T';
        log_ += name;
        log_ += '=';
        log_ += value;
    }
    bool EndTags() override {
        Inside();
        log_ += 'E';
        return true;
    }
    bool Move(const PgnMove& m) override {
        Inside();
        if (m.san.empty()) Finding("an empty move");
        if (text_.substr(m.offset, m.san.size()) != m.san) Finding("a move is not at its offset");
        Log('M', m.offset, static_cast<std::size_t>(m.number));
        log_ += m.san;
        return true;
    }
    void Comment(std::string_view text, PgnCommentKind kind) override {
        Inside();
        log_ += kind == PgnCommentKind::Braces ? '{' : ';';
        log_ += text;
    }
    void Nag(int code) override { Log('$', static_cast<std::size_t>(code), 0); }
    void BeginVariation() override {
        Inside();
        ++depth_;
        log_ += '(';
    }
    void EndVariation() override {
        Inside();
        if (--depth_ < 0) Finding("a variation closed that was not opened");
        log_ += ')';
    }
    void Result(std::string_view result) override {
        Inside();
        if (depth_ != 0) Finding("a result inside a variation");
        log_ += result;
    }
    void EndGame(const PgnGamePlace& p) override {
        Inside();
        if (depth_ != 0) Finding("a game closed with a variation open");
        if (p.end <= p.offset || p.end > text_.size()) Finding("a game ends out of place");
        lastEnd_ = p.end;
        open_ = false;
        Log('G', p.end, 0);
    }
    void Error(const PgnError& e) override {
        if (e.offset > text_.size()) Finding("a fault out of place");
        Log('!', e.offset, e.line);
        log_ += e.reason;
    }
    void Finish() const {
        if (open_) Finding("a game left open at the end");
    }
    const std::string& Log() const { return log_; }

  private:
    void Inside() const {
        if (!open_) Finding("told of a game that is not open");
    }
    void Log(char what, std::size_t a, std::size_t b) {
        log_ += what;
        log_ += std::to_string(a);
        log_ += ',';
        log_ += std::to_string(b);
    }

    std::string_view text_;
    std::string log_;
    std::size_t games_ = 0;
    std::size_t lastEnd_ = 0;
    bool open_ = false;
    int depth_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    PgnTokenizer tokenizer(text);
    std::size_t previous = 0;
    for (PgnToken t = tokenizer.Next(); t.kind != PgnTokenKind::End; t = tokenizer.Next()) {
        if (t.kind == PgnTokenKind::NeedMore) Finding("more asked of the whole text");
        if (t.offset < previous || t.text.empty()) Finding("a token does not move the reading on");
        if (text.substr(t.offset, t.text.size()) != t.text) Finding("a token is not at its offset");
        previous = t.offset + t.text.size();
        if (tokenizer.Position() < previous) Finding("the reading goes back");
    }

    Checker whole(text);
    PgnReader(whole).Read(text);
    whole.Finish();
    std::istringstream in{std::string(text)};
    Checker pieces(text);
    PgnReader(pieces).Read(in, piece);
    pieces.Finish();
    if (pieces.Log() != whole.Log()) Finding("a stream in pieces is told otherwise");
    return 0;
}
