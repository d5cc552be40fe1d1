#pragma once
#include <cstdint>

namespace Script {

// Difficulty level; there is no value 0.
enum class ModeSelect : int32_t {
  Easy = 1,
  Normal = 2,
  Hard = 3,
  Ex = 4,
};

}  // namespace Script
