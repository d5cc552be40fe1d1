/*
 * Rewrites the label from the current floor number on every frame, so a floor change needs no
 * notification; activation fails if the object has no text label.
 */
#include "adventure/FloorController.h"

#include <stdexcept>

#include "core/ValueManager.h"

namespace Script::AdventureScene {

std::string FloorController::FloorText(uint32_t floorNum) {
  return "B" + std::to_string(floorNum) + "F";
}

void FloorController::OnActivate() {
  _text = gameObject().GetComponent<Engine::TextLabel>();
  if (!_text) throw std::logic_error("floor label has no text");
}

void FloorController::OnFrame() {
  _text->text = FloorText(ValueManager::GetFloorNum());
}

}  // namespace Script::AdventureScene
