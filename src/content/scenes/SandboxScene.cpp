// "Sandbox": a small scene for looking at the engine and the art: tiles, an animated Dibo, a
// Japanese label in the pixel font, a fade-in and a button that answers taps.
#include <string>

#include "content/Content.h"
#include "content/Sounds.h"
#include "content/Sprites.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "presentation/CameraFitController.h"
#include "presentation/FadeController.h"

namespace Content {

namespace {

constexpr uint32_t INK = 0x14101e;
constexpr uint32_t GOLD = 0xffd94a;
constexpr uint32_t BONE = 0xe8e4f0;
constexpr uint32_t MIST = 0xa7a3bd;
constexpr float FADE_AMOUNT = 0.05f;  // 20 fixed steps from black
constexpr float TILE = 24;

// Starts the fade when the scene opens and counts the button's taps into the message.
class SandboxController : public Engine::Component {
 public:
  Script::FadeController* fadeController = nullptr;
  Engine::TextLabel* message = nullptr;
  Engine::AudioSource* decide = nullptr;

  void OnActivate() override {
    if (fadeController) fadeController->StartFadeIn(FADE_AMOUNT);
  }

  void OnTouchButton(int) {
    ++_taps;
    if (message) message->text = "タップ " + std::to_string(_taps) + "かい！";
    if (decide) decide->Play();
  }

 private:
  int _taps = 0;
};

Engine::GameObject& Place(Engine::GameObject& parent, std::string name, float x, float y) {
  auto& o = parent.CreateChild(std::move(name));
  o.transform.localPosition = Engine::Vec3{x, y, 0};
  return o;
}

void LayoutBoard(Engine::GameObject& board) {
  // Three rows of five tiles: undug, dug with counts, a flag and the stairs.
  const char* const marks[3][5] = {
      {"tile/grassland/none", "tile/grassland/dug", "tile/grassland/dug", "tile/grassland/ng", "tile/grassland/none"},
      {"tile/grassland/dug", "tile/grassland/dug", "tile/grassland/dug", "tile/grassland/dug", "tile/grassland/none"},
      {"tile/grassland/none", "tile/grassland/dug", "tile/grassland/stairs", "tile/grassland/exposed",
       "tile/grassland/none"},
  };
  const int counts[3][5] = {{-1, 1, 2, -1, -1}, {1, 0, 0, 3, -1}, {-1, 1, -1, -1, -1}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 5; ++col) {
      auto& tile = Place(board, "Tile" + std::to_string(row * 5 + col), (col - 2) * TILE, (1 - row) * TILE);
      tile.AddComponent<Engine::Sprite>(SpriteImage(marks[row][col]), 0);
      if (counts[row][col] > 0)
        Place(tile, "Num", 0, 0)
            .AddComponent<Engine::Sprite>(SpriteImage("tile/num/" + std::to_string(counts[row][col])), 1);
    }
  }
  // Dibo stands on the middle of the board, breathing.
  auto& dibo = Place(board, "Dibo", 0, 0);
  dibo.AddComponent<Engine::Sprite>(SpriteImage("dibo/wait_0"), 5);
  auto& anim = dibo.AddComponent<Engine::Animator>();
  anim.states[0] = Engine::Animation{{SpriteImage("dibo/wait_0"), SpriteImage("dibo/wait_1")}, 25, true};
  anim.SetInteger("StateType", 0);
}

}  // namespace

void LayoutSandbox(Engine::Scene& scene) {
  auto& cameraObject = scene.CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  camera.background = Engine::Color::Hex(INK);
  cameraObject.AddComponent<Script::AdjustAspectCameraController>();

  auto& board = scene.CreateObject("Board");
  board.transform.localPosition = Engine::Vec3{0, 16, 0};
  LayoutBoard(board);

  auto& title = scene.CreateObject("Title");
  title.transform.localPosition = Engine::Vec3{0, 88, 0};
  auto& titleText = title.AddComponent<Engine::TextLabel>("ようこそ、ディボ！", Engine::TextAlign::Center,
                                                          Engine::Color::Hex(GOLD), 10);
  titleText.outline = true;
  titleText.scale = 1;

  auto& subtitle = scene.CreateObject("Subtitle");
  subtitle.transform.localPosition = Engine::Vec3{0, 74, 0};
  subtitle.AddComponent<Engine::TextLabel>("Sandbox", Engine::TextAlign::Center, Engine::Color::Hex(MIST), 10);

  auto& message = scene.CreateObject("Message");
  message.transform.localPosition = Engine::Vec3{0, -44, 0};
  auto& messageText = message.AddComponent<Engine::TextLabel>("ボタンを タップしてね", Engine::TextAlign::Center,
                                                              Engine::Color::Hex(BONE), 10);

  // Parented to the camera, so it stays on screen whatever the camera does.
  auto& button = Place(cameraObject, "Button", 0, -80);
  button.AddComponent<Engine::Sprite>(SpriteImage("ui/button/round"), 20);
  button.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{30, 30}, 20);
  auto& icon = Place(button, "Icon", 0, 0);
  icon.AddComponent<Engine::Sprite>(SpriteImage("ui/icon/spark"), 21);
  auto& touch = button.AddComponent<Engine::TouchButton>();

  auto& audio = scene.CreateObject("Audio");
  auto& decide = audio.AddComponent<Engine::AudioSource>();
  decide.clip = SoundClip("decide");
  decide.mixerGroup = EffectsGroup();

  auto& fade = Place(cameraObject, "Fade", 0, 0);
  auto& cover = fade.AddComponent<Engine::Sprite>();
  cover.solid = true;
  // Larger than any view the camera fit can produce, so taller screens are covered too.
  cover.size = Engine::Vec2{1000, 1000};
  cover.color = Engine::Color::Hex(INK);
  cover.order = 1000;
  auto& fc = scene.CreateObject("FadeController").AddComponent<Script::FadeController>();
  fc.fadeSprite = &cover;

  auto& controller = scene.CreateObject("SandboxController").AddComponent<SandboxController>();
  controller.fadeController = &fc;
  controller.message = &messageText;
  controller.decide = &decide;
  touch.onRelease = [&controller](int v) { controller.OnTouchButton(v); };
}

}  // namespace Content
