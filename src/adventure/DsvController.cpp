#include "adventure/DsvController.h"

#include <stdexcept>

#include "core/ValueManager.h"

namespace Script::AdventureScene {

void DsvController::OnActivate() {
  Engine::GameObject* fill = gameObject().FindChild(OBJECT_NAME_FILL);
  _srFill = fill ? fill->GetComponent<Engine::Sprite>() : nullptr;
  if (!_srFill) throw std::logic_error("stamina meter has no \"Fill\" sprite");
}

void DsvController::OnFrame() {
  // A spark can leave stamina below zero; the bar then stays empty instead of growing backwards.
  const int32_t dsv = ValueManager::GetDsv();
  _srFill->size = Engine::Vec2{dsv > 0 ? static_cast<float>(dsv) : 0.0f, _srFill->size.y};
}

}  // namespace Script::AdventureScene
