#pragma once
#include <cstdint>

namespace Script::Common {

// The keyboard's arrow keys.
enum class Arrow : int32_t {
  Left = 0,
  Right = 1,
  Up = 2,
  Down = 3,
};

}  // namespace Script::Common
