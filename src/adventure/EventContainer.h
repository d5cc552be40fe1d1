#pragma once

namespace Engine {
class GameObject;
}
namespace Script {
class FadeController;
}
namespace Script::Common {
class AudioHolderComponent;
class TemplateHolderComponent;
class TriggerController;
}  // namespace Script::Common
namespace Script::Dibo {
class DiboController;
}

namespace Script::AdventureScene {

class CameraController;
class TileGenerator;
class FadeOutController;
class FadeInController;
class ButtonsController;

// The collaborators every scene state and step works with. It only points at them; the scene
// owns the components, the driver owns the trigger controller. `dc` is replaced on every floor.
struct EventContainer {
  CameraController* cameraController = nullptr;
  Common::AudioHolderComponent* ahc = nullptr;
  TileGenerator* tileGenerator = nullptr;
  Common::TemplateHolderComponent* thc = nullptr;
  FadeOutController* foc = nullptr;
  FadeInController* fic = nullptr;
  Dibo::DiboController* dc = nullptr;
  Engine::GameObject* gameOverText = nullptr;
  Engine::GameObject* buttons = nullptr;
  ButtonsController* buttonsController = nullptr;
  Common::TriggerController* triggerController = nullptr;
  Engine::GameObject* popupRetire = nullptr;
  Engine::GameObject* suggestGoalDisplay = nullptr;
  FadeController* fc = nullptr;
};

}  // namespace Script::AdventureScene
