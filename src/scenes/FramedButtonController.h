#pragma once
#include <cstdint>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"

namespace Script::MenuScene {

// A fixed-layout button with a framed area ("Text", "Area" with "FrameLeft", "FrameCenter",
// "FrameRight" and "Fill", and "Collider"). Its blink alternates the enabled and disabled looks,
// switching the collider too. The menu's select and title buttons are this one under two names.
class FramedButtonController : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME_TEXT = "Text";
  static constexpr const char* OBJECT_NAME_AREA = "Area";
  static constexpr const char* OBJECT_NAME_COLLIDER = "Collider";
  static constexpr const char* OBJECT_NAME_AREA_FRAME_LEFT = "FrameLeft";
  static constexpr const char* OBJECT_NAME_AREA_FRAME_CENTER = "FrameCenter";
  static constexpr const char* OBJECT_NAME_AREA_FRAME_RIGHT = "FrameRight";
  static constexpr const char* OBJECT_NAME_AREA_FILL = "Fill";
  static constexpr uint32_t BLINKING_INTERVAL = 4;

  void OnActivate() override;
  void OnFixedStep() override;

  void StartBlinking();
  void StopBlinking();
  void SetEnable();
  void SetDisable();

  bool IsBlinking() const { return _isBlinking; }

 private:
  void SetOpacityAll(float opacity);
  Engine::TextLabel* _tm = nullptr;
  Engine::Sprite* _frameLeft = nullptr;
  Engine::Sprite* _frameCenter = nullptr;
  Engine::Sprite* _frameRight = nullptr;
  Engine::Sprite* _fill = nullptr;
  Engine::BoxCollider2D* _collider = nullptr;
  bool _isBlinking = false;
  uint32_t _frameCount = 0;
};

class SelectButtonController : public FramedButtonController {};
class TitleButtonController : public FramedButtonController {};

}  // namespace Script::MenuScene
