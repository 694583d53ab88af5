// qor_make_eco SOURCE-FOLDER OUTPUT-FOLDER: makes ECO.dat, ECO.lib, ECOHash.dat and ECOMen.dat from
// the opening lines a.tsv to e.tsv of the source folder.
#include <iostream>
#include <string>

#include "devtools/eco_make.h"
#include "library/eco_table.h"
#include "library/hash_side_file.h"
#include "storage/text_file.h"

// Returns 0 when all four files are written, 1 for a wrong number of arguments and 2 when reading,
// making or writing fails.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qor_make_eco SOURCE-FOLDER OUTPUT-FOLDER\n";
        return 1;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    const qor::devtools::EcoSource lines = qor::devtools::ReadEcoSource(source);
    if (!lines.error.empty()) {
        std::cerr << lines.error << "\n";
        return 2;
    }
    // All tables are built in memory first, so a bad line is reported before any output file is
    // touched.
    const qor::devtools::EcoFiles files = qor::devtools::MakeEcoFiles(lines.lines);
    if (!files.error.empty()) {
        std::cerr << files.error << "\n";
        return 2;
    }
    // The pairs hold pointers, so the contents are not copied. The first write that fails ends the
    // run, with the files before it in this list already replaced.
    for (const auto& [name, bytes] :
         {std::pair{qor::kEcoDatName, &files.dat}, std::pair{qor::kEcoLibName, &files.lib},
          std::pair{qor::kEcoHashFileName, &files.hashes},
          std::pair{qor::kEcoMaterialFileName, &files.material}}) {
        if (!qor::ReplaceFileContents(output / std::string(name), *bytes)) {
            std::cerr << (output / std::string(name)).string() << ": cannot be written\n";
            return 2;
        }
    }
    // The first number is opening lines plus names alone plus the closing line: 100 and 5 give
    // 106.
    std::cout << files.lines << " lines from " << lines.lines.size() << " opening lines ("
              << files.nameEntries << " for names alone, " << files.shortened
              << " names shortened)\n";
    return 0;
}
