#pragma once
#include <cstdint>

#include "adventure/EventContainer.h"

namespace Script::AdventureScene {

// One step of a timed sequence. OnStart and the first OnEnterFrame run in the same fixed step;
// IsEnd is first asked in the next one.
class Step {
 public:
  Step() = default;
  virtual ~Step() = default;
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

  virtual void OnStart(EventContainer&) {}
  virtual void OnEnd(EventContainer&) {}
  virtual bool IsEnd(const EventContainer&) const { return isEnd; }
  virtual void OnEnterFrame(EventContainer&) { ++frameCount; }

  int32_t frameCount = 0;
  bool isEnd = false;
};

}  // namespace Script::AdventureScene
