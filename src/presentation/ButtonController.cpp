/*
 * Changes a button's look and touch area through lists of labels, sprites and collider gathered
 * once in OnActivate, so children added later are not reached. StartBlinking saves the sprites'
 * alphas, and OnFixedStep then switches between hiding everything and putting those saved values
 * back.
 */
#include "presentation/ButtonController.h"

#include "presentation/Utility.h"

namespace Script {

void ButtonController::OnActivate() {
  _textArray = gameObject().GetComponentsInChildren<Engine::TextLabel>();
  _spriteArray = gameObject().GetComponentsInChildren<Engine::Sprite>();
  _collider = gameObject().GetComponentInChildren<Engine::BoxCollider2D>();
  _spriteOpacity.assign(_spriteArray.size(), 0.0f);
}

void ButtonController::StartBlinking() {
  _frameCount = 0;
  _isBlinking = true;
  // Saved before the first hide, because SetOpacityNone overwrites the alpha that the restoring
  // half of the blink needs.
  for (size_t i = 0; i < _spriteArray.size(); ++i) _spriteOpacity[i] = _spriteArray[i]->color.a;
}

// Changes no opacity: the button stays as the last blink step left it.
void ButtonController::StopBlinking() {
  _frameCount = 0;
  _isBlinking = false;
}

void ButtonController::SetOpacityFull() {
  for (auto* t : _textArray) Utility::SetOpacityFull(*t);
  for (size_t i = 0; i < _spriteArray.size(); ++i) Utility::SetOpacity(*_spriteArray[i], _spriteOpacity[i]);
}

void ButtonController::SetOpacityHalf() {
  for (auto* t : _textArray) Utility::SetOpacityHalf(*t);
  for (auto* s : _spriteArray) Utility::SetOpacityHalf(*s);
}

void ButtonController::SetOpacityNone() {
  for (auto* t : _textArray) Utility::SetOpacityNone(*t);
  for (auto* s : _spriteArray) Utility::SetOpacityNone(*s);
}

void ButtonController::SetEnable() {
  SetOpacityFull();
  if (_collider) _collider->enabled = true;
}

void ButtonController::SetDisable() {
  SetOpacityHalf();
  if (_collider) _collider->enabled = false;
}

void ButtonController::OnFixedStep() {
  if (!_isBlinking) return;
  _frameCount += 1;
  const uint32_t n = _frameCount;
  // Step 8 gives quotient 1 and hides; step 16 gives 2 and restores; steps between change nothing.
  if (n % BLINKING_INTERVAL != 0) return;
  // Odd multiples hide, even multiples restore: a 16-step period.
  if ((n / BLINKING_INTERVAL) % 2 == 1)
    SetOpacityNone();
  else
    SetOpacityFull();
}

}  // namespace Script
