// Tdoc, "Game & Analysis": the analysis document as a grid of seven columns, with the check
// boxes that choose the columns, the double click that jumps to a move, and the copy of the
// selected cells. The rows, colours and jumps are the logic's (shell/logic/
// analysis_document.h); the window draws them.
#pragma once

#include <QDialog>

#include "shell/logic/analysis_document.h"

class QCheckBox;
class QPlainTextEdit;
class QTableWidget;

namespace qor {

class Tdoc final : public QDialog {
    Q_OBJECT
  public:
    Tdoc(QWidget* parent, Session& session);

    // View > Analysis and the Vartext button: orders the tree, builds the document and shows
    // it modally; a double click on a row closes the window and the board goes to its move.
    void Execute();

    const AnalysisDocument& Document() const { return document_; }
    // Whether a copy is being made (the selection is then drawn without its yellow).
    bool Copying() const { return copying_; }

  private:
    void Show();
    void Rebuild();
    void CopySelection();

    Session& session_;
    DocumentOptions options_;
    AnalysisDocument document_;
    QTableWidget* grid_ = nullptr;
    QCheckBox* dates_ = nullptr;
    QCheckBox* comments_ = nullptr;
    QCheckBox* variations_ = nullptr;
    QCheckBox* international_ = nullptr;
    QCheckBox* elapsed_ = nullptr;
    std::optional<int> jumpRow_;
    bool copying_ = false;
};

}  // namespace qor
