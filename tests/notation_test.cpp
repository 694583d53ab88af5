/*
 * Checks the move notation code against chess positions loaded from FEN placements: long and short
 * forms, display letters in four languages, search patterns, decoding into moves, and reading
 * typed tokens. Most tests go through a fixture whose Load sets the session's position and
 * rebuilds the legal move lists; the functions under test then read those lists together with the
 * language and notation settings in the same Session. A list entry is a marker character, a space
 * and then the move, so many calls take an offset p: 2 for a whole entry, 0 for a bare move. The
 * two broadest tests send whole legal move lists through display and back, and feed pseudo-random
 * tokens to the reader.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/movegen.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "platform/headless_platform.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using testing::BoardFromFen;

constexpr char kNew = kNewMoveMarker;

// Positions used throughout: each shows one kind of disambiguation.
constexpr std::string_view kTwoKnightsToD2 = "4k3/8/8/8/8/5N2/8/1N5K";
// The rooks stand on a1 and a5, on one file, so the file letter cannot tell them apart and the
// rank digit must: R1a3 and R5a3.
constexpr std::string_view kTwoRooksToA3 = "4k3/8/8/R7/8/8/8/R6K";
// The queen on h4 shares its rank with e4 and its file with h1, so neither letter nor digit alone
// singles it out and both stay in Qh4xe1. The e4 queen is alone on its file (Qexe1) and the h1
// queen alone on its rank (Q1xe1).
constexpr std::string_view kThreeQueensToE1 = "2k5/8/8/8/4Q2Q/8/8/K3n2Q";
// The bishop on d5 pins the f3 knight to the king on h1. That knight has no legal move to d2, so
// Nb1-d2 shortens to plain Nd2.
constexpr std::string_view kPinnedKnight = "4k3/8/8/3b4/8/5N2/8/1N5K";
constexpr std::string_view kAfterE4D5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR";
// With the black king on a8 and an empty eighth rank, e8 =Q gives check while e8 =N does not, so
// the same pawn step yields entries with and without a check sign.
constexpr std::string_view kPawnOnE7 = "k7/4P3/8/8/8/8/8/K7";
constexpr std::string_view kPawnOnE7RookD8 = "k2r4/4P3/8/8/8/8/8/K7";
constexpr std::string_view kEnPassant = "4k3/8/8/3pP3/8/8/8/4K3";
// The black king on f8 faces the rook that lands on f1 after O-O, which makes that castling a
// check. After O-O-O the rook stands on d1 and gives none.
constexpr std::string_view kCastlingWithCheck = "5k2/8/8/8/8/8/8/R3K2R";
constexpr std::string_view kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R";
constexpr std::string_view kInitial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// GoogleTest builds a new fixture object for each test, so settings and positions changed in one
// test do not reach the next.
class NotationTest : public ::testing::Test {
  protected:
    // The position must be set before the rebuild, because the legal move lists are made from it.
    // The en passant file counts from 1 for the a-file, so 4 means d, and 0 means that no en
    // passant capture is possible.
    void Load(std::string_view placement, char side = 'w', std::string_view castling = "-",
              int enPassantFile = 0) {
        session.position = BoardFromFen(placement, side, castling, enPassantFile);
        RebuildLegalMoves(session);
    }
    // The long form (from the third character) of a long-list entry.
    std::string LongAt(std::size_t index) const {
        // An index outside the list makes at() throw, so a wrong index ends the test with an
        // exception and does not read past the list.
        return session.app.legalMoves.longList.at(index).substr(2);
    }

    // The platform must stay declared before the session: members are built in declaration order
    // and the session is constructed from it. Destruction runs the other way round, so the
    // platform also outlives the session.
    HeadlessPlatform platform;
    Session session{platform};
};

struct ShortCase {
    std::string_view placement;
    char side;
    std::string_view castling;
    int enPassantFile;
    std::string_view longForm;
    std::string_view shortForm;
};

// Covers the three ways of telling pieces apart (file, rank, both), and the forms with their own
// rules. A pawn capture keeps its origin file, so e4xd5 becomes exd5, while a pawn advance keeps
// just the target square. Promotion, e.p. and check suffixes pass through unchanged, and castling
// is the same in both forms.
TEST_F(NotationTest, ShortFormsDisambiguateAgainstTheLegalMoves) {
    const ShortCase cases[] = {
        {kInitial, 'w', "KQkq", 0, "Ng1-f3", "Nf3"},
        {kInitial, 'w', "KQkq", 0, " e2-e4", " e4"},
        {kTwoKnightsToD2, 'w', "-", 0, "Nb1-d2", "Nbd2"},
        {kTwoKnightsToD2, 'w', "-", 0, "Nf3-d2", "Nfd2"},
        {kTwoKnightsToD2, 'w', "-", 0, "Nf3-e5", "Ne5"},
        {kTwoRooksToA3, 'w', "-", 0, "Ra1-a3", "R1a3"},
        {kTwoRooksToA3, 'w', "-", 0, "Ra5-a3", "R5a3"},
        {kTwoRooksToA3, 'w', "-", 0, "Ra1-b1", "Rb1"},
        {kThreeQueensToE1, 'w', "-", 0, "Qh4xe1", "Qh4xe1"},
        {kThreeQueensToE1, 'w', "-", 0, "Qe4xe1", "Qexe1"},
        {kThreeQueensToE1, 'w', "-", 0, "Qh1xe1", "Q1xe1"},
        {kPinnedKnight, 'w', "-", 0, "Nb1-d2", "Nd2"},
        {kAfterE4D5, 'w', "KQkq", 0, " e4xd5", " exd5"},
        {kAfterE4D5, 'w', "KQkq", 0, " e4-e5", " e5"},
        {kAfterE4D5, 'b', "KQkq", 0, " d5xe4", " dxe4"},
        {kAfterE4D5, 'b', "KQkq", 0, "Qd8-d6", "Qd6"},
        {kPawnOnE7, 'w', "-", 0, " e7-e8 =Q +", " e8 =Q +"},
        {kPawnOnE7, 'w', "-", 0, " e7-e8 =N", " e8 =N"},
        {kPawnOnE7RookD8, 'w', "-", 0, " e7xd8 =N", " exd8 =N"},
        {kPawnOnE7RookD8, 'w', "-", 0, " e7xd8 =Q +", " exd8 =Q +"},
        {kEnPassant, 'w', "-", 4, " e5xd6 e.p.", " exd6 e.p."},
        {kCastlingWithCheck, 'w', "KQ", 0, " O-O +", " O-O +"},
        {kCastlingWithCheck, 'w', "KQ", 0, " O-O-O", " O-O-O"},
    };
    for (const ShortCase& c : cases) {
        // The trace adds the position and move to a failure message, since all cases share the
        // same two expectations.
        SCOPED_TRACE(std::string(c.placement) + " " + std::string(c.longForm));
        Load(c.placement, c.side, c.castling, c.enPassantFile);
        EXPECT_EQ(ShortFormOf(session, c.longForm), c.shortForm);
        // Bare long forms (piece letter first) shorten the same way.
        EXPECT_EQ(ShortFromLong(session, c.longForm, 0), c.shortForm);
    }
}

// The two lists run in parallel: entry i of the short list is the same move as entry i of the long
// list, with the same marker and space in front. Code that finds an index in one list may use it
// in the other.
TEST_F(NotationTest, ShortListKeepsTheEntryLayout) {
    Load(kTwoKnightsToD2);
    const LegalMoveList& list = session.app.legalMoves;
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(list.shortList.size(), list.longList.size());
    for (std::size_t i = 0; i < list.longList.size(); ++i) {
        EXPECT_EQ(list.shortList[i].substr(0, 2), list.longList[i].substr(0, 2));
    }
    EXPECT_NE(std::find(list.shortList.begin(), list.shortList.end(), std::string{kNew} + " Nbd2"),
              list.shortList.end());
}

// The second Load runs with refreshing suspended, so the short list no longer fits the position.
// Nb1-d2 is not legal in the initial position, where a pawn stands on d2, so the right answer
// cannot come from the lists of the first Load. Nbd2 also needs the knight on f3 to be taken into
// account.
TEST_F(NotationTest, ShortFormOfWorksWhileBulkWorkLeavesTheShortListStale) {
    Load(kInitial, 'w', "KQkq");
    session.app.refreshSuspended = true;
    Load(kTwoKnightsToD2);
    EXPECT_EQ(ShortFormOf(session, "Nb1-d2"), "Nbd2");
}

// ShortFormOf requires a legal move and raises a FatalError otherwise. Ng1-e2 is well formed, but
// White's own pawn occupies e2 in the initial position.
TEST_F(NotationTest, ShortFormOfAMoveNotInTheListIsFatal) {
    Load(kInitial, 'w', "KQkq");
    try {
        ShortFormOf(session, "Ng1-e2");
        FAIL() << "no FatalError";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.Text(), "No short form of Ng1-e2");
    }
}

// Unlike ShortFormOf, ShortFromLong returns a text unchanged when it is too short to hold a full
// move. The empty text and one that ends before the target rank must not cause reads past the end.
// Castling also comes back as it is, and with p = 2 the length is judged from behind the marker.
TEST_F(NotationTest, ShortFromLongLeavesTextsThatHoldNoMove) {
    Load(kInitial, 'w', "KQkq");
    for (std::string_view text : {"", "N", "Ng1-f", " O-O"}) {
        EXPECT_EQ(ShortFromLong(session, text, 0), text);
    }
    EXPECT_EQ(ShortFromLong(session, "? Ng1", 2), "? Ng1");
}

TEST(NotationLetters, DisplayLettersByLanguage) {
    struct Case {
        MoveLanguage language;
        std::string_view shown;  // K Q R B N P in the language
    };
    // The same letter means different pieces in different languages: R is the king in Spanish and
    // French but the rook in English, and B is the German pawn but the English bishop. A letter
    // can therefore be read correctly only together with its language.
    const Case cases[] = {{MoveLanguage::English, "KQRBNP"},
                          {MoveLanguage::Espanol, "RDTACP"},
                          {MoveLanguage::Francais, "RDTFCP"},
                          {MoveLanguage::Deutsch, "KDTLSB"}};
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(DisplayLetter(c.language, "KQRBNP"[i]), c.shown[i]);
        }
        // Characters that are not piece letters, such as a file letter, pass through unchanged.
        EXPECT_EQ(DisplayLetter(c.language, 'e'), 'e');
    }
}

// EnglishLetter takes no language, so one table serves the Spanish, French and German letters
// together. A, F and L all give B, and C and S both give N. R gives K because it is the Spanish
// and French king, so an English rook letter must not be sent through this table. Space and full
// stop stand for themselves, and the English-only letters B, N and Q are fatal.
TEST(NotationLetters, ReverseTableAndItsFatalError) {
    const std::string_view display = "AFLCSDKRT .";
    const std::string_view english = "BBBNNQKKR .";
    for (std::size_t i = 0; i < display.size(); ++i) {
        EXPECT_EQ(EnglishLetter(display[i]), english[i]) << display[i];
    }
    for (char bad : {'P', 'B', 'N', 'Q', 'x', 'e', '+'}) {
        try {
            EnglishLetter(bad);
            FAIL() << "no FatalError for " << bad;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.Text(), std::string("Invalid notation \"") + bad + "\"");
        }
    }
}

// Translate works from stored English text to display text. It changes the piece letter in front
// and the promotion letter after the equals sign, so =Q becomes =D in German, while squares,
// castling and suffixes stay. The last case puts a byte above 127 in front, which must come
// through intact.
TEST_F(NotationTest, TranslateShowsPieceLettersOfTheLanguage) {
    struct Case {
        MoveLanguage language;
        std::string_view stored;
        std::string_view shown;
    };
    const Case cases[] = {
        {MoveLanguage::English, "Ng1-f3", "Ng1-f3"},
        {MoveLanguage::Deutsch, "Ng1-f3", "Sg1-f3"},
        {MoveLanguage::Deutsch, "Bb5", "Lb5"},
        {MoveLanguage::Deutsch, " e7xd8 =Q +", " e7xd8 =D +"},
        {MoveLanguage::Espanol, "Ke1", "Re1"},
        {MoveLanguage::Espanol, "Rh1", "Th1"},
        {MoveLanguage::Espanol, " O-O-O +", " O-O-O +"},
        {MoveLanguage::Francais, "Bb5xc6", "Fb5xc6"},
        {MoveLanguage::Francais, " e5xd6 e.p. #", " e5xd6 e.p. #"},
        {MoveLanguage::Deutsch, std::string_view("\xA0 Ke1-e2", 8),
         std::string_view("\xA0 Ke1-e2", 8)},
    };
    for (const Case& c : cases) {
        session.app.moveLanguage = c.language;
        EXPECT_EQ(Translate(session, c.stored), c.shown);
    }
}

// The setting chooses which of the node's two stored texts is used, and the language is applied
// afterwards. The node keeps English letters in both.
TEST_F(NotationTest, DisplayTextFollowsShortAlgebraicAndLanguage) {
    MoveNode node;
    node.LongMove = "Ng1-f3";
    node.ShortMove = "Nf3";
    session.app.moveLanguage = MoveLanguage::Deutsch;
    session.settings.shortAlgebraic = true;
    EXPECT_EQ(DisplayText(session, node), "Sf3");
    session.settings.shortAlgebraic = false;
    EXPECT_EQ(DisplayText(session, node), "Sg1-f3");
}

// The third argument is the offset of the piece letter. The last one decides on translation: with
// false the result keeps English letters even though the language is German, but shortening still
// follows the setting.
TEST_F(NotationTest, DisplayFromStored) {
    Load(kTwoKnightsToD2);
    session.app.moveLanguage = MoveLanguage::Deutsch;
    const std::string entry = std::string{kNew} + " Nb1-d2";
    session.settings.shortAlgebraic = true;
    EXPECT_EQ(DisplayFromStored(session, entry, 2, true), std::string{kNew} + " Sbd2");
    EXPECT_EQ(DisplayFromStored(session, "Nb1-d2", 0, false), "Nbd2");
    session.settings.shortAlgebraic = false;
    EXPECT_EQ(DisplayFromStored(session, entry, 2, true), std::string{kNew} + " Sb1-d2");
    EXPECT_EQ(DisplayFromStored(session, "Nb1-d2", 0, false), "Nb1-d2");
}

// Turns displayed text back into a pattern over stored long entries, with ~ for each origin
// character the short form leaves out. Nf3 becomes N~~-f3, exd5 becomes e~xd5 and R1a3 becomes
// R~1-a3. A hyphen is put in where there is no capture sign, so that the columns line up with the
// long form. When long forms are shown, just the letters are turned back into English, as in
// Spanish Rc1-d2 to Kc1-d2.
TEST_F(NotationTest, PatternFromDisplayExamples) {
    struct Case {
        bool shortAlgebraic;
        MoveLanguage language;
        std::size_t p;
        std::string_view shown;
        std::string_view pattern;
    };
    const Case cases[] = {
        {true, MoveLanguage::English, 2, "? Nf3 +", "? N~~-f3 +"},
        {true, MoveLanguage::English, 2, "*  exd5", "*  e~xd5"},
        {true, MoveLanguage::English, 2, "?  e8 =Q +", "?  ~~-e8 =Q +"},
        {true, MoveLanguage::English, 2, "? R1a3", "? R~1-a3"},
        {true, MoveLanguage::English, 2, "? Nbd2", "? Nb~-d2"},
        {true, MoveLanguage::English, 2, "? Qh4xe1", "? Qh4xe1"},
        {true, MoveLanguage::English, 2, "?  O-O-O", "?  O-O-O"},
        {true, MoveLanguage::English, 0, "Nf3 +", "N~~-f3 +"},
        {true, MoveLanguage::English, 0, " e4", " ~~-e4"},
        {true, MoveLanguage::Espanol, 2, "? Re2", "? K~~-e2"},
        {true, MoveLanguage::Espanol, 2, "? Th1", "? R~~-h1"},
        {true, MoveLanguage::Deutsch, 2, "?  exd8 =S", "?  e~xd8 =N"},
        {false, MoveLanguage::Deutsch, 2, "? Sg1-f3 +", "? Ng1-f3 +"},
        {false, MoveLanguage::Deutsch, 2, "?  e7-e8 =L +", "?  e7-e8 =B +"},
        {false, MoveLanguage::Francais, 2, "?  e5xd6 e.p.", "?  e5xd6 e.p."},
        {false, MoveLanguage::Espanol, 0, "Rc1-d2", "Kc1-d2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        session.settings.shortAlgebraic = c.shortAlgebraic;
        session.app.moveLanguage = c.language;
        EXPECT_EQ(PatternFromDisplay(session, c.shown, c.p), c.pattern);
    }
}

TEST_F(NotationTest, PatternFromDisplaySurvivesShortAndOddTexts) {
    // The results of the loop are not compared; it checks that the calls return for offsets inside
    // the text, at its end and far beyond it.
    session.settings.shortAlgebraic = true;
    for (std::string_view text :
         {"", " ", "?", "? ", "? N", "? Nf", "N", "Nf", "xx", "? Nf3xe5xd4"}) {
        for (std::size_t p : {0u, 2u, 5u, 40u}) {
            (void)PatternFromDisplay(session, text, p);
        }
    }
    // Too short to name a to-square: the text stays as it is.
    EXPECT_EQ(PatternFromDisplay(session, "? N", 2), "? N");
}

// Every entry shown in every language, short and long, with the piece letter after a list
// marker (p = 2) or as a bare move (p = 0), must find exactly its own entry again.
TEST_F(NotationTest, DisplayedEntriesFindTheirOwnEntryAgain) {
    struct Setup {
        std::string_view placement;
        char side;
        std::string_view castling;
        int enPassantFile;
    };
    // The position with pawns on b7 and b2 between two rooks gives twelve promotions to the side
    // to move: three target squares times four pieces. They differ in little more than the target
    // file or the letter after the equals sign.
    const Setup setups[] = {
        {kInitial, 'w', "KQkq", 0},
        {kTwoKnightsToD2, 'w', "-", 0},
        {kTwoRooksToA3, 'w', "-", 0},
        {kThreeQueensToE1, 'w', "-", 0},
        {kPinnedKnight, 'w', "-", 0},
        {kAfterE4D5, 'w', "KQkq", 0},
        {kAfterE4D5, 'b', "KQkq", 0},
        {kPawnOnE7RookD8, 'w', "-", 0},
        {"r1r5/1P4k1/8/8/8/8/1p4K1/R1R5", 'w', "-", 0},
        {"r1r5/1P4k1/8/8/8/8/1p4K1/R1R5", 'b', "-", 0},
        {kEnPassant, 'w', "-", 4},
        {kCastlingWithCheck, 'w', "KQ", 0},
        {kKiwipete, 'w', "KQkq", 0},
        {kKiwipete, 'b', "KQkq", 0},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", 'w', "-", 0},
    };
    const MoveLanguage languages[] = {MoveLanguage::English, MoveLanguage::Espanol,
                                      MoveLanguage::Francais, MoveLanguage::Deutsch};
    for (const Setup& s : setups) {
        Load(s.placement, s.side, s.castling, s.enPassantFile);
        const std::vector<std::string>& entries = session.app.legalMoves.longList;
        ASSERT_FALSE(entries.empty());
        for (MoveLanguage language : languages) {
            session.app.moveLanguage = language;
            for (bool shortAlgebraic : {true, false}) {
                session.settings.shortAlgebraic = shortAlgebraic;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    for (std::size_t p : {2u, 0u}) {
                        // For p = 0 the marker and space are cut off here and from the candidates
                        // below, so both sides of the comparison start at the piece letter.
                        const std::string stored = p == 2 ? entries[i] : entries[i].substr(2);
                        const std::string shown = DisplayFromStored(session, stored, p, true);
                        const std::string pattern = PatternFromDisplay(session, shown, p);
                        SCOPED_TRACE(std::string(s.placement) + " [" + shown + "] -> [" + pattern +
                                     "]");
                        std::vector<std::size_t> found;
                        for (std::size_t j = 0; j < entries.size(); ++j) {
                            const std::string candidate =
                                p == 2 ? entries[j] : entries[j].substr(2);
                            // Short forms lose the origin square and need wildcard matching,
                            // whereas a long form must come back as exactly the stored text, so
                            // plain equality is the stricter test.
                            const bool hit = shortAlgebraic ? MatchPattern(pattern, candidate)
                                                            : pattern == candidate;
                            if (hit) found.push_back(j);
                        }
                        // The first match counts; only O-O is also a prefix of O-O-O, which
                        // is generated after it.
                        ASSERT_FALSE(found.empty());
                        ASSERT_EQ(found.front(), i);
                        // Texts with castling are left out of the uniqueness check, because the
                        // pattern for O-O also matches O-O-O as a prefix.
                        if (shown.find('O') == std::string::npos) {
                            ASSERT_EQ(found.size(), 1u);
                        }
                    }
                }
            }
        }
    }
}

// A pattern matches when the candidate begins with it, ~ standing for any one character. A check
// sign after the pattern's end is thus ignored, and an empty pattern matches everything. A
// candidate shorter than the pattern fails even where the rest is wildcards, as ~~~~ does against
// abc.
TEST(NotationMatch, PatternIsAPrefixWithWildcards) {
    struct Case {
        std::string_view pattern;
        std::string_view candidate;
        bool matches;
    };
    const Case cases[] = {
        {"N~~-f3", "Ng1-f3", true},  {"N~~-f3", "Ng1-f3 +", true}, {"N~~-f3", "Nh4-f3", true},
        {"N~~-f3", "Ng1-h3", false}, {"N~~-f3", "Ng1", false},     {"", "anything", true},
        {" O-O", " O-O-O", true},    {" O-O-O", " O-O", false},    {"~~~~", "abc", false},
        {"~O-O", " O-O +", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchPattern(c.pattern, c.candidate), c.matches)
            << c.pattern << " / " << c.candidate;
    }
}

// Patterns are compared with the six move characters of an entry, numbers 3 to 8, so nothing from
// the suffix can match. Both knights reach d2, which gives 2 for N~~-d2, and fixing the b-file
// leaves 1.
TEST_F(NotationTest, CountMatchesLooksAtTheMoveCharactersOnly) {
    Load(kTwoKnightsToD2);
    EXPECT_EQ(CountMatches(session, "N~~-d2"), 2);
    EXPECT_EQ(CountMatches(session, "Nb~-d2"), 1);
    EXPECT_EQ(CountMatches(session, "K~~~~~"), 3);    // Kh1-g1, Kh1-g2, Kh1-h2
    EXPECT_EQ(CountMatches(session, "N~~-d2 +"), 0);  // beyond character 8
}

// The long list keeps the order of GenerateLegalMoves, so decoding entry i must give move i
// exactly, including its kind. The positions bring in castling, promotions and en passant for both
// colours.
TEST_F(NotationTest, DecodeLongMoveGivesTheGeneratedMoves) {
    struct Setup {
        std::string_view placement;
        char side;
        std::string_view castling;
        int enPassantFile;
    };
    const Setup setups[] = {
        {kKiwipete, 'w', "KQkq", 0},
        {kKiwipete, 'b', "KQkq", 0},
        {"r1r5/1P4k1/8/8/8/8/1p4K1/R1R5", 'w', "-", 0},
        {"r1r5/1P4k1/8/8/8/8/1p4K1/R1R5", 'b', "-", 0},
        {kEnPassant, 'w', "-", 4},
        {"4k3/8/8/8/3pP3/8/8/4K3", 'b', "-", 5},
        {kCastlingWithCheck, 'w', "KQ", 0},
    };
    for (const Setup& s : setups) {
        Load(s.placement, s.side, s.castling, s.enPassantFile);
        const std::vector<LegalMove> moves = GenerateLegalMoves(session.position);
        const std::vector<std::string>& entries = session.app.legalMoves.longList;
        // Equal sizes are required first, since the loop uses the index of one list in the other.
        ASSERT_EQ(moves.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(DecodeLongMove(session, entries[i]), moves[i].move) << entries[i];
        }
    }
}

// Castling text names no squares, so the rank has to come from the session's ply count: at 7 Black
// is to move and the king goes from e8 to g8, at 0 it goes from e1 to g1. Marker and check or mate
// sign do not affect the result.
TEST_F(NotationTest, DecodeLongMoveCastlesOnTheRankOfTheSideToMove) {
    session.position.PlyCount = 7;
    EXPECT_EQ(DecodeLongMove(session, "?  O-O"), (Move{MoveKind::CastleKingSide, 5, 8, 7, 8}));
    EXPECT_EQ(DecodeLongMove(session, "*  O-O-O +"), (Move{MoveKind::CastleQueenSide, 5, 8, 3, 8}));
    session.position.PlyCount = 0;
    EXPECT_EQ(DecodeLongMove(session, "?  O-O #"), (Move{MoveKind::CastleKingSide, 5, 1, 7, 1}));
}

// The error text quotes the entry without its first two characters, and an empty entry must still
// end in this error. Files beyond h, ranks beyond 8 and cut-off moves are invalid, as is promotion
// to a king or pawn.
TEST_F(NotationTest, DecodeLongMoveFatalErrors) {
    struct Case {
        std::string_view entry;
        std::string_view text;
    };
    const Case cases[] = {
        {"?  e7-e8 =K", "Invalid promotion"}, {"?  e7xd8 =P +", "Invalid promotion"},
        {"? Ni1-f3", "Invalid move Ni1-f3"},  {"? Ng9-f3", "Invalid move Ng9-f3"},
        {"? Ng1-f", "Invalid move Ng1-f"},    {"", "Invalid move "},
    };
    for (const Case& c : cases) {
        try {
            DecodeLongMove(session, c.entry);
            // ADD_FAILURE does not leave the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "no FatalError for " << c.entry;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.Text(), c.text);
        }
    }
}

// Squares become file and rank digits, so g1-f3 gives 7163. A promotion adds a fifth digit, from 1
// to 4 for queen, rook, bishop and knight. Castling is written as the king's move, and here the
// byBlack flag picks the rank: 5171 or 5878. Capture, e.p. and check signs leave no trace.
TEST_F(NotationTest, InternationalNotation) {
    struct Case {
        std::string_view longForm;
        bool byBlack;
        std::string_view text;
    };
    const Case cases[] = {
        {"Ng1-f3", false, " (7163)"},       {" e7-e8 =Q", false, " (57581)"},
        {" e2xd1 =N +", true, " (52414)"},  {" e7-e8 =R", false, " (57582)"},
        {" b7xa8 =B #", false, " (27183)"}, {" O-O", false, " (5171)"},
        {" O-O +", false, " (5171)"},       {" O-O #", false, " (5171)"},
        {" O-O", true, " (5878)"},          {" O-O-O", false, " (5131)"},
        {" O-O-O +", true, " (5838)"},      {" e5xd6 e.p.", false, " (5546)"},
        {"Qh4xe1 +", false, " (8451)"},
    };
    session.app.internationalAsWell = true;
    for (const Case& c : cases) {
        EXPECT_EQ(International(session, c.longForm, c.byBlack), c.text) << c.longForm;
    }
    // With the option off the result is empty, without even the leading space.
    session.app.internationalAsWell = false;
    EXPECT_EQ(International(session, "Ng1-f3", false), "");
}

// The ply is the distance from the root along the Parent links. An odd ply is a White move and
// gets the number (ply + 1) / 2, so ply 3 gives 2. The root and Black's moves get four spaces.
TEST(NotationPrefix, MoveNumbersByPlyFromTheRoot) {
    MoveNode nodes[5];
    for (int i = 1; i < 5; ++i)
        nodes[i].Parent = &nodes[i - 1];
    EXPECT_EQ(MovePrefix(nodes[0]), "    ");
    EXPECT_EQ(MovePrefix(nodes[1]), "1. ");
    EXPECT_EQ(MovePrefix(nodes[2]), "    ");
    EXPECT_EQ(MovePrefix(nodes[3]), "2. ");
    EXPECT_EQ(MovePrefix(nodes[4]), "    ");
}

TEST(NotationPrefix, LongLinesCountOn) {
    // The vector gets its full size at once, because growing it later could move the nodes and
    // leave the Parent pointers dangling.
    std::vector<MoveNode> nodes(40);
    for (std::size_t i = 1; i < nodes.size(); ++i)
        nodes[i].Parent = &nodes[i - 1];
    EXPECT_EQ(MovePrefix(nodes[39]), "20. ");
}

// The promotion suffix is passed apart from the token. An empty longForm means that recognition is
// expected to fail with the given message.
struct TokenCase {
    std::string_view placement;
    char side;
    std::string_view castling;
    std::string_view token;
    std::string_view suffix;
    MoveLanguage language;
    bool yahoo;
    std::string_view longForm;  // the entry found, or empty
    std::string_view message;   // the message when none is found
};

// A token without a separator is tried as a quiet move and as a capture, so Qh4e1 finds Qh4xe1,
// but a hyphen that was typed is binding and Qh4-e1 fails. More than one match is reported as
// ambiguous, as with e8 lacking its promotion piece. Castling may be typed with zeros or a small
// o, yet O-O must not settle for O-O-O when that is the one castling allowed. In yahoo mode g1f3
// finds the knight move although no piece letter is given.
TEST_F(NotationTest, RecogniseMoveTokens) {
    constexpr auto En = MoveLanguage::English;
    constexpr auto Es = MoveLanguage::Espanol;
    constexpr auto Fr = MoveLanguage::Francais;
    constexpr auto De = MoveLanguage::Deutsch;
    const TokenCase cases[] = {
        {kInitial, 'w', "KQkq", "Nf3", "", En, false, "Ng1-f3", ""},
        {kInitial, 'w', "KQkq", "Ng1f3", "", En, false, "Ng1-f3", ""},
        {kInitial, 'w', "KQkq", "Ng1-f3", "", En, false, "Ng1-f3", ""},
        {kInitial, 'w', "KQkq", " e4", "", En, false, " e2-e4", ""},
        {kInitial, 'w', "KQkq", " e2e4", "", En, false, " e2-e4", ""},
        {kInitial, 'w', "KQkq", "Nf4", "", En, false, "", "This move (Nf4) not recognised"},
        {kInitial, 'w', "KQkq", " e5", "", En, false, "", "This move ( e5) not recognised"},
        {kTwoKnightsToD2, 'w', "-", "Nd2", "", En, false, "", "Nd2 is ambiguous"},
        {kTwoKnightsToD2, 'w', "-", "Nbd2", "", En, false, "Nb1-d2", ""},
        {kTwoKnightsToD2, 'w', "-", "Nfd2", "", En, false, "Nf3-d2", ""},
        {kTwoKnightsToD2, 'w', "-", "Nb1d2", "", En, false, "Nb1-d2", ""},
        {kTwoKnightsToD2, 'w', "-", "Nf3xd2", "", En, false, "",
         "This move (Nf3xd2) not recognised"},
        {kPinnedKnight, 'w', "-", "Nd2", "", En, false, "Nb1-d2", ""},
        {kTwoRooksToA3, 'w', "-", "R1a3", "", En, false, "Ra1-a3", ""},
        {kTwoRooksToA3, 'w', "-", "Ra3", "", En, false, "", "Ra3 is ambiguous"},
        {kThreeQueensToE1, 'w', "-", "Qh4xe1", "", En, false, "Qh4xe1", ""},
        {kThreeQueensToE1, 'w', "-", "Qh4e1", "", En, false, "Qh4xe1", ""},
        {kThreeQueensToE1, 'w', "-", "Qh4-e1", "", En, false, "",
         "This move (Qh4-e1) not recognised"},
        {kThreeQueensToE1, 'w', "-", "Qhe1", "", En, false, "", "Qhe1 is ambiguous"},
        {kAfterE4D5, 'w', "KQkq", " exd5", "", En, false, " e4xd5", ""},
        {kAfterE4D5, 'w', "KQkq", " ed5", "", En, false, " e4xd5", ""},
        {kPawnOnE7, 'w', "-", " e8", " =Q", En, false, " e7-e8 =Q +", ""},
        {kPawnOnE7, 'w', "-", " e8", "", En, false, "", " e8 is ambiguous"},
        {kPawnOnE7, 'w', "-", " e7-e8", " =B", En, false, " e7-e8 =B", ""},
        {kPawnOnE7, 'w', "-", " e7e8", " =N", En, false, " e7-e8 =N", ""},
        {kPawnOnE7RookD8, 'w', "-", " exd8", " =N", En, false, " e7xd8 =N", ""},
        {kPawnOnE7RookD8, 'w', "-", " exd8", " =D", Es, false, " e7xd8 =Q +", ""},
        {kCastlingWithCheck, 'w', "KQ", " 0-0", "", En, false, " O-O +", ""},
        {kCastlingWithCheck, 'w', "KQ", " o-o", "", En, false, " O-O +", ""},
        {kCastlingWithCheck, 'w', "KQ", " O-O", "", En, false, " O-O +", ""},
        {kCastlingWithCheck, 'w', "KQ", " O-O", "", En, true, " O-O +", ""},
        {kCastlingWithCheck, 'w', "KQ", " 0-0-0", "", En, false, " O-O-O", ""},
        {kCastlingWithCheck, 'w', "KQ", " o-o-o", "", De, false, " O-O-O", ""},
        {kCastlingWithCheck, 'w', "Q", " O-O", "", En, false, "",
         "This move ( O-O) not recognised"},
        {kCastlingWithCheck, 'w', "Q", " O-O-O", "", En, false, " O-O-O", ""},
        {kInitial, 'w', "KQkq", " g1f3", "", En, true, "Ng1-f3", ""},
        {kInitial, 'w', "KQkq", " g1f3", "", En, false, "", "This move ( g1-f3) not recognised"},
        {kInitial, 'w', "KQkq", " e2e4", "", En, true, " e2-e4", ""},
        {kAfterE4D5, 'w', "KQkq", " e4d5", "", En, true, " e4xd5", ""},
        {kAfterE4D5, 'w', "KQkq", " e4d5", "", En, false, " e4xd5", ""},
        {kAfterE4D5, 'w', "KQkq", " e4d6", "", En, false, "", "This move ( e4-d6) not recognised"},
        {kInitial, 'w', "KQkq", "Sf3", "", De, false, "Ng1-f3", ""},
        {kInitial, 'w', "KQkq", "Cf3", "", Es, false, "Ng1-f3", ""},
        {kInitial, 'w', "KQkq", "Cf3", "", Fr, false, "Ng1-f3", ""},
        {kInitial, 'w', "KQkq", "Nf3", "", De, false, "", "Unknown piece letter : N"},
        {kInitial, 'w', "KQkq", " e4", " =B", De, false, "", "Unknown piece letter : B"},
        {kTwoKnightsToD2, 'w', "-", "Re2", "", Es, false, "", "This move (Re2) not recognised"},
        {kTwoKnightsToD2, 'w', "-", "Rg2", "", Es, false, "Kh1-g2", ""},
        {kTwoKnightsToD2, 'w', "-", "Rg2", "", Fr, false, "Kh1-g2", ""},
        {kTwoKnightsToD2, 'w', "-", "Kg2", "", De, false, "Kh1-g2", ""},
        {kInitial, 'w', "KQkq", "", "", En, false, "", "This move () not recognised"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " [" + std::string(c.token) + "]");
        Load(c.placement, c.side, c.castling);
        session.app.moveLanguage = c.language;
        session.app.yahooNotation = c.yahoo;
        // Cleared for each case so that the check at the end of the loop sees just what this call
        // may have shown.
        platform.messages.clear();
        const TokenOutcome result = RecogniseMoveToken(session, c.token, c.suffix);
        if (!c.longForm.empty()) {
            // Must stop the test on failure, because the index is used to look up the entry on the
            // next line.
            ASSERT_TRUE(result.Found()) << result.Message();
            EXPECT_EQ(LongAt(result.index), c.longForm);
            EXPECT_TRUE(result.Message().empty());
        } else {
            EXPECT_FALSE(result.Found());
            EXPECT_EQ(result.Message(), c.message);
        }
        // The caller shows the message; recognising shows nothing.
        EXPECT_TRUE(platform.messages.empty());
    }
}

// The importer hands over whatever the text holds; no token may upset the reader.
TEST_F(NotationTest, RecogniseMoveTokenTakesAnyText) {
    Load(kKiwipete, 'w', "KQkq");
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20240611);
    const std::string alphabet = " abcdefghx-=+#O0o12345678KQRBNPTACFLDS.~e";
    std::uniform_int_distribution<std::size_t> length(0, 16);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    // The divisors 3, 4, 5 and 7 share no factor, so all combinations of raw bytes, language,
    // suffix and yahoo mode come round once in 420 rounds, more than nine times in 4000.
    for (int round = 0; round < 4000; ++round) {
        std::string token;
        std::string suffix;
        const std::size_t n = length(random);
        for (std::size_t i = 0; i < n; ++i) {
            // One round in three uses raw bytes, which include zero and values that are negative
            // where char is signed. The others draw from characters that occur in moves and so get
            // further into the parsing.
            token += round % 3 == 0 ? static_cast<char>(anyByte(random)) : alphabet[pick(random)];
        }
        if (round % 5 == 0) suffix = std::string(" =") + alphabet[pick(random)];
        session.app.moveLanguage = static_cast<MoveLanguage>(round % 4);
        session.app.yahooNotation = round % 7 == 0;
        const TokenOutcome result = RecogniseMoveToken(session, token, suffix);
        // The two outcomes exclude each other: either an index inside the long list or a message
        // for the caller to show.
        if (result.Found()) {
            EXPECT_LT(result.index, session.app.legalMoves.longList.size());
        } else {
            EXPECT_FALSE(result.Message().empty());
        }
    }
}

}  // namespace
}  // namespace qor
