#include "adventure/AdventureStartFadeIn.h"

#include "adventure/FadeInStep.h"
#include "adventure/IncludeStairs.h"
#include "presentation/FadeController.h"

namespace Script::AdventureScene {

Steps AdventureStartFadeIn::GenerateToNextSteps() {
  Steps steps;
  steps.push_back(std::make_unique<FadeInStep>());
  return steps;
}

void AdventureStartFadeIn::OnStart(EventContainer& c) {
  // The iris takes over the black screen in this same step: its first step closes it to scale 0.
  c.fc->ImmediateFadeIn();
  _toEe = std::make_unique<EventExecutor>(GenerateToNextSteps());
  _toEe->OnStart(c);
}

void AdventureStartFadeIn::OnEnterFrame(EventContainer& c) {
  ++frameCount;
  if (!_toEe->IsEnd()) _toEe->OnEnterFrame(c);
}

std::unique_ptr<State> AdventureStartFadeIn::OnChange(EventContainer&) {
  if (!_toEe->IsEnd()) return nullptr;
  return std::make_unique<IncludeStairs>();
}

}  // namespace Script::AdventureScene
