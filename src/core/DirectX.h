#pragma once
#include <cstdint>

namespace Script::Common {

// What GetAxis answers for the left-right axis.
enum class DirectX : int32_t {
  Left = -1,
  Neutral = 0,
  Right = 1,
};

}  // namespace Script::Common
