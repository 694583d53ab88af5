// The two small list dialogs of the game tree commands: TBackTrakForm (back to an earlier
// position) and TKillVarForm (which variation to remove). Each shows the lines the logic
// made and reports the one clicked.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace qor {

class LineChoiceDialog final : public QDialog {
    Q_OBJECT
  public:
    LineChoiceDialog(QWidget* parent, const char* name, const QString& caption,
                     const QString& label, const QString& listName, const QString& hint,
                     bool fixedPitch);
    // Shows the lines (Windows-1252) modally with one of them selected; the index of the
    // line clicked, or nullopt for Cancel.
    std::optional<std::size_t> Choose(const std::vector<std::string>& lines,
                                      std::optional<std::size_t> selected);

  private:
    QListWidget* list_;
    std::optional<std::size_t> chosen_;
};

}  // namespace qor
