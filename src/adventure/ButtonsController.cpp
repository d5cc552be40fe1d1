/*
 * Applies opacity changes to all seven buttons and keeps at most one arrow marked as active. All
 * seven pointers must be wired before use.
 */
#include "adventure/ButtonsController.h"

#include <stdexcept>

namespace Script::AdventureScene {

template <class F>
void ButtonsController::ForAll(F&& f) {
  ActionButtonController* all[] = {arrowAcBuCoLeft, arrowAcBuCoUp,   arrowAcBuCoRight, arrowAcBuCoDown,
                                   actionBuCoNg,    actionBuCoSpark, actionBuCoRetire};
  // The opacity calls are virtual, so arrow buttons also switch their icon animators although they
  // are handled here as plain buttons.
  for (ActionButtonController* b : all) f(*b);
}

void ButtonsController::StartTransparent() {
  ForAll([](ActionButtonController& b) { b.SetOpacityNone(); });
}

void ButtonsController::EndTransparent() {
  ForAll([](ActionButtonController& b) { b.SetOpacityFull(); });
}

void ButtonsController::SetArrowIconAll() {
  arrowAcBuCoLeft->SetNormalIcon();
  arrowAcBuCoUp->SetNormalIcon();
  arrowAcBuCoRight->SetNormalIcon();
  arrowAcBuCoDown->SetNormalIcon();
}

void ButtonsController::SetGoIcon(Icon icon) {
  ArrowActionButtonController* target = nullptr;
  switch (icon) {
    case Icon::Left:
      target = arrowAcBuCoLeft;
      break;
    case Icon::Right:
      target = arrowAcBuCoRight;
      break;
    case Icon::Down:
      target = arrowAcBuCoDown;
      break;
    case Icon::Up:
      target = arrowAcBuCoUp;
      break;
    default:
      throw std::out_of_range("icon");
  }
  // The reset comes after the switch, so an invalid icon throws with the arrows unchanged. For Up,
  // all four become normal and then only the up arrow becomes active.
  SetArrowIconAll();
  target->SetActiveIcon();
}

}  // namespace Script::AdventureScene
