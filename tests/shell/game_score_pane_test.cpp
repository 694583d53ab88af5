// The game score pane replaces only the paragraphs that changed: after any series of edits
// and steps it must show exactly what a pane built afresh shows, highlight included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <random>
#include <string>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/game_score_pane.h"

namespace qor::testing {
namespace {

// Every paragraph with its indent, and its text cut where the look changes, each piece
// marked b(old), i(talic) or h(ighlighted).
std::string Describe(const QTextDocument& document) {
    std::string out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // With a margin of 0, a bold "e4" followed by a plain " e5" gives "0|<b>e4<> e5".
        out += std::to_string(static_cast<int>(block.blockFormat().leftMargin())) + "|";
        // Starts empty for each paragraph, so one that opens in plain text has no mark and one
        // that opens in bold states it again.
        std::string look;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            std::string next;
            if (format.fontWeight() >= QFont::Bold) next += 'b';
            if (format.fontItalic()) next += 'i';
            if (format.background().style() != Qt::NoBrush) next += 'h';
            // Neighbouring fragments that look alike are joined without a mark, so a split caused
            // by some other format property does not count as a difference.
            if (next != look) out += "<" + next + ">";
            look = next;
            out += fragment.text().toStdString();
        }
        out += "\n";
    }
    return out;
}

// The pointers hold only until the tree changes, so each step collects them again. The root is
// among them, which keeps the list from being empty.
std::vector<MoveNode*> AllNodes(MoveNode& root) {
    std::vector<MoveNode*> nodes;
    WalkPostOrder(&root, [&nodes](MoveNode& node) { nodes.push_back(&node); });
    return nodes;
}

TEST(GameScorePaneTest, AfterEveryChangeShowsWhatAFreshPaneShows) {
    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    session.app.gameActive = true;
    // The first step may already pick a move from this list, so it must be filled before the loop.
    RebuildLegalMoves(session);
    GameScorePane pane(nullptr, session);
    pane.show();
    pane.UpdateNow();

    // The fixed seed repeats the same series on each run with the same standard library, so the
    // step number in a failure leads back to the same edits.
    std::mt19937 random(20261222);
    const auto pick = [&random](std::size_t size) {
        // The upper bound is inclusive, hence size - 1. A size of 0 would wrap round to a huge
        // bound, so callers must not pass an empty list.
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    for (int step = 0; step < 250; ++step) {
        SCOPED_TRACE(step);
        const std::size_t action = pick(10);
        // Of the ten equally likely values, 0 to 4 play a move, 5 and 6 jump, and 7, 8 and 9 each
        // take one of the other edits.
        if (action < 5) {  // play a move, new or stored, from where the board stands
            const std::vector<std::string>& moves = session.app.legalMoves.longList;
            if (!moves.empty()) {
                AddOrFollowMove(session, moves[pick(moves.size())]);
                // The list must match the new position before a later step picks from it.
                RebuildLegalMoves(session);
            }
        } else if (action < 7) {  // go to any move
            const std::vector<MoveNode*> nodes = AllNodes(*session.app.rootNode);
            GoToNode(session, *nodes[pick(nodes.size())], false);
        } else if (action == 7) {  // remove a move with everything after it
            const std::vector<MoveNode*> nodes = AllNodes(*session.app.rootNode);
            MoveNode* node = nodes[pick(nodes.size())];
            // The root has no parent and is left in place; such a step changes nothing but is
            // still compared.
            if (node->Parent != nullptr) {
                // The board may stand inside the subtree about to go, so it is moved to a node
                // that survives first.
                GoToNode(session, *node->Parent, false);
                RemoveSubtree(session, *node);
                RebuildLegalMoves(session);
            }
        } else if (action == 8) {
            // Step 9 clears the comment and step 10 writes "note 10", so text both appears and
            // disappears during the run.
            session.app.currentNode->Comment = step % 3 == 0 ? "" : "note " + std::to_string(step);
        } else {
            MarkGameToHere(session, *session.app.currentNode);
        }
        pane.UpdateNow();
        // This pane has no earlier content to reuse, which makes it the reference for the one
        // updated in place.
        GameScorePane fresh(nullptr, session);
        fresh.show();
        fresh.UpdateNow();
        ASSERT_EQ(Describe(*pane.document()), Describe(*fresh.document()));
    }
}

TEST(GameScorePaneTest, ANewPaletteRecoloursTheScore) {
    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    session.app.gameActive = true;
    RebuildLegalMoves(session);
    AddOrFollowMove(session, session.app.legalMoves.longList.front());
    GameScorePane pane(nullptr, session);
    pane.show();
    pane.UpdateNow();

    // Looks only in the first paragraph, which is enough for a game of one move. With no highlight
    // it returns an invalid colour, which fails both comparisons.
    const auto highlightColour = [&pane] {
        for (auto it = pane.document()->begin().begin(); !it.atEnd(); ++it) {
            const QBrush background = it.fragment().charFormat().background();
            if (background.style() != Qt::NoBrush) return background.color();
        }
        return QColor();
    };
    QPalette palette = pane.palette();
    ASSERT_EQ(highlightColour(), palette.color(QPalette::Highlight));
    palette.setColor(QPalette::Highlight, QColor(10, 120, 30));
    pane.setPalette(palette);
    // Lets the pane handle the palette change, including any update it has posted to the event
    // loop.
    QApplication::processEvents();
    EXPECT_EQ(highlightColour(), QColor(10, 120, 30));
}

}  // namespace
}  // namespace qor::testing
