/*
 * Runs a fade as a small state machine: a start method sets the direction and the cover's first
 * alpha, and OnFixedStep moves the alpha until it reaches its end, then returns to None.
 */
#include "presentation/FadeController.h"

#include <stdexcept>

#include "presentation/Utility.h"

namespace Script {

Engine::Sprite& FadeController::Cover() const {
  if (!fadeSprite) throw std::logic_error("FadeController has no fadeSprite wired");
  return *fadeSprite;
}

void FadeController::StartFadeIn(float amount) {
  _amount = amount;
  _frameCount = 0;
  _type = Type::In;
  Utility::SetOpacityFull(Cover());
}

void FadeController::StartFadeOut(float amount) {
  _frameCount = 0;
  _type = Type::Out;
  _amount = amount;
  Utility::SetOpacityNone(Cover());
}

void FadeController::ImmediateFadeIn() {
  Utility::SetOpacityNone(Cover());
}

bool FadeController::IsDuringFade() const {
  return _type != Type::None;
}

void FadeController::OnFixedStep() {
  switch (_type) {
    case Type::None:
      return;
    case Type::Out:
      _frameCount += 1;
      Utility::IncreaseOpacity(Cover(), _amount);
      // The clamp in IncreaseOpacity lands exactly on 1, so this test needs no tolerance. From 0
      // with an amount of 0.25, the fade ends on the fourth step.
      if (Utility::IsOpacityFull(Cover())) _type = Type::None;
      return;
    case Type::In:
      _frameCount += 1;
      Utility::DecreaseOpacity(Cover(), _amount);
      if (Utility::IsOpacityNone(Cover())) _type = Type::None;
      return;
  }
  throw std::out_of_range("_type");
}

}  // namespace Script
