// "Clear": the level's treasure, the run's time and digs, the sending status, the sending-failed
// popup, the unlock notification that slides down from above, and a screen-wide tap area.
#include <string>

#include "content/Content.h"
#include "content/Sounds.h"
#include "content/Sprites.h"
#include "content/scenes/LayoutKit.h"
#include "core/GameDefine.h"
#include "core/LevelConfigurator.h"
#include "platform/Animator.h"
#include "presentation/AudioHolderComponent.h"
#include "scenes/ClearSceneController.h"

namespace Content {

// The controller component is made early because the button callbacks refer to it, but its
// pointers are filled in last, once the labels, popup and animator they point to exist.
void LayoutClear(Engine::Scene& scene) {
  using namespace LayoutKit;
  using Script::ClearScene::ClearSceneController;
  using B = ClearSceneController::ButtonName;
  // The view is 135 units wide, so an even-width panel centred on 0 would have its edges on half
  // units. Shifted by 0.5, the 112-wide result sheet runs from 67.5 + 0.5 - 56 = 12 to 124,
  // counted from the view's left edge.
  constexpr float MID_X = 0.5f;

  GameObject& camera = CameraObject(scene, NIGHT);
  DriftingBackground(scene, Color{0.55f, 0.55f, 0.7f, 1});

  GameObject& controllerObject = scene.CreateObject("ClearSceneController");
  auto& ahc = controllerObject.AddComponent<Script::Common::AudioHolderComponent>();
  ahc.audioClips = {SoundClip("clear"), SoundClip("decide")};
  ahc.audioMixerGroups = {EffectsGroup(), EffectsGroup()};
  auto& controller = controllerObject.AddComponent<ClearSceneController>();
  // Shared by every touch area of the scene, which differ only in the ButtonName value they pass.
  // It captures the controller by reference, so the controller has to outlive the buttons.
  auto press = [&controller](int v) { controller.OnTouchButton(v); };

  GameObject& ui = Child(camera, "Ui", Vec3{});
  // Lowest of all touch areas: a tap anywhere not on a popup goes back to the menu.
  Tap(Child(ui, "ReturnArea", Vec3{}), COVER_SIZE, ORDER_BACKGROUND, press, static_cast<int>(B::ReturnTitle));

  Text(Child(ui, "Caption", Vec3{0, 96, 0}), "クリア！", Engine::TextAlign::Center, GOLD, ORDER_CONTENT + 2, 2);
  Text(Child(ui, "Level", Vec3{0, 78, 0}), Script::AdventureScene::LevelConfigurator::GetLabel(),
       Engine::TextAlign::Center, BONE, ORDER_CONTENT + 2);

  GameObject& treasure = Child(ui, "Treasure", Vec3{0, 40, 0});
  treasure.transform.localScale = Vec2{2, 2};
  // Starts without an image, since the pictures are in the animator's states.
  treasure.AddComponent<Engine::Sprite>(nullptr, ORDER_CONTENT + 2);
  auto& animator = treasure.AddComponent<Engine::Animator>();
  animator.parameter = Script::GameDefine::STATE_TYPE;
  const char* treasures[] = {"easy", "normal", "hard", "ex"};
  // States are keyed from 1 while the array counts from 0: state 3 shows "treasure/hard" for three
  // frames, then "treasure/hard_1". There is no state 0.
  for (int level = 1; level <= 4; ++level) {
    const std::string name = std::string("treasure/") + treasures[level - 1];
    // Mostly still, with a short glint.
    animator.states[level] = Engine::Animation{
        {SpriteImage(name), SpriteImage(name), SpriteImage(name), SpriteImage(name + "_1")}, 12, true};
  }

  // The panel reaches 56 units to each side, so captions starting at -46 and values ending at 46
  // keep 10 units clear of its edges.
  GameObject& sheet = Child(ui, "Result", Vec3{MID_X, -20, 0});
  Panel(sheet, 112, 50, ORDER_CONTENT);
  Text(Child(sheet, "TimeCaption", Vec3{-46, 10, 0}), "タイム", Engine::TextAlign::Left, MIST, ORDER_CONTENT + 2);
  auto& timeText =
      Text(Child(sheet, "Time", Vec3{46, 10, 0}), "00:00", Engine::TextAlign::Right, BONE, ORDER_CONTENT + 2, 2);
  Text(Child(sheet, "DigsCaption", Vec3{-46, -10, 0}), "ほった かず", Engine::TextAlign::Left, MIST, ORDER_CONTENT + 2);
  auto& digsText =
      Text(Child(sheet, "Digs", Vec3{46, -10, 0}), "0", Engine::TextAlign::Right, BONE, ORDER_CONTENT + 2, 2);

  auto& status = Text(Child(ui, "Status", Vec3{0, -70, 0}), "", Engine::TextAlign::Center, LIME, ORDER_CONTENT + 2);

  // The notification and its target share a parent; it starts above the view, even on tall
  // phones, and only slides down and back up.
  GameObject& notifyLayer = Child(ui, "NotifyLayer", Vec3{});
  // Only a position marker, with nothing to draw. The 34-tall notification at y 170 has its lower
  // edge at 153, above the view's 120; at the marker's 92 it spans 75 to 109 and is fully visible.
  GameObject& target = Child(notifyLayer, "NotifyMoveTarget", Vec3{0, 92, 0});
  GameObject& notify = Child(notifyLayer, "Notify", Vec3{0, 170, 0});
  GameObject& notifyPanel = Child(notify, "Panel", Vec3{MID_X, 0, 0});
  Panel(notifyPanel, 124, 34, ORDER_NOTIFY);
  Picture(Child(notify, "Icon", Vec3{-48, 0, 0}), "ui/icon/cleared", ORDER_NOTIFY + 2);
  auto& notifyText = Text(Child(notify, "Text", Vec3{6, 0, 0}), "", Engine::TextAlign::Center, GOLD, ORDER_NOTIFY + 2);

  GameObject& popup = Popup(ui, "Popup", "きろくを おくれ\nませんでした。", 76);
  // Popup names this child "Panel", and the result is used without a null check, so the two names
  // must stay the same.
  GameObject& panel = *popup.FindChild("Panel");
  // With the touch margin each button is 54 wide: this one takes -55 to -1 and the other 1 to 55,
  // so the two areas never overlap.
  FramedButton(panel, "NoSend", "おくらない", Vec3{-28, -20, 0}, 52, DUSK, ORDER_POPUP + 4, press,
               static_cast<int>(B::NoSend));
  FramedButton(panel, "Resend", "おくる", Vec3{28, -20, 0}, 52, SEA, ORDER_POPUP + 4, press,
               static_cast<int>(B::Resend));

  FadeInCover(camera);

  controller.ahc = &ahc;
  controller.timeText = &timeText;
  controller.invadeNumText = &digsText;
  controller.statusText = &status;
  controller.popup = &popup;
  controller.notify = &notify;
  controller.notifyText = &notifyText;
  controller.notifyMoveTarget = &target;
  controller.treasureAnimator = &animator;
}

}  // namespace Content
