/*
 * Edits a four-letter name held in memory and a tutorial switch held in the store. OnActivate
 * fills both from saved values, so letters that were changed but not saved are replaced the next
 * time the display opens. Touches arrive as plain numbers; a letter button changes one letter and
 * its label, while the name reaches the store only through SaveAndReturn. Both return buttons end
 * in the same callback, which decides where to go next.
 */
#include "scenes/SettingDisplayController.h"

#include <stdexcept>
#include <string>

#include "core/GameDefine.h"
#include "core/SaveKeyDefine.h"
#include "core/ValueManager.h"
#include "platform/KeyValueStore.h"
#include "scenes/EntryNameLetter.h"

namespace Script::MenuScene {

int SettingDisplayController::GetNextValue(int nowValue) {
  return EntryNameLetter::GetNextValue(nowValue);
}
int SettingDisplayController::GetPrevValue(int nowValue) {
  return EntryNameLetter::GetPrevValue(nowValue);
}

// Gives back a reference to the member itself, so an assignment by the caller changes the stored
// letter.
int& SettingDisplayController::Letter(int position) {
  return EntryNameLetter::Pick(position, _entryName0, _entryName1, _entryName2, _entryName3);
}

// The label for this position has to be wired already, since its pointer is dereferenced here.
Engine::TextLabel& SettingDisplayController::LetterText(int position) {
  return *EntryNameLetter::Pick(position, entryName0Text, entryName1Text, entryName2Text, entryName3Text);
}

void SettingDisplayController::ShowLetters() {
  for (int i = 0; i < 4; ++i) LetterText(i).text = EntryNameLetter::ToText(Letter(i));
}

void SettingDisplayController::OnActivate() {
  const std::string name = ValueManager::GetEntryName();
  for (int i = 0; i < 4; ++i) Letter(i) = EntryNameLetter::LetterAt(name, static_cast<size_t>(i));
  // Has to follow the loop above, because it only copies the current letters to the labels.
  ShowLetters();
  // The stored flag is passed on unchanged as the animator state, here and in the toggle, so both
  // must keep using the same numbers.
  tutorialToggleSwitchAnimator->SetInteger(GameDefine::STATE_TYPE,
                                           Engine::KeyValueStore::Current().GetInt(SaveKeyDefine::DISABLE_TUTORIAL));
}

void SettingDisplayController::Return() {
  if (_returnButtonCallback) _returnButtonCallback();
}

void SettingDisplayController::OnTouchButton(int buttonName) {
  // Played before the number is looked at, so a value that ends in the throw below is heard too.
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
      // Values 1..8 go up, down for position 0, then 1, ...: up steps backwards in the ring.
      const int position = (buttonName - 1) / 2;
      // An even offset is up: button 5 gives position (5 - 1) / 2 = 2 with remainder 0, so up on
      // the third letter, and button 6 is down on the same one.
      const bool up = (buttonName - 1) % 2 == 0;
      int& letter = Letter(position);
      letter = up ? GetPrevValue(letter) : GetNextValue(letter);
      LetterText(position).text = EntryNameLetter::ToText(letter);
      return;
    }
    case ButtonName::TutorialToggleSwitch: {
      // Anything stored other than FALSE counts as on and flips to FALSE.
      const int now = store.GetInt(SaveKeyDefine::DISABLE_TUTORIAL) == SaveKeyDefine::FALSE ? SaveKeyDefine::TRUE
                                                                                            : SaveKeyDefine::FALSE;
      // Written on the touch itself, so NoSaveAndReturn does not take it back.
      store.SetInt(SaveKeyDefine::DISABLE_TUTORIAL, now);
      tutorialToggleSwitchAnimator->SetInteger(GameDefine::STATE_TYPE, now);
      return;
    }
    case ButtonName::NoSaveAndReturn:
      Return();
      return;
    case ButtonName::SaveAndReturn: {
      std::string name;
      // Letters are kept as int character codes; each is narrowed to one char, first position
      // first, which makes the saved name four characters long.
      for (int i = 0; i < 4; ++i) name += static_cast<char>(Letter(i));
      store.SetString(SaveKeyDefine::ENTRY_NAME, name);
      Return();
      return;
    }
  }
  // Reached only by numbers without a ButtonName, since each case returns.
  throw std::out_of_range("buttonName");
}

}  // namespace Script::MenuScene
