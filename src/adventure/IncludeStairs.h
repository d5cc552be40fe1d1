#pragma once
#include <memory>

#include "adventure/EventExecutor.h"
#include "adventure/State.h"
#include "platform/Math.h"

namespace Script::AdventureScene {

// At the start of every floor the camera shows the stairs and comes back to the character.
class IncludeStairs : public State {
 public:
  IncludeStairs() : State(StateType::IncludeStairs) {}
  void OnStart(EventContainer& c) override;
  void OnEnd(EventContainer& c) override;
  void OnEnterFrame(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;

  static constexpr int32_t MOVE_AMOUNT = 12;
  static constexpr uint32_t STAIRS_WAIT_FRAME_NUM = 25;

  std::unique_ptr<EventExecutor> _eventExecutor;

 private:
  Engine::Vec3 _diboPosition;
};

}  // namespace Script::AdventureScene
