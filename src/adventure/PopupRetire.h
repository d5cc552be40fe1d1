#pragma once
#include "adventure/State.h"

namespace Script::AdventureScene {

// The retire popup is open: play is paused until it is cancelled or the player retires.
class PopupRetire : public State {
 public:
  PopupRetire() : State(StateType::PopupRetire) {}
  void OnStart(EventContainer& c) override;
  void OnEnd(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;
};

}  // namespace Script::AdventureScene
