#pragma once
#include <cstdint>
#include <memory>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/ButtonController.h"
#include "presentation/FadeController.h"

namespace Script::TitleScene {

// The first scene: fades in, checks the installed version with the records service, and only
// then offers the start button, which leads to the menu. A hidden button unlocks every level.
class TitleSceneController : public Engine::Component {
 public:
  enum class ButtonName : int32_t {
    Start = 0,
    SuggestPopUpOk = 1,
    NetworkErrorPopUpReGet = 2,
    Debug = 99,
  };
  enum class AudioName : int32_t {
    Decide = 0,
  };

  // Taps on the hidden button before the one that unlocks: the 11th tap unlocks.
  static constexpr int32_t DEBUG_COUNT_THRESHOLD = 10;

  explicit TitleSceneController(uint32_t waitFrameNum = 50, float fadeAmount = 0.05f)
      : WAIT_FRAME_NUM(waitFrameNum), FADE_AMOUNT(fadeAmount) {}

  // Wired in the scene.
  Common::AudioHolderComponent* ahc = nullptr;
  FadeController* fadeController = nullptr;
  ButtonController* startButton = nullptr;
  Engine::GameObject* suggestUpdatePopup = nullptr;
  Engine::GameObject* networkErrorPopup = nullptr;
  Engine::GameObject* statusText = nullptr;

  const uint32_t WAIT_FRAME_NUM;
  const float FADE_AMOUNT;

  std::shared_ptr<Engine::AsyncLoad> _loadScene;
  uint32_t _waitFrameCount = 0;
  int32_t _debugCount = 0;

  void OnActivate() override;
  void OnFirstFrame() override;
  void OnFixedStep() override;

  void OnTouchButton(int button);
  void ReGet();

  Engine::Routine SendHttpRequest();
  Engine::Routine LoadScene();

 private:
  void PlayDecide();
};

}  // namespace Script::TitleScene
