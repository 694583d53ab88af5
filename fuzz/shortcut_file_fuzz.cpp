// Any bytes as "ShortCut.TXT" (and as "SIG.TXT"): read as the program reads them at start
// and when Shift+F6 adds the signature.
//
// The list must come out sorted, every typed prefix must select an entry, and the file
// written back at exit must read to the same list again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "tools/shortcut_texts.h"
#include "tools/signature.h"

namespace {

using namespace qor;
using fuzz::Finding;

void CheckShortcuts(std::string_view bytes) {
    ShortcutTexts texts;
    texts.Load(bytes);
    const auto& entries = texts.Entries();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (CompareShortcutTexts(entries[i - 1], entries[i]) > 0) Finding("list not sorted");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        if (entry.find('\n') != std::string::npos) Finding("an entry holds a line feed");
        const auto prefix = texts.Locate(entry.substr(0, entry.size() / 2));
        if (!prefix || *prefix > i) Finding("typing a prefix selects a later entry");
        const auto whole = texts.Locate(entry);
        if (!whole || *whole > i) Finding("typing an entry selects a later one");
    }
    ShortcutTexts again;
    again.Load(texts.FileText());
    if (again.Entries() != entries) Finding("the file written back reads differently");
}

void CheckSignature(std::string_view bytes) {
    const std::string text = SignatureText(bytes);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        if (i == 0 || text[i - 1] != '\r') Finding("a signature line without CR LF");
        if (i - 1 - lineStart > kSignatureLineWidth) Finding("a signature line too long");
        lineStart = i + 1;
    }
    if (lineStart != text.size()) Finding("the signature does not end with a line end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckShortcuts(bytes);
    CheckSignature(bytes);
    return 0;
}
