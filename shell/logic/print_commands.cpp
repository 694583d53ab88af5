/*
 * Gathers what a printed game needs and hands it to the platform's printer. PrintOpenGame builds
 * the options from the settings, the board image and, if asked, the font dialog, then passes
 * PrintGame the game text with the texts from PrintoutTextsOf. PrintSetup changes the diagram
 * setting that PrintOpenGame reads on its next run.
 */
#include "shell/logic/print_commands.h"

#include "core/notation.h"
#include "game/comment_marks.h"
#include "shell/logic/eco_form.h"
#include "shell/logic/key_map.h"

namespace qor {

PrintoutTexts PrintoutTextsOf(const Session& session) {
    PrintoutTexts texts;
    texts.ecoCode = EcoCodeOfOpenGame(session);
    texts.resultToken = std::string(ResultToken(session.header.Result));
    texts.timeText = session.app.rootNode != nullptr
                         ? PrintTimeText(DaysTotals(*session.app.rootNode))
                         : PrintTimeText({});
    // As a score sheet writes them: no blank before a pawn move or a check sign; the move's
    // glyphs after it.
    texts.moveText = [&session](const MoveNode& node) {
        // The session is captured by reference, so it must outlive the returned texts.
        std::string move = DisplayText(session, node);
        move.erase(0, move.find_first_not_of(' '));
        // Each pass drops one blank, so runs of blanks go too: "Bb5  +" ends as "Bb5+".
        for (std::size_t at = move.find(" +"); at != std::string::npos; at = move.find(" +"))
            move.erase(at, 1);
        for (std::size_t at = move.find(" #"); at != std::string::npos; at = move.find(" #"))
            move.erase(at, 1);
        return move + MoveGlyphText(node.Marks);
    };
    return texts;
}

bool PrintOpenGame(Session& session, const Bitmap& board, bool askFont) {
    PrintoutOptions options;
    options.diagram = session.settings.printBoardDiagram;
    options.board = board;
    if (askFont) {
        // A cancelled dialog returns nothing and leaves the default font of PrintoutOptions in
        // place.
        if (auto chosen = session.platform.FontDialog(kPrintPresetFont)) options.font = *chosen;
    }
    return PrintGame(session.platform.Printer(), GameTextOf(session), PrintoutTextsOf(session),
                     options);
}

void PrintSetup(Session& session) {
    switch (session.platform.Confirm(kPrintDiagramQuestion, Buttons::YesNoHelp)) {
        case Answer::Help:
            session.platform.ShowHelp(kMainWindowHelpTopic);
            return;
        case Answer::Yes:
            session.settings.printBoardDiagram = true;
            break;
        default:
            session.settings.printBoardDiagram = false;
            break;
    }
    session.platform.PrinterSetupDialog();
}

}  // namespace qor
