/*
 * Gives each distinct text one number and lays the texts out for a file: Id copies new texts
 * through Keep, and Body writes them in number order.
 */
#include "reference/name_table.h"

#include <cstring>

#include "reference/index_files.h"

namespace qor::reference {

// Blocks are never resized or freed while the table lives, so the views held in texts_ and ids_
// stay valid. A text above 1 MiB gets a block of its own size.
std::string_view NameTable::Keep(std::string_view text) {
    if (blocks_.empty() || blockUsed_ + text.size() > blockSize_) {
        blockSize_ = std::max<std::size_t>(std::size_t{1} << 20, text.size());
        blocks_.push_back(std::make_unique<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char* at = blocks_.back().get() + blockUsed_;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    blockUsed_ += text.size();
    return {at, text.size()};
}

std::uint32_t NameTable::Id(std::string_view text) {
    const auto found = ids_.find(text);
    if (found != ids_.end()) return found->second;
    const auto id = static_cast<std::uint32_t>(texts_.size());
    const std::string_view kept = Keep(text);
    texts_.push_back(kept);
    ids_.emplace(kept, id);
    return id;
}

std::string NameTable::Body() const {
    std::size_t total = 0;
    for (auto t : texts_)
        total += t.size();
    // Texts "ab" and "c" give three offsets (0, 2, 3) and 27 bytes; text i runs from offset i to
    // offset i + 1.
    std::string body((texts_.size() + 1) * 8 + total, '\0');
    std::uint64_t at = 0;
    char* table = body.data();
    char* text = body.data() + (texts_.size() + 1) * 8;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        files::Put64(table + i * 8, at);
        if (!texts_[i].empty()) std::memcpy(text + at, texts_[i].data(), texts_[i].size());
        at += texts_[i].size();
    }
    files::Put64(table + texts_.size() * 8, at);
    return body;
}

}  // namespace qor::reference
