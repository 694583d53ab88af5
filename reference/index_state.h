// Reading an index's manifest and judging it against its PGN, shared by the builder and the
// reader.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "reference/collection.h"
#include "reference/index_files.h"

namespace qor::reference {

struct ManifestCheck {
    IndexCheck check;
    std::optional<files::Manifest> manifest;  // when it could be read (whatever the state)
    std::optional<files::Stamp> pgnStamp;     // the PGN as it is now, when it can be read
};

// The manifest of the folder checked against the PGN: with an empty `pgn`, against the PGN
// the manifest names. Data files are checked only for being there with their sizes.
ManifestCheck CheckManifest(const std::filesystem::path& indexFolder,
                            const std::filesystem::path& pgn);

// The PGN path as the manifest keeps it: absolute and without "." or ".." parts.
std::filesystem::path CanonicalPgn(const std::filesystem::path& pgn);

}  // namespace qor::reference
