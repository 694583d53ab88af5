/*
 * Builds the menu bar from the tables of menus and commands and keeps it in step with the session.
 * BuildMenus makes the top-level menus, then one action per command, each of which calls
 * RunCommand when triggered. ApplyMenuState sets visibility, enabling and check marks from the
 * session, and ApplySetUpMenus then takes away what set-up mode forbids. That order matters,
 * because the second mostly switches things off and relies on the first to switch them on again.
 */
#include "shell/chess_window.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "shell/logic/set_up_panel.h"
#include "shell/logic/settings_file.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

namespace {
// A string_view need not end in a zero byte, so its length is passed along.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// ---- Building -------------------------------------------------------------------------------

void TChess::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    // Top-level menus are made first, in table order, so their places on the bar do not depend on
    // which command comes first.
    for (const MenuInfo& info : Menus())
        if (info.parent == MenuId::None) Menu(info.menu);
    // The orientations exclude each other.
    radioItems_ = new QActionGroup(this);
    // radioItems_ must exist by now, as AddCommandItem adds the radio items to it. Commands
    // without a menu get no action.
    for (const CommandInfo& info : AllCommands())
        if (info.menu != MenuId::None) AddCommandItem(info);

    // Date1: the day the program started, disabled, at the right end of the menu bar.
    date_ = new QLabel(bar);
    date_->setObjectName("Date1");
    date_->setEnabled(false);
    date_->setContentsMargins(0, 0, 8, 0);
    bar->setCornerWidget(date_, Qt::TopRightCorner);
}

QMenu* TChess::Menu(MenuId id) {
    // Each menu is made once, on first request, and found in menus_ afterwards. A missing parent
    // is made first by the recursive call.
    if (const auto found = menus_.find(id); found != menus_.end()) return found->second;
    // A submenu stands where its first item comes.
    const MenuInfo& info = MenuInfoOf(id);
    const QString caption = FromCp1252(info.caption);
    QMenu* menu = info.parent == MenuId::None ? menuBar()->addMenu(caption)
                                              : Menu(info.parent)->addMenu(caption);
    menu->setObjectName(Latin1(info.name));
    menus_[id] = menu;
    return menu;
}

void TChess::AddCommandItem(const CommandInfo& info) {
    QMenu* menu = Menu(info.menu);
    // The rule is added before the recent files branch, so that list can have one above it too.
    if ((info.flags & kRuleAbove) != 0) menu->addSeparator();
    if ((info.flags & kRecentList) != 0) {
        // These items return before commandActions_ is filled, so the loop in ApplyMenuState
        // passes them by and they are handled separately there.
        AddRecentFileItems(info);
        return;
    }
    QAction* action = menu->addAction(FromCp1252(info.caption));
    const QString name = Latin1(info.name);
    action->setObjectName(name);
    action->setCheckable((info.flags & (kCheckItem | kRadioItem)) != 0);
    if ((info.flags & kRadioItem) != 0) radioItems_->addAction(action);
    if ((info.flags & kHiddenItem) != 0) action->setVisible(false);
    actionsByName_[name] = action;
    commandActions_.emplace_back(action, info.command);
    // Copied by value, because the action outlives this call and the reference to info.
    const Command command = info.command;
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
}

void TChess::AddRecentFileItems(const CommandInfo& info) {
    QMenu* menu = Menu(info.menu);
    recentSeparator_ = menu->addSeparator();
    recentSeparator_->setObjectName("N12");
    recentSeparator_->setVisible(false);
    for (int k = 0; k < static_cast<int>(recentFiles_.size()); ++k) {
        // Names and the number given to RunCommand count from 1, while k counts from 0: the first
        // item has k = 0, a name ending in 1, and runs the command with 1.
        const QString name = Latin1(info.name) + QString::number(k + 1);
        QAction* action = menu->addAction(QString());
        action->setObjectName(name);
        action->setVisible(false);
        actionsByName_[name] = action;
        const Command command = info.command;
        connect(action, &QAction::triggered, this,
                [this, command, k] { RunCommand(command, k + 1); });
        recentFiles_[static_cast<std::size_t>(k)] = action;
    }
}

