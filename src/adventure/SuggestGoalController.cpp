/*
 * Fills the goal labels on activation from the current level's settings, and throws if either
 * label is not wired.
 */
#include "adventure/SuggestGoalController.h"

#include <stdexcept>
#include <string>

#include "core/LevelConfigurator.h"

namespace Script::AdventureScene {

void SuggestGoalController::OnActivate() {
  if (!modeText || !goalText) throw std::logic_error("goal suggestion texts are not wired");
  modeText->text = LevelConfigurator::GetLabel();
  goalText->text = std::to_string(LevelConfigurator::GetClearFloorNum()) + "F";
}

}  // namespace Script::AdventureScene
