// Matching move tokens against the generated moves must give what matching against the texts
// of the LegalMoveList gives, and the short forms named from the moves must be those of the
// list: checked at every position of real games, for every way a legal move can be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/bitboard_position.h"
#include "core/move_matching.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

struct Token {
    std::string token;
    std::string suffix;
};

// An entry or short form as the importer would cut it: the check sign off, the promotion
// apart, the "e.p." off.
Token AsWritten(std::string_view text) {
    std::string move(text);
    for (const std::string_view end : {" +", " #"}) {
        if (move.ends_with(end)) move.resize(move.size() - end.size());
    }
    if (move.ends_with(" e.p.")) move.resize(move.size() - 5);
    Token result;
    if (const std::size_t equals = move.find(" ="); equals != std::string::npos) {
        result.suffix = move.substr(equals);
        move.resize(equals);
    }
    result.token = move;
    return result;
}

std::string Translated(std::string text, MoveLanguage language) {
    for (char& c : text)
        c = DisplayLetter(language, c);
    return text;
}

// Every token worth trying in the session's current position.
std::vector<Token> TokensOf(const LegalMoveList& list) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < list.longList.size(); ++i) {
        const std::string longForm = list.longList[i].substr(2);
        const std::string shortForm = list.shortList[i].substr(2);
        tokens.push_back(AsWritten(shortForm));
        tokens.push_back(AsWritten(longForm));
        tokens.push_back({longForm, ""});  // with its check sign: a pattern past the squares
        Token squares = AsWritten(longForm);
        std::erase(squares.token, '-');
        std::erase(squares.token, 'x');
        if (squares.token.size() == 5) squares.token[0] = ' ';
        tokens.push_back(squares);
        // Without the disambiguation: ambiguous wherever two pieces reach the square.
        Token bare = AsWritten(shortForm);
        if (bare.token.size() > 3 && bare.token[0] != ' ')
            tokens.push_back(
                {bare.token.substr(0, 1) + bare.token.substr(bare.token.size() - 2), bare.suffix});
    }
    tokens.push_back({" O-O", ""});
    tokens.push_back({" 0-0-0", ""});
    tokens.push_back({"Qa9", ""});
    tokens.push_back({"", ""});
    return tokens;
}

class Comparison {
  public:
    // Walks the game line of the imported game, comparing at every position on the way.
    void AlongGame(const Session& game) {
        session.app.importRunning = true;
        session.tree.SetUpStart = game.tree.SetUpStart;
        session.setUp.board = game.setUp.board;
        session.setUp.whiteMove = game.setUp.whiteMove;
        session.position.CastlingState = game.app.rootNode->CastlingState;
        NewGame(session, false);
        RebuildLegalMoves(session);
        std::optional<bitboard::BitboardPosition> board =
            bitboard::ToBitboardPosition(session.position);
        for (const MoveNode* node = game.app.rootNode->FirstChild; node != nullptr;
             node = node->FirstChild) {
            AtPosition(board);
            if (::testing::Test::HasFailure()) return;
            const std::string entry = kNewMoveMarker + std::string(" ") + node->LongMove.Str();
            const Move move = DecodeLongMove(session, entry);
            AddOrFollowMove(session, entry);
            RebuildLegalMoves(session);
            if (board) {
                bitboard::MakeMove(*board, bitboard::SquareOf(move.FromFile, move.FromRank),
                                   bitboard::SquareOf(move.ToFile, move.ToRank), move.Kind);
            }
        }
        AtPosition(board);
    }

    long long comparisons = 0;

  private:
    void AtPosition(const std::optional<bitboard::BitboardPosition>& board) {
        const LegalMoveList& list = session.app.legalMoves;
        MoveChoice choice = board ? MoveChoice(*board) : MoveChoice(session.position);
        const std::vector<LegalMove> generated = GenerateLegalMoves(session.position);
        ASSERT_EQ(choice.size(), generated.size());
        for (std::size_t i = 0; i < choice.size(); ++i) {
            ASSERT_EQ(choice.At(i), generated[i]);
            ASSERT_EQ(ShortFormAmong(choice, i), list.shortList[i].substr(2));
        }
        const Colour side = session.position.SideToMove();
        // Check flags are worked out as tokens ask for them.
        MoveChoice fresh = board ? MoveChoice(*board) : MoveChoice(session.position);
        for (const Token& t : TokensOf(list)) {
            for (const MoveLanguage language : {MoveLanguage::English, MoveLanguage::Deutsch}) {
                const std::string token =
                    language == MoveLanguage::English ? t.token : Translated(t.token, language);
                const std::string suffix =
                    language == MoveLanguage::English ? t.suffix : Translated(t.suffix, language);
                for (const bool yahoo : {false, true}) {
                    const TokenOutcome byText =
                        RecogniseMoveToken(list.longList, side, token, suffix, language, yahoo);
                    const TokenOutcome byMoves =
                        MatchMoveToken(fresh, token, suffix, language, yahoo);
                    ASSERT_EQ(byMoves, byText) << "[" << token << "][" << suffix << "]";
                    if (board)
                        ExpectSameOnBoard(*board, byText, generated, token, suffix, language,
                                          yahoo);
                    ++comparisons;
                }
            }
        }
    }

