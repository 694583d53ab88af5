/*
 * Turns the session's legal moves into the lines, selection and title that the window shows. An
 * entry is marker, blank, move: the marker decides filtering and sort order, while the text after
 * it may be swapped for the short form and is translated. The selection and the check of the first
 * line run after the sort, since both depend on final positions. The session is not only read, as
 * win9xOrdering may be switched on here.
 */
#include "shell/logic/move_list_display.h"

#include <algorithm>

#include "core/notation.h"
#include "game/game_tree.h"
#include "shell/logic/move_entry.h"

namespace qor {

namespace {

constexpr char kWin9xMarker = '_';

// A promotion entry ("  e7-e8 =Q") stays in the list even when only stored moves are shown,
// so that a promotion can still be chosen.
bool IsPromotionEntry(std::string_view entry) {
    return entry.size() > 10 && entry[9] == '=';
}

// A known mate shows " #" in the list where the stored move has " +".
std::string WithCheckSigns(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '#', '+');
    return result;
}

}  // namespace

// Compares as unsigned char because plain char may be signed; character 160 would then be negative
// and sort before "*" (42) instead of after "_" (95).
bool ListBoxLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

MoveListDisplay ComputeMoveListDisplay(Session& session) {
    AppState& app = session.app;
    Settings& settings = session.settings;
    const LegalMoveList& list = app.legalMoves;
    MoveListDisplay display;

    for (std::size_t i = 0; i < list.longList.size(); ++i) {
        const std::string& entry = list.longList[i];
        if (entry.size() < 2) continue;
        char marker = entry[0];
        if (settings.win9xOrdering && marker == kNewMoveMarker) marker = kWin9xMarker;
        // The marker may already have been replaced for Win 9x ordering, so both forms of the
        // new-move marker are tested.
        if (settings.markedMovesOnly && (marker == kNewMoveMarker || marker == kWin9xMarker) &&
            !IsPromotionEntry(entry)) {
            continue;
        }
        // The marker comes from the long entry even when the short text is used, and an index past
        // the end of shortList falls back to the long form.
        const std::string& source =
            settings.shortAlgebraic && i < list.shortList.size() ? list.shortList[i] : entry;
        std::string item;
        item += marker;
        item += ' ';
        item += Translate(session,
                          std::string_view(source).substr(std::min<std::size_t>(2, source.size())));
        display.items.push_back(std::move(item));
    }
    std::stable_sort(display.items.begin(), display.items.end(), ListBoxLess);

    if (!app.pendingDivergenceMove.empty()) {
        const std::string shown = DisplayFromStored(session, app.pendingDivergenceMove, 0, true);
        for (std::size_t i = 0; i < display.items.size(); ++i) {
            if (std::string_view(display.items[i]).substr(2) == shown) {
                display.selected = i;
                break;
            }
        }
    }

    display.nextGameVisible = false;
    if (list.isFullList && app.currentNode != nullptr) {
        if (const MoveNode* next = NextGameChild(*app.currentNode); next != nullptr) {
            display.nextGameVisible = true;
            // The platform's sort may place the new-move marker before "*"; the Win 9x marker
            // then restores the order game move, variations, new moves.
            if (!settings.win9xOrdering && !display.items.empty() &&
                WithCheckSigns(std::string_view(display.items.front()).substr(2)) !=
                    WithCheckSigns(DisplayText(session, *next))) {
                // Set after the items are built and sorted, so this result keeps its markers and
                // order; the "_" marker appears from the next call on.
                settings.win9xOrdering = true;
            }
        }
    }

    // Counts the whole list, including entries that the marked-moves filter left out of the items.
    const int count = static_cast<int>(list.longList.size());
    if (!list.isFullList && app.pickedSquare.file != 0) {
        display.movesTitle = FilteredMovesTitle(count, app.pickedSquare);
    } else if (!settings.markedMovesOnly) {
        display.movesTitle = std::to_string(count) + " valid move" + (count == 1 ? "" : "s");
    }
    return display;
}

}  // namespace qor
