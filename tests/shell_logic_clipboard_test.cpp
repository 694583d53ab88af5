// The Copy to Clipboard dialog's buttons and boxes, the correspondence-moves setting and
// Save Clipboard, without the windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/position_codes.h"
#include "interchange/text_lines.h"
#include "shell/logic/clipboard_dialog.h"
#include "shell/logic/commands.h"
#include "shell/logic/settings_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

// Each test sets up a game and the dialog's boxes, presses a button through Click and looks at
// what reached the headless platform's clipboard. The targets stand for the e-mail window and the
// board picture, so no real window is needed. A press returns true when the copy is done and the
// dialog can close, and false when it was refused or cancelled or the dialog has something to
// show. Text copies also switch on Save Clipboard, which is a separate command reading the same
// session flag.
class ClipboardDialogTest : public ::testing::Test {
  protected:
    ClipboardDialogTest() : session(platform) {
        // The scratch folder is declared after the session but is already built when this body
        // runs. The settings file and the file dialogs start from it, which keeps the tests off
        // the user's own files.
        session.app.startDirectory = folder.path().string();
        NewGame(session, false);
        RebuildLegalMoves(session);
        session.app.gameActive = true;
        targets.pasteToEmail = [this](std::string_view text) { email.emplace_back(text); };
        // A picture of two pixels is enough, as the bitmap test looks only at its width.
        targets.boardPicture = [] { return Bitmap{2, 1, {0xFFFFFF, 0}}; };
        OpenClipboardDialog(session, dialog);
    }
    bool Click(ClipboardButton button) {
        return ClipboardButtonClick(session, dialog, button, targets);
    }
    // Splitting into lines lets the tests compare whole lines without minding the line ends. An
    // unset clipboard is read as empty text instead of being dereferenced.
    std::vector<std::string> ClipboardLines() const {
        TextLines lines;
        lines.AddText(platform.clipboard.value_or(""));
        return lines.Lines();
    }

    HeadlessPlatform platform;
    Session session;
    ScratchFolder folder;
    ClipboardTargets targets;
    ClipboardDialog dialog;
    std::vector<std::string> email;
};