    // The match on the board generates only the moves the token can name: the same verdict
    // and text, the same move, and the same short form among those moves as in the list.
    void ExpectSameOnBoard(const bitboard::BitboardPosition& board, const TokenOutcome& byText,
                           const std::vector<LegalMove>& generated, const std::string& token,
                           const std::string& suffix, MoveLanguage language, bool yahoo) {
        MoveChoice named;
        const TokenOutcome onBoard = MatchMoveTokenOn(board, named, token, suffix, language, yahoo);
        ASSERT_EQ(onBoard.verdict, byText.verdict) << "[" << token << "][" << suffix << "]";
        ASSERT_EQ(onBoard.text, byText.text);
        if (!onBoard.Found()) return;
        ASSERT_EQ(named.At(onBoard.index), generated[byText.index]);
        ASSERT_EQ(ShortFormAmong(named, onBoard.index),
                  session.app.legalMoves.shortList[byText.index].substr(2));
    }

    HeadlessPlatform platform;
    Session session{platform};
};

void CompareGamesOf(const PgnFile& file, Comparison& comparison) {
    for (std::size_t i = 0; i < file.Games().size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const ImportOutcome outcome = ImportMoveText(file.GameText(i), {});
        EXPECT_FALSE(outcome.stopped) << outcome.messages.front();
        comparison.AlongGame(outcome.game->session);
        if (::testing::Test::HasFailure()) return;
    }
}

const std::string kTrickyGames =
    "[Event \"Castling both ways, checks\"]\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. d3 Bc5 5. Be3 d6 6. Qd2 Bg4 7. Nc3 Qd7 8. O-O-O O-O *\n"
    "[Event \"En passant and promotions\"]\n"
    "1. e4 Nf6 2. e5 d5 3. exd6 Kd7 4. dxc7+ Ke8 5. cxb8=N Rxb8 6. h4 Ng8 7. h5 g5 8. hxg6 h5 "
    "9. g7 Nf6 10. gxh8=R Kd7 11. Rxf8 *\n"
    "[Event \"Knights to one square\"]\n"
    "1. Nf3 d5 2. d3 e5 3. Nbd2 Nf6 4. Nb3 Nbd7 5. Nfd4 *\n"
    "[Event \"Set up\"]\n[SetUp \"1\"]\n[FEN \"R6R/8/1N3N2/4k3/1N3N2/8/Q6Q/4K2Q w - - 0 1\"]\n"
    "1. Qh2h5+ *\n";

TEST(MoveMatching, GivesTheListsOutcomeAlongTrickyGames) {
    Comparison comparison;
    CompareGamesOf(PgnFile(kTrickyGames), comparison);
    EXPECT_GT(comparison.comparisons, 1000);
}

// The texts of a fuzz target's corpus, each after its selector byte.
void CompareCorpus(const fs::path& folder, Comparison& comparison) {
    if (!fs::is_directory(folder)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::optional<std::string> bytes = ReadWholeFile(entry.path());
        if (!bytes || bytes->empty()) continue;
        SCOPED_TRACE(entry.path().string());
        const ImportOutcome outcome = ImportMoveText(std::string_view(*bytes).substr(1), {});
        comparison.AlongGame(outcome.game->session);
        if (::testing::Test::HasFailure()) return;
    }
}

const fs::path kRoot = fs::path(QOR_TEST_DATA).parent_path().parent_path();

TEST(MoveMatching, GivesTheListsOutcomeAlongTheFuzzSeeds) {
    Comparison comparison;
    CompareCorpus(kRoot / "fuzz" / "seeds" / "pgn_import_fuzz", comparison);
    EXPECT_GT(comparison.comparisons, 0);
}

// All the sample games, and the corpus that fuzzing the importer has grown.
TEST(MoveMatching, GivesTheListsOutcomeAlongTheSampleGamesAndTheFuzzCorpus_Deep) {
    Comparison comparison;
    CompareCorpus(kRoot / "fuzz-corpus" / "pgn_import_fuzz", comparison);
    const std::optional<PgnFile> file = PgnFile::Read(QOR_SAMPLE_GAMES);
    ASSERT_TRUE(file) << "no sample games at " << QOR_SAMPLE_GAMES
                      << ": build the target sample_games";
    CompareGamesOf(*file, comparison);
    EXPECT_GT(comparison.comparisons, 1'000'000);
}

}  // namespace
}  // namespace qor
