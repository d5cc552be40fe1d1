#pragma once
#include <cstdint>

namespace Script::Common {

// Logical buttons in the vocabulary of a four-face-button controller.
enum class ControllerButtonName : int32_t {
  None = 0,
  Square = 1,
  Cross = 2,
  Circle = 3,
  Triangle = 4,
  L1 = 5,
  L2 = 6,
  L3 = 7,
  R1 = 8,
  R2 = 9,
  R3 = 10,
  Option = 11,
  Share = 12,
  Ps = 13,
  TouchPad = 14,
};

}  // namespace Script::Common
