#pragma once
#include "character/State.h"

namespace Script::Dibo {

// Sets or clears the Ng mark (the player's "do not dig" flag) on the tile in front.
class NgToggling : public State {
 public:
  static constexpr uint32_t KEEP_FRAME_COUNT = 10;

  NgToggling() : State(StateType::NgToggling) {}
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
  void OnEnterFrame(DiboContainer& dc) override;

  // May the mark of the tile in front be toggled (on the board, not dug, stairs or exposed).
  static bool CanNgToggle(const DiboContainer& dc);
  // Toggles it and plays SetNg or UnsetNg.
  static void NgToggle(DiboContainer& dc);
};

}  // namespace Script::Dibo
