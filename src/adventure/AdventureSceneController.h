#pragma once
#include <cstdint>
#include <memory>

#include "adventure/EventContainer.h"
#include "adventure/StateController.h"
#include "adventure/TriggerController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace Script {
class FadeController;
}

namespace Script::AdventureScene {

// The driver of the scene "Adventure": builds the first floor and the character, turns touches,
// controller buttons and keys into scene triggers, and advances the scene state machine once
// per fixed step. Its object also carries the TileGenerator, a TemplateHolderComponent and an
// AudioHolderComponent.
class AdventureSceneController : public Engine::Component {
 public:
  // Each value equals the number of the trigger it sets.
  enum class ButtonAction : int32_t {
    Left = 1,
    Right = 2,
    Down = 3,
    Up = 4,
    TransparentStart = 5,
    Ng = 6,
    Spark = 7,
    Retire = 8,
    TransparentEnd = 9,
    PopupRetire = 10,
    CancelRetire = 11,
  };

  static constexpr float FADE_AMOUNT = 0.05f;

  // Wired in the scene.
  Engine::GameObject* fade = nullptr;
  Engine::GameObject* gameOver = nullptr;
  Engine::GameObject* buttons = nullptr;
  FadeController* fc = nullptr;
  Engine::GameObject* popupRetire = nullptr;
  Engine::GameObject* suggestGoalDisplay = nullptr;

  std::unique_ptr<EventContainer> _ec;
  std::unique_ptr<StateController> _stateController;
  std::shared_ptr<Engine::AsyncLoad> _loadScene;

  // A value outside 1..11 is a wiring error: std::out_of_range naming "buttonAction".
  void OnTouchButton(int buttonAction);

  void OnActivate() override;
  void OnFixedStep() override;
  void OnFrame() override;

  Engine::GameObject& GenerateDiboObject(uint32_t startIndex, uint32_t rowTileNum, uint32_t columnTileNum);
  void UpdateGameOver();
  void UpdateDibo();
  Engine::Routine LoadMenuScene();

  StateType GetStateType() const { return _stateController->GetStateType(); }
  Common::TriggerController& Triggers() { return *_triggerController; }

 private:
  // The scene triggers; the event container points at them.
  std::unique_ptr<Common::TriggerController> _triggerController;
};

}  // namespace Script::AdventureScene
