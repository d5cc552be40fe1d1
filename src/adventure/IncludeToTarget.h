#pragma once
#include <cstdint>

#include "adventure/Step.h"
#include "platform/Math.h"

namespace Script::AdventureScene {

// Pans the camera vertically to the target's row, at most `moveAmount` units per fixed step.
class IncludeToTarget : public Step {
 public:
  IncludeToTarget(Engine::Vec2 targetPosition, int32_t moveAmount)
      : _targetPosition(targetPosition), _moveAmount(moveAmount) {}

  void OnEnterFrame(EventContainer& ec) override;
  bool IsEnd(const EventContainer&) const override { return _isEnd; }
  // The remaining distance, clamped to the step size.
  float GetChangePositionAmount(float positionA, float positionB) const;

  Engine::Vec2 _targetPosition;
  int32_t _moveAmount;
  bool _isEnd = false;
};

}  // namespace Script::AdventureScene
