#pragma once
#include <cstdint>

#include "platform/GameObject.h"

namespace Script::AdventureScene {

enum class CameraMode : int32_t {
  Fixed = 0,      // left where the states put it
  Centering = 1,  // follows the target
};

// On the scene object "Camera": follows the character after every other frame hook.
class CameraController : public Engine::Component {
 public:
  static constexpr float CAMERA_POSITION_Z = -1;

  CameraMode cameraMode = CameraMode::Centering;
  float centeringMarginX = 0;
  float centeringMarginY = 0;
  Engine::GameObject* _centeringTarget = nullptr;

  void SetCenteringTarget(Engine::GameObject* centeringTarget) { _centeringTarget = centeringTarget; }
  // The target's position plus the margins, at depth 0.
  Engine::Vec3 GetCenteringPosition() const;

  Engine::Vec3 GetPosition() const { return transform().WorldPosition(); }
  void SetPosition(Engine::Vec3 position) { transform().SetWorldPosition(position); }

  void OnLateFrame() override;
};

}  // namespace Script::AdventureScene
