/*
 * Shows locks and cleared icons from the stored keys on the first frame, then turns a level button
 * into a scene change. The scene loads with activation held back while the button blinks through a
 * minimum wait; a fade-out follows, and only then may the scene take over. The load handle doubles
 * as the mark that a choice was made: it blocks further touches and starts the wait count.
 */
#include "scenes/PlayDisplayController.h"

#include <stdexcept>

#include "core/GameDefine.h"
#include "core/SaveKeyDefine.h"
#include "core/ValueManager.h"
#include "platform/KeyValueStore.h"
#include "platform/Runtime.h"

namespace Script::MenuScene {

namespace {

// The key that says a level has been cleared, indexed Easy 0 to Ex 3.
constexpr const char* CLEAR_KEYS[PlayDisplayController::LEVEL_NUM] = {
    SaveKeyDefine::CLEAR_EASY, SaveKeyDefine::CLEAR_NORMAL, SaveKeyDefine::CLEAR_HARD, SaveKeyDefine::CLEAR_EX};

bool IsSet(const char* key) {
  return Engine::KeyValueStore::Current().GetInt(key) != SaveKeyDefine::FALSE;
}

}  // namespace

void PlayDisplayController::OnFirstFrame() {
  DisableModeButton();
  DisableClearedIcon();
}

void PlayDisplayController::OnFixedStep() {
  if (_loadScene) _waitFrameCount += 1;
}

// With only Easy cleared, Normal opens because CLEAR_KEYS[0] is set, while Hard and Ex stay
// closed. PLAYABLE_ALL_MODE opens everything whatever has been cleared.
void PlayDisplayController::DisableModeButton() {
  const bool all = IsSet(SaveKeyDefine::PLAYABLE_ALL_MODE);
  for (size_t i = 0; i < LEVEL_NUM; ++i) {
    // A level opens once the one before it is cleared; Easy is always open.
    const bool closed = !all && i > 0 && !IsSet(CLEAR_KEYS[i - 1]);
    if (closed) buttonControllers[i]->SetDisable();
    if (lockSprites[i]) lockSprites[i]->enabled = closed;
  }
}

void PlayDisplayController::DisableClearedIcon() {
  for (size_t i = 0; i < LEVEL_NUM; ++i)
    if (!IsSet(CLEAR_KEYS[i])) clearedSprites[i]->enabled = false;
}

void PlayDisplayController::OnTouchButton(int button) {
  // Return is refused too, so the display cannot slide away during a scene change.
  if (_loadScene) return;
  switch (static_cast<Button>(button)) {
    case Button::Easy:
      DecideModeSelect(ModeSelect::Easy);
      return;
    case Button::Normal:
      DecideModeSelect(ModeSelect::Normal);
      return;
    case Button::Hard:
      DecideModeSelect(ModeSelect::Hard);
      return;
    case Button::Ex:
      DecideModeSelect(ModeSelect::Ex);
      return;
    case Button::Return:
      ahc->Play(static_cast<uint32_t>(AudioName::Decide));
      if (_returnButtonCallback) _returnButtonCallback();
      return;
  }
  throw std::out_of_range("button");
}

void PlayDisplayController::DecideModeSelect(ModeSelect modeSelect) {
  ahc->Play(static_cast<uint32_t>(AudioName::Decide));
  ValueManager::SetModeSelect(modeSelect);
  StartRoutine(LoadScene(modeSelect));
}

Engine::Routine PlayDisplayController::LoadScene(ModeSelect modeSelect) {
  ValueManager::SetModeSelect(modeSelect);
  const char* scene = GameDefine::SCENE_NAME_ADVENTURE;
  if (modeSelect == ModeSelect::Easy && !IsSet(SaveKeyDefine::DISABLE_TUTORIAL))
    scene = GameDefine::SCENE_NAME_TUTORIAL;
  // Mode values run one ahead of the button order, hence the minus one.
  buttonControllers[static_cast<size_t>(modeSelect) - 1]->StartBlinking();
  // OnFixedStep counts only while this handle is set, so the wait below depends on it. The wait is
  // measured in fixed steps, not in passes of the loop.
  _loadScene = Engine::Runtime::Current().Scenes().LoadAsync(scene);
  // Set before the first wait, or a quick load could switch scenes ahead of the blink and fade.
  _loadScene->allowActivation = false;
  while (_waitFrameCount < WAIT_FRAME_NUM) co_await Engine::NextFrame{};
  fadeController->StartFadeOut(FADE_AMOUNT);
  while (fadeController->IsDuringFade()) co_await Engine::NextFrame{};
  _loadScene->allowActivation = true;
}

}  // namespace Script::MenuScene
