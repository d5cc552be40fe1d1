/*
 * Runs one step of play: it advances the recorded time and the periodic drain, resolves the tile
 * underfoot and the arrow icons, and last passes on a trigger. Character, buttons and sound are
 * reached through the shared container, while the item flags and the drained value sit behind
 * ValueManager. StateController asks OnChange before OnEnterFrame, so what a trigger does to the
 * character can change the state one step later at the earliest.
 */
#include "adventure/Normal.h"

#include "adventure/AudioName.h"
#include "adventure/ButtonsController.h"
#include "adventure/DownTheStairs.h"
#include "adventure/Falling.h"
#include "adventure/Hungry.h"
#include "adventure/PopupRetire.h"
#include "adventure/TriggerController.h"
#include "adventure/TriggerId.h"
#include "board/TileGenerator.h"
#include "character/DiboController.h"
#include "core/ValueManager.h"
#include "presentation/AudioHolderComponent.h"

namespace Script::AdventureScene {

using Dibo::TypeMove;

namespace {
bool On(const EventContainer& c, TriggerId id) {
  return c.triggerController->IsOn(static_cast<int>(id));
}
}  // namespace

void Normal::OnEnterFrame(EventContainer& c) {
  ++frameCount;
  ValueManager::IncreaseRecordFrame();
  // The counter is this state's own: every entry into play starts it again.
  if (static_cast<uint32_t>(frameCount) % DECREASE_INTERVAL == 0) ValueManager::DecreaseDsv();
  // Pickup and icons come before the trigger, so they go by the tile and facing the character had
  // before this step's input.
  PickUpRecoverItem(c);
  UpdateButtonControllerIcon(c);
  DispatchTrigger(c);
}

// The order of the tests is the priority, and the first trigger that is on ends the search: with
// TouchLeft and KeyDig both on, only TouchLeft acts. Key arrows always move, because digging by
// key has a trigger of its own.
void Normal::DispatchTrigger(EventContainer& c) {
  Dibo::DiboController& dc = *c.dc;
  // A touch arrow digs when the character already faces that way in front of a diggable tile.
  auto touch = [&dc](TypeMove t, void (Dibo::DiboController::*move)()) {
    if (dc.IsShouldDig(t))
      dc.DigStart();
    else
      (dc.*move)();
  };
  if (On(c, TriggerId::TouchLeft)) return touch(TypeMove::Left, &Dibo::DiboController::Left);
  if (On(c, TriggerId::TouchRight)) return touch(TypeMove::Right, &Dibo::DiboController::Right);
  if (On(c, TriggerId::TouchDown)) return touch(TypeMove::Down, &Dibo::DiboController::Down);
  if (On(c, TriggerId::TouchUp)) return touch(TypeMove::Up, &Dibo::DiboController::Up);
  if (On(c, TriggerId::TransparentStart)) {
    // Character and buttons are both told, here and at the end, so that they enter and leave this
    // mode together.
    dc.StartTransparent();
    c.buttonsController->StartTransparent();
    return;
  }
  if (On(c, TriggerId::TransparentEnd)) {
    dc.EndTransparent();
    c.buttonsController->EndTransparent();
    return;
  }
  if (On(c, TriggerId::Ng)) return dc.NgToggle();
  if (On(c, TriggerId::Spark)) return dc.SparkStart();
  if (On(c, TriggerId::KeyLeft)) return dc.Left();
  if (On(c, TriggerId::KeyLeftDown)) return dc.LeftDown();
  if (On(c, TriggerId::KeyLeftUp)) return dc.LeftUp();
  if (On(c, TriggerId::KeyRight)) return dc.Right();
  if (On(c, TriggerId::KeyRightDown)) return dc.RightDown();
  if (On(c, TriggerId::KeyRightUp)) return dc.RightUp();
  if (On(c, TriggerId::KeyUp)) return dc.Up();
  if (On(c, TriggerId::KeyDown)) return dc.Down();
  if (On(c, TriggerId::KeyDig)) return dc.DigStart();
}

// Clears the tile's flag on pickup, so an item counts once even if the character stays on its
// tile. RecoverEnd runs on every step without an item, not just on the one after a pickup.
void Normal::PickUpRecoverItem(EventContainer& c) {
  const uint32_t index = c.dc->GetNowIndex();
  if (ValueManager::HasRecoveryItem(index)) {
    c.ahc->Play(static_cast<uint32_t>(AudioName::Recover));
    ValueManager::SetHasRecoveryItem(index, false);
    ValueManager::AddDsvByRecoveryItem();
    c.dc->RecoverStart();
  } else {
    c.dc->RecoverEnd();
  }
}

// Uses the same IsShouldDig test as the touch arrows, so the go icon marks the direction in which
// a touch would dig.
void Normal::UpdateButtonControllerIcon(EventContainer& c) {
  using Icon = ButtonsController::Icon;
  Dibo::DiboController& dc = *c.dc;
  if (dc.IsShouldDig(TypeMove::Left))
    c.buttonsController->SetGoIcon(Icon::Left);
  else if (dc.IsShouldDig(TypeMove::Right))
    c.buttonsController->SetGoIcon(Icon::Right);
  else if (dc.IsShouldDig(TypeMove::Down))
    c.buttonsController->SetGoIcon(Icon::Down);
  else if (dc.IsShouldDig(TypeMove::Up))
    c.buttonsController->SetGoIcon(Icon::Up);
  else
    c.buttonsController->SetArrowIconAll();
}

// The order matters when several causes meet: a fall wins over hunger, and both win over the
// stairs and the popup.
std::unique_ptr<State> Normal::OnChange(EventContainer& c) {
  if (c.dc->IsFalling()) return std::make_unique<Falling>();
  if (c.dc->IsHungry()) return std::make_unique<Hungry>();
  if (c.tileGenerator->GetGoalIndex() == c.dc->GetNowIndex()) return std::make_unique<DownTheStairs>();
  if (On(c, TriggerId::PopupRetire)) {
    c.ahc->Play(static_cast<uint32_t>(AudioName::Decide));
    return std::make_unique<PopupRetire>();
  }
  return nullptr;
}

}  // namespace Script::AdventureScene
