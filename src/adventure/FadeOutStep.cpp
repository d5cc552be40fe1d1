/*
 * Starts the iris closing together with its sound, then waits for the controller alone: the length
 * of the sound does not matter.
 */
#include "adventure/FadeOutStep.h"

#include "adventure/AudioName.h"
#include "adventure/FadeOutController.h"
#include "presentation/AudioHolderComponent.h"

namespace Script::AdventureScene {

void FadeOutStep::OnStart(EventContainer& ec) {
  ec.foc->Invoke();
  ec.ahc->Play(static_cast<uint32_t>(AudioName::ToNext));
}

bool FadeOutStep::IsEnd(const EventContainer& ec) const {
  return !ec.foc->_enable;
}

}  // namespace Script::AdventureScene
