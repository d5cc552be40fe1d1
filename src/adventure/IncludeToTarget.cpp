/*
 * Moves only the camera's y toward the target, passing x and z back unchanged.
 */
#include "adventure/IncludeToTarget.h"

#include <cmath>

#include "adventure/CameraController.h"

namespace Script::AdventureScene {

float IncludeToTarget::GetChangePositionAmount(float positionA, float positionB) const {
  // With a step size of 12, a gap of 30 is covered as 12, 12 and 6, so the camera does not
  // overshoot.
  const float distance = std::fabs(positionA - positionB);
  const float amount = static_cast<float>(_moveAmount);
  return distance < amount ? distance : amount;
}

void IncludeToTarget::OnEnterFrame(EventContainer& ec) {
  ++frameCount;
  Engine::Vec3 p = ec.cameraController->GetPosition();
  if (p.y < _targetPosition.y)
    p.y += GetChangePositionAmount(p.y, _targetPosition.y);
  else if (p.y > _targetPosition.y)
    p.y -= GetChangePositionAmount(p.y, _targetPosition.y);
  ec.cameraController->SetPosition(p);
  // Only whole units are compared: -48.0 and -48.6 already count as arrived.
  if (std::trunc(ec.cameraController->GetPosition().y) == std::trunc(_targetPosition.y)) _isEnd = true;
}

}  // namespace Script::AdventureScene
