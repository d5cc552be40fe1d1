/*
 * Extends the plain button with an icon animator that is enabled and disabled along with the
 * opacity. OnActivate must run first, as it finds both the sprites and the animator; the icon
 * methods then only change an integer parameter that the animator reads.
 */
#include "adventure/ArrowActionButtonController.h"

#include <stdexcept>

#include "core/GameDefine.h"

namespace Script::AdventureScene {

void ArrowActionButtonController::OnActivate() {
  ActionButtonController::OnActivate();
  // Fails at activation, naming the button, rather than at the first icon change.
  if (!iconObject) throw std::logic_error("arrow button \"" + gameObject().name + "\" has no icon object");
  _animatorIcon = iconObject->GetComponent<Engine::Animator>();
  if (!_animatorIcon) throw std::logic_error("arrow icon \"" + iconObject->name + "\" has no animator");
}

void ArrowActionButtonController::SetOpacityFull() {
  ActionButtonController::SetOpacityFull();
  _animatorIcon->enabled = true;
}

void ArrowActionButtonController::SetOpacityNone() {
  ActionButtonController::SetOpacityNone();
  _animatorIcon->enabled = false;
}

void ArrowActionButtonController::SetActiveIcon() {
  _animatorIcon->SetInteger(GameDefine::STATE_TYPE, static_cast<int>(ArrowType::Active));
}

void ArrowActionButtonController::SetNormalIcon() {
  _animatorIcon->SetInteger(GameDefine::STATE_TYPE, static_cast<int>(ArrowType::Normal));
}

}  // namespace Script::AdventureScene
