#pragma once
#include <cstdint>
#include <memory>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"
#include "presentation/AudioHolderComponent.h"

namespace Script::ClearScene {

// After a cleared run: shows the time, the digs and the level's treasure, sends the clear record,
// stores the clear (which opens the next level) with a sliding notice the first time, and goes
// back to the menu on a tap once the sending is settled.
class ClearSceneController : public Engine::Component {
 public:
  enum class AudioName : int32_t {
    Clear = 0,
    Decide = 1,
  };
  enum class ButtonName : int32_t {
    NoSend = 0,
    Resend = 1,
    ReturnTitle = 2,
  };

  static constexpr int NOTIFY_MOVE_AMOUNT = 2;
  static constexpr int NOTIFY_KEEP_FRAME_NUM = 150;
  // Wired in the scene.
  Common::AudioHolderComponent* ahc = nullptr;
  Engine::TextLabel* timeText = nullptr;
  Engine::TextLabel* invadeNumText = nullptr;
  Engine::TextLabel* statusText = nullptr;
  Engine::GameObject* popup = nullptr;
  Engine::GameObject* notify = nullptr;
  Engine::TextLabel* notifyText = nullptr;
  Engine::GameObject* notifyMoveTarget = nullptr;
  Engine::Animator* treasureAnimator = nullptr;
  static constexpr const char* SENDING_REQUEST_TEXT = "データ送信中・・・";
  static constexpr const char* SEND_REQUEST_COMPLETE_TEXT = "画面タップでメニューへ";
  std::shared_ptr<Engine::AsyncLoad> _loadScene;
  bool _isSendRequestOk = false;

  void OnActivate() override;
  void OnFirstFrame() override;

  void OnTouchButton(int button);
  void SetTreasureAnimation();
  void UpdateClearLevel();
  void SetSendRequestComplete();
  void ReturnTitle();

  Engine::Routine SendHttpRequest();
  Engine::Routine LoadScene();
  Engine::Routine MoveNotify(Engine::Vec2 targetPosition, Engine::Vec2 basePosition);
  static float GetChangePositionAmount(float positionA, float positionB);
};

}  // namespace Script::ClearScene
