/*
 * Links the scene to the character's states through one shared DiboContainer. Move and action
 * calls only set triggers; the work is done in OnFixedStep, which adds the fall and hunger
 * triggers, runs the StateController and then clears them all. OnActivate has to come before the
 * first step, because it finds the child objects and creates the StateController. The board size
 * and position can be set earlier, as the container exists from construction.
 */
#include "character/DiboController.h"

#include <stdexcept>
#include <string>

#include "character/Digging.h"
#include "character/Sparking.h"
#include "character/CharacterConstants.h"
#include "character/TriggerId.h"
#include "core/GameDefine.h"
#include "core/ValueManager.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/Utility.h"

namespace Script::Dibo {

namespace {
// Turns a missing child into an exception that names it, so a wiring mistake shows up on
// activation and not as a null pointer in some later state.
Engine::GameObject& Child(const Engine::GameObject& owner, const char* path) {
  Engine::GameObject* child = owner.FindChild(path);
  if (!child) throw std::logic_error(std::string("the character has no child \"") + path + "\"");
  return *child;
}

template <class T>
T& ComponentOn(const Engine::GameObject& object, const char* what) {
  T* component = object.GetComponent<T>();
  if (!component) throw std::logic_error(std::string("the character's \"") + object.name + "\" has no " + what);
  return *component;
}

Engine::Sprite* ArrowSprite(const Engine::GameObject& owner, const char* name) {
  return &ComponentOn<Engine::Sprite>(Child(owner, name), "sprite");
}
}  // namespace

void DiboController::SetTileMatrix(uint32_t rowTileNum, uint32_t columnTileNum) {
  _dc->rowTileNum = rowTileNum;
  _dc->columnTileNum = columnTileNum;
}

void DiboController::SetNowIndex(uint32_t nowIndex) {
  _dc->nowIndex = nowIndex;
}

// The direction is compared first because CanDig judges the tile in front according to `direct`,
// not according to the pressed direction. Facing Up, a press of Left gives false even if the left
// tile could be dug.
bool DiboController::IsShouldDig(TypeMove typeMove) const {
  return typeMove == _dc->direct && Digging::CanDig(*_dc);
}

// Neither `direct` nor the position changes during the call. GetNowDirect straight after Left()
// still returns the old direction, until a state handles the trigger in a fixed step.
void DiboController::Left() {
  Raise(TriggerId::MoveLeft);
}
void DiboController::LeftDown() {
  Raise(TriggerId::MoveLeftDown);
}
void DiboController::LeftUp() {
  Raise(TriggerId::MoveLeftUp);
}
void DiboController::Right() {
  Raise(TriggerId::MoveRight);
}
void DiboController::RightDown() {
  Raise(TriggerId::MoveRightDown);
}
void DiboController::RightUp() {
  Raise(TriggerId::MoveRightUp);
}
void DiboController::Down() {
  Raise(TriggerId::MoveDown);
}
void DiboController::Up() {
  Raise(TriggerId::MoveUp);
}
void DiboController::DigStart() {
  Raise(TriggerId::DigStart);
}
void DiboController::NgToggle() {
  Raise(TriggerId::NgToggleStart);
}
void DiboController::SparkStart() {
  Raise(TriggerId::SparkStart);
}
void DiboController::StopMove() {
  Raise(TriggerId::MoveStop);
}

void DiboController::RecoverStart() {
  SetRecoverAnimator(RecoverAnimatorStateType::Recovering);
}
void DiboController::RecoverEnd() {
  SetRecoverAnimator(RecoverAnimatorStateType::None);
}

// This animator is wired separately from the body's and is not part of the container, so recovery
// can be shown without a trigger or a change of state. Recovering writes 1 and None writes 0.
void DiboController::SetRecoverAnimator(RecoverAnimatorStateType value) {
  if (!recoverAnimator) throw std::logic_error("the character has no recoverAnimator wired");
  recoverAnimator->SetInteger(GameDefine::STATE_TYPE, static_cast<int>(value));
}

// Gathers the pointers the states work with. The container owns none of them, so the child objects
// and components must outlive its use. An exception part way leaves the fields before it filled.
void DiboController::FillContainer() {
  Engine::GameObject& self = gameObject();
  DiboContainer& dc = *_dc;
  dc.parentTransform = &self.transform;
  // The animator and the body sprite both sit on the "Sprite" child, whereas the audio holder sits
  // on the character object itself.
  const Engine::GameObject& body = Child(self, SpecificDefine::OBJECT_NAME_SPRITE);
  dc.animator = &ComponentOn<Engine::Animator>(body, "animator");
  dc.srDibo = &ComponentOn<Engine::Sprite>(body, "sprite");
  dc.ahc = &ComponentOn<Common::AudioHolderComponent>(self, "AudioHolderComponent");
  // The plain names feed the active arrows, the names ending in "Active" the select arrows.
  dc.srArrowActiveLeft = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_LEFT);
  dc.srArrowActiveLeftDown = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_LEFT_DOWN);
  dc.srArrowActiveLeftUp = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_LEFT_UP);
  dc.srArrowActiveRight = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_RIGHT);
  dc.srArrowActiveRightDown = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_DOWN);
  dc.srArrowActiveRightUp = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_UP);
  dc.srArrowActiveDown = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_DOWN);
  dc.srArrowActiveUp = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_UP);
  dc.srArrowSelectLeft = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_LEFT_ACTIVE);
  dc.srArrowSelectLeftDown = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_LEFT_DOWN_ACTIVE);
  dc.srArrowSelectLeftUp = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_LEFT_UP_ACTIVE);
  dc.srArrowSelectRight = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_ACTIVE);
  dc.srArrowSelectRightDown = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_DOWN_ACTIVE);
  dc.srArrowSelectRightUp = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_RIGHT_UP_ACTIVE);
  dc.srArrowSelectDown = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_DOWN_ACTIVE);
  dc.srArrowSelectUp = ArrowSprite(self, SpecificDefine::OBJECT_NAME_ARROW_UP_ACTIVE);
  dc.speech = &Child(self, SpecificDefine::OBJECT_NAME_SPEECH);
  dc.speechNumAnimator =
      &ComponentOn<Engine::Animator>(Child(*dc.speech, SpecificDefine::OBJECT_NAME_SPEECH_NUM), "animator");
  dc.dsvAlert = &Child(self, SpecificDefine::OBJECT_NAME_DSV_ALERT);
  // Both the count and the entries are checked before the list is handed over: seven sprites, or
  // eight with one null, stop activation.
  if (sparkSpriteList.size() != Sparking::SPARK_SPRITE_NUM)
    throw std::logic_error("the character needs eight spark sprites, has " + std::to_string(sparkSpriteList.size()));
  for (auto* sprite : sparkSpriteList)
    if (!sprite) throw std::logic_error("the character has a spark sprite missing");
  dc.sparkSpriteList = &sparkSpriteList;
}