QAction* TChess::Action(const QString& name) const {
    const auto found = actionsByName_.find(name);
    return found != actionsByName_.end() ? found->second : nullptr;
}

QAction* TChess::ActionOf(Command command) const {
    // The recent files share one command and are not in commandActions_, so the first item answers
    // for them all.
    if (command == Command::OpenRecentFile) return recentFiles_.front();
    for (const auto& [action, itsCommand] : commandActions_)
        if (itsCommand == command) return action;
    // A command without a menu item gives null, which callers must allow for.
    return nullptr;
}

// ---- State ----------------------------------------------------------------------------------

void TChess::ApplyMenuState() {
    const MainWindowState state = WindowStateFor(session_);
    const Settings& settings = session_.settings;
    Menu(MenuId::View)->menuAction()->setVisible(state.viewMenuVisible);
    Menu(MenuId::Edit)->menuAction()->setVisible(state.editMenuVisible);
    Menu(MenuId::Move)->menuAction()->setVisible(state.moveMenuVisible);
    Menu(MenuId::Info)->menuAction()->setVisible(state.infoMenuVisible);

    for (auto& [action, command] : commandActions_) {
        bool enabled = CommandEnabled(session_, command);
        // Both the general rule and the window's own flag have to permit deleting the last move.
        if (command == Command::DeleteLastMove) enabled = enabled && deleteLastMoveEnabled_;
        action->setEnabled(enabled);
        // Only handlers bound with a function for the check mark are asked. setChecked does not
        // emit triggered, so updating the mark does not run the command.
        if (const auto handler = handlers_.find(command);
            handler != handlers_.end() && handler->second.checked)
            action->setChecked(handler->second.checked());
    }

    recentSeparator_->setVisible(RecentSeparatorVisible(settings));
    // The settings must hold at least as many entries as there are menu items, since both are read
    // with the same index.
    for (std::size_t k = 0; k < recentFiles_.size(); ++k) {
        recentFiles_[k]->setText(FromPathText(settings.recentFiles[k].caption));
        recentFiles_[k]->setVisible(settings.recentFiles[k].visible);
        recentFiles_[k]->setEnabled(true);  // set-up disables them for its time
    }
}

void TChess::ApplySetUpMenus() {
    const SetUpMenus menus = SetUpMenusFor(session_, setUpPanel_);
    for (const Command command : kSetUpDisabledFileCommands) {
        if (menus.fileItemsEnabled) continue;
        // ActionOf would give just the first recent file, so the whole row is disabled here.
        if (command == Command::OpenRecentFile) {
            for (QAction* action : recentFiles_)
                action->setEnabled(false);
        } else if (QAction* action = ActionOf(command)) {
            action->setEnabled(false);
        }
    }
    for (const MenuId menu : kSetUpDisabledMenus)
        Menu(menu)->menuAction()->setEnabled(menus.fileItemsEnabled);
    // Menus are only hidden here, never shown: ApplyMenuState has already decided their visibility
    // outside set-up mode.
    for (const MenuId menu : kSetUpHiddenMenus)
        if (!menus.editMoveLibraryVisible) Menu(menu)->menuAction()->setVisible(false);
    // Set both ways, unlike the menus above, because ApplyMenuState does not touch the visibility
    // of the Library menu.
    Menu(MenuId::Library)->menuAction()->setVisible(menus.editMoveLibraryVisible);
    // Each of these commands must have a menu item, as the result of ActionOf is used without a
    // test for null.
    if (!menus.viewItemsEnabled)
        for (const Command command : kSetUpDisabledViewCommands)
            ActionOf(command)->setEnabled(false);
}

}  // namespace qor
