/*
 * Answers button and axis questions from the keyboard first, turning to the controller only when
 * no key matches. Names are translated through ValueManager's tables with at(), so a button absent
 * from the keyboard table throws before the controller is asked.
 */
#include "core/InputUtility.h"

#include "core/DirectX.h"
#include "core/DirectY.h"
#include "core/ValueManager.h"
#include "platform/Input.h"

namespace Script::Common {

using Engine::Input;

namespace {

// Counts the frame in which the key goes down as well as those in which it is held.
bool ArrowPressed(Arrow arrow) {
  const Engine::Key key = ValueManager::InputAxisDictionaryKeyBoard.at(arrow);
  return Input::GetKeyDown(key) || Input::GetKey(key);
}

}  // namespace

bool InputUtility::GetKey(ControllerButtonName buttonName) {
  if (Input::GetKey(ValueManager::InputButtonDictionaryKeyBoard.at(buttonName))) return true;
  return Input::GetButton(ValueManager::InputButtonDictionary.at(buttonName));
}

bool InputUtility::GetKeyDown(ControllerButtonName buttonName) {
  if (Input::GetKeyDown(ValueManager::InputButtonDictionaryKeyBoard.at(buttonName))) return true;
  return Input::GetButtonDown(ValueManager::InputButtonDictionary.at(buttonName));
}

// The devices are judged separately: letting go of the key reports a release even while the
// controller's button is still held.
bool InputUtility::GetKeyUp(ControllerButtonName buttonName) {
  if (Input::GetKeyUp(ValueManager::InputButtonDictionaryKeyBoard.at(buttonName))) return true;
  return Input::GetButtonUp(ValueManager::InputButtonDictionary.at(buttonName));
}

// With opposite arrows held, Up beats Down and Left beats Right. Axes other than the two digital
// ones skip the keyboard.
int InputUtility::GetAxis(ControllerAxisName axisName) {
  if (axisName == ControllerAxisName::DigitalUpDown) {
    if (ArrowPressed(Arrow::Up)) return static_cast<int>(DirectY::Up);
    if (ArrowPressed(Arrow::Down)) return static_cast<int>(DirectY::Down);
  } else if (axisName == ControllerAxisName::DigitalLeftRight) {
    if (ArrowPressed(Arrow::Left)) return static_cast<int>(DirectX::Left);
    if (ArrowPressed(Arrow::Right)) return static_cast<int>(DirectX::Right);
  }
  // Truncation toward zero: an analog stick counts only at its stops.
  return static_cast<int>(Input::GetAxis(ValueManager::InputAxisDictionary.at(axisName)));
}

// Left and Down are both -1, Right and Up both 1. The axis is not checked, so the caller must pass
// one that fits the direction.
bool InputUtility::GetAxisLeft(ControllerAxisName axisName) {
  return GetAxis(axisName) == -1;
}
bool InputUtility::GetAxisRight(ControllerAxisName axisName) {
  return GetAxis(axisName) == 1;
}
bool InputUtility::GetAxisUp(ControllerAxisName axisName) {
  return GetAxis(axisName) == 1;
}
bool InputUtility::GetAxisDown(ControllerAxisName axisName) {
  return GetAxis(axisName) == -1;
}

}  // namespace Script::Common
