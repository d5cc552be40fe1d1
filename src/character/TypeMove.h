#pragma once
#include <cstdint>

namespace Script::Dibo {

// A direction of one tile; also the facing direction. The values match the move triggers.
enum class TypeMove : int32_t {
  None = 0,
  Left = 1,
  LeftDown = 2,
  LeftUp = 3,
  Right = 4,
  RightDown = 5,
  RightUp = 6,
  Down = 7,
  Up = 8,
};

}  // namespace Script::Dibo
