// TChess, the main window: the board, the labels around it, the move list, the comment box,
// the toolbar, the menus and the pop-up menu. It shows the state the logic computes and
// forwards every mouse action, key and menu choice to it; it decides nothing itself.
//
// The menus come from the command table (shell/logic/commands.cpp); every command runs
// through the one handler bound to it with On() in the Bind...Commands function of its
// concern. The class is defined over several files, one concern each:
//   chess_window.cpp                  construction, start, activation, exit, dispatch
//   chess_window_controls.cpp         the controls and the toolbar
//   chess_window_menus.cpp            the main menu and its items' states
//   chess_window_display.cpp          the window's two states and what the View shows
//   chess_window_input.cpp            board, mouse and key events, the pop-up menu
//   chess_window_file_commands.cpp    File menu, F3 and its timer, recent files
//   chess_window_game_commands.cpp    playing from the list, Edit and Move menus
//   chess_window_view_commands.cpp    View menu, board pictures, language, hints
//   chess_window_panel_commands.cpp   set-up, last few moves, material, calendar, auto play
//   chess_window_tool_commands.cpp    Info, Tools and Help items
//   chess_window_library_commands.cpp the Library menu, the hit button and its forms
//   chess_window_clipboard_commands.cpp  Copy to Clipboard, correspondence moves, Save Clipboard
//   chess_window_text_commands.cpp    move details, stamps, analysis document, e-mail window,
//                                     shortcut texts, signature, Unix to DOS
//   chess_window_score_commands.cpp   the game score pane beside the board
//   chess_window_reference_commands.cpp  the opening tree pane, the reference collections
//                                     and the games opened from them
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/view.h"
#include "library/hit_list.h"
#include "library/position_library.h"
#include "shell/board_pictures.h"
#include "shell/logic/commands.h"
#include "shell/logic/game_text_clipboard.h"
#include "shell/logic/library_menu.h"
#include "shell/logic/panel_autoplay.h"
#include "shell/logic/panel_calendar.h"
#include "shell/logic/panel_last_few.h"
#include "shell/logic/set_up_panel.h"
#include "shell/logic/typed_move.h"
#include "shell/vector_pieces.h"
#include "tools/email_composition.h"
#include "tools/shortcut_texts.h"

class QAction;
class QActionGroup;
class QDockWidget;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QToolButton;

namespace qor {

class BoardImage;
class CommentMemo;
class TAboutBox;
class TAutoplay;
class TCalendarGroup;
class TAgesForm;
class TAwaitingForm;
class TCompressForm;
class TSelectPGNForm;
class TDirPGNForm;
class TGameSummForm;
class TResultsForm;
class TSearchForm;
class TDepthForm;
class TEditForm;
class TECOForm;
class TDifferPanel;
class THitForm;
class TLoadingForm;
class TStatsForm;
class TLastFewBox;
class TLingoSelect;
class TMyClipboard;
class TSetClipForm;
class TScrnPosnForm;
class TSetUpPanel;
class TRestoreForm;
class LineChoiceDialog;
class TNewGameEntry;
class ValidBox;
class GameDetailsEditor;
class TEmailForm;
class TShortcutForm;
class TMoveDetails;
class Tdoc;
class GameScorePane;
class OpeningTreePane;
class TReferenceCollectionsForm;
class TServerAccountsForm;
class TFetchGamesForm;
namespace xfcc {
class PasswordStore;
}

class TChess final : public QMainWindow, public View {
    Q_OBJECT
  public:
    explicit TChess(Platform& platform);
    ~TChess() override;

    // FormCreate: loads the board pictures from startDirectory (a missing one is reported
    // and false returned: the program then ends), reads the settings and prepares the
    // state. The arguments (without the program name) are kept for the first activation.
    bool Create(const std::filesystem::path& startDirectory, std::vector<std::string> arguments);

    // Runs one command as its menu item, button, pop-up item or key does.
    void RunCommand(Command command, int recentNumber = 0);

    // Frees the pictures and working lists: at exit and after a fatal error.
    void ReleaseResources();

    Session& GetSession() { return session_; }
    const BoardPictures& Pictures() const { return pictures_; }
    // The menu item of that name ("Save", "NFile3", ...).
    QAction* Action(const QString& name) const;
    // The menu item of a command (the first recent file for OpenRecentFile), or nullptr.
    QAction* ActionOf(Command command) const;
    // Whether the window has a handler for the command.
    bool Handles(Command command) const;
    // Lets tests answer the game details dialog without showing it; nullptr brings back the
    // dialog itself.
    void SetGameDetailsEditor(GameDetailsEditor* editor);
    // The pop-up menu as it was opened last, and where.
    QMenu* LastPopup() const { return popup_; }
    QPoint LastPopupPosition() const { return popupPosition_; }

