#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace Script {

// Fades a full-screen cover sprite by a fixed amount per fixed step. "In" makes the scene
// appear (cover opaque to invisible), "Out" makes it disappear.
class FadeController : public Engine::Component {
 public:
  enum class Type : int32_t {
    None = 0,
    In = 1,
    Out = 2,
  };

  // Wired in the scene.
  Engine::Sprite* fadeSprite = nullptr;
  float _amount = 0.1f;
  uint32_t _frameCount = 0;
  Type _type = Type::None;

  void StartFadeIn(float amount);
  void StartFadeOut(float amount);
  void ImmediateFadeIn();
  bool IsDuringFade() const;

  void OnFixedStep() override;

 private:
  Engine::Sprite& Cover() const;
};

}  // namespace Script
