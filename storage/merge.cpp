/*
 * Lifts the open game out of the session into a KeptGame, loads the chosen file into that same
 * session, and joins the two trees by moving nodes, not copying them. Between SetAside and the
 * grafting, a failure goes through PutBack, which frees whatever was loaded and reinstates the
 * kept state. Once Grafter runs there is no way back, since nodes then pass from one tree to the
 * other. Moves are matched by their LongMove text.
 */
#include "storage/merge.h"

#include <string>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "storage/file_commands.h"
#include "storage/game_file.h"

namespace qor {

namespace {

// Everything of A that opening B replaces.
struct KeptGame {
    // These three point into A's live tree; its nodes are not copied, and SetAside clears the
    // session's own pointers to them.
    MoveNode* root = nullptr;
    MoveNode* current = nullptr;
    MoveNode* lastAdded = nullptr;
    std::string fileName;
    std::int32_t highestId = 0;
    std::int32_t nodeCount = 0;
    GameTree tree;
    GameHeader header;
    GameStart start;
    ViewOrientation viewSide = ViewOrientation::White;
    MoveLanguage language = MoveLanguage::English;
    bool international = false;
    bool modified = false;
};

// The caller passes unsavedChanges because app.modified may already have been cleared by then.
KeptGame SetAside(Session& session, bool unsavedChanges) {
    AppState& app = session.app;
    KeptGame kept;
    kept.root = app.rootNode;
    kept.current = app.currentNode;
    kept.lastAdded = app.lastAddedNode;
    kept.fileName = app.gameFileName.Str();
    kept.highestId = session.tree.HighestId;
    kept.nodeCount = session.tree.NodeCount;
    kept.tree = session.tree;
    kept.header = session.header;
    kept.start = session.game.start;
    kept.viewSide = app.viewSide;
    kept.language = app.moveLanguage;
    kept.international = app.internationalAsWell;
    kept.modified = unsavedChanges;
    // Detached, A survives the new game that the loader starts.
    app.rootNode = app.currentNode = app.lastAddedNode = nullptr;
    return kept;
}

// Post-order, so that a node goes only after its children. PutBack passes null here when loading
// left no tree.
void FreeTree(MoveNode* root) {
    WalkPostOrder(root, [](MoveNode& node) { delete &node; });
}

// Drops whatever was read of B and puts A back as it was.
void PutBack(Session& session, const KeptGame& kept) {
    AppState& app = session.app;
    // B's tree has to go before app.rootNode is overwritten, or its nodes could no longer be
    // reached.
    FreeTree(app.rootNode);
    app.rootNode = kept.root;
    app.currentNode = kept.current;
    app.lastAddedNode = kept.lastAdded;
    app.gameFileName = kept.fileName;
    session.tree = kept.tree;
    session.header = kept.header;
    session.game.start = kept.start;
    app.viewSide = kept.viewSide;
    app.moveLanguage = kept.language;
    app.internationalAsWell = kept.international;
    app.gameActive = true;
    session.view->NodeCountChanged(session.tree.NodeCount);
    GoToNode(session, *kept.current, true);
    app.modified = kept.modified;
    session.view->SetDeleteLastMoveEnabled(kept.lastAdded != nullptr);
    session.view->SetCaption(CaptionText(session));
}

// Two games without a set-up start match at once; otherwise side to move, en passant file,
// castling state and all 64 squares must agree.
bool SameStart(const Session& session, const KeptGame& a) {
    if (session.tree.SetUpStart != a.tree.SetUpStart) return false;
    if (!session.tree.SetUpStart) return true;
    if (session.setUp.whiteMove != a.start.whiteMove) return false;
    if (session.setUp.enPassantFile != a.start.enPassantFile) return false;
    if (session.app.rootNode->CastlingState != a.root->CastlingState) return false;
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            if (session.setUp.board.At(file, rank) != a.start.board.At(file, rank)) return false;
        }
    }
    return true;
}

