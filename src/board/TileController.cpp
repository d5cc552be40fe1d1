/*
 * Turns a tile's plain fields into what the player sees. Activation looks up the animators of two
 * children, and each frame then passes them the mark and the neighbour count and switches the
 * recovery item object. Writes happen only when the shown value differs. The destructor reports
 * the tile to the value store.
 */
#include "board/TileController.h"

#include <stdexcept>
#include <string>

#include "board/BoardConstants.h"
#include "core/ValueManager.h"

namespace Script::Tile {

namespace {

Engine::Animator* ChildAnimator(const Engine::GameObject& tile, const char* childName) {
  Engine::GameObject* child = tile.FindChild(childName);
  Engine::Animator* animator = child ? child->GetComponent<Engine::Animator>() : nullptr;
  // Covers both a missing child and a child without an animator, so OnFrame can use the pointers
  // unchecked after activation.
  if (!animator) throw std::logic_error(std::string("tile has no child \"") + childName + "\" with an animator");
  return animator;
}

}  // namespace

TileController::~TileController() {
  ValueManager::ForgetTile(this, _boardIndex);
}

void TileController::OnActivate() {
  _markAnimator = ChildAnimator(gameObject(), SpecificDefine::OBJECT_NAME_MARK);
  _numAnimator = ChildAnimator(gameObject(), SpecificDefine::OBJECT_NAME_NUM);
}

namespace {

// Setting an unchanged state would still make the animator rewrite its sprite; a board at rest
// should cost nothing per frame.
void SetState(Engine::Animator& animator, int value) {
  if (animator.GetInteger(SpecificDefine::ANIMATOR_PARAM) != value)
    animator.SetInteger(SpecificDefine::ANIMATOR_PARAM, value);
}

}  // namespace

void TileController::OnFrame() {
  SetState(*_markAnimator, static_cast<int>(mark));
  // The count reaches the animator only for a dug tile; with another mark it gets -1.
  SetState(*_numAnimator, mark == Mark::Dug ? aroundMineNum : -1);
  UpdateRecoveryItem();
}

void TileController::UpdateRecoveryItem() {
  if (!recoveryItem) throw std::logic_error("tile has no recoveryItem wired");
  if (recoveryItem->ActiveSelf() != hasRecoveryItem) recoveryItem->SetActive(hasRecoveryItem);
}

}  // namespace Script::Tile
