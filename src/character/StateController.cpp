/*
 * Owns the current state and swaps it for the one its OnChange returns. _state is never null: it
 * begins as Waiting and is replaced only by a non-null result. A new state also runs its first
 * step in the fixed step that brought it in.
 */
#include "character/StateController.h"

#include <string>

#include "character/Waiting.h"
#include "core/ValueManager.h"
#include "platform/Application.h"

namespace Script::Dibo {

namespace {
void TraceState(const DiboContainer& dc, StateType stateType) {
  if (!Engine::Application::TraceEnabled()) return;
  const std::string extra = "\"index\":" + std::to_string(dc.nowIndex) +
                            ",\"dsv\":" + std::to_string(ValueManager::GetDsv()) +
                            ",\"floor\":" + std::to_string(ValueManager::GetFloorNum());
  Engine::Application::Trace("dibo_state", StateTypeName(stateType), extra);
}
}  // namespace

StateController::StateController(DiboContainer& dc) : _state(std::make_unique<Waiting>()) {
  _state->OnStart(dc);
}

void StateController::OnEnterFrame(DiboContainer& dc) {
  OnChange(dc);
  _state->OnEnterFrame(dc);
}

void StateController::OnChange(DiboContainer& dc) {
  std::unique_ptr<State> next = _state->OnChange(dc);
  if (!next) return;
  _state->OnEnd(dc);
  _state = std::move(next);
  _state->OnStart(dc);
  // Traced after OnStart, so a spark shows its cost already taken, while Moving still shows the
  // index it is about to leave.
  TraceState(dc, _state->GetStateType());
}

}  // namespace Script::Dibo
