#pragma once
#include <cstdint>

namespace Script::Common {

// Logical axes; only the two digital ones are mapped.
enum class ControllerAxisName : int32_t {
  DigitalUpDown = 0,
  DigitalLeftRight = 1,
  LeftAnalogUpDown = 2,
  LeftAnalogLeftRight = 3,
  RightAnalogUpDown = 4,
  RightAnalogLeftRight = 5,
};

}  // namespace Script::Common
