#pragma once
#include <cstdint>

namespace Script::Dibo {

// The character's state; also the body animator's "StateType" for the states that write it.
enum class StateType : int32_t {
  Waiting = 0,
  Moving = 1,
  Digging = 2,
  Directing = 3,
  NgToggling = 4,
  Falling = 5,
  GameOver = 6,
  Hungry = 7,
  Sparking = 8,
};

// "Waiting", "Moving", ... for traces and messages. Rejects a value outside the enumeration.
const char* StateTypeName(StateType stateType);

}  // namespace Script::Dibo
