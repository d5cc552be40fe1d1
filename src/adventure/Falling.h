#pragma once
#include <memory>

#include "adventure/EventExecutor.h"
#include "adventure/State.h"

namespace Script::AdventureScene {

// Game over by falling into a mine: the music stops, the record is sent, the text shows.
class Falling : public State {
 public:
  Falling() : State(StateType::Falling) {}
  void OnStart(EventContainer& c) override;
  void OnEnterFrame(EventContainer& c) override;
  std::unique_ptr<State> OnChange(EventContainer& c) override;

  std::unique_ptr<EventExecutor> _eventExecutor;
};

}  // namespace Script::AdventureScene
