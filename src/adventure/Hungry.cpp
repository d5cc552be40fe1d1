/*
 * Runs a three-step sequence and turns into GameOver once it has ended. OnStart has to come first,
 * as it builds the executor that the other two methods use.
 */
#include "adventure/Hungry.h"

#include "adventure/GameOver.h"
#include "adventure/ShowGameOver.h"
#include "adventure/StopBgmStep.h"
#include "adventure/WaitStep.h"

namespace Script::AdventureScene {

void Hungry::OnStart(EventContainer& c) {
  Steps steps;
  steps.push_back(std::make_unique<StopBgmStep>());
  steps.push_back(std::make_unique<WaitStep>(80));
  steps.push_back(std::make_unique<ShowGameOver>());
  _eventExecutor = std::make_unique<EventExecutor>(std::move(steps));
  _eventExecutor->OnStart(c);
}

void Hungry::OnEnterFrame(EventContainer& c) {
  ++frameCount;
  _eventExecutor->OnEnterFrame(c);
}

std::unique_ptr<State> Hungry::OnChange(EventContainer&) {
  // StateController asks this before running the step, so GameOver follows one fixed step after
  // the sequence ends.
  if (!_eventExecutor->IsEnd()) return nullptr;
  return std::make_unique<GameOver>();
}

}  // namespace Script::AdventureScene
