/*
 * Joins input, which arrives per frame or by touch, to a state machine that advances per fixed
 * step. OnFrame and OnTouchButton only switch triggers on; OnFixedStep lets the states read them
 * and then clears them all. OnActivate must finish first, because it builds the triggers, the
 * shared EventContainer, the floor, the character and finally the state controller. Retiring runs
 * beside the states as a routine that fades out while the menu scene loads.
 */
#include "adventure/AdventureSceneController.h"

#include <stdexcept>
#include <string>

#include "adventure/AudioName.h"
#include "adventure/ButtonsController.h"
#include "adventure/CameraController.h"
#include "adventure/FadeInController.h"
#include "adventure/FadeOutController.h"
#include "adventure/FloorTrace.h"
#include "adventure/TemplateName.h"
#include "adventure/TriggerId.h"
#include "board/TileGenerator.h"
#include "character/DiboController.h"
#include "core/GameDefine.h"
#include "core/InputUtility.h"
#include "core/LevelConfigurator.h"
#include "platform/Runtime.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/FadeController.h"
#include "presentation/TemplateHolderComponent.h"

namespace Script::AdventureScene {

namespace {
// Turns a missing object or component into a logic_error naming it, so a wiring mistake stops
// activation instead of surfacing later as a null pointer.
template <class T>
T& Require(T* p, const char* what) {
  if (!p) throw std::logic_error(std::string("adventure scene wiring: ") + what + " is missing");
  return *p;
}
}  // namespace

void AdventureSceneController::OnActivate() {
  // Shown again after being hidden, the run carries on where it was.
  if (_stateController) return;
  const uint32_t rowTileNum = LevelConfigurator::GetRowTileNum();
  const uint32_t columnTileNum = LevelConfigurator::GetColumnTileNum();

  _triggerController = std::make_unique<Common::TriggerController>(static_cast<int>(TriggerId::Max));
  auto ec = std::make_unique<EventContainer>();
  ec->tileGenerator = &Require(gameObject().GetComponent<TileGenerator>(), "TileGenerator");
  ec->thc = &Require(gameObject().GetComponent<Common::TemplateHolderComponent>(), "TemplateHolderComponent");
  ec->ahc = &Require(gameObject().GetComponent<Common::AudioHolderComponent>(), "AudioHolderComponent");
  Engine::GameObject& fadeObject = Require(fade, "fade");
  ec->foc = &Require(fadeObject.GetComponent<FadeOutController>(), "FadeOutController");
  ec->fic = &Require(fadeObject.GetComponent<FadeInController>(), "FadeInController");
  Engine::GameObject& camera = Require(gameObject().GetScene().Find(GameDefine::OBJECT_NAME_CAMERA), "Camera");
  ec->cameraController = &Require(camera.GetComponent<CameraController>(), "CameraController");
  ec->gameOverText = &Require(gameOver, "gameOver");
  ec->buttons = &Require(buttons, "buttons");
  ec->buttonsController = &Require(buttons->GetComponent<ButtonsController>(), "ButtonsController");
  ec->triggerController = _triggerController.get();
  ec->popupRetire = &Require(popupRetire, "popupRetire");
  ec->suggestGoalDisplay = &Require(suggestGoalDisplay, "suggestGoalDisplay");
  ec->fc = &Require(fc, "fc");
  // The container is stored only after every lookup above has succeeded. Its dc is still null here
  // and is filled in by GenerateDiboObject.
  _ec = std::move(ec);

  _ec->tileGenerator->Generate(LevelConfigurator::GetMineNum(), rowTileNum, columnTileNum);
  TraceFloor();
  // The start is the middle of the last row. With 9 tiles per row and 10 rows the index is 90 - 4
  // - 1 = 85, which is 9 * 9 + 4: row 9, column 4, both counted from 0.
  GenerateDiboObject(rowTileNum * columnTileNum - rowTileNum / 2 - 1, rowTileNum, columnTileNum);
  _ec->cameraController->cameraMode = CameraMode::Fixed;
  // Created last, when the container is complete including dc. Its existence is also what tells a
  // later OnActivate that the run is already set up.
  _stateController = std::make_unique<StateController>(*_ec);
}

// Replaces the character, so pointers to the previous one must not be kept across this call;
// states reach the current one through the container's dc. The world position comes from the grid
// size alone, not from startIndex: 9 by 10 tiles give x = 12 * 8 = 96 and y = -24 * 9 = -216.
Engine::GameObject& AdventureSceneController::GenerateDiboObject(uint32_t startIndex, uint32_t rowTileNum,
                                                                 uint32_t columnTileNum) {
  Engine::Scene& scene = gameObject().GetScene();
  if (_ec->dc) scene.Destroy(_ec->dc->gameObject());
  _ec->dc = nullptr;
  Engine::GameObject& dibo = scene.Instantiate(_ec->thc->Get(static_cast<uint32_t>(TemplateName::Dibo)));
  dibo.transform.localPosition =
      Engine::Vec3{12.0f * static_cast<float>(rowTileNum - 1), -24.0f * static_cast<float>(columnTileNum - 1), 0};
  _ec->dc = &Require(dibo.GetComponent<Dibo::DiboController>(), "DiboController on the character");
  _ec->dc->SetTileMatrix(rowTileNum, columnTileNum);
  _ec->dc->SetNowIndex(startIndex);
  return dibo;
}

void AdventureSceneController::OnTouchButton(int buttonAction) {
  if (buttonAction < static_cast<int>(ButtonAction::Left) ||
      buttonAction > static_cast<int>(ButtonAction::CancelRetire))
    throw std::out_of_range("buttonAction");
  // Touches may arrive before activation has built the triggers; there is nothing to set then.
  if (!_triggerController) return;
  _triggerController->On(buttonAction);
}

void AdventureSceneController::OnFixedStep() {
  // _loadScene is set when the menu load begins and is not reset here, so further retire triggers
  // cannot start a second load or restart the fade.
  if (_triggerController->IsOn(static_cast<int>(TriggerId::Retire)) && !_loadScene) {
    _ec->ahc->Play(static_cast<uint32_t>(AudioName::Decide));
    fc->StartFadeOut(FADE_AMOUNT);
    StartRoutine(LoadMenuScene());
  }
  // The states must run before the triggers are cleared, or input gathered since the previous
  // fixed step would be lost unread.
  _stateController->OnEnterFrame(*_ec);
  // Every trigger lives for one fixed step, read or not.
  _triggerController->OffAll();
}

Engine::Routine AdventureSceneController::LoadMenuScene() {
  _loadScene = Engine::Runtime::Current().Scenes().LoadAsync(GameDefine::SCENE_NAME_MENU);
  // Holds the loaded menu back until the fade has finished; otherwise it could appear while the
  // screen is still darkening.
  _loadScene->allowActivation = false;
  while (fc->IsDuringFade()) co_await Engine::NextFrame{};
  _loadScene->allowActivation = true;
}

void AdventureSceneController::OnFrame() {
  if (_ec->dc->IsGameOver())
    UpdateGameOver();
  else
    UpdateDibo();
}

void AdventureSceneController::UpdateGameOver() {
  // After a game over the same button that digs during play means retire, and no movement or other
  // action is read.
  if (Common::InputUtility::GetKeyDown(Common::ControllerButtonName::Circle))
    _triggerController->On(static_cast<int>(TriggerId::Retire));
}

void AdventureSceneController::UpdateDibo() {
  using Common::ControllerAxisName;
  using Common::ControllerButtonName;
  using Common::InputUtility;
  auto on = [this](TriggerId id) { _triggerController->On(static_cast<int>(id)); };

  // At most one action is taken per frame, with Circle before Triangle before Square. Directions
  // are read separately below, so an action and a move can be triggered together.
  if (InputUtility::GetKeyDown(ControllerButtonName::Circle))
    on(TriggerId::KeyDig);
  else if (InputUtility::GetKeyDown(ControllerButtonName::Triangle))
    on(TriggerId::Spark);
  else if (InputUtility::GetKeyDown(ControllerButtonName::Square))
    on(TriggerId::Ng);

  const int x = InputUtility::GetAxis(ControllerAxisName::DigitalLeftRight);
  const int y = InputUtility::GetAxis(ControllerAxisName::DigitalUpDown);
  // Both axes combine into one of eight directions: x = -1 with y = 1 sets KeyLeftUp, while x = -1
  // with y = 0 sets KeyLeft.
  if (x == -1) {
    on(y == -1 ? TriggerId::KeyLeftDown : y == 1 ? TriggerId::KeyLeftUp : TriggerId::KeyLeft);
  } else if (x == 1) {
    on(y == -1 ? TriggerId::KeyRightDown : y == 1 ? TriggerId::KeyRightUp : TriggerId::KeyRight);
  } else if (y == -1) {
    on(TriggerId::KeyDown);
  } else if (y == 1) {
    on(TriggerId::KeyUp);
  } else {
    // Reached only when both axes are neutral. The stop goes straight to the character, without
    // waiting for the next fixed step.
    _ec->dc->StopMove();
  }
}

}  // namespace Script::AdventureScene
