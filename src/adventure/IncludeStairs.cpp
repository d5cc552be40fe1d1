/*
 * Takes the camera away from the character, pans it to the stairs, waits, pans back and then lets
 * Normal begin. OnStart reads both positions and builds the sequence, OnEnterFrame runs it, and
 * OnEnd gives the camera back to centering.
 */
#include "adventure/IncludeStairs.h"

#include <stdexcept>

#include "adventure/CameraController.h"
#include "adventure/IncludeToTarget.h"
#include "adventure/Normal.h"
#include "adventure/WaitStep.h"
#include "board/TileController.h"
#include "board/TileGenerator.h"
#include "character/DiboController.h"
#include "core/GameDefine.h"
#include "core/ValueManager.h"

namespace Script::AdventureScene {

void IncludeStairs::OnStart(EventContainer& c) {
  c.cameraController->cameraMode = CameraMode::Fixed;
  const auto* board = ValueManager::GetTileControllers();
  const uint32_t goal = c.tileGenerator->GetGoalIndex();
  if (!board || goal >= board->size()) throw std::logic_error("the stairs tile is not on the board");
  const Engine::Vec3 stairs = (*board)[goal]->gameObject().transform.WorldPosition();
  // Read once here and used twice: for the camera's starting place and as the target of the pan
  // back.
  _diboPosition = c.dc->gameObject().transform.WorldPosition();
  Steps steps;
  steps.push_back(std::make_unique<IncludeToTarget>(Engine::Vec2{stairs.x, stairs.y}, MOVE_AMOUNT));
  steps.push_back(std::make_unique<WaitStep>(STAIRS_WAIT_FRAME_NUM));
  steps.push_back(std::make_unique<IncludeToTarget>(Engine::Vec2{_diboPosition.x, _diboPosition.y}, MOVE_AMOUNT));
  _eventExecutor = std::make_unique<EventExecutor>(std::move(steps));
  _eventExecutor->OnStart(c);
}

void IncludeStairs::OnEnterFrame(EventContainer& c) {
  const int32_t f = frameCount++;
  if (f == 0) {
    // The first step only puts the camera on the character; the sequence begins on the next one,
    // so the pan starts from here and not from wherever the camera was before.
    c.cameraController->SetPosition(
        Engine::Vec3{_diboPosition.x, _diboPosition.y, static_cast<float>(GameDefine::CAMERA_POSITION_Z)});
    return;
  }
  _eventExecutor->OnEnterFrame(c);
}

std::unique_ptr<State> IncludeStairs::OnChange(EventContainer&) {
  if (!_eventExecutor->IsEnd()) return nullptr;
  return std::make_unique<Normal>();
}

void IncludeStairs::OnEnd(EventContainer& c) {
  c.cameraController->cameraMode = CameraMode::Centering;
}

}  // namespace Script::AdventureScene
