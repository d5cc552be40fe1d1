/*
 * Switches the character's sixteen arrow sprites so that the one shown matches `direct`. The Show
 * methods first hide both sets and then light one sprite, picked by a switch over the direction.
 * The sprite pointers must be filled in before any of this is called, because a null one raises
 * std::logic_error.
 */
#include "character/DiboContainer.h"

#include <stdexcept>
#include <string>

namespace Script::Dibo {

namespace {
void SetShown(Engine::Sprite* sprite, bool shown) {
  if (!sprite) throw std::logic_error("the character has an arrow sprite missing");
  sprite->enabled = shown;
}

// Being noreturn, this lets the two lookup functions end without a return value after their
// switch.
[[noreturn]] void RejectDirect(TypeMove typeMove) {
  throw std::out_of_range("direct: " + std::to_string(static_cast<int32_t>(typeMove)));
}
}  // namespace

DiboContainer::DiboContainer() : tc(static_cast<int>(TriggerId::Max)) {}

std::vector<Engine::Sprite*> DiboContainer::ArrowActiveSprites() const {
  return {srArrowActiveLeft,      srArrowActiveLeftDown, srArrowActiveLeftUp, srArrowActiveRight,
          srArrowActiveRightDown, srArrowActiveRightUp,  srArrowActiveDown,   srArrowActiveUp};
}

std::vector<Engine::Sprite*> DiboContainer::ArrowSelectSprites() const {
  return {srArrowSelectLeft,      srArrowSelectLeftDown, srArrowSelectLeftUp, srArrowSelectRight,
          srArrowSelectRightDown, srArrowSelectRightUp,  srArrowSelectDown,   srArrowSelectUp};
}

Engine::Sprite* DiboContainer::ArrowActiveOf(TypeMove typeMove) const {
  switch (typeMove) {
    case TypeMove::Left:
      return srArrowActiveLeft;
    case TypeMove::LeftDown:
      return srArrowActiveLeftDown;
    case TypeMove::LeftUp:
      return srArrowActiveLeftUp;
    case TypeMove::Right:
      return srArrowActiveRight;
    case TypeMove::RightDown:
      return srArrowActiveRightDown;
    case TypeMove::RightUp:
      return srArrowActiveRightUp;
    case TypeMove::Down:
      return srArrowActiveDown;
    case TypeMove::Up:
      return srArrowActiveUp;
    // None leaves the switch and is rejected below, as is any value outside the enum. With no
    // default label, a compiler can still warn when a new direction is left out.
    case TypeMove::None:
      break;
  }
  RejectDirect(typeMove);
}

Engine::Sprite* DiboContainer::ArrowSelectOf(TypeMove typeMove) const {
  switch (typeMove) {
    case TypeMove::Left:
      return srArrowSelectLeft;
    case TypeMove::LeftDown:
      return srArrowSelectLeftDown;
    case TypeMove::LeftUp:
      return srArrowSelectLeftUp;
    case TypeMove::Right:
      return srArrowSelectRight;
    case TypeMove::RightDown:
      return srArrowSelectRightDown;
    case TypeMove::RightUp:
      return srArrowSelectRightUp;
    case TypeMove::Down:
      return srArrowSelectDown;
    case TypeMove::Up:
      return srArrowSelectUp;
    case TypeMove::None:
      break;
  }
  RejectDirect(typeMove);
}

void DiboContainer::DisableArrowActiveSprite() {
  for (auto* sprite : ArrowActiveSprites()) SetShown(sprite, false);
}

void DiboContainer::DisableArrowSelectSprite() {
  for (auto* sprite : ArrowSelectSprites()) SetShown(sprite, false);
}

// Lights one arrow and hides none. Called alone after `direct` went from Left to Up, it would
// leave both arrows showing, which is why ShowArrowActive hides first.
void DiboContainer::EnableArrowActiveSprite() {
  SetShown(ArrowActiveOf(direct), true);
}
void DiboContainer::EnableArrowSelectSprite() {
  SetShown(ArrowSelectOf(direct), true);
}

// If `direct` is None, the arrows are already hidden by the time the exception is raised.
void DiboContainer::ShowArrowActive() {
  HideArrow();
  EnableArrowActiveSprite();
}

void DiboContainer::ShowArrowSelect() {
  HideArrow();
  EnableArrowSelectSprite();
}

// Clears both sets, since the arrow left from the previous state may belong to either.
void DiboContainer::HideArrow() {
  DisableArrowActiveSprite();
  DisableArrowSelectSprite();
}

}  // namespace Script::Dibo
