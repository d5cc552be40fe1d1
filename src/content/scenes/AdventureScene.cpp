#include <string>

#include "adventure/ActionButtonController.h"
#include "adventure/AdventureSceneController.h"
#include "adventure/ArrowActionButtonController.h"
#include "adventure/AudioName.h"
#include "adventure/ButtonsController.h"
#include "adventure/CameraController.h"
#include "adventure/DsvController.h"
#include "adventure/FadeInController.h"
#include "adventure/FadeOutController.h"
#include "adventure/FloorController.h"
#include "adventure/SuggestGoalController.h"
#include "adventure/TimerController.h"
#include "board/TileGenerator.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "content/Sprites.h"
#include "content/scenes/LayoutKit.h"
#include "content/templates/DiboTemplate.h"
#include "content/templates/TileTemplates.h"
#include "core/GameDefine.h"
#include "core/TileName.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "presentation/CameraFitController.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/FadeController.h"
#include "presentation/TemplateHolderComponent.h"

namespace Content {

namespace {

using Script::AdventureScene::AdventureSceneController;
using ButtonAction = AdventureSceneController::ButtonAction;
using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// Everything on screen is a child of the camera, placed in content pixels from the centre of the
// view (y up); the kit knows the view's size, the palette and how panels and labels are made.
using LayoutKit::Child;
using LayoutKit::Panel;
using LayoutKit::Solid;
using LayoutKit::Text;
using LayoutKit::VIEW_HALF_HEIGHT;
using LayoutKit::VIEW_HALF_WIDTH;
using LayoutKit::BONE;
using LayoutKit::EMBER;
using LayoutKit::GOLD;
using LayoutKit::INK;
using LayoutKit::LIME;
using LayoutKit::NIGHT;
using LayoutKit::SHADOW;
// Dibo sits this far above the middle, so the controls never cover the tiles ahead of it.
constexpr float DIBO_ABOVE_MIDDLE = 30.0f;

// Draw orders, back to front: board and Dibo (0..99), controls and meters, the game-over text,
// the retire popup, the iris, the goal suggestion and last the full-screen cover.
constexpr int ORDER_HUD = 200;
constexpr int ORDER_BUTTON = 210;
constexpr int ORDER_GAME_OVER = 300;
constexpr int ORDER_POPUP_DIM = 500;
constexpr int ORDER_POPUP = 510;
constexpr int ORDER_IRIS = 1000;
constexpr int ORDER_SUGGEST = 1500;
constexpr int ORDER_COVER = 3000;

// Keeps a group at the top or bottom edge of the view when the screen is taller than the
// content and the camera shows more of the world (runs after the camera has been fitted).
class EdgeAnchor : public Engine::Component {
 public:
  EdgeAnchor(GameObject* camera, float edgeSign) : camera_(camera), edgeSign_(edgeSign) {}
  void OnFirstFrame() override {
    auto* cam = camera_->GetComponent<Engine::Camera>();
    if (!cam) return;
    const float extra = cam->orthographicSize - VIEW_HALF_HEIGHT;
    if (extra > 0) transform().localPosition.y = edgeSign_ * extra;
  }

