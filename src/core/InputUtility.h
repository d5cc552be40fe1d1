#pragma once
#include "core/ControllerAxisName.h"
#include "core/ControllerButtonName.h"

namespace Script::Common {

// Keyboard and controller behind the controller's vocabulary: the keyboard answers first, the
// arrow keys override the controller's axes. Edge queries (Down/Up) hold for one rendered
// frame, so call them from OnFrame. A name with no mapping raises std::out_of_range.
struct InputUtility {
  static bool GetKey(ControllerButtonName buttonName);
  static bool GetKeyDown(ControllerButtonName buttonName);
  static bool GetKeyUp(ControllerButtonName buttonName);
  // -1, 0 or 1; up and right are 1.
  static int GetAxis(ControllerAxisName axisName);
  static bool GetAxisLeft(ControllerAxisName axisName);
  static bool GetAxisRight(ControllerAxisName axisName);
  static bool GetAxisUp(ControllerAxisName axisName);
  static bool GetAxisDown(ControllerAxisName axisName);
};

}  // namespace Script::Common
