#include "core/notation.h"

namespace qor {
// Temporary until the notation module lands.
std::string ShortFromLong(const Session&, std::string_view text, std::size_t) {
    return std::string(text);
}
}  // namespace qor
