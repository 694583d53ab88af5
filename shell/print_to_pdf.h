// qorchess --print-pdf FILE OUT.pdf [--diagram]: the game printout written to a PDF file with
// no window shown and nobody asked, through the same printing as File > Print Game. The
// preset font is used; the board pictures, the ECO tables and the settings come from the
// first data folder that holds the pictures.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

inline constexpr std::string_view kPrintPdfOption = "--print-pdf";

// The folder of the board pictures, ECO files and settings among the candidates, in order:
// the first that holds all the board pictures, else the first candidate.
std::filesystem::path PrintDataFolder(const std::vector<std::filesystem::path>& candidates);

// arguments: those after kPrintPdfOption. The program's messages go to err in UTF-8. Returns
// 0 when the file was written, 2 when it could not be (wrong arguments included).
int PrintGameToPdf(const std::vector<std::string>& arguments,
                   const std::vector<std::filesystem::path>& dataFolders, std::ostream& err);

}  // namespace qor
