/*
 * Gathers the sprites on and below the button at activation and applies each opacity change to
 * that stored list, so activation must come first.
 */
#include "adventure/ActionButtonController.h"

#include "presentation/Utility.h"

namespace Script::AdventureScene {

void ActionButtonController::OnActivate() {
  _spriteArray = gameObject().GetComponentsInChildren<Engine::Sprite>();
}

void ActionButtonController::SetOpacityFull() {
  for (Engine::Sprite* s : _spriteArray) Utility::SetOpacityFull(*s);
}

void ActionButtonController::SetOpacityNone() {
  for (Engine::Sprite* s : _spriteArray) Utility::SetOpacityNone(*s);
}

}  // namespace Script::AdventureScene
