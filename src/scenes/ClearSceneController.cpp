/*
 * Shows the run's result, sends the clear record and stores the cleared level. Sending, the
 * notice's movement and the scene change run as routines beside the button handler. Leaving for
 * the menu is possible once _isSendRequestOk is set, either by a successful send or by the player
 * choosing not to send; a failed send opens the popup that offers both ways on.
 */
#include "scenes/ClearSceneController.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/GameDefine.h"
#include "core/SaveKeyDefine.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/KeyValueStore.h"
#include "platform/Runtime.h"
#include "records/RecordsRequests.h"
#include "records/RecordsResponse.h"
#include "scenes/RecordTime.h"

namespace Script::ClearScene {

void ClearSceneController::OnActivate() {
  timeText->text = RecordTime::GetTimeText(ValueManager::GetRecordFrame());
  invadeNumText->text = std::to_string(ValueManager::GetInvadeNum());
  statusText->text = SENDING_REQUEST_TEXT;
  SetTreasureAnimation();
}

void ClearSceneController::OnFirstFrame() {
  StartRoutine(SendHttpRequest());
  // Hidden before UpdateClearLevel, which may show it again; the other order would hide a new
  // notice.
  notify->SetActive(false);
  UpdateClearLevel();
  ahc->Play(static_cast<uint32_t>(AudioName::Clear));
  const Engine::Vec3 target = notifyMoveTarget->transform.localPosition;
  // Copied before the routine moves the notice, since this is where it must return.
  const Engine::Vec3 base = notify->transform.localPosition;
  StartRoutine(MoveNotify(Engine::Vec2{target.x, target.y}, Engine::Vec2{base.x, base.y}));
}

void ClearSceneController::SetTreasureAnimation() {
  treasureAnimator->SetInteger(GameDefine::STATE_TYPE, static_cast<int>(ValueManager::GetModeSelect()));
}

// Stores the clear and, when it unlocks something new, prepares the notice. Easy announces the
// label for Normal, Normal that for Hard, and Hard that for Ex; Ex has no label, so it only stores
// its clear.
void ClearSceneController::UpdateClearLevel() {
  const char* key = nullptr;
  const char* unlockedLabel = nullptr;
  switch (ValueManager::GetModeSelect()) {
    case ModeSelect::Easy:
      key = SaveKeyDefine::CLEAR_EASY;
      unlockedLabel = "ふつう";
      break;
    case ModeSelect::Normal:
      key = SaveKeyDefine::CLEAR_NORMAL;
      unlockedLabel = "むずい";
      break;
    case ModeSelect::Hard:
      key = SaveKeyDefine::CLEAR_HARD;
      unlockedLabel = "げきむず";
      break;
    case ModeSelect::Ex:
      key = SaveKeyDefine::CLEAR_EX;
      break;
  }
  // Still null only when the mode matched no case above.
  if (!key) throw std::out_of_range("modeSelect");
  auto& store = Engine::KeyValueStore::Current();
  // Must be read before the SetInt below, which would make every clear look like a repeat.
  if (unlockedLabel && store.GetInt(key) == SaveKeyDefine::FALSE &&
      store.GetInt(SaveKeyDefine::PLAYABLE_ALL_MODE) == SaveKeyDefine::FALSE) {
    notifyText->text = std::string("\"") + unlockedLabel + "\"が\n遊べるようになった";
    notify->SetActive(true);
  }
  store.SetInt(key, SaveKeyDefine::TRUE);
}

void ClearSceneController::SetSendRequestComplete() {
  statusText->text = SEND_REQUEST_COMPLETE_TEXT;
  _isSendRequestOk = true;
}

void ClearSceneController::ReturnTitle() {
  ahc->Play(static_cast<uint32_t>(AudioName::Decide));
  StartRoutine(LoadScene());
}

void ClearSceneController::OnTouchButton(int button) {
  // Set once the menu starts loading, so later touches cannot start a second load or another send.
  if (_loadScene) return;
  switch (static_cast<ButtonName>(button)) {
    case ButtonName::ReturnTitle:
      // A touch while the record is still being sent, or after it failed, does nothing.
      if (_isSendRequestOk) ReturnTitle();
      return;
    case ButtonName::Resend:
      popup->SetActive(false);
      StartRoutine(SendHttpRequest());
      return;
    case ButtonName::NoSend:
      popup->SetActive(false);
      // Nothing is sent, but the state becomes the same as after a successful send, which opens
      // the way to the title.
      SetSendRequestComplete();
      return;
  }
  throw std::out_of_range("button");
}

Engine::Routine ClearSceneController::SendHttpRequest() {
  auto request = Engine::HttpClient::Current().Send(RecordsRequests::PutClearOfThisRun());
  co_await Engine::WaitFor(request);
  if (!RecordsResponse::PutClear(*request)) {
    // The flag stays false here, so the player must choose Resend or NoSend to go on.
    popup->SetActive(true);
    co_return;
  }
  SetSendRequestComplete();
}

Engine::Routine ClearSceneController::LoadScene() {
  _loadScene = Engine::Runtime::Current().Scenes().LoadAsync(GameDefine::SCENE_NAME_MENU);
  // Activation is held back until the next frame, after the load has been requested.
  _loadScene->allowActivation = false;
  co_await Engine::NextFrame{};
  _loadScene->allowActivation = true;
}

// The step never exceeds the remaining distance, so a move cannot pass its goal.
float ClearSceneController::GetChangePositionAmount(float positionA, float positionB) {
  const float distance = std::fabs(positionA - positionB);
  return distance < static_cast<float>(NOTIFY_MOVE_AMOUNT) ? distance : static_cast<float>(NOTIFY_MOVE_AMOUNT);
}

// Lowers the notice to the target, waits, then raises it to the base. The first loop only
// decreases y and the second only increases it, so the target must not lie above the base. x is
// left alone.
Engine::Routine ClearSceneController::MoveNotify(Engine::Vec2 targetPosition, Engine::Vec2 basePosition) {
  Engine::Transform& t = notify->transform;
  // Whole parts are compared, so 12.7 and 12.2 count as arrived.
  while (std::trunc(t.localPosition.y) != std::trunc(targetPosition.y)) {
    if (t.localPosition.y > targetPosition.y)
      t.localPosition.y -= GetChangePositionAmount(t.localPosition.y, targetPosition.y);
    co_await Engine::NextFrame{};
  }
  // Because of <=, the wait is NOTIFY_KEEP_FRAME_NUM + 1 frames.
  for (int count = 0; count <= NOTIFY_KEEP_FRAME_NUM; ++count) co_await Engine::NextFrame{};
  while (std::trunc(t.localPosition.y) != std::trunc(basePosition.y)) {
    if (t.localPosition.y < basePosition.y)
      t.localPosition.y += GetChangePositionAmount(t.localPosition.y, basePosition.y);
    co_await Engine::NextFrame{};
  }
}

}  // namespace Script::ClearScene
