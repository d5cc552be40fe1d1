#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "presentation/AudioHolderComponent.h"
#include "scenes/MenuAudioName.h"

namespace Script::MenuScene {

// The hub between runs, on the root that carries the four displays side by side: choosing a
// display slides the root until that display stands at the origin, in view.
class MenuSceneController : public Engine::Component {
 public:
  // Wired in the scene.
  Common::AudioHolderComponent* ahc = nullptr;
  Engine::GameObject* mainDisplay = nullptr;
  Engine::GameObject* playDisplay = nullptr;
  Engine::GameObject* recordDisplay = nullptr;
  Engine::GameObject* settingDisplay = nullptr;
  // Shown while a slide runs: it takes every touch, so a display sliding away cannot start a
  // second slide against the first. May be absent.
  Engine::GameObject* slideShield = nullptr;

  Engine::Vec2 _mainDisplayPosition;
  Engine::Vec2 _playDisplayPosition;
  Engine::Vec2 _recordDisplayPosition;
  Engine::Vec2 _settingDisplayPosition;

  static constexpr int AMOUNT = 10;

  void OnActivate() override;
  void OnFirstFrame() override;

  void MainDisplayPlayButtonCallback();
  void MainDisplayRecordButtonCallback();
  void MainDisplaySettingButtonCallback();
  void PlayDisplayReturnButtonCallback();
  void RecordDisplayReturnButtonCallback();
  void SettingDisplayReturnButtonCallback();

  Engine::Routine ChangeDisplay(float targetPositionX, float targetPositionY, Engine::GameObject* deactivateObject);
  static float GetChangePositionAmount(float positionA, float positionB);

  bool IsChangingDisplay() const { return _changingCount > 0; }

 private:
  void Open(Engine::GameObject* display, Engine::Vec2 position);
  void Return(Engine::GameObject* leftDisplay);
  int _changingCount = 0;
};

}  // namespace Script::MenuScene
