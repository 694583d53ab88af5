/*
 * Checks how a user moves about in the game tree: back by some moves or to an entry of the
 * backtrack list, to the start of a variation, to the end of the game and to the next game move.
 * The fixture builds the tree by playing moves, which makes the last one current; a command then
 * starts from that node. Results are read from the current node, from the board as a FEN, and from
 * the beeps, messages, redraws and move list calls that the platform and the view record. Broken
 * trees and unknown moves must end in a FatalError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "game/navigation.h"
#include "platform/headless_platform.h"
#include "shell_logic_fixture.h"

namespace qor {
namespace {

// Counts redraws and notes the pending divergence move at the moment the move list is shown. It
// must be caught then, because the command clears it before returning.
class RecordingView final : public View {
  public:
    // Takes a reference to the pointer, not the pointer's value: the view exists before the
    // session, and the fixture fills in the address later.
    explicit RecordingView(const Session*& session) : session_(session) {}
    void Redraw() override { ++redraws; }
    void ShowMoveList() override {
        // The pointer is still null while the session is being constructed, and a call in that
        // time is ignored.
        if (session_ != nullptr) divergenceShown.push_back(session_->app.pendingDivergenceMove);
    }
    int redraws = 0;
    std::vector<std::string> divergenceShown;

  private:
    const Session*& session_;
};

class NavigationTest : public ::testing::Test {
  protected:
    NavigationTest() : view(watched), session(platform, view) {
        watched = &session;
        Start({});
    }

    // A new game from the FEN (or the initial position) with these moves as its game line.
    // Moves are written in English whatever the move language.
    void Start(std::optional<std::string> fen, std::vector<std::string> moves = {}) {
        // The language is set to English for the set-up and put back after it. The EXPECT between
        // them lets the function go on after a failure, so the language is restored in that case
        // too.
        const MoveLanguage language = session.app.moveLanguage;
        session.app.moveLanguage = MoveLanguage::English;
        EXPECT_TRUE(cli::SetUpGame(session, {std::move(fen), std::move(moves)}));
        session.app.moveLanguage = language;
    }

    // Plays moves written as in a game score from the current position ("e4", "Nf3", "O-O").
    MoveNode* Play(std::initializer_list<std::string_view> moves) {
        // Turns a score move into the token and suffix that the recogniser takes. Pawn moves and
        // castling get a leading blank, so \"e4\" becomes \" e4\", while \"Nf3\" stays. The O is
        // excluded from the piece letters because it begins castling. \"bxa8=N\" is split into \"
        // bxa8\" and \" =N\".
        for (std::string_view move : moves) {
            const bool piece = move[0] >= 'A' && move[0] <= 'Z' && move[0] != 'O';
            const std::size_t equals = move.find('=');
            const std::string suffix =
                equals == std::string_view::npos ? "" : " " + std::string(move.substr(equals));
            // Cut after the suffix has been taken from it; without an equals sign the whole move
            // remains.
            move = move.substr(0, equals);
            const std::string token = piece ? std::string(move) : " " + std::string(move);
            const MoveLanguage language = session.app.moveLanguage;
            session.app.moveLanguage = MoveLanguage::English;
            const TokenOutcome match = RecogniseMoveToken(session, token, suffix);
            session.app.moveLanguage = language;
            EXPECT_TRUE(match.Found()) << move;
            // Returns null at the first move that is not legal; the moves before it stay in the
            // tree.
            if (!match.Found()) return nullptr;
            AddOrFollowMove(session, session.app.legalMoves.longList[match.index]);
            // The next token is looked up in the legal moves, so they must match the new position.
            RebuildLegalMoves(session);
        }
        return session.app.currentNode;
    }

    // Visits the node to read its FEN and then returns, so the current node is the same
    // afterwards.
    std::string FenAt(MoveNode* node) {
        MoveNode* here = session.app.currentNode;
        GoToNode(session, *node, false);
        std::string fen = MakeFen(session);
        GoToNode(session, *here, false);
        return fen;
    }

    // Declared before the view, which refers to it, and the view and platform before the session,
    // which is built from them.
    const Session* watched = nullptr;
    HeadlessPlatform platform;
    RecordingView view;
    Session session;
};

// ---- Backtrack list ------------------------------------------------------------------------

TEST_F(NavigationTest, BacktrackEntriesLineUpTheirMoves) {
    // The blank in front of a pawn move fills the place of a piece letter, and Black's entries
    // have blanks as wide as the number \"1. \", so the squares stand below one another.
    Start({}, {"e4", "e5", "Nf3"});
    EXPECT_EQ(BuildBacktrackList(session).entries,
              (std::vector<std::string>{"1.  e4", "    e5", "2. Nf3"}));

    // The list is built anew at each call from the path to the current node, so a changed setting
    // shows without playing the moves again.
    session.settings.shortAlgebraic = false;
    EXPECT_EQ(BuildBacktrackList(session).entries,
              (std::vector<std::string>{"1.  e2-e4", "    e7-e5", "2. Ng1-f3"}));

    session.settings.shortAlgebraic = true;
    session.app.moveLanguage = MoveLanguage::Deutsch;
    EXPECT_EQ(BuildBacktrackList(session).entries.back(), "2. Sf3");
}

TEST_F(NavigationTest, BlackEntriesFromMoveTenHaveFourBlanks) {
    Start({}, {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6",
               "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Nc3", "Nc6"});
    const std::vector<std::string> entries = BuildBacktrackList(session).entries;
    ASSERT_EQ(entries.size(), 20u);
    // An entry's index is its ply less one. Index 17 is Black's ninth move, indented by three
    // blanks like \"9. \"; index 19 is Black's tenth, indented by four like \"10. \".
    EXPECT_EQ(entries[17], "   Nf6");
    EXPECT_EQ(entries[18], "10. Nc3");
    EXPECT_EQ(entries[19], "    Nc6");
}

TEST_F(NavigationTest, ASetUpWithBlackToMoveStartsWithTheRoot) {
    Start("4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1", {"e5", "e4"});
    const BacktrackList list = BuildBacktrackList(session);
    // With Black to move first, the root fills White's place in move 1, so the first played move
    // is entry 1 and not entry 0.
    EXPECT_EQ(list.entries, (std::vector<std::string>{"1. Start", "    e5", "2.  e4"}));
    EXPECT_EQ(list.firstVariation, 3);
}

struct SelectionCase {
    const char* name;
    // Plies count from 1, unlike the entry indexes: a variation from ply 3 is entry 2.
    int variationFrom;  // the ply of the path's first variation move; 0 for none
    std::optional<std::size_t> selected;
    int firstVariation;
};

class BacktrackSelectionTest : public NavigationTest,
                               public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(BacktrackSelectionTest, SelectsTheFirstVariationMoveOfThePath) {
    const SelectionCase& c = GetParam();
    Start({}, {"e4", "e5", "Nf3", "Nc6"});
    if (c.variationFrom > 0) {
        // From the ply before the variation, other moves; the game line goes on elsewhere.
        MoveNode* from = session.app.rootNode;
        // Stops one ply before the variation; for 3 it takes two steps and ends at 1... e5.
        for (int ply = 1; ply < c.variationFrom; ++ply)
            from = from->FirstChild;
        GoToNode(session, *from, false);
        const std::vector<std::string> other = {"d4", "d5", "c4", "c5"};
        for (int ply = c.variationFrom; ply <= 4; ++ply) {
            // The list of other moves is indexed by ply, so a variation from ply 3 plays c4 and
            // c5, and from ply 1 all four.
            ASSERT_NE(Play({other[static_cast<std::size_t>(ply - 1)]}), nullptr);
            EXPECT_EQ(session.app.currentNode->IsGameMove, 0);
        }
    }
    const BacktrackList list = BuildBacktrackList(session);
    EXPECT_EQ(list.firstVariation, c.firstVariation);
    EXPECT_EQ(BacktrackSelection(list), c.selected);
}

// Without a variation the index equals the number of entries, here 4, and nothing is selected.
// With no game move on the path at all, the result is 3, the last entry, rather than 0.
INSTANTIATE_TEST_SUITE_P(Paths, BacktrackSelectionTest,
                         ::testing::Values(SelectionCase{"PureGameLine", 0, std::nullopt, 4},
                                           SelectionCase{"VariationFromPly3", 3, 2, 2},
                                           SelectionCase{"NoGameMoveOnThePath", 1, 3, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

// The constructor has set up a new game without moves, so the session stands at the root.
TEST_F(NavigationTest, AtTheRootTheListIsEmptyAndNothingIsSelected) {
    const BacktrackList list = BuildBacktrackList(session);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_EQ(BacktrackSelection(list), std::nullopt);
}

// ---- Back moves and the backtrack dialog ---------------------------------------------------

struct BackCase {
    const char* name;
    bool shortAlgebraic;
    MoveLanguage language;
};

class BackMovesTest : public NavigationTest, public ::testing::WithParamInterface<BackCase> {
  protected:
    // Runs after the constructor, whose set-up was done with the default settings. Start and Play
    // switch to English for themselves, so the tests can write their moves in one way.
    void SetUp() override {
        session.settings.shortAlgebraic = GetParam().shortAlgebraic;
        session.app.moveLanguage = GetParam().language;
    }
};

TEST_P(BackMovesTest, BackOneMoveShowsThePositionBeforeTheLastMove) {
    Start({}, {"e4", "e5", "Nf3"});
    MoveNode* e5 = session.app.currentNode->Parent;
    // Read before going back, since FenAt itself moves over the tree and returns to the last move.
    const std::string expected = FenAt(e5);
    const int redraws = view.redraws;
    BackMoves(session, 1);
    EXPECT_EQ(session.app.currentNode, e5);
    EXPECT_EQ(MakeFen(session), expected);
    EXPECT_EQ(view.redraws, redraws + 1);
}

TEST_P(BackMovesTest, ReplaysVariationsPromotionsAndBothCastlings) {
    Start("r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Play({"O-O-O", "Kf8"});
    GoToStart(session);
    // Play looks its moves up in the legal moves, which must be those of the start position again.
    RebuildLegalMoves(session);
    MoveNode* shortCastle = Play({"O-O"});
    MoveNode* kd8 = Play({"Kd8"});
    MoveNode* promotion = Play({"bxa8=N"});
    ASSERT_NE(promotion, nullptr);
    // The promotion piece stands behind a blank in the long form, and going back has to match that
    // form as well.
    EXPECT_EQ(promotion->LongMove, " b7xa8 =N");
    const std::string expected = FenAt(kd8);
    BackMoves(session, 1);
    EXPECT_EQ(session.app.currentNode, kd8);
    EXPECT_EQ(MakeFen(session), expected);
    BackMoves(session, 1);
    // O-O-O comes first in the ring; " O-O" must not be taken for it.
    EXPECT_EQ(session.app.currentNode, shortCastle);
}

INSTANTIATE_TEST_SUITE_P(Notations, BackMovesTest,
                         ::testing::Values(BackCase{"Short", true, MoveLanguage::English},
                                           BackCase{"Long", false, MoveLanguage::English},
                                           BackCase{"ShortDeutsch", true, MoveLanguage::Deutsch},
                                           BackCase{"LongEspanol", false, MoveLanguage::Espanol}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(NavigationTest, BackFromBlacksFirstMoveOfASetUpShowsTheSetUpPosition) {
    Start("4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1", {"e5"});
    const std::string setUp = FenAt(session.app.rootNode);
    BackMoves(session, 1);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    EXPECT_EQ(MakeFen(session), setUp);
    // Counting starts at 1 and not 0 when Black is to move, because White's half of move 1 counts
    // as past.
    EXPECT_EQ(session.position.PlyCount, 1);
}

TEST_F(NavigationTest, BackAtTheRootOnlyBeeps) {
    BackMoves(session, 1);
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});
    EXPECT_EQ(view.redraws, 0);
}

TEST_F(NavigationTest, BackSeveralMovesAndBacktrackToAnEntry) {
    Start({}, {"d4", "Nf6", "c4", "e6", "Nc3", "Bb4"});
    MoveNode* end = session.app.currentNode;
    // The end is ply 6, so three parents up is ply 3, where going back three moves must arrive.
    MoveNode* c4 = end->Parent->Parent->Parent;
    BackMoves(session, 3);
    EXPECT_EQ(session.app.currentNode, c4);

    GoToNode(session, *end, false);
    const BacktrackList list = BuildBacktrackList(session);
    BacktrackTo(session, list, 2);  // the position before 2. c4
    EXPECT_EQ(session.app.currentNode, c4->Parent);
    EXPECT_EQ(session.position.PlyCount, 2);
    // The list built at the end of the line is still good after the first jump; entry 0 leads to
    // the position before the first move, the root.
    BacktrackTo(session, list, 0);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

TEST_F(NavigationTest, AMoveMissingFromTheTreeIsALostMove) {
    Start({}, {"e4", "e5"});
    BacktrackList list = BuildBacktrackList(session);
    // Puts in a move that the tree does not hold. Index 2 lies behind the last entry, so both
    // entries are followed and the second one cannot be found. The short form names no starting
    // square, and the message has ~~ in its place.
    list.entries[1] = "    c5";
    try {
        BacktrackTo(session, list, 2);
        FAIL() << "no fatal error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Text(), "Lost move :  ~~-c5");
    }
}

// ---- Start of variation --------------------------------------------------------------------

TEST_F(NavigationTest, StartOfVariationGoesBackToTheBranchingAndSelectsItsFirstMove) {
    Start({}, {"d4", "d5", "c4", "e6", "Nc3", "Nf6", "Bg5", "Be7", "Nf3", "O-O"});
    MoveNode* nf3 = session.app.currentNode->Parent;
    GoToNode(session, *nf3, false);
    Play({"Nbd7", "e3", "O-O"});
    // Playing the moves may have shown the list already, so the record is emptied before the
    // command runs.
    view.divergenceShown.clear();

    StartOfVariation(session);
    EXPECT_EQ(session.app.currentNode, nf3);
    // The move is passed on in its long form although the list is set to short notation.
    EXPECT_EQ(view.divergenceShown, std::vector<std::string>{"Nb8-d7"});
    EXPECT_TRUE(session.app.pendingDivergenceMove.empty());
}

TEST_F(NavigationTest, StartOfVariationOnALineWithoutBranchingOnlyBeeps) {
    Start({}, {"e4", "e5"});
    MoveNode* here = session.app.currentNode;
    StartOfVariation(session);
    EXPECT_EQ(session.app.currentNode, here);
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});
    EXPECT_TRUE(session.app.pendingDivergenceMove.empty());
}

// ---- End of game and next game move --------------------------------------------------------

TEST_F(NavigationTest, EndOfGameFindsAGameChildThatIsNotFirstInItsRing) {
    Start({}, {"e4", "e5", "Nf3"});
    MoveNode* e4 = session.app.rootNode->FirstChild;
    GoToNode(session, *e4, false);
    // Holds the node of the last move played, 2... d6, despite its name; the game end found below
    // is therefore ply 4.
    MoveNode* c5 = Play({"c5", "Nf3", "d6"});
    // Moves the game flags to this line but leaves the order of the ring, so following first
    // children would end in the e5 line.
    MarkGameToHere(session, *c5);
    ASSERT_NE(e4->FirstChild->LongMove, " c7-c5");  // e5 is still first
    GoToStart(session);

    EndOfGame(session);
    EXPECT_EQ(session.app.currentNode, c5);
    EXPECT_EQ(session.position.PlyCount, 4);
}

TEST_F(NavigationTest, EndOfGameStopsAtABrokenRing) {
    // The ring of e4's children, e5 -> c5 -> d5 -> e5, broken into e5 -> c5 -> d5 -> c5 ...
    Start({}, {"e4", "e5"});
    MoveNode* e4 = session.app.rootNode->FirstChild;
    GoToNode(session, *e4, false);
    MoveNode* d5 = Play({"d5"});
    GoToNode(session, *e4, false);
    MoveNode* c5 = Play({"c5"});
    GoToStart(session);
    MoveNode* const closing = d5->NextSibling;
    ASSERT_EQ(closing, e4->FirstChild);
    // Takes the flag from e5, so that no sibling is the game move and the search has to go on
    // round the ring.
    closing->IsGameMove = 0;
    // The ring now circles between c5 and d5 without coming back to e5, so a search that waits for
    // the first child would not end.
    d5->NextSibling = c5;
    try {
        EndOfGame(session);
        ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& error) {
        // The message names the parent of the broken ring, not one of the siblings.
        EXPECT_EQ(error.Text(), "Bad tree structure at ID = " + std::to_string(e4->Id));
    }
    GoToStart(session);
    // The second kind of damage: the chain ends in null instead of closing.
    d5->NextSibling = nullptr;
    EXPECT_THROW(EndOfGame(session), FatalError);
    // Closes the ring again, so that the session is torn down with a whole tree.
    d5->NextSibling = closing;
}

TEST_F(NavigationTest, NextGameMovePlaysTheGameChildOrSaysWhyNot) {
    Start({}, {"e4", "e5"});
    MoveNode* e4 = session.app.rootNode->FirstChild;
    GoToNode(session, *e4, false);
    MoveNode* c5 = Play({"c5"});
    MarkGameToHere(session, *c5);
    GoToNode(session, *e4, false);
    // The game move is c5, while e5 is still the first child, so the flag must decide and not the
    // order.
    NextGameMove(session);
    EXPECT_EQ(session.app.currentNode, c5);

    // The c5 node has no children at all, which gives a different message from the case below.
    NextGameMove(session);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"No moves recorded"});

    GoToNode(session, *e4, false);
    // Ends the game at e4. Its children e5 and c5 remain but are variations now, so moves are
    // recorded and yet none belongs to the game.
    MarkGameToHere(session, *e4);
    NextGameMove(session);
    EXPECT_EQ(session.app.currentNode, e4);
    EXPECT_EQ(platform.MessageTexts().back(), "No more game moves");
}

// The move list as the main window fills it selects the divergence move.
class DivergenceInTheMoveList : public shell_test::ShellSession {};

TEST_F(DivergenceInTheMoveList, SelectsTheFirstMoveOfTheVariation) {
    ASSERT_TRUE(cli::SetUpGame(session, {std::nullopt, {"d4", "Nf6", "Nf3", "e6", "Bg5"}}));
    MoveNode* nf3 = session.app.rootNode->FirstChild->FirstChild->FirstChild;
    GoToNode(session, *nf3, false);
    // Plays 2... d5 3. e3 beside the game's 2... e6, so the variation begins right after Nf3.
    DragMoves({{"d7", "d5"}, {"e2", "e3"}});
    StartOfVariation(session);
    EXPECT_EQ(session.app.currentNode, nf3);
    ASSERT_TRUE(view.list.selected.has_value());
    EXPECT_EQ(view.list.items[*view.list.selected], "?  d5");
    // The selection lasts for one filling of the list: the pending move was cleared, so a rebuild
    // selects nothing.
    RebuildLegalMoves(session);
    EXPECT_FALSE(view.list.selected.has_value());
}

}  // namespace
}  // namespace qor
