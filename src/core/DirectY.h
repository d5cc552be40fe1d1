#pragma once
#include <cstdint>

namespace Script::Common {

// What GetAxis answers for the up-down axis.
enum class DirectY : int32_t {
  Down = -1,
  Neutral = 0,
  Up = 1,
};

}  // namespace Script::Common
