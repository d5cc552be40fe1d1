/*
 * Turns a button number into one of three stored callbacks, plays the decide sound and runs it.
 */
#include "scenes/MainDisplayController.h"

#include <stdexcept>

namespace Script::MenuScene {

namespace {
void Invoke(const OnTouchButtonCallback& callback) {
  if (callback) callback();
}
}  // namespace

void MainDisplayController::OnTouchButton(int buttonName) {
  const OnTouchButtonCallback* callback = nullptr;
  switch (static_cast<ButtonName>(buttonName)) {
    case ButtonName::Play:
      callback = &_playButtonCallback;
      break;
    case ButtonName::Record:
      callback = &_recordButtonCallback;
      break;
    case ButtonName::Setting:
      callback = &_settingButtonCallback;
      break;
  }
  // An unknown number throws before any sound; a callback never set still gives the sound, then
  // nothing more.
  if (!callback) throw std::out_of_range("buttonName");
  ahc->Play(static_cast<uint32_t>(AudioName::Decide));
  Invoke(*callback);
}

}  // namespace Script::MenuScene
