#pragma once
#include <cstdint>

#include "adventure/State.h"

namespace Script::AdventureScene {

// Play: counts the recorded time, drains stamina, picks up recovery items, updates the "go"
// arrows and hands at most one trigger a step on to the character.
class Normal : public State {
 public:
  static constexpr uint32_t DECREASE_INTERVAL = 500;

  Normal() : State(StateType::Normal) {}

  void OnEnterFrame(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;
  static void PickUpRecoverItem(EventContainer& c);
  static void UpdateButtonControllerIcon(EventContainer& c);

 private:
  static void DispatchTrigger(EventContainer& c);
};

}  // namespace Script::AdventureScene
