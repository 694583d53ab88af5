// The program's own small files in the start folder ("ShortCut.TXT", "SIG.TXT").
#pragma once

#include <filesystem>
#include <string_view>

namespace qor {

// The file of that name in the folder. The names come from a system that ignores case, so
// when no file has exactly this name, one whose name differs only in case is taken; with
// neither, the exact name (which does not exist).
std::filesystem::path ProgramFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace qor
