/*
 * Finds the ECO classification of the open game from the table in the start folder. The table is
 * read again on each call. EcoFormActivate reports problems in messages, while EcoCodeOfOpenGame
 * stays silent.
 */
#include "shell/logic/eco_form.h"

#include "core/refresh.h"
#include "library/eco_table.h"

namespace qor {

namespace {

// Dereferences rootNode, so callers must first check that it is not null.
EcoClassification ClassifyOpenGame(const Session& session, const EcoTable& table) {
    return ClassifyOpening(table, *session.app.rootNode, StartPosition(session));
}

std::optional<EcoTable> TableOfStartFolder(const Session& session) {
    return ReadEcoTable(std::filesystem::path(session.app.startDirectory.Str()));
}

}  // namespace

std::optional<EcoClassification> EcoFormActivate(Session& session) {
    const auto table = TableOfStartFolder(session);
    if (!table) {
        session.platform.ShowMessage(kEcoFilesAbsent);
        return std::nullopt;
    }
    EcoClassification classification;
    // With no game tree the classification is returned as default-built; nullopt is kept for a
    // table that could not be read.
    if (session.app.rootNode != nullptr) classification = ClassifyOpenGame(session, *table);
    if (!classification.message.empty()) session.platform.ShowMessage(classification.message);
    return classification;
}

void EcoSetClipboard(Session& session, const EcoClassification& classification) {
    session.platform.SetClipboardText(EcoClipboardText(classification));
    session.platform.Sound(Beep::Default);
}

// An empty result can mean no game tree or no table.
std::string EcoCodeOfOpenGame(const Session& session) {
    if (session.app.rootNode == nullptr) return {};
    const auto table = TableOfStartFolder(session);
    return table ? ClassifyOpenGame(session, *table).code : std::string{};
}

}  // namespace qor
