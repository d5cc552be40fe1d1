/*
 * Turns a state into its name, a string literal that lives as long as the program.
 */
#include "character/StateType.h"

#include <stdexcept>
#include <string>

namespace Script::Dibo {

const char* StateTypeName(StateType stateType) {
  // There is no default label, so a compiler can warn when a new enumerator has no name; a number
  // outside the enumeration drops through to the throw.
  switch (stateType) {
    case StateType::Waiting:
      return "Waiting";
    case StateType::Moving:
      return "Moving";
    case StateType::Digging:
      return "Digging";
    case StateType::Directing:
      return "Directing";
    case StateType::NgToggling:
      return "NgToggling";
    case StateType::Falling:
      return "Falling";
    case StateType::GameOver:
      return "GameOver";
    case StateType::Hungry:
      return "Hungry";
    case StateType::Sparking:
      return "Sparking";
  }
  throw std::out_of_range("stateType: " + std::to_string(static_cast<int32_t>(stateType)));
}

}  // namespace Script::Dibo
