/*
 * Keeps a level and a kind of list; changing either, or activating the display, starts a fetch
 * that shows the loading board and then the filled record board. A failed fetch raises the popup,
 * from which the player tries again or leaves. Running fetches are not cancelled: each takes a
 * number, and one that is no longer the latest drops its answer.
 */
#include "scenes/RecordDisplayController.h"

#include <stdexcept>

#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "records/RecordsRequests.h"
#include "records/RecordsResponse.h"
#include "scenes/RecordTime.h"

namespace Script::MenuScene {

// Level and kind are not reset here, so a display shown again keeps the last choice.
void RecordDisplayController::OnActivate() {
  popup->SetActive(false);
  levelText->text = GetLevelText(_modeSelect);
  StartRoutine(SendHttpRequest());
  SetActiveArrowButtons();
}

void RecordDisplayController::PlayDecide() {
  ahc->Play(static_cast<uint32_t>(AudioName::Decide));
}

// While the popup is up only its own two buttons work. Left climbs towards Ex and Right descends
// towards Easy, and the checks here are what keep both within the levels.
void RecordDisplayController::OnTouchButton(int value) {
  const bool popupShown = popup->ActiveSelf();
  switch (static_cast<ButtonName>(value)) {
    case ButtonName::ReturnTitle:
      if (!popupShown) ReturnTitle();
      return;
    case ButtonName::ToggleRecordType:
      if (!popupShown) ToggleRecordType();
      return;
    case ButtonName::Left:
      if (!popupShown && _modeSelect != ModeSelect::Ex) IncreaseLevel();
      return;
    case ButtonName::Right:
      if (!popupShown && _modeSelect != ModeSelect::Easy) DecreaseLevel();
      return;
    case ButtonName::ReGet:
      ReGet();
      return;
    case ButtonName::AbortGet:
      AbortGet();
      return;
  }
  throw std::logic_error("");
}

void RecordDisplayController::ReturnTitle() {
  PlayDecide();
  if (_returnButtonCallback) _returnButtonCallback();
}

void RecordDisplayController::ToggleRecordType() {
  PlayDecide();
  _recordType = _recordType == RecordType::All ? RecordType::My : RecordType::All;
  titleText->text = _recordType == RecordType::All ? TITLE_TEXT_ALL : TITLE_TEXT_MY;
  StartRoutine(SendHttpRequest());
}

// Does no range check itself: a step past Ex would leave the levels that GetLevelText knows.
void RecordDisplayController::IncreaseLevel() {
  PlayDecide();
  _modeSelect = static_cast<ModeSelect>(static_cast<int32_t>(_modeSelect) + 1);
  levelText->text = GetLevelText(_modeSelect);
  StartRoutine(SendHttpRequest());
  SetActiveArrowButtons();
}

void RecordDisplayController::DecreaseLevel() {
  PlayDecide();
  _modeSelect = static_cast<ModeSelect>(static_cast<int32_t>(_modeSelect) - 1);
  levelText->text = GetLevelText(_modeSelect);
  StartRoutine(SendHttpRequest());
  SetActiveArrowButtons();
}

// The popup has to be hidden as well as the fetch restarted, since OnTouchButton ignores the other
// buttons while it is active.
void RecordDisplayController::ReGet() {
  PlayDecide();
  popup->SetActive(false);
  StartRoutine(SendHttpRequest());
}

void RecordDisplayController::AbortGet() {
  PlayDecide();
  ReturnTitle();
}

void RecordDisplayController::SetActiveArrowButtons() {
  increaseLevelButton->SetActive(_modeSelect != ModeSelect::Ex);
  decreaseLevelButton->SetActive(_modeSelect != ModeSelect::Easy);
}

// Fills every row with dashes, so a list shorter than the board leaves no entries from the
// previous one: with 3 records, the rows from the fourth on stay dashed.
void RecordDisplayController::ResetRecordBoard() {
  for (RecordController* row : recordControllers) {
    row->userNameText->text = EMPTY_USER_NAME_TEXT;
    row->timeText->text = EMPTY_TIME_TEXT;
    row->invadeNumText->text = EMPTY_INVADE_NUM_TEXT;
  }
}

Engine::Routine RecordDisplayController::SendHttpRequest() {
  // If the level changes twice while fetch 1 is waiting, the count reaches 3; fetches 1 and 2 then
  // stop after their wait and only 3 goes on.
  const uint64_t fetch = ++_fetchCount;
  loadingBoard->SetActive(true);
  recordBoard->SetActive(false);
  // Fetched for both kinds, so the id exists before the first list is shown.
  const std::string userId = ValueManager::GetUserId();
  auto request =
      Engine::HttpClient::Current().Send(_recordType == RecordType::My ? RecordsRequests::QueryUser(_modeSelect, userId)
                                                                       : RecordsRequests::QueryAll(_modeSelect));
  co_await Engine::WaitFor(request);
  // Checked before anything on screen is touched, so an outdated fetch leaves the loading board up
  // for the newer one.
  if (fetch != _fetchCount) co_return;
  // A list that does not read counts as a failure too: the popup offers to get it again.
  const auto answer = RecordsResponse::Query(*request);
  // The record board stays hidden on failure, so old rows never appear under the new level or
  // kind.
  if (!answer) {
    popup->SetActive(true);
    co_return;
  }
  ResetRecordBoard();
  // The service sends no more than the rows; any beyond them are dropped.
  for (size_t i = 0; i < answer->result.size() && i < recordControllers.size(); ++i) {
    const RecordJson& record = answer->result[i];
    RecordController& row = *recordControllers[i];
    row.userNameText->text = record.EntryName;
    row.timeText->text = GetTimeTextFromFrameCount(record.RecordFrame);
    row.invadeNumText->text = std::to_string(record.InvadeNum);
  }
  // The boards are swapped only after all rows are written.
  loadingBoard->SetActive(false);
  recordBoard->SetActive(true);
}

// Throws for anything but the four levels, so a bad level never reaches the label as blank text.
std::string RecordDisplayController::GetLevelText(ModeSelect modeSelect) {
  switch (modeSelect) {
    case ModeSelect::Easy:
      return "かんたん";
    case ModeSelect::Normal:
      return "ふつう";
    case ModeSelect::Hard:
      return "むずい";
    case ModeSelect::Ex:
      return "げきむず";
  }
  throw std::out_of_range("modeSelect");
}

std::string RecordDisplayController::GetTimeTextFromFrameCount(uint32_t frameCount) {
  return RecordTime::GetTimeText(frameCount);
}

}  // namespace Script::MenuScene
