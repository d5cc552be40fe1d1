#pragma once
#include "adventure/ActionButtonController.h"
#include "adventure/ArrowActionButtonController.h"

namespace Script::AdventureScene {

// The seven on-screen play buttons: their "go" arrows and their see-through switch.
class ButtonsController : public Engine::Component {
 public:
  using Icon = ArrowActionButtonController::Icon;

  // Wired in the scene.
  ArrowActionButtonController* arrowAcBuCoLeft = nullptr;
  ArrowActionButtonController* arrowAcBuCoUp = nullptr;
  ArrowActionButtonController* arrowAcBuCoRight = nullptr;
  ArrowActionButtonController* arrowAcBuCoDown = nullptr;
  ActionButtonController* actionBuCoNg = nullptr;
  ActionButtonController* actionBuCoSpark = nullptr;
  ActionButtonController* actionBuCoRetire = nullptr;

  void StartTransparent();
  void EndTransparent();
  // Every arrow back to normal, then the one named by `icon` to "go".
  void SetGoIcon(Icon icon);
  void SetArrowIconAll();

 private:
  template <class F>
  void ForAll(F&& f);
};

}  // namespace Script::AdventureScene
