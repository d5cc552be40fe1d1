#pragma once
#include <memory>

#include "adventure/EventExecutor.h"
#include "adventure/State.h"

namespace Script::AdventureScene {

// Game over by hunger: the music stops and the text shows; no record, no sound.
class Hungry : public State {
 public:
  Hungry() : State(StateType::Hungry) {}
  void OnStart(EventContainer& c) override;
  void OnEnterFrame(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;

  std::unique_ptr<EventExecutor> _eventExecutor;
};

}  // namespace Script::AdventureScene