 private:
  GameObject* camera_;
  float edgeSign_;
};

// A touch button at least 22 x 22 (the round base is 30 x 30) calling the driver on press.
Engine::TouchButton& Touch(GameObject& o, AdventureSceneController& driver, Vec2 size, ButtonAction press, int order) {
  o.AddComponent<Engine::BoxCollider2D>(size, order);
  auto& b = o.AddComponent<Engine::TouchButton>();
  b.onPress = [&driver](int v) { driver.OnTouchButton(v); };
  b.pressValue = static_cast<int>(press);
  return b;
}

GameObject& RoundButton(GameObject& parent, std::string name, Vec3 position, AdventureSceneController& driver,
                        ButtonAction press) {
  GameObject& o = Child(parent, std::move(name), position);
  o.AddComponent<Engine::Sprite>(SpriteImage("ui/button/round"), ORDER_BUTTON);
  Touch(o, driver, Vec2{30, 30}, press, 0);
  return o;
}

Script::AdventureScene::ArrowActionButtonController& ArrowButton(GameObject& parent, const std::string& dir,
                                                                 Vec3 position, AdventureSceneController& driver,
                                                                 ButtonAction press) {
  GameObject& o = RoundButton(parent, "Arrow" + dir, position, driver, press);
  GameObject& icon = Child(o, "Icon", Vec3{});
  icon.AddComponent<Engine::Sprite>(nullptr, ORDER_BUTTON + 1);
  auto& animator = icon.AddComponent<Engine::Animator>();
  std::string lower = dir;
  for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  animator.parameter = Script::GameDefine::STATE_TYPE;
  animator.states[0] = Engine::Animation{{SpriteImage("ui/icon/arrow_" + lower)}, 8, true};
  animator.states[1] = Engine::Animation{{SpriteImage("ui/icon/arrow_" + lower + "_go")}, 8, true};
  auto& controller = o.AddComponent<Script::AdventureScene::ArrowActionButtonController>();
  controller.iconObject = &icon;
  return controller;
}

GameObject& IconButton(GameObject& parent, std::string name, const char* icon, Vec3 position,
                       AdventureSceneController& driver, ButtonAction press) {
  GameObject& o = RoundButton(parent, std::move(name), position, driver, press);
  Child(o, "Icon", Vec3{}).AddComponent<Engine::Sprite>(SpriteImage(icon), ORDER_BUTTON + 1);
  return o;
}

// A wide text button of the popups.
GameObject& TextButton(GameObject& parent, std::string name, const char* text, Vec3 position, Color color,
                       AdventureSceneController& driver, ButtonAction press) {
  GameObject& o = Child(parent, std::move(name), position);
  Solid(o, Vec2{44, 22}, INK, ORDER_POPUP + 1);
  Solid(Child(o, "Face", Vec3{}), Vec2{42, 20}, color, ORDER_POPUP + 2);
  Text(Child(o, "Label", Vec3{}), text, Engine::TextAlign::Center, BONE, ORDER_POPUP + 3);
  Touch(o, driver, Vec2{44, 22}, press, ORDER_POPUP);
  return o;
}

void LayoutHud(GameObject& camera) {
  GameObject& hud = Child(camera, "Hud", Vec3{});
  hud.AddComponent<EdgeAnchor>(&camera, 1.0f);
  const float y = VIEW_HALF_HEIGHT - 6;
  // A band wider than any screen, so the strip reaches both edges on wide phones too.
  Solid(Child(hud, "Band", Vec3{0, y, 0}), Vec2{400, 12}, Color::Hex(0x14101e, 0.85f), ORDER_HUD);

  GameObject& floor = Child(hud, "Floor", Vec3{-VIEW_HALF_WIDTH + 3, y, 0});
  Text(floor, "B1F", Engine::TextAlign::Left, GOLD, ORDER_HUD + 2);
  floor.AddComponent<Script::AdventureScene::FloorController>();

  GameObject& dsv = Child(hud, "Dsv", Vec3{-10, y, 0});
  dsv.AddComponent<Engine::Sprite>(SpriteImage("ui/stamina_frame"), ORDER_HUD + 1);
  GameObject& fill = Child(dsv, Script::AdventureScene::DsvController::OBJECT_NAME_FILL, Vec3{-24, 0, 0});
  auto& fillSprite = Solid(fill, Vec2{48, 4}, LIME, ORDER_HUD + 2);
  fillSprite.pivot = Vec2{0, 0.5f};
  dsv.AddComponent<Script::AdventureScene::DsvController>();

  GameObject& clock = Child(hud, "Clock", Vec3{VIEW_HALF_WIDTH - 2, y, 0});
  Text(clock, "00:00:00", Engine::TextAlign::Right, BONE, ORDER_HUD + 2);
  clock.AddComponent<Script::AdventureScene::TimerController>();
}

// The play controls: a D-pad on the lower left, the see-through eye in its lower-right corner,
// and the Ng, spark and retire buttons in a column on the right. 30 px buttons, 2 px apart.
GameObject& LayoutButtons(GameObject& camera, AdventureSceneController& driver) {
  GameObject& anchor = Child(camera, "Controls", Vec3{});
  anchor.AddComponent<EdgeAnchor>(&camera, -1.0f);
  GameObject& buttons = Child(anchor, "Buttons", Vec3{});
  auto& bc = buttons.AddComponent<Script::AdventureScene::ButtonsController>();

  const float padX = -VIEW_HALF_WIDTH + 17 + 32;  // centre column of the D-pad
  const float padY = -VIEW_HALF_HEIGHT + 17 + 32;
  bc.arrowAcBuCoUp = &ArrowButton(buttons, "Up", Vec3{padX, padY + 32, 0}, driver, ButtonAction::Up);
  bc.arrowAcBuCoLeft = &ArrowButton(buttons, "Left", Vec3{padX - 32, padY, 0}, driver, ButtonAction::Left);
  bc.arrowAcBuCoRight = &ArrowButton(buttons, "Right", Vec3{padX + 32, padY, 0}, driver, ButtonAction::Right);
  bc.arrowAcBuCoDown = &ArrowButton(buttons, "Down", Vec3{padX, padY - 32, 0}, driver, ButtonAction::Down);

  const float columnX = VIEW_HALF_WIDTH - 17;
  bc.actionBuCoNg = &IconButton(buttons, "Ng", "ui/icon/ng", Vec3{columnX, padY + 32, 0}, driver, ButtonAction::Ng)
                         .AddComponent<Script::AdventureScene::ActionButtonController>();
  bc.actionBuCoSpark =
      &IconButton(buttons, "Spark", "ui/icon/spark", Vec3{columnX, padY, 0}, driver, ButtonAction::Spark)
           .AddComponent<Script::AdventureScene::ActionButtonController>();
  bc.actionBuCoRetire =
      &IconButton(buttons, "Retire", "ui/icon/retire", Vec3{columnX, padY - 32, 0}, driver, ButtonAction::PopupRetire)
           .AddComponent<Script::AdventureScene::ActionButtonController>();

  // Held: the controls and Dibo turn see-through; released: they come back. Not one of the seven,
  // so it stays visible while held.
  GameObject& eye =
      IconButton(buttons, "Eye", "ui/icon/eye", Vec3{padX + 32, padY - 32, 0}, driver, ButtonAction::TransparentStart);
  auto* eyeTouch = eye.GetComponent<Engine::TouchButton>();
  eyeTouch->onRelease = eyeTouch->onPress;
  eyeTouch->releaseValue = static_cast<int>(ButtonAction::TransparentEnd);
  return buttons;
}

GameObject& LayoutGameOver(GameObject& camera, AdventureSceneController& driver) {
  GameObject& gameOver = Child(camera, "GameOver", Vec3{0, 0, 0});
  Solid(Child(gameOver, "Dim", Vec3{}), Vec2{400, 600}, Color::Hex(0x0b0910, 0.35f), ORDER_GAME_OVER);
  Text(Child(gameOver, "Title", Vec3{0, DIBO_ABOVE_MIDDLE - 30, 0}), "GAME OVER", Engine::TextAlign::Center, EMBER,
       ORDER_GAME_OVER + 2, 2);
  Text(Child(gameOver, "Hint", Vec3{0, DIBO_ABOVE_MIDDLE - 48, 0}), "ボタンかDキーでメニューへ",
       Engine::TextAlign::Center, BONE, ORDER_GAME_OVER + 2);

  // The play buttons are hidden now, so this is the touch way back to the menu.
  GameObject& back = Child(gameOver, "Back", Vec3{0, -VIEW_HALF_HEIGHT + 50, 0});
  back.AddComponent<EdgeAnchor>(&camera, -1.0f);
  GameObject& pill = Child(back, "Pill", Vec3{});
  pill.AddComponent<Engine::Sprite>(SpriteImage("ui/gameover_retire"), ORDER_GAME_OVER + 3);
  // The touch area is larger than the pill, so a thumb finds it.
  Touch(pill, driver, Vec2{48, 26}, ButtonAction::Retire, ORDER_GAME_OVER);
  gameOver.SetActive(false);
  return gameOver;
}

GameObject& LayoutPopupRetire(GameObject& camera, AdventureSceneController& driver) {
  GameObject& popup = Child(camera, "PopupRetire", Vec3{});
  // The dim layer takes every touch, so nothing under the popup reacts.
  GameObject& dim = Child(popup, "Dim", Vec3{});
  Solid(dim, Vec2{400, 600}, Color::Hex(0x0b0910, 0.6f), ORDER_POPUP_DIM);
  dim.AddComponent<Engine::BoxCollider2D>(Vec2{400, 600}, ORDER_POPUP_DIM);

  GameObject& panel = Child(popup, "Panel", Vec3{0, 10, 0});
  Panel(panel, 116, 70, ORDER_POPUP);
  Text(Child(panel, "Message", Vec3{0, 16, 0}), "リタイアしますか？", Engine::TextAlign::Center, BONE, ORDER_POPUP + 3);
  TextButton(panel, "Cancel", "もどる", Vec3{-26, -12, 0}, Color::Hex(0x45395e), driver, ButtonAction::CancelRetire);
  TextButton(panel, "Retire", "リタイア", Vec3{26, -12, 0}, Color::Hex(0x8f2f2a), driver, ButtonAction::Retire);
  popup.SetActive(false);
  return popup;
}

GameObject& LayoutSuggestGoal(GameObject& camera) {
  GameObject& display = Child(camera, "SuggestGoal", Vec3{});
  // Opaque: the board is not shown before the iris opens on it.
  Solid(Child(display, "Back", Vec3{}), Vec2{400, 600}, NIGHT, ORDER_SUGGEST);
  GameObject& panel = Child(display, "Panel", Vec3{0, 0, 0});
  Panel(panel, 100, 84, ORDER_SUGGEST + 1);
  Text(Child(panel, "Caption", Vec3{0, 28, 0}), "なんいど", Engine::TextAlign::Center, BONE, ORDER_SUGGEST + 3);
  auto& mode = Text(Child(panel, "Mode", Vec3{0, 14, 0}), "", Engine::TextAlign::Center, GOLD, ORDER_SUGGEST + 3, 2);
  Text(Child(panel, "GoalCaption", Vec3{0, -6, 0}), "ゴール", Engine::TextAlign::Center, BONE, ORDER_SUGGEST + 3);
  auto& goal = Text(Child(panel, "Goal", Vec3{0, -22, 0}), "", Engine::TextAlign::Center, LIME, ORDER_SUGGEST + 3, 2);
  auto& sgc = display.AddComponent<Script::AdventureScene::SuggestGoalController>();
  sgc.modeText = &mode;
  sgc.goalText = &goal;
  return display;
}

}  // namespace

void LayoutAdventure(Engine::Scene& scene) {
  using namespace Script::AdventureScene;
  // The driver comes first, so its fixed step (which hands triggers on) runs before Dibo's.
  GameObject& controllerObject = scene.CreateObject("AdventureSceneController");
  auto& ahc = controllerObject.AddComponent<Script::Common::AudioHolderComponent>();
  ahc.audioClips = {SoundClip("bgm_dig"), SoundClip("to_next"), SoundClip("game_over_fell"), SoundClip("decide"),
                    SoundClip("recover")};
  ahc.audioMixerGroups = {MusicGroup(), EffectsGroup(), EffectsGroup(), EffectsGroup(), EffectsGroup()};
  auto& thc = controllerObject.AddComponent<Script::Common::TemplateHolderComponent>();
  thc.templates = {&DiboTemplate()};
  auto& generator = controllerObject.AddComponent<TileGenerator>();
  for (int32_t t = 0; t <= static_cast<int32_t>(Script::AdventureScene::TileName::Dark); ++t)
    generator.tileTemplates.push_back(&TileTemplate(static_cast<Script::AdventureScene::TileName>(t)));
  auto& driver = controllerObject.AddComponent<AdventureSceneController>();

  GameObject& camera = scene.CreateObject(Script::GameDefine::OBJECT_NAME_CAMERA);
  camera.AddComponent<Engine::Camera>().background = SHADOW;
  camera.AddComponent<Script::AdjustAspectCameraController>();
  auto& cameraController = camera.AddComponent<CameraController>();
  cameraController.centeringMarginX = 0;
  cameraController.centeringMarginY = -DIBO_ABOVE_MIDDLE;

  LayoutHud(camera);
  GameObject& buttons = LayoutButtons(camera, driver);
  GameObject& gameOver = LayoutGameOver(camera, driver);
  GameObject& popup = LayoutPopupRetire(camera, driver);

  // The iris is centred on Dibo; radius x scale 10 covers the view from there on any phone.
  GameObject& fade = Child(camera, "fade", Vec3{0, DIBO_ABOVE_MIDDLE, 0});
  GameObject& mask = Child(fade, FadeInController::OBJECT_NAME_MASK, Vec3{});
  auto& iris = mask.AddComponent<Engine::IrisMask>();
  iris.radius = 20;
  iris.color = SHADOW;
  iris.order = ORDER_IRIS;
  mask.transform.localScale = Vec2{10, 10};
  fade.AddComponent<FadeInController>();
  fade.AddComponent<FadeOutController>();

  GameObject& suggest = LayoutSuggestGoal(camera);

  GameObject& cover = Child(camera, "FadeCover", Vec3{});
  auto& coverSprite = Solid(cover, Vec2{400, 600}, Color{0, 0, 0, 1}, ORDER_COVER);
  auto& fc = cover.AddComponent<Script::FadeController>();
  fc.fadeSprite = &coverSprite;

  driver.fade = &fade;
  driver.gameOver = &gameOver;
  driver.buttons = &buttons;
  driver.fc = &fc;
  driver.popupRetire = &popup;
  driver.suggestGoalDisplay = &suggest;
}

}  // namespace Content
