/*
 * Judges whether an index folder still fits its PGN file, without reading the games or the
 * contents of the data files. CheckManifest looks at the folder, the manifest, the PGN, whether
 * the two belong together, the data file sizes, and last the PGN's size and time against those
 * recorded. The first fault found decides the state, except that an unreadable PGN replaces a
 * missing index or a manifest that could not be opened. CheckIndex and OriginOf each hand out a
 * part of that one result.
 */
#include "reference/index_state.h"

#include <fcntl.h>
#include <unistd.h>

#include "reference/file_io.h"

namespace qor::reference {

namespace {

IndexCheck Judged(IndexState state, std::string reason) {
    return IndexCheck{state, std::move(reason)};
}

}  // namespace

// Symbolic links are not followed, so two paths to one file through different links stay
// different. When no absolute path can be had, the given path is normalised as it is.
std::filesystem::path CanonicalPgn(const std::filesystem::path& pgn) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(pgn, error);
    if (error) absolute = pgn;
    return absolute.lexically_normal();
}

ManifestCheck CheckManifest(const std::filesystem::path& indexFolder,
                            const std::filesystem::path& pgn) {
    ManifestCheck result;
    std::error_code error;
    // The link itself is examined, not its target, so a symbolic link in the folder's place is
    // Foreign even if it leads to a real index. A status that cannot be read counts as Missing.
    const auto folderStatus = std::filesystem::symlink_status(indexFolder, error);
    if (error || !std::filesystem::exists(folderStatus)) {
        // No return here: the PGN is still looked at below, so a caller who names an unreadable
        // PGN hears of that instead.
        result.check = Judged(IndexState::Missing, "There is no index yet.");
    } else if (!std::filesystem::is_directory(folderStatus)) {
        result.check =
            Judged(IndexState::Foreign, "The index " + indexFolder.string() + " is not a folder.");
        return result;
    } else {
        MappedFile manifestFile;
        const auto manifestPath = indexFolder / files::kManifestName;
        const auto opened = manifestFile.Open(manifestPath);
        if (opened == std::errc::no_such_file_or_directory) {
            result.check = Judged(IndexState::Missing, "There is no index yet.");
        } else if (opened) {
            result.check =
                Judged(IndexState::Damaged, "The index " + manifestPath.string() +
                                                " cannot be read: " + ReasonText(opened) + ".");
        } else {
            auto reading = files::DecodeManifest(manifestFile.Bytes());
            if (reading.problem == files::ManifestProblem::Foreign) {
                result.check =
                    Judged(IndexState::Foreign, "The index " + indexFolder.string() +
                                                    " is refused: " + reading.reason + ".");
                return result;
            }
            if (reading.problem == files::ManifestProblem::Damaged) {
                result.check =
                    Judged(IndexState::Damaged, "The index " + indexFolder.string() +
                                                    " is damaged: " + reading.reason + ".");
                return result;
            }
            // Stored before the PGN is looked at, so OriginOf can still name the source when the
            // PGN is gone.
            result.manifest = reading.manifest;
        }
    }
    const std::filesystem::path pgnPath =
        pgn.empty() ? (result.manifest ? std::filesystem::path(result.manifest->pgn)
                                       : std::filesystem::path())
                    : CanonicalPgn(pgn);
    if (!pgnPath.empty()) {
        std::error_code stampError;
        result.pgnStamp = files::StampOf(pgnPath, stampError);
        if (!result.pgnStamp) {
            result.check = Judged(IndexState::PgnMissing,
                                  "The PGN file " + pgnPath.string() +
                                      " cannot be read: " + ReasonText(stampError) + ".");
            return result;
        }
    }
    if (!result.manifest) return result;
    const files::Manifest& m = *result.manifest;
    // An empty pgn took its path from the manifest, so there is nothing to compare. Otherwise the
    // manifest's path must be in the form CanonicalPgn gives, or the same file would look foreign.
    if (!pgn.empty() && std::filesystem::path(m.pgn) != pgnPath) {
        result.check =
            Judged(IndexState::Foreign, "The index " + indexFolder.string() +
                                            " belongs to another PGN file (" + m.pgn + ").");
        return result;
    }
    for (int k = 0; k < files::kKindCount; ++k) {
        const auto kind = static_cast<files::Kind>(k);
        const auto file = indexFolder / files::DataFileName(kind, m.generation);
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(file, sizeError);
        if (sizeError || size != m.fileSizes[k]) {
            result.check = Judged(IndexState::Damaged,
                                  "The index " + indexFolder.string() + " is damaged: its " +
                                      files::KindName(kind) + " file is " +
                                      (sizeError ? "missing" : "of the wrong size") + ".");
            return result;
        }
    }
    const files::Stamp& now = *result.pgnStamp;
    // With 1000 bytes recorded, 1000 now with the same time is UpToDate, 1200 is Grown whatever
    // the time, and 900, or 1000 with another time, is Stale. Grown rests on the size alone: the
    // old part is not compared.
    if (now.size == m.pgnSize && now.time == m.pgnTime) {
        result.check = Judged(IndexState::UpToDate, "");
    } else if (now.size > m.pgnSize) {
        result.check = Judged(IndexState::Grown,
                              "The PGN file " + m.pgn + " has grown since its index was built.");
    } else {
        result.check = Judged(IndexState::Stale,
                              "The PGN file " + m.pgn + " has changed since its index was built.");
    }
    return result;
}

IndexCheck CheckIndex(const std::filesystem::path& pgn, const std::filesystem::path& indexFolder) {
    return CheckManifest(indexFolder, pgn).check;
}

std::optional<IndexOrigin> OriginOf(const std::filesystem::path& indexFolder) {
    const ManifestCheck check = CheckManifest(indexFolder, {});
    if (!check.manifest) return std::nullopt;
    return IndexOrigin{check.manifest->pgn, static_cast<int>(check.manifest->depth)};
}

std::string StateText(IndexState state) {
    switch (state) {
        case IndexState::UpToDate:
            return "up to date";
        case IndexState::Grown:
            return "grown";
        case IndexState::Stale:
            return "stale";
        case IndexState::Damaged:
            return "damaged";
        case IndexState::Foreign:
            return "foreign";
        case IndexState::Missing:
            return "missing";
        case IndexState::PgnMissing:
            return "PGN missing";
    }
    // Reached only by a value outside the enumeration. With no default label, compilers can warn
    // when a new state is left out above.
    return "missing";
}

}  // namespace qor::reference
