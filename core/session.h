// The state of one running program: the open Game (its tree, header, start, position and
// options), the main window's AppState, the settings and the set-up panel. Everything is
// passed as a Session&; there are no globals, so tests can make as many sessions as they like.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/file_stamp.h"
#include "core/fixed_text.h"
#include "core/game.h"
#include "core/game_records.h"
#include "core/legal_move_list.h"
#include "core/path_text.h"
#include "core/position.h"
#include "core/view.h"
#include "platform/platform.h"

namespace qor {

enum class ScreenPosition : std::uint8_t { Left, Right, Centre };

struct Square {
    int file = 0;  // 1..8, 0 for none
    int rank = 0;
    bool operator==(const Square&) const = default;
};

// The fields that belong to the game (its tree pointers and the options stored with it) are
// the open Game's own, named here as the window knows them.
struct AppState {
    explicit AppState(Game& game)
        : rootNode(game.rootNode),
          currentNode(game.currentNode),
          lastAddedNode(game.lastAddedNode),
          viewSide(game.viewSide),
          daysPresent(game.daysPresent),
          moveLanguage(game.moveLanguage),
          internationalAsWell(game.internationalAsWell) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    PathText gameFileName;
    // The game file as it was when it was loaded or saved; not known for a new game.
    FileStamp gameFileStamp;
    PathText gamesDirectory;
    PathText startDirectory;
    MoveNode*& rootNode;
    MoveNode*& currentNode;
    MoveNode*& lastAddedNode;
    bool modified = false;
    // The save question of the command under way was answered No: the game may be replaced
    // without asking again, and stays modified until it is (or is saved). The window clears
    // it after every command, so it never outlasts the command that asked.
    bool saveDeclined = false;
    bool gameActive = false;
    ViewOrientation& viewSide;
    bool whiteAtBottom = true;
    bool setUpMode = false;
    bool refreshSuspended = false;
    bool importRunning = false;
    bool announcementsSuppressed = false;
    bool autoplayRunning = false;
    bool autoplayPaused = false;
    bool savingShown = false;
    Square pickedSquare;
    LegalMoveList legalMoves;
    int libraryDepth = 24;
    bool shortcutsChanged = false;
    int emailCaretPosition = 0;
    int emailSelectionLength = 0;
    // The next new game keeps the details of this one (the game details dialog sets it).
    bool reuseDetails = false;
    // Days taken were recorded in the game.
    bool& daysPresent;
    // The correspondence moves of TSetClipForm: 0 "Just the last move", 1 to 5 for 3 to 7
    // move pairs; 1 at every start, never stored.
    int correspondenceMoves = 1;
    // "Save Clip&board" is enabled: a text was copied, and no bitmap since.
    bool saveClipboardEnabled = false;
    // Long form that the move list selects when it is shown next (Start of variation).
    std::string pendingDivergenceMove;

    // Options stored with each game rather than in the settings file.
    MoveLanguage& moveLanguage;
    bool& internationalAsWell;  // the "&International (as well)" menu item
    // "Yahoo notation?": holds only for the import after the language dialog that set it.
    bool yahooNotation = false;
    // "Variations as variations" of the import dialogs: rebuild the parenthesised variations
    // of an imported text instead of keeping them as comments; kept while the program runs.
    bool importVariations = false;
};

// A correspondence server the user plays on (Xfcc); its password is kept apart, never here.
struct ServerAccount {
    std::string name;  // also the folder of its games below the start folder
    std::string url;
    std::string user;
    bool operator==(const ServerAccount&) const = default;
};

// Options kept in the settings file.
struct Settings {
    bool shortAlgebraic = true;  // the "&Short Algebraic " menu item
    ScreenPosition screenPosition = ScreenPosition::Right;
    bool win9xOrdering = false;
    bool markedMovesOnly = false;
    bool hintsOff = false;
    bool backupFiles = false;
    bool lastFewMoves = false;
    bool gameScore = false;  // the score pane beside the board is shown
    bool loadLibraryOnStartup = false;
    bool reversedKnights = false;
    // The board's pieces from the chosen board set's pictures instead of the vector images.
    bool bitmapPieces = false;
    // The main window's client area as the user left it; 0 for the classic 632 x 434.
    int windowWidth = 0;
    int windowHeight = 0;
    bool printBoardDiagram = false;
    std::array<char, 2> clipboardOptions{'a', '`'};
    struct RecentFile {
        std::string caption;
        bool visible = false;
    };
    std::array<RecentFile, 8> recentFiles{{{"&1 File 1"},
                                           {"&2 File 2"},
                                           {"&3 File 3"},
                                           {"&4 File 4"},
                                           {"&5 File 5"},
                                           {"&6 File 6"},
                                           {"&7 File 7"},
                                           {"&8 File 8"}}};
    // The engine of the analysis panel: its program (empty: the one qor would find) and
    // what it is given.
    struct Engine {
        std::string path;
        int threads = 1;
        int hashMb = 16;
        int lines = 3;  // 1 to 3
        // Engines on finished games of a server whose rules allow none while they run.
        bool finishedServerGames = false;
        bool operator==(const Engine&) const = default;
    };
    Engine engine;
    std::vector<ServerAccount> serverAccounts;
    // The folder Info > Awaiting my move looks over, as chosen in its window; empty: the
    // folder of the open game or of the last file opened.
    std::string awaitingFolder;
};

// The set-up board and its panel's boxes. The board, the side to move and the en passant file
// are the open game's start (a game with a set-up start starts there).
struct SetUpState {
    explicit SetUpState(GameStart& start)
        : board(start.board), whiteMove(start.whiteMove), enPassantFile(start.enPassantFile) {}
    SetUpState(const SetUpState&) = delete;
    SetUpState& operator=(const SetUpState&) = delete;

    Position& board;  // only the interior of board.Board is used
    bool& whiteMove;
    bool whiteOO = false;
    bool whiteOOO = false;
    bool blackOO = false;
    bool blackOOO = false;
    int& enPassantFile;
    bool whiteKingPlaced = false;
    bool blackKingPlaced = false;
    PieceCode activeItem = piece::Empty;
};

class Session {
  public:
    explicit Session(Platform& platformToUse) : platform(platformToUse) { ClearBoard(setUp.board); }
    Session(Platform& platformToUse, View& viewToUse) : platform(platformToUse), view(&viewToUse) {
        ClearBoard(setUp.board);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Platform& platform;
    View* view = &nullView_;
    // The open game. The window's names for its parts below stand for its members, so a game
    // moved in here (AdoptGame) is what they all show at once.
    Game game;
    AppState app{game};
    Position& position = game.position;
    GameTree& tree = game.tree;
    GameHeader& header = game.header;
    Settings settings;
    // The settings file's lines as this program last read or wrote them: what differs from
    // them in `settings` was changed here since, and wins when the file is written again.
    std::vector<std::string> settingsOnDisk;
    SetUpState setUp{game.start};
    // Saves the open game (the Save command); installed by the game-file layer. Returns
    // false when nothing was saved.
    std::function<bool(Session&)> saveGame;
    // Told at the start of every save, before anything is written (the position library
    // stops the hits of the file being saved).
    std::function<void(Session&)> beforeSave;

  private:
    View nullView_;
};

}  // namespace qor
