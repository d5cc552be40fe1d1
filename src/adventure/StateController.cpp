/*
 * Owns the current scene state: each step first asks it for a successor, swaps if there is one,
 * then runs whichever state is now current. A new state thus gets OnStart and its first
 * OnEnterFrame in the same step. The constructor already starts the first state, so the container
 * must hold what that state needs by then.
 */
#include "adventure/StateController.h"

#include <stdexcept>

#include "adventure/SuggestGoalFadeIn.h"
#include "platform/Application.h"

namespace Script::AdventureScene {

const char* StateTypeName(StateType stateType) {
  switch (stateType) {
    case StateType::SuggestGoalFadeIn:
      return "SuggestGoalFadeIn";
    case StateType::SuggestGoal:
      return "SuggestGoal";
    case StateType::SuggestGoalFadeOut:
      return "SuggestGoalFadeOut";
    case StateType::AdventureStartFadeIn:
      return "AdventureStartFadeIn";
    case StateType::IncludeStairs:
      return "IncludeStairs";
    case StateType::Normal:
      return "Normal";
    case StateType::DownTheStairs:
      return "DownTheStairs";
    case StateType::Falling:
      return "Falling";
    case StateType::Hungry:
      return "Hungry";
    case StateType::GameOver:
      return "GameOver";
    case StateType::PopupRetire:
      return "PopupRetire";
  }
  throw std::out_of_range("stateType");
}

StateController::StateController(EventContainer& ec) : state(std::make_unique<SuggestGoalFadeIn>()) {
  TraceState(*state);
  state->OnStart(ec);
}

void StateController::TraceState(const State& s) {
  if (Engine::Application::TraceEnabled()) Engine::Application::Trace("scene_state", StateTypeName(s.GetStateType()));
}

void StateController::OnChange(EventContainer& ec) {
  std::unique_ptr<State> next = state->OnChange(ec);
  if (!next) return;
  // The old state cleans up before the new one starts, since both work on the same container; the
  // other way round, OnEnd could undo what OnStart has just set.
  state->OnEnd(ec);
  state = std::move(next);
  TraceState(*state);
  state->OnStart(ec);
}

void StateController::OnEnterFrame(EventContainer& ec) {
  OnChange(ec);
  state->OnEnterFrame(ec);
}

}  // namespace Script::AdventureScene
