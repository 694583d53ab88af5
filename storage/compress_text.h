// Compression of one game file's text: frequent three-character groups of the node lines
// become two-character codes that refer to twelve dictionaries stored in the file, which the
// reader expands again (storage/dictionaries.h). Header, flag and set-up lines stay as they
// are; the flag line gains the letter "C".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qor {

enum class CompressOutcome {
    Compressed,  // the text is worth writing
    Already,     // the flag line holds "C": the file is compressed already
    Ignored,     // nothing to gain (or nothing that may be compressed): leave the file alone
    Abandoned,   // Abandon was pressed before the text was done
};

struct CompressedText {
    CompressOutcome outcome = CompressOutcome::Ignored;
    // The sum of (length + 2) over the lines read: the size of the file with CR LF ends.
    std::int64_t oldSize = 0;
    // What compression takes off that size; the size of the text written is
    // oldSize - saving, line ends included. Only Compressed has a saving above 0.
    std::int64_t saving = 0;
    // The whole compressed file, CR LF line ends (Compressed only).
    std::string text;
};

struct CompressHooks {
    // Called once the lines are read, with their size.
    std::function<void(std::int64_t oldSize)> linesRead;
    // Asked before each of the twelve dictionaries; true stops the text (Abandoned).
    std::function<bool()> abandoned;
    // Called after each dictionary, so that a window can handle its messages.
    std::function<void()> afterDictionary;
};

// The compressor's work tables (2048 slots, the sort order, one dictionary), kept between
// files so that a folder run allocates them once.
class Compressor {
  public:
    Compressor();
    ~Compressor();
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    CompressedText Compress(std::string_view fileText, const CompressHooks& hooks = {});

  private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

// One text with tables of its own.
CompressedText CompressGameText(std::string_view fileText, const CompressHooks& hooks = {});

// The slot of a three-character group for dictionary k (0 to 11) in the 2048-slot table.
int GroupSlot(const char* group, int dictionary);

}  // namespace qor
