/*
 * Drives the steps one after another: the call that finds a step ended also starts its successor
 * and runs that one's first frame, so no fixed step is lost between them.
 */
#include "adventure/EventExecutor.h"

#include <stdexcept>

namespace Script::AdventureScene {

EventExecutor::EventExecutor(Steps steps) : _steps(std::move(steps)) {
  if (_steps.empty()) throw std::logic_error("an event sequence needs at least one step");
  for (auto& s : _steps)
    if (!s) throw std::logic_error("an event sequence holds an empty step");
}

void EventExecutor::OnEnterFrame(EventContainer& ec) {
  if (!_isStart) return;
  const uint32_t f = _frameCount++;
  if (f == 0) {
    _steps[_stepIndex]->OnStart(ec);
  } else if (_steps[_stepIndex]->IsEnd(ec)) {
    _steps[_stepIndex]->OnEnd(ec);
    ++_stepIndex;
    if (_stepIndex >= _steps.size()) {
      // The index now equals the size, so CurrentStep would throw from here on.
      _isStart = false;
      return;
    }
    _steps[_stepIndex]->OnStart(ec);
  }
  _steps[_stepIndex]->OnEnterFrame(ec);
}

}  // namespace Script::AdventureScene
