/*
 * Keeps the way to the menu closed until a version check has passed. OnFirstFrame starts the
 * request, and its answer brings up the start button, the update popup or the network error popup,
 * the last of which can send the request again. Start launches LoadScene, whose _loadScene handle
 * is shared state: once set, it blocks further touches and lets the fixed steps count. The menu is
 * let in only after that count and a fade out are both done.
 */
#include "scenes/TitleSceneController.h"

#include <stdexcept>

#include "core/GameDefine.h"
#include "core/SaveKeyDefine.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/KeyValueStore.h"
#include "platform/Runtime.h"
#include "records/RecordsRequests.h"
#include "records/RecordsResponse.h"

namespace Script::TitleScene {

void TitleSceneController::OnActivate() {
  fadeController->StartFadeIn(FADE_AMOUNT);
}

void TitleSceneController::OnFirstFrame() {
  StartRoutine(SendHttpRequest());
}

void TitleSceneController::OnFixedStep() {
  // Counts from the moment LoadScene sets the handle, so its wait is measured in fixed steps and
  // time spent on the title before that does not shorten it.
  if (_loadScene) _waitFrameCount += 1;
}

void TitleSceneController::PlayDecide() {
  ahc->Play(static_cast<uint32_t>(AudioName::Decide));
}

void TitleSceneController::OnTouchButton(int button) {
  // With a load under way, another press of Start would begin a second one.
  if (_loadScene) return;
  switch (static_cast<ButtonName>(button)) {
    case ButtonName::Start:
      PlayDecide();
      startButton->StartBlinking();
      StartRoutine(LoadScene());
      return;
    case ButtonName::SuggestPopUpOk:
      PlayDecide();
      Engine::Application::Log("Quit");
      Engine::Application::Quit();
      return;
    case ButtonName::NetworkErrorPopUpReGet:
      ReGet();
      return;
    case ButtonName::Debug:
      // Equality tested before the increment makes this fire once: the 11th tap finds 10 and
      // stores the flag, the 12th finds 11 and only counts.
      if (_debugCount == DEBUG_COUNT_THRESHOLD) {
        PlayDecide();
        Engine::KeyValueStore::Current().SetInt(SaveKeyDefine::PLAYABLE_ALL_MODE, SaveKeyDefine::TRUE);
      }
      _debugCount += 1;
      return;
  }
  throw std::out_of_range("button");
}

void TitleSceneController::ReGet() {
  PlayDecide();
  // The popup has to be hidden here, since SendHttpRequest only shows it and a successful retry
  // would leave it up.
  networkErrorPopup->SetActive(false);
  StartRoutine(SendHttpRequest());
}

Engine::Routine TitleSceneController::SendHttpRequest() {
  auto request = Engine::HttpClient::Current().Send(RecordsRequests::IsCurrentVersion(Engine::Application::Version()));
  co_await Engine::WaitFor(request);
  // An answer that does not read as a version answer confirms nothing: it fails like no answer.
  const auto answer = RecordsResponse::IsCurrentVersion(*request);
  if (!answer) {
    networkErrorPopup->SetActive(true);
    co_return;
  }
  // Only a true result clears the status text; after an outdated version or a failed request it
  // stays as it was.
  if (answer->result) {
    statusText->SetActive(false);
    startButton->gameObject().SetActive(true);
  } else {
    suggestUpdatePopup->SetActive(true);
  }
}

Engine::Routine TitleSceneController::LoadScene() {
  _loadScene = Engine::Runtime::Current().Scenes().LoadAsync(GameDefine::SCENE_NAME_MENU);
  // Holds the loaded menu back, so a quick load cannot cut short the wait or the fade below.
  _loadScene->allowActivation = false;
  while (_waitFrameCount < WAIT_FRAME_NUM) co_await Engine::NextFrame{};
  // Begins only after the wait, which leaves time for the blinking button to be seen.
  fadeController->StartFadeOut(FADE_AMOUNT);
  while (fadeController->IsDuringFade()) co_await Engine::NextFrame{};
  _loadScene->allowActivation = true;
}

}  // namespace Script::TitleScene