std::string FolderOf(std::string_view path) {
    // The separator stays on, so a name can be appended directly: "games/b.qor" gives "games/",
    // and "b.qor" an empty string.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Siblings form a closed ring, so the search ends on coming back to the first child.
MoveNode* ChildWithMove(const MoveNode& parent, std::string_view longMove) {
    MoveNode* const first = parent.FirstChild;
    MoveNode* child = first;
    while (child != nullptr) {
        if (child->LongMove == longMove) return child;
        child = child->NextSibling;
        if (child == first) break;
    }
    return nullptr;
}

class Grafter {
  public:
    Grafter(Session& session, MoveNode& aRoot, MoveNode& bRoot)
        : session_(session), aRoot_(aRoot), bRoot_(bRoot) {}

    // Moves every line of B that A lacks into A and frees the rest of B but its root.
    // Returns the number of B nodes freed.
    int Run() {
        // Must come before the first pass, while B's nodes are still apart from A's.
        DemoteSubtree(bRoot_);
        // Each pass takes at least one node out of B, by grafting or by freeing a matched leaf, so
        // the loop ends.
        while (bRoot_.FirstChild != nullptr)
            Pass();
        return freed_;
    }

  private:
    // Follows B's first children down as long as A has the same move, and grafts where the two
    // part. Reaching a B leaf means A has the whole line, which Prune then frees.
    void Pass() {
        MoveNode* aParent = &aRoot_;
        MoveNode* bParent = &bRoot_;
        while (true) {
            MoveNode* b = bParent->FirstChild;
            if (b == nullptr) break;
            if (aParent->FirstChild == nullptr) {
                // The whole ring moves under aParent.
                aParent->FirstChild = b;
                MoveNode* n = b;
                do {
                    n->Parent = aParent;
                    Renumber(*n);
                    n = n->NextSibling;
                } while (n != b);
                bParent->FirstChild = nullptr;
                break;
            }
            if (MoveNode* a = ChildWithMove(*aParent, b->LongMove)) {
                aParent = a;
                bParent = b;
                continue;
            }
            Unlink(*b);
            Renumber(*b);
            b->Parent = aParent;
            // b goes in second, so A's first child keeps its place: a ring x, y becomes x, b, y. b
            // must take over the old link before x is pointed at b.
            b->NextSibling = aParent->FirstChild->NextSibling;
            aParent->FirstChild->NextSibling = b;
            break;
        }
        Prune(bParent);
    }

    // Fresh Ids in post-order, above every Id of A.
    void Renumber(MoveNode& top) {
        WalkPostOrder(&top, [this](MoveNode& n) { n.Id = ++session_.tree.HighestId; });
    }

    // Frees the B nodes left without children, from this one up to (not including) B's root.
    void Prune(MoveNode* node) {
        // Stops at the first ancestor that still has children, as those lines have yet to be
        // walked.
        while (node != &bRoot_ && node->FirstChild == nullptr) {
            MoveNode* parent = node->Parent;
            Unlink(*node);
            delete node;
            ++freed_;
            node = parent;
        }
    }

    Session& session_;
    MoveNode& aRoot_;
    MoveNode& bRoot_;
    int freed_ = 0;
};

// The long forms from the root down to the node.
std::vector<std::string> PathTo(const MoveNode* node) {
    // The root has no parent and adds nothing; moves are gathered from the node upwards and
    // reversed at the end.
    std::vector<std::string> path;
    for (; node != nullptr && node->Parent != nullptr; node = node->Parent)
        path.push_back(node->LongMove.Str());
    return {path.rbegin(), path.rend()};
}

}  // namespace

bool MergeCommand(Session& session) {
    AppState& app = session.app;
    if (!app.gameActive || app.rootNode == nullptr || app.currentNode == nullptr) return false;

    // The question comes with A still whole. A "No" keeps A's changes unsaved: should the
    // merge not happen, A gets its mark back.
    bool unsavedChanges = false;
    if (app.modified) {
        const Answer answer =
            session.platform.Confirm("Game in progress - Save current game?", Buttons::YesNoCancel);
        if (answer == Answer::Cancel) return false;  // closed without an answer
        if (answer == Answer::Yes) {
            if (!SaveCommand(session)) return false;
        } else {
            unsavedChanges = true;
            app.modified = false;
        }
    }

    KeptGame a = SetAside(session, unsavedChanges);
    if (!OpenCommand(session, kMergeOpenTitle) || app.rootNode == nullptr) {
        PutBack(session, a);
        return false;
    }
    if (!SameStart(session, a)) {
        session.platform.ShowMessage(kMergeStartDiffers);
        PutBack(session, a);
        return false;
    }

    const std::string bName = app.gameFileName.Str();
    const std::string message = bName + " has been merged into " +
                                (a.fileName.empty() ? std::string("?") : a.fileName) +
                                " to give \"Merged\"";
    // Grafted nodes are numbered on from A's counter: if A's highest Id is 40, the first of them
    // gets 41.
    session.tree.HighestId = a.highestId;
    app.modified = true;
    app.gameFileName = FolderOf(bName) + std::string(kMergedFileName);
    session.view->SetCaption(CaptionText(session));

    // Kept as text, because grafting may free the nodes this line runs through.
    const std::vector<std::string> bLine = PathTo(app.currentNode);
    MoveNode* bRoot = app.rootNode;
    const int bNodes = session.tree.NodeCount;
    const int freed = Grafter(session, *a.root, *bRoot).Run();
    delete bRoot;
    // The 1 is B's root, which is not in the freed count. If A is root and e4 (2 nodes) and B is
    // root, e4 and e5 (3), e5 moves, B's e4 is freed, and 2 + 3 - 1 - 1 = 3.
    session.tree.NodeCount = a.nodeCount + bNodes - freed - 1;
    session.view->NodeCountChanged(session.tree.NodeCount);
    app.rootNode = a.root;
    // It could point at a B node that has been freed.
    app.lastAddedNode = nullptr;

    MoveNode* current = a.root;
    for (const std::string& move : bLine) {
        MoveNode* next = ChildWithMove(*current, move);
        if (next == nullptr) break;
        current = next;
    }
    GoToNode(session, *current, true);
    session.platform.ShowMessage(message);
    return true;
}

}  // namespace qor
