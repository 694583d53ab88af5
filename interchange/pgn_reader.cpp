/*
 * Turns the tokens of PGN text into calls on a visitor, game by game. Both Read functions pass a
 * tokenizer to Drain, which hands its tokens to Take, where open_, inMoves_ and depth_ decide what
 * a token means. An opened game gets BeginGame, then EndTags, then EndGame, even when it has only
 * tags or the visitor passes over its moves. While skipping_ is set the tokens are still followed,
 * so that the end of the game is found.
 */
#include "interchange/pgn_reader.h"

#include <istream>

namespace qor {

void PgnReader::Read(std::string_view bytes) {
    PgnTokenizer tokens(bytes);
    Drain(tokens);
}

bool PgnReader::Read(std::istream& in, std::size_t piece) {
    // A piece of no bytes would never reach the end of the stream, and the loop below would not
    // finish.
    if (piece == 0) piece = 1;
    // Two buffers in turn: the tokenizer reads the old one while the next one is filled.
    std::string buffers[2];
    int held = 0;
    std::size_t heldOffset = 0;
    auto fill = [&](std::string& buffer) {
        const std::size_t before = buffer.size();
        buffer.resize(before + piece);
        in.read(buffer.data() + before, static_cast<std::streamsize>(piece));
        buffer.resize(before + static_cast<std::size_t>(in.gcount()));
        // A stream that ends exactly with a piece shows its end only at the next call, which adds
        // no bytes and returns true.
        return !in;  // the end (or a failure): no bytes follow
    };
    bool last = fill(buffers[held]);
    PgnTokenizer tokens(buffers[held], last, 0);
    while (!Drain(tokens)) {
        // Only the token the tokenizer could not finish is kept for the next piece.
        const std::size_t keep = tokens.Position();
        // With pieces of 4 bytes, "1.e4 e5" gives "1.e4" first; "e4" touches the end and is kept,
        // and the next buffer is "e4 e5" from offset 2. If no token was finished, the whole buffer
        // is kept and grows by a piece.
        std::string& next = buffers[1 - held];
        next.assign(buffers[held], keep - heldOffset);
        last = fill(next);
        tokens.Continue(next, last, keep);
        held = 1 - held;
        heldOffset = keep;
    }
    // Reaching the end sets the fail bit too, so only the bad bit tells a real failure.
    return !in.bad();
}

bool PgnReader::Drain(PgnTokenizer& tokens) {
    while (true) {
        const PgnToken token = tokens.Next();
        if (token.kind == PgnTokenKind::NeedMore) return false;
        Take(tokens, token);
        if (token.kind == PgnTokenKind::End) return true;
    }
}

void PgnReader::Open(PgnTokenizer& tokens, const PgnToken& token) {
    open_ = true;
    inMoves_ = false;
    skipping_ = false;
    depth_ = 0;
    number_ = 0;
    dots_ = 0;
    place_ = {++games_, token.offset, tokens.LineOf(token.offset), 0};
    visitor_.BeginGame(place_);
}

void PgnReader::StartMoves() {
    inMoves_ = true;
    if (!skipping_ && !visitor_.EndTags()) skipping_ = true;
}

// A game of tags alone still gets its EndTags here, and open variations are ended before EndGame.
// EndGame is told for a skipped game too.
void PgnReader::Close(std::size_t end) {
    if (!inMoves_) StartMoves();
    for (; depth_ > 0; --depth_) {
        if (!skipping_) visitor_.EndVariation();
    }
    place_.end = end;
    visitor_.EndGame(place_);
    open_ = false;
    skipping_ = false;
}

void PgnReader::Fault(PgnTokenizer& tokens, std::string_view reason, const PgnToken& token) {
    if (skipping_) return;
    visitor_.Error({reason, token.text, token.offset, tokens.LineOf(token.offset)});
}

void PgnReader::Take(PgnTokenizer& tokens, const PgnToken& token) {
    using Kind = PgnTokenKind;
    switch (token.kind) {
        case Kind::End:
            if (open_) {
                if (inMoves_ || depth_ > 0) Fault(tokens, "game without a result", token);
                if (depth_ > 0) Fault(tokens, "variation not closed", token);
                Close(lastEnd_);
            }
            return;
        case Kind::Invalid:
            // Text between games (a line of a program's own) opens no game.
            Fault(tokens, token.problem, token);
            if (open_) lastEnd_ = tokens.Position();
            return;
        case Kind::Tag:
            // A tag after the moves have begun belongs to a new game; the old one ends at its last
            // token, not at this tag.
            if (open_ && inMoves_) {
                Fault(tokens, "game without a result", token);
                if (depth_ > 0) Fault(tokens, "variation not closed", token);
                Close(lastEnd_);
            }
            if (!open_) Open(tokens, token);
            lastEnd_ = tokens.Position();
            if (skipping_) return;
            if (token.value.find('\\') == std::string_view::npos) {
                visitor_.Tag(token.name, token.value);
            } else {
                value_.clear();
                AppendTagValue(token.value, value_);
                visitor_.Tag(token.name, value_);
            }
            return;
        case Kind::VariationEnd:
            if (!open_ || depth_ == 0) {
                Fault(tokens, "variation not opened", token);
                if (open_) lastEnd_ = tokens.Position();
                return;
            }
            break;
        default:
            break;
    }
    // A game may begin without tags, and a comment or a result ends the tags just as a move does.
    if (!open_) Open(tokens, token);
    if (!inMoves_) StartMoves();
    lastEnd_ = tokens.Position();
    switch (token.kind) {
        case Kind::MoveNumber:
            number_ = token.number;
            dots_ = token.dots;
            return;
        case Kind::Move:
            if (!skipping_ && !visitor_.Move({token.text, number_, dots_, token.offset}))
                skipping_ = true;
            // A number serves one move: in "1.e4 e5" the visitor gets 1 with e4 and 0 with e5.
            number_ = 0;
            dots_ = 0;
            return;
        case Kind::Nag:
            if (!skipping_) visitor_.Nag(static_cast<int>(token.number));
            return;
        case Kind::Comment:
        case Kind::LineComment:
            if (token.problem != nullptr) Fault(tokens, token.problem, token);
            if (!skipping_)
                visitor_.Comment(token.name, token.kind == Kind::Comment
                                                 ? PgnCommentKind::Braces
                                                 : PgnCommentKind::ToLineEnd);
            return;
        case Kind::VariationStart:
            // The depth is counted while skipping too, or a later ")" would be reported as not
            // opened once skipping ended the match.
            ++depth_;
            number_ = 0;
            if (!skipping_) visitor_.BeginVariation();
            return;
        case Kind::VariationEnd:
            --depth_;
            number_ = 0;
            if (!skipping_) visitor_.EndVariation();
            return;
        case Kind::Result:
            if (depth_ > 0) {
                Fault(tokens, "variation not closed", token);
                // Brings the depth to 0 first, so that the result is told outside the variations.
                for (; depth_ > 0; --depth_) {
                    if (!skipping_) visitor_.EndVariation();
                }
            }
            if (!skipping_) visitor_.Result(token.text);
            Close(tokens.Position());
            return;
        default:
            return;
    }
}

}  // namespace qor
