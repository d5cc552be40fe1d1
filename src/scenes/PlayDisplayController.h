#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/ModeSelect.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/ButtonController.h"
#include "presentation/FadeController.h"
#include "scenes/MenuAudioName.h"

namespace Script::MenuScene {

// The level choice: a button per level, dimmed while the level below it is not cleared, with a
// cleared icon per level; the chosen level goes to the tutorial (Easy, while it is switched on)
// or straight into the adventure.
class PlayDisplayController : public Engine::Component {
 public:
  enum class Button : int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
    Ex = 3,
    Return = 4,
  };
  static constexpr size_t LEVEL_NUM = 4;

  // Wired in the scene; indexed Easy 0 to Ex 3.
  Common::AudioHolderComponent* ahc = nullptr;
  std::array<ButtonController*, LEVEL_NUM> buttonControllers{};
  std::array<Engine::Sprite*, LEVEL_NUM> clearedSprites{};
  static constexpr uint32_t WAIT_FRAME_NUM = 50;
  static constexpr float FADE_AMOUNT = 0.05f;
  std::shared_ptr<Engine::AsyncLoad> _loadScene;
  uint32_t _waitFrameCount = 0;
  FadeController* fadeController = nullptr;
  OnTouchButtonCallback _returnButtonCallback;
  // Lock icons beside the buttons, shown where a level is still closed. Entries may be null.
  std::array<Engine::Sprite*, LEVEL_NUM> lockSprites{};

  void SetReturnButtonCallback(OnTouchButtonCallback callback) { _returnButtonCallback = std::move(callback); }

  void OnFirstFrame() override;
  void OnFixedStep() override;

  void OnTouchButton(int button);
  void DisableModeButton();
  void DisableClearedIcon();
  void DecideModeSelect(ModeSelect modeSelect);
  Engine::Routine LoadScene(ModeSelect modeSelect);
};

}  // namespace Script::MenuScene