    // The e-mail composition window's text and caret, while it is closed.
    const EmailComposition& Email() const { return email_; }

    // Puts a pane (the game score, an analysis) to the right of the board and its lists; the
    // board area keeps its proportions in the room left to it.
    void AddPaneBesideBoard(QWidget* pane);

    // The move language dialog, as View > Language and the imports show it.
    void ChooseMoveLanguage();
    // The analysis depth dialog of library creation: true when it ended with OK.
    bool ChooseAnalysisDepth();

    // View: what the logic asks of the window.
    void Redraw() override;
    void ShowMoveList() override;
    void ShowComment() override;
    void SetDeleteLastMoveEnabled(bool enabled) override;
    void NodeCountChanged(int count) override;
    void Progress(std::string_view caption, int done, int total) override;
    void HideProgress() override;
    void SetCaption(std::string_view caption) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void BuildToolbar();
    QMenu* Menu(MenuId menu);
    void AddCommandItem(const CommandInfo& info);
    void AddRecentFileItems(const CommandInfo& info);
    void ApplyWindowState();
    void ApplyMenuState();
    void ApplySetUpMenus();

    // Binding: `run` is what the command does; `checked`, for an item with a check mark,
    // says whether the mark is set now.
    void On(Command command, std::function<void()> run, std::function<bool()> checked = {});
    void OnNumbered(Command command, std::function<void(int)> run);
    void BindCommands();
    void BindFileCommands();
    void BindGameCommands();
    void BindViewCommands();
    void BindPanelCommands();
    void BindToolCommands();
    void BindImportCommands();
    // After an import: the game-open state, the caption with the imported name, the board.
    void ShowImportedGame();
    void BindClipboardCommands();
    void BindLibraryCommands();
    void CreateLibraryCommand();
    void LoadLibraryCommand();
    void ShowLoadedLibrary(const LibraryLoadDisplay& display);
    void LibHitClick();
    void ShowLibraryHits();
    void BindTextCommands();
    // Ctrl+0 to Ctrl+6: the current move's glyph; true when the key was one of them.
    bool HandleGlyphKey(QKeyEvent* event);
    void BuildScorePane();
    void BindScoreCommands();
    void ShowScorePaneAtStart();
    // The game may have changed: the score pane catches up.
    void FollowGameInScore();
    void BuildOpeningTreePane();
    void BindReferenceCommands();
    // The board may have moved: the opening tree catches up.
    void FollowBoardInOpeningTree();
    void OpenReferenceGame(std::int64_t number);
    void CreateTextWindows();
    void BindXfccCommands();
    void CreateXfccWindows();
    // The kept password of a server account, else asked of the user (and then kept).
    std::optional<std::string> ServerPassword(const ServerAccount& account);
    void ApplyScreenPosition();
    void FormActivate(bool first);

