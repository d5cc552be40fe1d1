#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "adventure/Step.h"

namespace Script::AdventureScene {

using Steps = std::vector<std::unique_ptr<Step>>;

// Runs a fixed sequence of steps, one fixed step per OnEnterFrame, once.
class EventExecutor {
 public:
  // An empty sequence is a programming error (std::logic_error).
  explicit EventExecutor(Steps steps);

  void OnStart(EventContainer&) { _isStart = true; }
  void OnEnterFrame(EventContainer& ec);
  // True when not running: before OnStart and after the last step.
  bool IsEnd() const { return !_isStart; }

  uint32_t StepIndex() const { return _stepIndex; }
  const Step& CurrentStep() const { return *_steps.at(_stepIndex); }

 private:
  Steps _steps;
  uint32_t _frameCount = 0;
  uint32_t _stepIndex = 0;
  bool _isStart = false;
};

}  // namespace Script::AdventureScene
