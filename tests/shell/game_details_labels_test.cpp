// The labels of the game details dialog: each one with a mnemonic has a buddy, so its "&"
// underlines the letter instead of showing, and Alt with the letter reaches the box.
#include <QLabel>
#include <algorithm>

#include "shell/game_details_dialog.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

TEST(GameDetailsLabels, EveryMnemonicHasItsBox) {
    TNewGameEntry dialog(nullptr);
    int mnemonics = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().contains('&')) continue;
        ++mnemonics;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
    EXPECT_GE(mnemonics, 6) << "Tournament, White, Black, Start date, Adjudication date, Comment";
    const auto labels = dialog.findChildren<QLabel*>();
    const auto start = std::find_if(labels.begin(), labels.end(),
                                    [](const QLabel* l) { return l->text() == "&Start date"; });
    ASSERT_NE(start, labels.end());
    EXPECT_EQ((*start)->buddy(), dialog.findChild<QWidget*>("StartDate"));
}

}  // namespace
}  // namespace qor::testing
