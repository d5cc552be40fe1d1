#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "character/DiboContainer.h"
#include "character/StateController.h"
#include "character/StateType.h"
#include "character/TypeMove.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace Script::Dibo {

// The character's interface to the adventure scene: the scene raises triggers and asks a few
// questions; the states do the rest, one fixed step at a time.
class DiboController : public Engine::Component {
 public:
  enum class RecoverAnimatorStateType : int32_t { None = 0, Recovering = 1 };

  // Wired in the scene: left-up, up, right-up, left, right, left-down, down, right-down.
  std::vector<Engine::Sprite*> sparkSpriteList;
  Engine::Animator* recoverAnimator = nullptr;
  std::unique_ptr<DiboContainer> _dc = std::make_unique<DiboContainer>();
  std::unique_ptr<StateController> _sc;

  void SetTileMatrix(uint32_t rowTileNum, uint32_t columnTileNum);
  void SetNowIndex(uint32_t nowIndex);
  uint32_t GetNowIndex() const { return _dc->nowIndex; }
  TypeMove GetNowDirect() const { return _dc->direct; }
  // A press in the facing direction towards a tile that can be dug.
  bool IsShouldDig(TypeMove typeMove) const;
  bool IsGameOver() const { return Is(StateType::GameOver); }
  bool IsFalling() const { return Is(StateType::Falling); }
  bool IsHungry() const { return Is(StateType::Hungry); }
  // Waiting until activation.
  StateType GetStateType() const { return _sc ? _sc->GetStateType() : StateType::Waiting; }

  void Left();
  void LeftDown();
  void LeftUp();
  void Right();
  void RightDown();
  void RightUp();
  void Down();
  void Up();
  void DigStart();
  void NgToggle();
  void SparkStart();
  void StopMove();

  void StartTransparent() { _dc->isTransparent = true; }
  void EndTransparent() { _dc->isTransparent = false; }
  void RecoverStart();
  void RecoverEnd();

  void OnActivate() override;
  void OnFixedStep() override;

  const DiboContainer& Container() const { return *_dc; }

 private:
  bool Is(StateType stateType) const { return _sc && _sc->GetStateType() == stateType; }
  void Raise(TriggerId id) { _dc->SetOn(id); }
  void SetRecoverAnimator(RecoverAnimatorStateType value);
  void FillContainer();
};

}  // namespace Script::Dibo
