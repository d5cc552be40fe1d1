#pragma once
#include <cstdint>

namespace Script::Dibo {

// Index of a flag in the character's trigger set.
enum class TriggerId : int32_t {
  MoveStop = 0,
  MoveLeft = 1,
  MoveLeftDown = 2,
  MoveLeftUp = 3,
  MoveRight = 4,
  MoveRightDown = 5,
  MoveRightUp = 6,
  MoveDown = 7,
  MoveUp = 8,
  DigStart = 9,
  NgToggleStart = 10,
  FallStart = 11,
  HungryStart = 12,
  SparkStart = 13,
  Max = 14,
};

}  // namespace Script::Dibo
