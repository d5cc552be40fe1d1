#pragma once
#include "character/State.h"

namespace Script::Dibo {

// Spends stamina to expose the mines on the eight tiles around the character, with a flash on
// each neighbouring tile for the whole spark.
class Sparking : public State {
 public:
  static constexpr uint32_t KEEP_FRAME_COUNT = 50;
  // sparkSpriteList order: left-up, up, right-up, left, right, left-down, down, right-down.
  static constexpr size_t SPARK_SPRITE_NUM = 8;

  Sparking() : State(StateType::Sparking) {}
  void OnStart(DiboContainer& dc) override;
  void OnEnd(DiboContainer& dc) override;
  std::unique_ptr<State> OnChange(DiboContainer& dc) override;
  void OnEnterFrame(DiboContainer& dc) override;

  // Shows the spark sprites that lie on the board.
  static void ShowEffect(DiboContainer& dc);
  // Exposes the mines among the neighbours that lie on the board; the tile underfoot is untouched.
  static void ExposeHole(DiboContainer& dc);
};

}  // namespace Script::Dibo
