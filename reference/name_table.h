// Texts (player names, events) numbered in the order first met, as the builder collects them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qor::reference {

class NameTable {
  public:
    // The number of the text, given anew when it is new.
    std::uint32_t Id(std::string_view text);
    std::uint64_t Count() const { return texts_.size(); }
    std::string_view At(std::uint32_t id) const { return texts_[id]; }
    // The file body: offsets (count + 1) then the texts.
    std::string Body() const;

  private:
    std::string_view Keep(std::string_view text);
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockSize_ = 0;
    std::vector<std::string_view> texts_;
    std::unordered_map<std::string_view, std::uint32_t> ids_;
};

}  // namespace qor::reference
