/*
 * Keeps the goal suggestion up until frameCount reaches 75, then hands over to the fade-out state.
 */
#include "adventure/SuggestGoal.h"

#include "adventure/SuggestGoalFadeOut.h"

namespace Script::AdventureScene {

std::unique_ptr<State> SuggestGoal::OnChange(EventContainer&) {
  if (frameCount < static_cast<int32_t>(KEEP_FRAME_NUM)) return nullptr;
  return std::make_unique<SuggestGoalFadeOut>();
}

}  // namespace Script::AdventureScene
