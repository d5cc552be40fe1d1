/*
 * Starts the fade on entry and keeps the state until the fade is over, then moves on to the
 * suggestion.
 */
#include "adventure/SuggestGoalFadeIn.h"

#include "adventure/SuggestGoal.h"
#include "presentation/FadeController.h"

namespace Script::AdventureScene {

void SuggestGoalFadeIn::OnStart(EventContainer& c) {
  c.fc->StartFadeIn(FADE_AMOUNT);
}

std::unique_ptr<State> SuggestGoalFadeIn::OnChange(EventContainer& c) {
  if (c.fc->IsDuringFade()) return nullptr;
  return std::make_unique<SuggestGoal>();
}

}  // namespace Script::AdventureScene