    bool HandleKey(QKeyEvent* event);
    // A key while the board has the focus: the typed move's letters, Backspace, Escape and
    // Enter. False when the key is not for the typed move.
    bool HandleTypedKey(QKeyEvent* event);
    void ShowTypedMove();
    // The colours of the light or dark scheme, by the application's palette.
    void ApplyColourScheme();
    void OpenPopup(QWidget* control, QPoint pixel);
    void BoardPressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void BoardReleased(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void PlayFromList(bool asVariation);
    void SaveWithSignalCommand();
    void PrintGameCommand();
    void TimerFired();
    void LoadBitmapsCommand();
    void BoardSetChosen(const QString& folder);
    void ShowAbout();
    void BackupCommand();
    void ApplySetUpState();
    void SetUpOk();
    void SetUpAbort();
    void ShowLastFew();
    void SyncLastFew();
    void ShowMaterialDifference();
    void HideMaterialDifference();
    void ShowCalendar();
    void AutoPlayCommand();
    void ShowAutoPlay();
    void AutoPlayCancel();
    [[noreturn]] void EndAfterPictureFailure(const std::filesystem::path& file);

    Platform& platform_;
    Session session_;
    BoardPictures pictures_;
    VectorPieces vectorPieces_;
    TypedMove typedMove_;
    std::vector<std::string> arguments_;
    bool created_ = false;
    bool activatedOnce_ = false;
    bool ownWindowWasActive_ = false;
    bool closing_ = false;
    bool deleteLastMoveEnabled_ = false;
    const QKeyEvent* lastKey_ = nullptr;

    QWidget* client_ = nullptr;  // a ScaledArea
    QHBoxLayout* paneRow_ = nullptr;
    BoardImage* board_ = nullptr;
    std::array<QLabel*, 8> fileLabels_{};
    std::array<QLabel*, 8> rankLabels_{};
    QLabel* nextMove_ = nullptr;
    QLabel* nextMove2_ = nullptr;
    QLabel* idMover_ = nullptr;
    QLabel* movesTitle_ = nullptr;
    ValidBox* validBox_ = nullptr;
    QToolButton* nextGame_ = nullptr;
    CommentMemo* comment_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QToolButton* libHit_ = nullptr;
    QLabel* saving_ = nullptr;
    QLabel* nodesInUse_ = nullptr;
    QLabel* startHint_ = nullptr;
    QWidget* progressPanel_ = nullptr;
    QLabel* progressCaption_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QListWidget* directoryList_ = nullptr;
    QLabel* date_ = nullptr;
    QGroupBox* bakRecord_ = nullptr;
    SetUpPanel setUpPanel_;
    TSetUpPanel* setUp_ = nullptr;
    LastFewPanel lastFew_;
    TLastFewBox* lastFewBox_ = nullptr;
    TDifferPanel* differ_ = nullptr;
    CalendarModel calendar_;
    TCalendarGroup* calendarGroup_ = nullptr;
    AutoPlayWindow autoPlay_;
    QLabel* bakFileSource_ = nullptr;
    QPlainTextEdit* gameMemo_ = nullptr;
    QProgressBar* libGauge_ = nullptr;
    PositionLibrary library_;
    std::optional<HitList> hits_;
    QAction* libCount_ = nullptr;
    TLoadingForm* loadingForm_ = nullptr;
    THitForm* hitForm_ = nullptr;
    TStatsForm* statsForm_ = nullptr;
    QTimer* timer_ = nullptr;

    std::map<MenuId, QMenu*> menus_;
    QActionGroup* radioItems_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::array<QAction*, 8> recentFiles_{};
    struct CommandHandler {
        std::function<void(int)> run;  // the recent-file number for OpenRecentFile, else 0
        std::function<bool()> checked;
    };
    std::map<Command, CommandHandler> handlers_;
    // Every item and button that runs a command, with that command.
    std::vector<std::pair<QAction*, Command>> commandActions_;
    std::vector<std::pair<QToolButton*, Command>> commandButtons_;
    std::map<QString, QAction*> actionsByName_;

    TNewGameEntry* newGameEntry_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    LineChoiceDialog* backtrack_ = nullptr;
    LineChoiceDialog* killVar_ = nullptr;
    TCompressForm* compressForm_ = nullptr;
    TSelectPGNForm* selectPgnForm_ = nullptr;
    TDirPGNForm* dirPgnForm_ = nullptr;
    std::filesystem::path lastGeniusFolder_;  // of the last .gam file opened or saved
    TEditForm* editForm_ = nullptr;
    TECOForm* ecoForm_ = nullptr;
    TResultsForm* resultsForm_ = nullptr;
    TGameSummForm* summaryForm_ = nullptr;
    TAgesForm* agesForm_ = nullptr;
    TAwaitingForm* awaitingForm_ = nullptr;
    TSearchForm* searchForm_ = nullptr;
    TRestoreForm* restoreForm_ = nullptr;
    std::unique_ptr<xfcc::PasswordStore> passwordStore_;
    TServerAccountsForm* serverAccountsForm_ = nullptr;
    TFetchGamesForm* fetchGamesForm_ = nullptr;
    TAutoplay* autoplayForm_ = nullptr;
    TLingoSelect* lingoSelect_ = nullptr;
    TScrnPosnForm* scrnPosnForm_ = nullptr;
    TDepthForm* depthForm_ = nullptr;
    TMyClipboard* myClipboard_ = nullptr;
    TSetClipForm* setClipForm_ = nullptr;
    GameDetailsEditor* detailsEditor_ = nullptr;
    EmailComposition email_;
    ShortcutTexts shortcuts_;
    std::unique_ptr<GameTextClipboard> gameTexts_;
    TEmailForm* emailForm_ = nullptr;
    TShortcutForm* shortcutForm_ = nullptr;
    TMoveDetails* moveDetails_ = nullptr;
    Tdoc* document_ = nullptr;
    GameScorePane* score_ = nullptr;
    QDockWidget* scoreDock_ = nullptr;
    OpeningTreePane* openingTree_ = nullptr;
    QDockWidget* openingTreeDock_ = nullptr;
    TReferenceCollectionsForm* referenceForm_ = nullptr;
    QPointer<QMenu> popup_;
    QPoint popupPosition_;
};

}  // namespace qor
