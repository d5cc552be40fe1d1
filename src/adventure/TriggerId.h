/*
 * Numbers the triggers without gaps from 0 to 20, so that each can index an array directly.
 */
#pragma once
#include <cstdint>

namespace Script::AdventureScene {

// Index into the scene triggers.
enum class TriggerId : int32_t {
  Reserved0 = 0,
  TouchLeft = 1,
  TouchRight = 2,
  TouchDown = 3,
  TouchUp = 4,
  TransparentStart = 5,
  Ng = 6,
  Spark = 7,
  Retire = 8,
  TransparentEnd = 9,
  PopupRetire = 10,
  CancelRetire = 11,
  KeyLeft = 12,
  KeyLeftDown = 13,
  KeyLeftUp = 14,
  KeyRight = 15,
  KeyRightDown = 16,
  KeyRightUp = 17,
  KeyDown = 18,
  KeyUp = 19,
  KeyDig = 20,
  // One past the last trigger, so it must grow when one is added.
  Max = 21,
};

}  // namespace Script::AdventureScene
