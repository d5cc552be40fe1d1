/*
 * Chooses one of two step sequences on entry and runs it to its end through an executor. OnStart
 * must come first because it creates that executor; OnChange keeps the state until the executor is
 * finished.
 */
#include "adventure/DownTheStairs.h"

#include "adventure/FadeInStep.h"
#include "adventure/FadeOutStep.h"
#include "adventure/IncludeStairs.h"
#include "adventure/LoadClearSceneStep.h"
#include "adventure/RegenerateStep.h"
#include "adventure/WaitStep.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"

namespace Script::AdventureScene {

bool DownTheStairs::IsClear() {
  return ValueManager::GetFloorNum() == LevelConfigurator::GetClearFloorNum();
}

Steps DownTheStairs::GenerateToNextSteps() {
  Steps steps;
  // The order matters: the floor is rebuilt only after the fade-out step, and a wait of 10
  // precedes the fade-in, so the swap stays hidden.
  steps.push_back(std::make_unique<FadeOutStep>());
  steps.push_back(std::make_unique<RegenerateStep>());
  steps.push_back(std::make_unique<WaitStep>(10));
  steps.push_back(std::make_unique<FadeInStep>());
  return steps;
}

Steps DownTheStairs::GenerateToClearSteps() {
  Steps steps;
  steps.push_back(std::make_unique<FadeOutStep>());
  steps.push_back(std::make_unique<WaitStep>(20));
  steps.push_back(std::make_unique<LoadClearSceneStep>());
  return steps;
}

void DownTheStairs::OnStart(EventContainer& c) {
  // The choice is made once, before any step runs. With a clear floor of 5, floor 4 leads onward
  // and floor 5 loads the clear scene.
  _toEe = std::make_unique<EventExecutor>(IsClear() ? GenerateToClearSteps() : GenerateToNextSteps());
  _toEe->OnStart(c);
}

void DownTheStairs::OnEnterFrame(EventContainer& c) {
  ++frameCount;
  if (!_toEe->IsEnd()) _toEe->OnEnterFrame(c);
}

std::unique_ptr<State> DownTheStairs::OnChange(EventContainer&) {
  if (!_toEe->IsEnd()) return nullptr;
  return std::make_unique<IncludeStairs>();
}

}  // namespace Script::AdventureScene
