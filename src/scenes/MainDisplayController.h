/*
 * Declares a display that knows nothing of the others: it holds one callback per button, and
 * whoever owns the navigation sets them before the first touch.
 */
#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "presentation/AudioHolderComponent.h"
#include "scenes/MenuAudioName.h"

namespace Script::MenuScene {

// The menu's first display: play, records and settings.
class MainDisplayController : public Engine::Component {
 public:
  // OnTouchButton receives these values as a plain int, so they must match what the buttons send;
  // 0 is not a button.
  enum class ButtonName : int32_t {
    Play = 1,
    Record = 2,
    Setting = 3,
  };

  OnTouchButtonCallback _playButtonCallback;
  OnTouchButtonCallback _recordButtonCallback;
  OnTouchButtonCallback _settingButtonCallback;
  // Wired in the scene.
  Common::AudioHolderComponent* ahc = nullptr;

  void SetPlayButtonCallback(OnTouchButtonCallback callback) { _playButtonCallback = std::move(callback); }
  void SetRecordButtonCallback(OnTouchButtonCallback callback) { _recordButtonCallback = std::move(callback); }
  void SetSettingButtonCallback(OnTouchButtonCallback callback) { _settingButtonCallback = std::move(callback); }

  void OnTouchButton(int buttonName);
};

}  // namespace Script::MenuScene
