// Where qor finds the ECO table when it is not told.
#pragma once

#include <filesystem>

namespace qor::cli {

// The working folder the launcher starts the program in, when it holds the table, as the
// program reads it there; otherwise the table the build ships, which the launcher would copy
// there.
std::filesystem::path DefaultEcoFolder();

}  // namespace qor::cli
