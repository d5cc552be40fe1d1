/*
 * Starts the iris opening and ends once the controller has cleared its own enable flag.
 */
#include "adventure/FadeInStep.h"

#include "adventure/FadeInController.h"

namespace Script::AdventureScene {

void FadeInStep::OnStart(EventContainer& ec) {
  ec.fic->Invoke();
}

bool FadeInStep::IsEnd(const EventContainer& ec) const {
  return !ec.fic->_enable;
}

}  // namespace Script::AdventureScene
