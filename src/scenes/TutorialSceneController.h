/*
 * Declares the tutorial component with its button and sound numbers and the state it works on.
 * Letters and labels belong together by position, 0 to 3, and description panels by page, 0 to 5.
 * The scene must wire the pointers, since the methods use them without checking.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/FadeController.h"

namespace Script::TutorialScene {

// Before the first run on Easy: asks for the entry name, then shows six pages on how to play,
// switches itself off and goes on to the adventure.
class TutorialSceneController : public Engine::Component {
 public:
  // Two ranges are used in arithmetic: 1 to 8 must stay up and down pairs by position, and 10 to
  // 15 must follow the page order without gaps. A button added between them would shift the
  // results.
  enum class ButtonName : int32_t {
    EntryNameUp0 = 1,
    EntryNameDown0 = 2,
    EntryNameUp1 = 3,
    EntryNameDown1 = 4,
    EntryNameUp2 = 5,
    EntryNameDown2 = 6,
    EntryNameUp3 = 7,
    EntryNameDown3 = 8,
    EntryNameDecide = 9,
    Description0Decide = 10,
    Description1Decide = 11,
    Description2Decide = 12,
    Description3Decide = 13,
    Description4Decide = 14,
    Description5Decide = 15,
  };
  // Handed to the audio holder as plain numbers, so they have to agree with the way its clips are
  // wired.
  enum class AudioName : int32_t {
    Bgm = 0,
    Decide = 1,
  };

  explicit TutorialSceneController(float fadeAmount = 0.05f) : FADE_AMOUNT(fadeAmount) {}

  // Used for both the fade in and the fade out, and fixed once the component is built.
  const float FADE_AMOUNT;
  // Wired in the scene.
  FadeController* fadeController = nullptr;
  Common::AudioHolderComponent* ahc = nullptr;
  Engine::TextLabel* entryName0Text = nullptr;
  Engine::TextLabel* entryName1Text = nullptr;
  Engine::TextLabel* entryName2Text = nullptr;
  Engine::TextLabel* entryName3Text = nullptr;
  // The scene has to start with this panel shown and the descriptions hidden, as no method here
  // sets that first state.
  Engine::GameObject* inputEntryName = nullptr;
  Engine::GameObject* description0 = nullptr;
  Engine::GameObject* description1 = nullptr;
  Engine::GameObject* description2 = nullptr;
  Engine::GameObject* description3 = nullptr;
  Engine::GameObject* description4 = nullptr;
  Engine::GameObject* description5 = nullptr;
  // Starting codes; deciding without touching a letter stores "AAAA".
  int _entryName0 = 'A';
  int _entryName1 = 'A';
  int _entryName2 = 'A';
  int _entryName3 = 'A';
  // Empty until LoadScene runs; a set handle means the scene is being left.
  std::shared_ptr<Engine::AsyncLoad> _loadScene;

  void OnActivate() override;
  void OnFirstFrame() override;
  void OnTouchButton(int buttonName);

  static int GetNextValue(int nowValue);
  static int GetPrevValue(int nowValue);

  Engine::Routine LoadScene();

 private:
  int& Letter(int position);
  Engine::TextLabel& LetterText(int position);
  Engine::GameObject& Description(int page);
};

}  // namespace Script::TutorialScene
