#pragma once
#include <cstdint>
#include <vector>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"

namespace Script {

// A general button: enabled (full opacity, collider on) or disabled (half opacity, collider
// off), and a blink that acknowledges a choice until the scene changes.
class ButtonController : public Engine::Component {
 public:
  static constexpr uint32_t BLINKING_INTERVAL = 8;

  void OnActivate() override;
  void OnFixedStep() override;

  void StartBlinking();
  void StopBlinking();
  void SetOpacityFull();
  void SetOpacityHalf();
  void SetOpacityNone();
  void SetEnable();
  void SetDisable();

  bool IsBlinking() const { return _isBlinking; }

 private:
  uint32_t _frameCount = 0;
  bool _isBlinking = false;
  std::vector<Engine::TextLabel*> _textArray;
  std::vector<Engine::Sprite*> _spriteArray;
  Engine::BoxCollider2D* _collider = nullptr;
  std::vector<float> _spriteOpacity;
};

}  // namespace Script
