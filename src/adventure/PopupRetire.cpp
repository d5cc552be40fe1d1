/*
 * Shows the popup while this state is current. Normal does not run meanwhile, so neither the
 * recorded time nor the drain advances.
 */
#include "adventure/PopupRetire.h"

#include "adventure/AudioName.h"
#include "adventure/Normal.h"
#include "adventure/TriggerController.h"
#include "adventure/TriggerId.h"
#include "platform/GameObject.h"
#include "presentation/AudioHolderComponent.h"

namespace Script::AdventureScene {

void PopupRetire::OnStart(EventContainer& c) {
  c.popupRetire->SetActive(true);
}

void PopupRetire::OnEnd(EventContainer& c) {
  c.popupRetire->SetActive(false);
}

std::unique_ptr<State> PopupRetire::OnChange(EventContainer& c) {
  if (!c.triggerController->IsOn(static_cast<int>(TriggerId::CancelRetire))) return nullptr;
  c.ahc->Play(static_cast<uint32_t>(AudioName::Decide));
  // A new Normal counts its frames from zero, so a drain interval cut short by the popup starts
  // over.
  return std::make_unique<Normal>();
}

}  // namespace Script::AdventureScene
