#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/ModeSelect.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/TextLabel.h"
#include "presentation/AudioHolderComponent.h"
#include "scenes/MenuAudioName.h"
#include "scenes/RecordController.h"

namespace Script::MenuScene {

// The records board: one level's leaderboard at a time, everyone's or the player's own, fetched
// from the records service each time the display is shown, the level or the kind changes.
class RecordDisplayController : public Engine::Component {
 public:
  enum class RecordType : int32_t {
    All = 0,
    My = 1,
  };
  enum class ButtonName : int32_t {
    ReturnTitle = 1,
    ToggleRecordType = 2,
    Left = 3,
    Right = 4,
    ReGet = 5,
    AbortGet = 6,
  };

  static constexpr const char* TITLE_TEXT_ALL = "みんなの記録";
  static constexpr const char* TITLE_TEXT_MY = "じぶんの記録";
  static constexpr const char* EMPTY_USER_NAME_TEXT = "----";
  static constexpr const char* EMPTY_TIME_TEXT = "--:--";
  static constexpr const char* EMPTY_INVADE_NUM_TEXT = "------";

  // Wired in the scene.
  Common::AudioHolderComponent* ahc = nullptr;
  Engine::GameObject* loadingBoard = nullptr;
  Engine::GameObject* recordBoard = nullptr;
  Engine::TextLabel* titleText = nullptr;
  Engine::TextLabel* levelText = nullptr;
  std::vector<RecordController*> recordControllers;
  Engine::GameObject* increaseLevelButton = nullptr;
  Engine::GameObject* decreaseLevelButton = nullptr;
  Engine::GameObject* popup = nullptr;

  ModeSelect _modeSelect = ModeSelect::Ex;
  RecordType _recordType = RecordType::All;
  OnTouchButtonCallback _returnButtonCallback;

  void SetReturnButtonCallback(OnTouchButtonCallback callback) { _returnButtonCallback = std::move(callback); }

  void OnActivate() override;
  void OnTouchButton(int value);

  void ReturnTitle();
  void ToggleRecordType();
  void IncreaseLevel();
  void DecreaseLevel();
  void ReGet();
  void AbortGet();
  void SetActiveArrowButtons();
  void ResetRecordBoard();

  Engine::Routine SendHttpRequest();

  static std::string GetLevelText(ModeSelect modeSelect);
  static std::string GetTimeTextFromFrameCount(uint32_t frameCount);

 private:
  void PlayDecide();
  // Counts fetches: only the latest one may fill the board or raise the popup, so an older
  // answer that arrives late never covers a newer one.
  uint64_t _fetchCount = 0;
};

}  // namespace Script::MenuScene
