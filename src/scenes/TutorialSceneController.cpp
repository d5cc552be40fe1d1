/*
 * Leads the player through name entry and then the description pages, each deciding touch hiding
 * one panel and showing the next. The letter buttons change four character codes and their labels
 * in memory, and EntryNameDecide joins them into the stored name. The last page sets the flag that
 * disables the tutorial and starts LoadScene. From then on the _loadScene handle blocks further
 * touches while the fade runs.
 */
#include "scenes/TutorialSceneController.h"

#include <stdexcept>
#include <string>

#include "core/GameDefine.h"
#include "core/SaveKeyDefine.h"
#include "platform/KeyValueStore.h"
#include "platform/Runtime.h"
#include "scenes/EntryNameLetter.h"

namespace Script::TutorialScene {

int TutorialSceneController::GetNextValue(int nowValue) {
  return EntryNameLetter::GetNextValue(nowValue);
}
int TutorialSceneController::GetPrevValue(int nowValue) {
  return EntryNameLetter::GetPrevValue(nowValue);
}

// Returns the member by reference, which is how OnTouchButton steps a letter in place.
int& TutorialSceneController::Letter(int position) {
  return EntryNameLetter::Pick(position, _entryName0, _entryName1, _entryName2, _entryName3);
}

Engine::TextLabel& TutorialSceneController::LetterText(int position) {
  return *EntryNameLetter::Pick(position, entryName0Text, entryName1Text, entryName2Text, entryName3Text);
}

Engine::GameObject& TutorialSceneController::Description(int page) {
  Engine::GameObject* pages[] = {description0, description1, description2, description3, description4, description5};
  // Checked before indexing, since the array has entries 0 to 5 only; the highest page asked for
  // below is 4 + 1 = 5.
  if (page < 0 || page > 5) throw std::out_of_range("page");
  return *pages[page];
}

void TutorialSceneController::OnActivate() {
  fadeController->StartFadeIn(FADE_AMOUNT);
}

void TutorialSceneController::OnFirstFrame() {
  // Set before Play, so the music is already marked as looping when it starts.
  ahc->EnableLoop(static_cast<uint32_t>(AudioName::Bgm));
  ahc->Play(static_cast<uint32_t>(AudioName::Bgm));
}

void TutorialSceneController::OnTouchButton(int buttonName) {
  // Keeps a repeated touch on the last page from starting a second load, and silences the decide
  // sound during the fade.
  if (_loadScene) return;
  ahc->Play(static_cast<uint32_t>(AudioName::Decide));
  auto& store = Engine::KeyValueStore::Current();
  switch (static_cast<ButtonName>(buttonName)) {
    case ButtonName::EntryNameUp0:
    case ButtonName::EntryNameDown0:
    case ButtonName::EntryNameUp1:
    case ButtonName::EntryNameDown1:
    case ButtonName::EntryNameUp2:
    case ButtonName::EntryNameDown2:
    case ButtonName::EntryNameUp3:
    case ButtonName::EntryNameDown3: {
      // Relies on the name buttons being 1 to 8: 7 gives position 3 and up, 8 gives position 3 and
      // down. Up takes the previous value.
      const int position = (buttonName - 1) / 2;
      const bool up = (buttonName - 1) % 2 == 0;
      int& letter = Letter(position);
      letter = up ? GetPrevValue(letter) : GetNextValue(letter);
      LetterText(position).text = EntryNameLetter::ToText(letter);
      return;
    }
    case ButtonName::EntryNameDecide: {
      inputEntryName->SetActive(false);
      std::string name;
      // Joined from position 0 on, so the letters A, B, C, D are stored as "ABCD".
      for (int i = 0; i < 4; ++i) name += static_cast<char>(Letter(i));
      store.SetString(SaveKeyDefine::ENTRY_NAME, name);
      // Page 0 is opened here; each later page is opened by the button of the page before it.
      description0->SetActive(true);
      return;
    }
    case ButtonName::Description0Decide:
    case ButtonName::Description1Decide:
    case ButtonName::Description2Decide:
    case ButtonName::Description3Decide:
    case ButtonName::Description4Decide: {
      // Works because the page buttons are numbered without gaps: Description2Decide is 12, and 12
      // - 10 = 2 hides page 2 and shows page 3.
      const int page = buttonName - static_cast<int>(ButtonName::Description0Decide);
      Description(page).SetActive(false);
      Description(page + 1).SetActive(true);
      return;
    }
    case ButtonName::Description5Decide:
      // Set on the last page only, so leaving the tutorial any earlier does not disable it.
      store.SetInt(SaveKeyDefine::DISABLE_TUTORIAL, SaveKeyDefine::TRUE);
      StartRoutine(LoadScene());
      return;
  }
  throw std::out_of_range("buttonName");
}

Engine::Routine TutorialSceneController::LoadScene() {
  _loadScene = Engine::Runtime::Current().Scenes().LoadAsync(GameDefine::SCENE_NAME_ADVENTURE);
  // Lets loading and fading run side by side while keeping the adventure from taking over before
  // the fade has ended.
  _loadScene->allowActivation = false;
  fadeController->StartFadeOut(FADE_AMOUNT);
  while (fadeController->IsDuringFade()) co_await Engine::NextFrame{};
  _loadScene->allowActivation = true;
}

}  // namespace Script::TutorialScene
