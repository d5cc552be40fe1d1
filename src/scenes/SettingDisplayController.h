/*
 * Declares the settings component: four letters kept as character codes, each matched by its
 * position, 0 to 3, with a text label, and button numbers whose order carries meaning. The scene
 * has to wire the sounds, labels and animator before they are used, while the return callback may
 * stay unset.
 */
#pragma once
#include <array>
#include <cstdint>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"
#include "presentation/AudioHolderComponent.h"
#include "scenes/MenuAudioName.h"

namespace Script::MenuScene {

// The settings display: the four-letter entry name (kept only when saved) and the tutorial
// switch (kept the moment it is touched).
class SettingDisplayController : public Engine::Component {
 public:
  // The numbers are used in arithmetic: the name buttons must stay 1 to 8, in up and down pairs by
  // position, because OnTouchButton derives both position and direction from them.
  enum class ButtonName : int32_t {
    EntryNameUp0 = 1,
    EntryNameDown0 = 2,
    EntryNameUp1 = 3,
    EntryNameDown1 = 4,
    EntryNameUp2 = 5,
    EntryNameDown2 = 6,
    EntryNameUp3 = 7,
    EntryNameDown3 = 8,
    TutorialToggleSwitch = 9,
    NoSaveAndReturn = 10,
    SaveAndReturn = 11,
  };

  // Holds only until OnActivate puts the letters of the saved name in its place.
  static constexpr char DEFAULT_ENTRY_NAME = 'A';
  // Wired in the scene.
  Common::AudioHolderComponent* ahc = nullptr;
  Engine::TextLabel* entryName0Text = nullptr;
  Engine::TextLabel* entryName1Text = nullptr;
  Engine::TextLabel* entryName2Text = nullptr;
  Engine::TextLabel* entryName3Text = nullptr;
  Engine::Animator* tutorialToggleSwitchAnimator = nullptr;
  int _entryName0 = DEFAULT_ENTRY_NAME;
  int _entryName1 = DEFAULT_ENTRY_NAME;
  int _entryName2 = DEFAULT_ENTRY_NAME;
  int _entryName3 = DEFAULT_ENTRY_NAME;
  OnTouchButtonCallback _returnButtonCallback;

  // Replaces any earlier callback; with none set, a return button leaves the display as it is.
  void SetReturnButtonCallback(OnTouchButtonCallback callback) { _returnButtonCallback = std::move(callback); }

  void OnActivate() override;
  void OnTouchButton(int buttonName);

  static int GetNextValue(int nowValue);
  static int GetPrevValue(int nowValue);

 private:
  int& Letter(int position);
  Engine::TextLabel& LetterText(int position);
  void ShowLetters();
  void Return();
};

}  // namespace Script::MenuScene
