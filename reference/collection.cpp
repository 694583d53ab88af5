/*
 * Derives where a PGN's index lives, words build results for the user, and keeps the list of
 * registered collections as a text file under the working folder. Adding and removing both load
 * the list, look up the canonical path, change the vector in memory and write the whole list back,
 * so the file on disk carries the state from one call to the next. An index folder is deleted only
 * once the shortened list has been written.
 */
#include "reference/collection.h"

#include <algorithm>
#include <cstdio>

#include "reference/file_io.h"
#include "reference/index_files.h"
#include "reference/index_state.h"
#include "storage/text_file.h"

namespace qor::reference {

namespace {

// 64-bit FNV-1a over the path's bytes; the unsigned wrap-around is part of the hash. The result
// names folders on disk, so changing a constant or the order of the two steps would send
// IndexFolderFor to new folders for existing PGNs.
std::uint64_t PathHash(std::string_view text) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits of h where
        // char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

std::string Thousands(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 gets them at i = 1 and i = 4, giving 1,234,567. The test i > 0 stops 123
        // from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// Checks only the two ends of the name, a known kind plus "-" and ".dat"; whatever lies between is
// accepted. RemoveCollection deletes by this test, so loosening it widens what gets deleted.
bool IsDataFileName(const std::string& name) {
    for (int k = 0; k < files::kKindCount; ++k)
        if (name.starts_with(std::string(files::KindName(static_cast<files::Kind>(k))) + "-") &&
            name.ends_with(".dat"))
            return true;
    return false;
}

std::string ListText(const std::vector<Collection>& collections) {
    std::string text;
    for (const auto& c : collections)
        text += c.pgn.string() + "\t" + c.indexFolder.string() + "\r\n";
    return text;
}

Outcome SaveList(const std::filesystem::path& startDirectory,
                 const std::vector<Collection>& collections) {
    Outcome outcome;
    const auto root = DefaultIndexRoot(startDirectory);
    std::error_code error;
    // The folder may not exist before the first collection is added. The error code is overwritten
    // by the write below, whose result alone decides the outcome.
    std::filesystem::create_directories(root, error);
    const auto file = root / kCollectionListName;
    error = WriteFileAtomically(file, ListText(collections));
    if (error) {
        outcome.reasons.push_back("Cannot write " + file.string() + ": " + ReasonText(error) + ".");
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace

std::filesystem::path IndexFolderFor(const std::filesystem::path& pgn,
                                     const std::filesystem::path& indexRoot) {
    const auto canonical = CanonicalPgn(pgn);
    // 16 hex digits and the closing null; the zero padding in the format keeps the length fixed
    // for small hashes.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(PathHash(canonical.string())));
    return indexRoot / (canonical.stem().string() + "-" + hex);
}

std::filesystem::path DefaultIndexRoot(const std::filesystem::path& startDirectory) {
    return startDirectory / kIndexRootName;
}

// Only Built and Extended reach the count of unreadable games; the other kinds return from the
// switch. One unreadable game gives, for example, "Built: 1,234 games, 5,678 positions in 1.2 s; 1
// game could not be read."
std::string BuildSummary(const BuildOutcome& o) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", o.seconds);
    const std::string figures =
        Thousands(o.games) + " games, " + Thousands(o.positions) + " positions";
    std::string text;
    switch (o.kind) {
        case BuildOutcome::Kind::UpToDate:
            return "Up to date: " + figures + ".";
        case BuildOutcome::Kind::Built:
            text = "Built: " + figures + " in " + seconds + " s";
            break;
        case BuildOutcome::Kind::Extended:
            text = "Extended by " + Thousands(o.gamesAdded) + " games: " + figures + " in " +
                   seconds + " s";
            break;
        case BuildOutcome::Kind::Cancelled:
            return "Cancelled; the previous index is kept.";
        case BuildOutcome::Kind::Failed:
            return "Not built.";
    }
    if (!o.unreadable.empty())
        text += "; " + Thousands(static_cast<std::int64_t>(o.unreadable.size())) +
                (o.unreadable.size() == 1 ? " game" : " games") + " could not be read";
    return text + ".";
}

std::string UnreadableText(const UnreadableGame& game) {
    return "Game " + std::to_string(game.number) + " (line " + std::to_string(game.line) +
           "): " + game.reason;
}

std::vector<Collection> ParseCollectionList(std::string_view text) {
    std::vector<Collection> collections;
    for (std::string_view line : SplitLines(text)) {
        const auto tab = line.find('\t');
        // Skips a line without a tab, with nothing before it, or with nothing after it.
        if (tab == std::string_view::npos || tab == 0 || tab + 1 >= line.size()) continue;
        const std::filesystem::path pgn(std::string(line.substr(0, tab)));
        const std::filesystem::path index(std::string(line.substr(tab + 1)));
        // A relative path would mean a different file depending on the current directory, so such
        // entries are dropped.
        if (!pgn.is_absolute() || !index.is_absolute()) continue;
        // The first line for a PGN wins; later ones are ignored even if they name another index
        // folder.
        const bool known = std::any_of(collections.begin(), collections.end(),
                                       [&](const Collection& c) { return c.pgn == pgn; });
        if (!known) collections.push_back(Collection{pgn, index});
    }
    return collections;
}

std::vector<Collection> LoadCollections(const std::filesystem::path& startDirectory) {
    const auto text = ReadWholeFile(DefaultIndexRoot(startDirectory) / kCollectionListName);
    if (!text) return {};
    return ParseCollectionList(*text);
}

Outcome AddCollection(const std::filesystem::path& startDirectory, const std::filesystem::path& pgn,
                      const std::filesystem::path& indexRoot, Collection* added) {
    auto collections = LoadCollections(startDirectory);
    const auto canonical = CanonicalPgn(pgn);
    const auto known = std::find_if(collections.begin(), collections.end(),
                                    [&](const Collection& c) { return c.pgn == canonical; });
    // Already registered counts as success: the existing entry is handed back, indexRoot is
    // ignored and nothing is written.
    if (known != collections.end()) {
        if (added) *added = *known;
        return Outcome{true, {}};
    }
    const auto root = indexRoot.empty() ? DefaultIndexRoot(startDirectory) : indexRoot;
    // The index folder is made canonical as well, because ParseCollectionList drops a line whose
    // folder is not absolute.
    Collection entry{canonical, CanonicalPgn(IndexFolderFor(canonical, root))};
    collections.push_back(entry);
    Outcome outcome = SaveList(startDirectory, collections);
    // The caller's entry is filled in only after the list is on disk; on failure it is left
    // untouched.
    if (outcome.ok && added) *added = entry;
    return outcome;
}

Outcome RemoveCollection(const std::filesystem::path& startDirectory,
                         const std::filesystem::path& pgn, bool deleteIndex) {
    auto collections = LoadCollections(startDirectory);
    const auto canonical = CanonicalPgn(pgn);
    const auto known = std::find_if(collections.begin(), collections.end(),
                                    [&](const Collection& c) { return c.pgn == canonical; });
    if (known == collections.end())
        return Outcome{false, {canonical.string() + " is not a reference collection."}};
    // A copy, since erase below invalidates the iterator and the folder is still needed
    // afterwards.
    const auto folder = known->indexFolder;
    collections.erase(known);
    // The list goes first: if it cannot be written, the collection stays registered and its index
    // is not touched.
    Outcome outcome = SaveList(startDirectory, collections);
    if (outcome.ok && deleteIndex) {
        // Only the index's own files go, never what else the folder may hold.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name == files::kManifestName || name == "build.lock" ||
                name.starts_with(kTemporaryPrefix) || IsDataFileName(name))
                std::filesystem::remove(entry.path(), error);
        }
        // This removes only an empty folder. If other files remain in it, the call fails and the
        // folder stays; that adds a reason but leaves ok true, as the collection is already off
        // the list.
        if (!error) std::filesystem::remove(folder, error);
        if (error)
            outcome.reasons.push_back("Cannot remove the index " + folder.string() + ": " +
                                      ReasonText(error) + ".");
    }
    return outcome;
}

}  // namespace qor::reference
