#include "adventure/CameraController.h"

#include <stdexcept>

namespace Script::AdventureScene {

Engine::Vec3 CameraController::GetCenteringPosition() const {
  if (!_centeringTarget) throw std::logic_error("the camera has no centering target");
  Engine::Vec3 p = _centeringTarget->transform.WorldPosition();
  return Engine::Vec3{p.x + centeringMarginX, p.y + centeringMarginY, 0};
}

void CameraController::OnLateFrame() {
  if (cameraMode != CameraMode::Centering) return;
  // A target that is gone (between floors) leaves the camera where it is.
  if (!_centeringTarget || _centeringTarget->IsDestroyed()) return;
  Engine::Vec3 p = GetCenteringPosition();
  SetPosition(Engine::Vec3{p.x, p.y, CAMERA_POSITION_Z});
}

}  // namespace Script::AdventureScene
