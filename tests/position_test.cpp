#include <gtest/gtest.h>

#include "core/movegen.h"

namespace qor {
namespace {}  // namespace
}  // namespace qor
