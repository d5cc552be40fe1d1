#pragma once
#include <cstdint>
#include <vector>

#include "character/TriggerContainer.h"
#include "character/TriggerId.h"
#include "character/TypeMove.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace Script::Common {
class AudioHolderComponent;
}

namespace Script::Dibo {

// Everything the character knows; every state receives this same record by reference for the
// whole life of the character object. It only points at the object's parts, it owns none.
struct DiboContainer {
  DiboContainer();

  uint32_t rowTileNum = 0;
  uint32_t columnTileNum = 0;
  uint32_t nowIndex = 0;
  Engine::Transform* parentTransform = nullptr;
  Engine::Animator* animator = nullptr;
  Common::AudioHolderComponent* ahc = nullptr;
  // "Active" arrows: shown while Dibo waits or walks.
  Engine::Sprite* srArrowActiveLeft = nullptr;
  Engine::Sprite* srArrowActiveLeftDown = nullptr;
  Engine::Sprite* srArrowActiveLeftUp = nullptr;
  Engine::Sprite* srArrowActiveRight = nullptr;
  Engine::Sprite* srArrowActiveRightDown = nullptr;
  Engine::Sprite* srArrowActiveRightUp = nullptr;
  Engine::Sprite* srArrowActiveDown = nullptr;
  Engine::Sprite* srArrowActiveUp = nullptr;
  // "Select" arrows: shown while Dibo faces a tile it cannot walk into.
  Engine::Sprite* srArrowSelectLeft = nullptr;
  Engine::Sprite* srArrowSelectLeftDown = nullptr;
  Engine::Sprite* srArrowSelectLeftUp = nullptr;
  Engine::Sprite* srArrowSelectRight = nullptr;
  Engine::Sprite* srArrowSelectRightDown = nullptr;
  Engine::Sprite* srArrowSelectRightUp = nullptr;
  Engine::Sprite* srArrowSelectDown = nullptr;
  Engine::Sprite* srArrowSelectUp = nullptr;
  Game::MyObject::TriggerContainer tc;
  TypeMove direct = TypeMove::Up;
  Engine::GameObject* speech = nullptr;
  Engine::Animator* speechNumAnimator = nullptr;
  Engine::GameObject* dsvAlert = nullptr;
  bool isTransparent = false;
  Engine::Sprite* srDibo = nullptr;
  // The controller's own scene-wired list (the same list, not a copy).
  std::vector<Engine::Sprite*>* sparkSpriteList = nullptr;

  void DisableArrowActiveSprite();
  void DisableArrowSelectSprite();
  // Show the arrow of `direct`; `None` or any other value raises std::out_of_range.
  void EnableArrowActiveSprite();
  void EnableArrowSelectSprite();
  void ShowArrowActive();
  void ShowArrowSelect();
  void HideArrow();

  bool IsOn(TriggerId id) const { return tc.IsOn(static_cast<int>(id)); }
  void SetOn(TriggerId id) { tc.SetOn(static_cast<int>(id)); }

 private:
  std::vector<Engine::Sprite*> ArrowActiveSprites() const;
  std::vector<Engine::Sprite*> ArrowSelectSprites() const;
  Engine::Sprite* ArrowActiveOf(TypeMove typeMove) const;
  Engine::Sprite* ArrowSelectOf(TypeMove typeMove) const;
};

}  // namespace Script::Dibo
