#include "board/TileController.h"

#include <stdexcept>
#include <string>

#include "board/SpecificDefine.h"
#include "core/ValueManager.h"

namespace Script::Tile {

namespace {

Engine::Animator* ChildAnimator(const Engine::GameObject& tile, const char* childName) {
  Engine::GameObject* child = tile.FindChild(childName);
  Engine::Animator* animator = child ? child->GetComponent<Engine::Animator>() : nullptr;
  if (!animator) throw std::logic_error(std::string("tile has no child \"") + childName + "\" with an animator");
  return animator;
}

}  // namespace

TileController::~TileController() { ValueManager::ForgetTile(this, _boardIndex); }

void TileController::OnActivate() {
  _markAnimator = ChildAnimator(gameObject(), SpecificDefine::OBJECT_NAME_MARK);
  _numAnimator = ChildAnimator(gameObject(), SpecificDefine::OBJECT_NAME_NUM);
}

void TileController::OnFrame() {
  _markAnimator->SetInteger(SpecificDefine::ANIMATOR_PARAM, static_cast<int>(mark));
  _numAnimator->SetInteger(SpecificDefine::ANIMATOR_PARAM, mark == Mark::Dug ? aroundMineNum : -1);
  UpdateRecoveryItem();
}

void TileController::UpdateRecoveryItem() {
  if (!recoveryItem) throw std::logic_error("tile has no recoveryItem wired");
  if (recoveryItem->ActiveSelf() != hasRecoveryItem) recoveryItem->SetActive(hasRecoveryItem);
}

}  // namespace Script::Tile