void DiboController::OnActivate() {
  // Shown again after being hidden, the character carries on where it was.
  if (_sc) return;
  // The container is filled before the StateController is built from it. If filling raises, _sc
  // stays null, so the next activation tries again instead of returning early.
  FillContainer();
  _sc = std::make_unique<StateController>(*_dc);
}

void DiboController::OnFixedStep() {
  DiboContainer& dc = *_dc;
  // Opacity is written again on every step, so StartTransparent and EndTransparent need only flip
  // the flag, and the change appears at the next step.
  if (dc.isTransparent)
    Utility::SetOpacityQuarter(*dc.srDibo);
  else
    Utility::SetOpacityFull(*dc.srDibo);
  // Without a board there is nothing underfoot to fall into.
  if (ValueManager::GetTileControllers() && ValueManager::IsFall(dc.nowIndex)) Raise(TriggerId::FallStart);
  // Raised anew on every step while the value is zero or below, since the triggers are cleared
  // each time. It can be set together with FallStart; the current state decides which one it
  // follows.
  if (ValueManager::GetDsv() <= 0) Raise(TriggerId::HungryStart);
  // Runs after the two checks above so that the states see a fall or hunger in the step that
  // detects it.
  _sc->OnEnterFrame(dc);
  // Clearing comes last, so a trigger set between two steps is seen by one step and does not
  // repeat in the next.
  dc.tc.ResetAll();
}

}  // namespace Script::Dibo
