#pragma once
#include <cstdint>
#include <memory>

#include "adventure/EventContainer.h"
#include "adventure/StateType.h"

namespace Script::AdventureScene {

// Base of the scene states. OnChange returns a newly constructed successor, or null to stay.
class State {
 public:
  explicit State(StateType stateType) : _stateType(stateType) {}
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  virtual void OnStart(EventContainer&) {}
  virtual void OnEnd(EventContainer&) {}
  virtual std::unique_ptr<State> OnChange(EventContainer&) { return nullptr; }
  // Every override counts first, as this does.
  virtual void OnEnterFrame(EventContainer&) { ++frameCount; }

  StateType GetStateType() const { return _stateType; }

  int32_t frameCount = 0;  // fixed steps this state has run

 protected:
  StateType _stateType;
};

}  // namespace Script::AdventureScene
