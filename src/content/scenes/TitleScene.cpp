// "Title": the drifting background, the logo, the version check's status, the blinking start
// button, the suggest-update and network-error popups and the hidden unlock button (the logo).
#include "content/Content.h"
#include "content/Sounds.h"
#include "content/scenes/LayoutKit.h"
#include "platform/Application.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/ButtonController.h"
#include "scenes/TitleSceneController.h"

namespace Content {

// The controller is created before the interface, because the touch callbacks refer to it. Its
// pointers are filled at the end, once the start button, popups and cover exist.
void LayoutTitle(Engine::Scene& scene) {
  using namespace LayoutKit;
  using Script::TitleScene::TitleSceneController;
  using ButtonName = TitleSceneController::ButtonName;

  GameObject& camera = CameraObject(scene, NIGHT);
  DriftingBackground(scene, Color{1, 1, 1, 1});

  GameObject& controllerObject = scene.CreateObject("TitleSceneController");
  auto& ahc = controllerObject.AddComponent<Script::Common::AudioHolderComponent>();
  // This scene has one clip, so its index here is 0, whereas in the menu and the tutorial decide
  // comes second, after the music.
  ahc.audioClips = {SoundClip("decide")};
  ahc.audioMixerGroups = {EffectsGroup()};
  auto& controller = controllerObject.AddComponent<TitleSceneController>();
  auto press = [&controller](int v) { controller.OnTouchButton(v); };

  GameObject& ui = Child(camera, "Ui", Vec3{});
  GameObject& logo = Child(ui, "Logo", Vec3{0, 56, 0});
  Picture(logo, "title/logo", ORDER_CONTENT);
  // The hidden unlock: the logo itself answers taps, with no sign but the decide sound.
  Tap(logo, Vec2{112, 40}, ORDER_CONTENT, press, static_cast<int>(ButtonName::Debug));

  GameObject& status = Child(ui, "StatusText", Vec3{0, -46, 0});
  Text(status, "サーバーに せつぞく中・・・", Engine::TextAlign::Center, BONE, ORDER_CONTENT);

  // It stands at the same height as the status text, so the two would overlap if both were shown.
  // That is why it is switched off below and the text is what the scene opens with.
  GameObject& start = PlainButton(ui, "StartButton", "タップして スタート", Vec3{0.5f, -46, 0}, 100, SEA, ORDER_BUTTON,
                                  press, static_cast<int>(ButtonName::Start));
  auto& startButton = start.AddComponent<Script::ButtonController>();
  start.SetActive(false);

  // Right-aligned 3 units in from the right edge, so a longer version string grows to the left and
  // stays in view.
  Text(Child(ui, "Version", Vec3{VIEW_HALF_WIDTH - 3, -VIEW_HALF_HEIGHT + 7, 0}),
       "ver " + Engine::Application::Version(), Engine::TextAlign::Right, MIST, ORDER_CONTENT);

  GameObject& suggest =
      Popup(ui, "SuggestUpdatePopup", "あたらしい バージョンが\nあります。\nアップデートしてね。", 84);
  // The button goes on the popup's inner "Panel" child, a name that Popup has to provide, and so
  // it appears and disappears with the popup.
  FramedButton(*suggest.FindChild("Panel"), "Ok", "とじる", Vec3{0, -24, 0}, 64, RUST, ORDER_POPUP + 4, press,
               static_cast<int>(ButtonName::SuggestPopUpOk));

  GameObject& networkError = Popup(ui, "NetworkErrorPopup", "サーバーに つながり\nませんでした。", 76);
  FramedButton(*networkError.FindChild("Panel"), "ReGet", "もういちど", Vec3{0, -20, 0}, 72, SEA, ORDER_POPUP + 4,
               press, static_cast<int>(ButtonName::NetworkErrorPopUpReGet));

  auto& fc = FadeCover(camera, true);

  controller.ahc = &ahc;
  controller.fadeController = &fc;
  controller.startButton = &startButton;
  controller.suggestUpdatePopup = &suggest;
  controller.networkErrorPopup = &networkError;
  // The controller gets the whole object here and not its label, so it can switch the text off as
  // a unit.
  controller.statusText = &status;
}

}  // namespace Content