TEST_F(ClipboardDialogTest, EachTextButtonCopiesItsTextAndEnablesSaveClipboard) {
    PlayLine(session, {"e4", "e5"});
    session.app.currentNode->Comment = "solid";
    // The lines must match in full, blanks at the end included. In the international one 5254 is
    // e2 to e4 and 5755 is e7 to e5, each square as file and rank digits. HTML is the one text
    // here that is not passed to the e-mail.
    const struct {
        ClipboardButton button;
        std::string line;  // a line the copied text holds
        bool toEmail;
    } cases[] = {
        {ClipboardButton::Pgn, "1.e4 e5  {solid} *", true},
        {ClipboardButton::Newlines, "1.\te4\te5", true},
        {ClipboardButton::Semicolons, "1. e4, e5;  ", true},
        {ClipboardButton::Correspondence, "1.\te4\te5", true},
        {ClipboardButton::WithVariations, "... e5; ", true},
        {ClipboardButton::International, "  1.  5254    5755  ", true},
        {ClipboardButton::Html, "<br>*</strong></body></html>", false},
        {ClipboardButton::Fen, MakeFen(session), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // Clipboard, e-mail and flag are all reset for each button; otherwise what the button
        // before it left behind could make this one pass.
        platform.clipboard.reset();
        email.clear();
        session.app.saveClipboardEnabled = false;
        EXPECT_TRUE(Click(c.button));
        const auto lines = ClipboardLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
            << *platform.clipboard;
        EXPECT_EQ(email.size(), c.toEmail ? 1u : 0u);
        EXPECT_TRUE(session.app.saveClipboardEnabled);
        EXPECT_TRUE(CommandEnabled(session, Command::SaveClipboard));
    }
}

TEST_F(ClipboardDialogTest, TheCommentBoxesDecideTheComments) {
    PlayLine(session, {"e4"});
    session.app.currentNode->Comment = "best";
    dialog.boxes.pgnComment = false;
    dialog.boxes.newlinesComment = true;
    Click(ClipboardButton::Pgn);
    EXPECT_EQ(platform.clipboard->find("best"), std::string::npos);
    Click(ClipboardButton::Newlines);
    EXPECT_NE(platform.clipboard->find("1.\te4 {best}"), std::string::npos);
    // The semicolon box is not touched: it is off when the dialog opens with fresh settings, so
    // the comment stays out. Each format obeys its own box only.
    Click(ClipboardButton::Semicolons);
    EXPECT_EQ(platform.clipboard->find("best"), std::string::npos);
}

TEST_F(ClipboardDialogTest, CorrespondenceAwayFromTheLastMoveIsRefused) {
    PlayLine(session, {"e4", "e5"});
    // Back to e4 with e5 still to come. The refusal must come before anything is copied, so the
    // clipboard stays unset and Save Clipboard stays off.
    GoToNode(session, *session.app.rootNode->FirstChild, false);
    EXPECT_FALSE(Click(ClipboardButton::Correspondence));
    EXPECT_EQ(platform.messages.back().text, "Not at the last move of the game");
    EXPECT_FALSE(platform.clipboard.has_value());
    EXPECT_FALSE(session.app.saveClipboardEnabled);
}

TEST_F(ClipboardDialogTest, TheCorrespondenceSettingChoosesThePairs) {
    // The knights go out and back to give nine half-moves, from 1. Nf3 to 5. Nf3. With the setting
    // at 0 only the last move is copied, without a number; with 1 the text begins at the second
    // pair and leaves out the first.
    for (const char* move : {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8", "Nf3"})
        Play(session, move);
    session.app.correspondenceMoves = 0;
    Click(ClipboardButton::Correspondence);
    EXPECT_EQ(ClipboardLines(), (std::vector<std::string>{"Nf3"}));
    session.app.correspondenceMoves = 1;
    Click(ClipboardButton::Correspondence);
    EXPECT_EQ(ClipboardLines().front(), "2.\tNg1\tNg8");
}

TEST_F(ClipboardDialogTest, ABitmapDisablesSaveClipboard) {
    // A text is copied first to switch Save Clipboard on, so that finding it off below is the
    // bitmap's doing.
    Click(ClipboardButton::Fen);
    ASSERT_TRUE(session.app.saveClipboardEnabled);
    dialog.format = BoardImageFormat::Bitmap;
    EXPECT_TRUE(Click(ClipboardButton::BoardImage));
    ASSERT_TRUE(platform.clipboardBitmap.has_value());
    EXPECT_EQ(platform.clipboardBitmap->width, 2);
    EXPECT_FALSE(session.app.saveClipboardEnabled);
    EXPECT_FALSE(CommandEnabled(session, Command::SaveClipboard));
}

TEST_F(ClipboardDialogTest, SaveClipboardAfterAFenWritesOneLine) {
    EXPECT_FALSE(CommandEnabled(session, Command::SaveClipboard));  // disabled at start
    Click(ClipboardButton::Fen);
    platform.QueueSaveFile(folder / "position.txt");
    SaveClipboardCommand(session);
    // The file holds the FEN of the untouched starting position and a single CR LF, with no empty
    // line after it.
    EXPECT_EQ(ReadBytes(folder / "position.txt"),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\r\n");
}

TEST_F(ClipboardDialogTest, GbrIsShownAndTheDialogStaysOpen) {
    // False here is not a failure: the text is copied, but the dialog stays open to show the code.
    EXPECT_FALSE(Click(ClipboardButton::Gbr));
    // The first four digits count queens, rooks, bishops and knights, with 1 for each white piece
    // and 3 for each black one: one queen each gives 1 + 3 = 4, two rooks each 2 + 6 = 8. After
    // the point come the white and the black pawns, 8 and 8.
    EXPECT_EQ(dialog.gbrShown, "Clipboard = 4888.88");
    EXPECT_EQ(platform.clipboard, "4888.88");
    dialog.boxes.fullGbr = true;
    Click(ClipboardButton::Gbr);
    EXPECT_EQ(dialog.gbrShown, "Clipboard = " + GbrText(session.position, true));
}

TEST_F(ClipboardDialogTest, TextAndFigurineDiagrams) {
    dialog.format = BoardImageFormat::Text;
    Click(ClipboardButton::BoardImage);
    EXPECT_EQ(ClipboardLines().size(), 18u);

    WriteBytes(folder / "font.tra", "x\r\n0PRNBQKprnbqkXx\r\nZOSMALJosmaljYy\r\n-tblrABCD\r\n");
    dialog.format = BoardImageFormat::FigurineNoBorder;
    session.app.viewSide = ViewOrientation::SideToMove;  // anything but White turns it round
    platform.QueueOpenFile(folder / "font.tra");
    EXPECT_TRUE(Click(ClipboardButton::BoardImage));
    // Turned round, the top row is White's first rank from h1 to a1. Light squares take their
    // letter from the file's second line and dark ones from its third: h1 is a rook on light, R,
    // g1 a knight on dark, M, and so on to a1, a rook on dark, S.
    EXPECT_EQ(ClipboardLines().front(), "RMBJQANS");
    const FileDialogOptions& shown = platform.dialogsShown.back();
    EXPECT_EQ(shown.title, "Select the font translation file");
    EXPECT_EQ(shown.filter, "Character translation (*.tra)|*.tra");
    EXPECT_EQ(shown.initialFolder, folder.path());

    // Cancelled: nothing copied, the dialog stays open.
    platform.clipboard.reset();
    platform.QueueOpenFile(std::nullopt);
    EXPECT_FALSE(Click(ClipboardButton::BoardImage));
    EXPECT_FALSE(platform.clipboard.has_value());

    // Two lines are too few for a translation file. The clipboard was reset above, so it being
    // unset at the end shows that nothing was copied along with the message.
    WriteBytes(folder / "bad.tra", "only\r\ntwo\r\n");
    platform.QueueOpenFile(folder / "bad.tra");
    Click(ClipboardButton::BoardImage);
    EXPECT_EQ(platform.messages.back().text, "Could not open the TRA file or invalid content");
    EXPECT_FALSE(platform.clipboard.has_value());
}

TEST_F(ClipboardDialogTest, HtmlGoesToTheClipboardAsAPageTitledByTheGame) {
    PlayLine(session, {"e4"});
    session.header.White = "Smith";
    session.header.Black = "Jones";
    session.header.Tournament = "Club Cup";
    // The path is set only to show that it does not get into the page, whose title is made from
    // the players and the tournament.
    session.app.gameFileName = "/home/anna/games/secret/smith.qor";
    Click(ClipboardButton::Html);
    ASSERT_TRUE(platform.clipboardHtml.has_value()) << "not as text/html";
    EXPECT_EQ(platform.clipboardHtml, platform.clipboard) << "and the same as text";
    EXPECT_NE(platform.clipboardHtml->find("<title>Smith - Jones, Club Cup</title>"),
              std::string::npos)
        << *platform.clipboardHtml;
    EXPECT_EQ(platform.clipboardHtml->find("/home/anna"), std::string::npos);
    // The other texts stay plain text.
    platform.clipboardHtml.reset();
    Click(ClipboardButton::Pgn);
    EXPECT_FALSE(platform.clipboardHtml.has_value());
}

TEST_F(ClipboardDialogTest, HtmlWithAppletCallsLeavesTheBoardAtTheLastGameMove) {
    PlayLine(session, {"e4", "e5", "Nf3"});
    // The board is put back at the first move, so that finding it at Nf3 afterwards shows the
    // export itself went to the end of the game.
    GoToNode(session, *session.app.rootNode->FirstChild, false);
    dialog.boxes.appletCalls = true;
    Click(ClipboardButton::Html);
    EXPECT_EQ(session.app.currentNode->ShortMove.View(), "Nf3");
    EXPECT_NE(platform.clipboard->find("<applet code="), std::string::npos);
}

// The boxes travel from the dialog to the session on closing, from there to the settings file, and
// back the same way in a second session. The dialog must therefore be closed before the file is
// written, and the second session needs the same start directory to find it.
TEST_F(ClipboardDialogTest, TheBoxesLiveInTheSettingsFile) {
    dialog.boxes.variationNumbers = true;
    dialog.boxes.pgnComment = false;
    CloseClipboardDialog(session, dialog);
    ASSERT_TRUE(WriteSettingsFile(session));

    HeadlessPlatform next;
    Session restarted(next);
    restarted.app.startDirectory = session.app.startDirectory;
    ReadSettingsFile(restarted);
    ClipboardDialog reopened;
    OpenClipboardDialog(restarted, reopened);
    EXPECT_TRUE(reopened.boxes.variationNumbers);
    EXPECT_FALSE(reopened.boxes.pgnComment);
}

}  // namespace
}  // namespace qor
