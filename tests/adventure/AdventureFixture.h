/*
 * Builds the adventure scene in code and gives tests a fixture to drive it. The fixture registers
 * LayoutTestAdventure as a scene; Start loads it, the layout leaves its pointers in one static
 * Wiring, and Start copies them into the fixture. Start must therefore come before any helper that
 * goes through the driver. Clips, the mixer group and the template are statics shared by tests,
 * while the runtime and its services are new for each test.
 */
#pragma once
// The adventure scene as the game wires it, without the art: the driver with its sounds, the
// character template and the board generator, the camera, the iris, the seven buttons, the
// meters, the game-over text, the retire popup, the goal suggestion and the full-screen cover.
// Runs on a runtime with recorded audio, a fake records service and an in-memory store.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "adventure/ActionButtonController.h"
#include "adventure/AdventureSceneController.h"
#include "adventure/ArrowActionButtonController.h"
#include "adventure/ButtonsController.h"
#include "adventure/CameraController.h"
#include "adventure/FadeInController.h"
#include "adventure/FadeOutController.h"
#include "adventure/SuggestGoalController.h"
#include "board/TileController.h"
#include "board/TileFixture.h"
#include "board/TileGenerator.h"
#include "character/DiboController.h"
#include "character/CharacterConstants.h"
#include "core/ValueManager.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/FadeController.h"
#include "presentation/TemplateHolderComponent.h"

namespace AdventureTest {

using namespace Script::AdventureScene;
using Script::ValueManager;
using ButtonAction = AdventureSceneController::ButtonAction;

// Keeps one clip per name: the first request makes it, later ones get the same pointer. The vector
// owns the clips through unique_ptr, so its growth moves only the owners and the addresses already
// handed out stay valid.
inline Engine::AudioClip* Clip(const char* name) {
  static std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  for (auto& c : clips)
    if (c->name == name) return c.get();
  clips.push_back(std::make_unique<Engine::AudioClip>());
  clips.back()->name = name;
  // A short non-empty body, so no sound file is needed.
  clips.back()->samples.assign(10, 1);
  return clips.back().get();
}

// Static because the holders keep its bare address, which has to outlast each scene.
inline Engine::MixerGroup* Group() {
  static Engine::MixerGroup group{"effects", 1.0f};
  return &group;
}

// Build function of DiboTemplate: it receives the root object and adds sounds, sprites, animators
// and named children. A renamed child must be changed in the character code that looks for it as
// well.
inline void BuildDibo(Engine::GameObject& root) {
  namespace D = Script::Dibo;
  auto& ahc = root.AddComponent<Script::Common::AudioHolderComponent>();
  // Sounds are played by number, so the order of this list matters; clip and group are added
  // together to keep both lists at matching indexes.
  for (const char* n : {"dig", "set_ng", "unset_ng", "dibo_recover", "fall", "hungry", "spark", "move"}) {
    ahc.audioClips.push_back(Clip(n));
    ahc.audioMixerGroups.push_back(Group());
  }
  auto& body = root.CreateChild(D::SpecificDefine::OBJECT_NAME_SPRITE);
  body.AddComponent<Engine::Sprite>();
  body.AddComponent<Engine::Animator>();
  // Each direction gets two children, such as "ArrowLeft" and "ArrowLeftActive", sixteen sprites
  // in all.
  for (const char* n : {"ArrowLeft", "ArrowLeftDown", "ArrowLeftUp", "ArrowRight", "ArrowRightDown", "ArrowRightUp",
                        "ArrowDown", "ArrowUp"}) {
    root.CreateChild(n).AddComponent<Engine::Sprite>();
    root.CreateChild(std::string(n) + "Active").AddComponent<Engine::Sprite>();
  }
  auto& speech = root.CreateChild(D::SpecificDefine::OBJECT_NAME_SPEECH);
  auto& num = speech.CreateChild(D::SpecificDefine::OBJECT_NAME_SPEECH_NUM);
  num.AddComponent<Engine::Sprite>();
  num.AddComponent<Engine::Animator>();
  speech.SetActive(false);
  root.CreateChild(D::SpecificDefine::OBJECT_NAME_DSV_ALERT);
  auto& recover = root.CreateChild("Recover");
  recover.AddComponent<Engine::Sprite>();
  auto& recoverAnimator = recover.AddComponent<Engine::Animator>();
  // The recover animator and the sparks are handed over through members, so they need no lookup by
  // name.
  auto& dc = root.AddComponent<D::DiboController>();
  dc.recoverAnimator = &recoverAnimator;
  for (int i = 0; i < 8; ++i) {
    auto& spark = root.CreateChild("Spark" + std::to_string(i)).AddComponent<Engine::Sprite>();
    // Disabled at first, so no spark is drawn until one is switched on.
    spark.enabled = false;
    dc.sparkSpriteList.push_back(&spark);
  }
}

// Static, because the template holder keeps the address and scenes laid out later use it again.
inline const Engine::Template& DiboTemplate() {
  static const Engine::Template t{"Dibo", BuildDibo};
  return t;
}

// Borrowed pointers into the scene laid out last. They own nothing and are usable only as long as
// that scene lives.
struct Wiring {
  AdventureSceneController* driver = nullptr;
  Engine::GameObject* gameOver = nullptr;
  Engine::GameObject* buttons = nullptr;
  Engine::GameObject* popup = nullptr;
  Engine::GameObject* suggest = nullptr;
  Engine::GameObject* mask = nullptr;
  Script::FadeController* fc = nullptr;
};

// A layout function is given nothing but the scene, so it passes its pointers out through this one
// object. Each new layout overwrites them.
inline Wiring& Wired() {
  static Wiring w;
  return w;
}

// Makes the objects first and links the driver to them at the end, when every part it points to
// exists.
inline void LayoutTestAdventure(Engine::Scene& scene) {
  Wiring& w = Wired();
  auto& holder = scene.CreateObject("Controller");
  auto& ahc = holder.AddComponent<Script::Common::AudioHolderComponent>();
  // Again in the order of the sound numbers: "decide" has index 3 here, so moving an entry would
  // make the driver play a different clip.
  for (const char* n : {"bgm_dig", "to_next", "game_over_fell", "decide", "recover"}) {
    ahc.audioClips.push_back(Clip(n));
    ahc.audioMixerGroups.push_back(Group());
  }
  holder.AddComponent<Script::Common::TemplateHolderComponent>().templates = {&DiboTemplate()};
  holder.AddComponent<TileGenerator>().tileTemplates = TestTiles::AllThemes();
  w.driver = &holder.AddComponent<AdventureSceneController>();

  auto& camera = scene.CreateObject("Camera");
  // Shifts the view by -30 in y: with the character at y -192, the camera centres on y -222.
  camera.AddComponent<CameraController>().centeringMarginY = -30;

  auto& fade = camera.CreateChild("fade");
  w.mask = &fade.CreateChild("Mask");
  // The open size of the iris, from which the fades take their range. At one unit every second
  // step, a full close from 10 takes 2 * 10 + 2 = 22 steps.
  w.mask->transform.localScale = Engine::Vec2{10, 10};
  fade.AddComponent<FadeInController>();
  fade.AddComponent<FadeOutController>();

  w.buttons = &camera.CreateChild("Buttons");
  auto& bc = w.buttons->AddComponent<ButtonsController>();
  // Addresses of the controller's own members, so the loop can build each button and store it
  // straight into its slot.
  ArrowActionButtonController** arrows[] = {&bc.arrowAcBuCoLeft, &bc.arrowAcBuCoUp, &bc.arrowAcBuCoRight,
                                            &bc.arrowAcBuCoDown};
  for (auto** a : arrows) {
    auto& o = w.buttons->CreateChild("Arrow");
    o.AddComponent<Engine::Sprite>();
    auto& icon = o.CreateChild("Icon");
    icon.AddComponent<Engine::Sprite>();
    // The arrow controller refuses an icon without an Animator by throwing when the scene
    // activates.
    icon.AddComponent<Engine::Animator>();
    *a = &o.AddComponent<ArrowActionButtonController>();
    (*a)->iconObject = &icon;
  }
  // These three are plain action buttons and get neither an icon object nor an animator.
  for (auto** a : {&bc.actionBuCoNg, &bc.actionBuCoSpark, &bc.actionBuCoRetire}) {
    auto& o = w.buttons->CreateChild("Action");
    o.AddComponent<Engine::Sprite>();
    *a = &o.AddComponent<ActionButtonController>();
  }

  w.gameOver = &camera.CreateChild("GameOver");
  w.gameOver->AddComponent<Engine::TextLabel>("GAME OVER");
  // Starts hidden, like the retire popup below, so a test can tell from its active state whether
  // it has been brought up.
  w.gameOver->SetActive(false);
  w.popup = &camera.CreateChild("PopupRetire");
  w.popup->SetActive(false);

  w.suggest = &camera.CreateChild("SuggestGoal");
  auto& sgc = w.suggest->AddComponent<SuggestGoalController>();
  sgc.modeText = &w.suggest->CreateChild("Mode").AddComponent<Engine::TextLabel>();
  sgc.goalText = &w.suggest->CreateChild("Goal").AddComponent<Engine::TextLabel>();

  auto& cover = camera.CreateChild("Cover");
  auto& sprite = cover.AddComponent<Engine::Sprite>();
  sprite.solid = true;
  // Sits on the same object as the sprite it fades, but still needs the explicit pointer set
  // below.
  w.fc = &cover.AddComponent<Script::FadeController>();
  w.fc->fadeSprite = &sprite;

  w.driver->fade = &fade;
  w.driver->gameOver = w.gameOver;
  w.driver->buttons = w.buttons;
  w.driver->fc = w.fc;
  w.driver->popupRetire = w.popup;
  w.driver->suggestGoalDisplay = w.suggest;
}

// Gives each test its own runtime with its own store, request fake and audio recorder. The random
// seed and the ValueManager state are shared by the whole process, so the constructor sets both to
// a known start.
class AdventureFixture : public testing::Test {
 protected:
  AdventureFixture() : runtime(Engine::Runtime::Services{&store, &http, &audio}) {
    Engine::Random::SeedProcess(1234);
    ValueManager::SetModeSelect(Script::ModeSelect::Easy);
    ValueManager::Init();
    // Answers each request with an empty JSON object; a test that needs real data has to set
    // another handler before the request is sent.
    http.handler = [](const Engine::HttpRequest&) {
      Engine::FakeHttpClient::Answer a;
      a.text = "{}";
      return a;
    };
    runtime.Scenes().Register("Adventure", LayoutTestAdventure);
    // Menu and Clear hold one marker object each, enough for a test to see by scene name that the
    // driver has moved on.
    runtime.Scenes().Register("Menu", [](Engine::Scene& s) { s.CreateObject("MenuMarker"); });
    runtime.Scenes().Register("Clear", [](Engine::Scene& s) { s.CreateObject("ClearMarker"); });
  }
  // Held keys and the fixed seed would otherwise reach the next test in the same process.
  ~AdventureFixture() override {
    Engine::Input::State().ReleaseAll();
    Engine::Random::UnseedProcess();
  }

  void Start() {
    runtime.Scenes().Load("Adventure");
    // Copied only after Load, because the layout fills the static object; read earlier, it would
    // hold nulls or the pointers of a previous test.
    w = Wired();
  }

  AdventureSceneController& Driver() { return *w.driver; }
  // Usable only once the driver has set up its container, and Dc in turn needs the character to be
  // in it.
  EventContainer& Ec() { return *Driver()._ec; }
  Script::Dibo::DiboController& Dc() { return *Ec().dc; }
  StateType SceneState() { return Driver().GetStateType(); }
  // An empty string stands for no active scene, so the result can be compared in either case.
  std::string ActiveScene() { return runtime.Scenes().Active() ? runtime.Scenes().Active()->Name() : ""; }

  // One rendered frame with one fixed step.
  void Step(int n = 1) { runtime.Steps(n); }

  // Steps until the scene state is `s`; returns the number of steps taken (-1 when it never comes).
  int StepUntil(StateType s, int limit = 5000) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      // The driver belongs to the adventure scene, so once that is gone the search ends before its
      // state is read.
      if (ActiveScene() != "Adventure") return -1;
      // Tested after a step, never before the first, so success gives at least 1 even if the state
      // was already reached.
      if (SceneState() == s) return i;
    }
    return -1;
  }

  // A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
  // failure itself.
  void ToNormal() { ASSERT_GT(StepUntil(StateType::Normal), 0); }

  // A press of an on-screen button between two frames, as the touch dispatch makes it.
  void Touch(ButtonAction a) { Driver().OnTouchButton(static_cast<int>(a)); }

  int PlayedCount(const std::string& clip) const {
    int n = 0;
    // The comparison adds 0 or 1, so the sum covers each recorded event of that clip since the
    // fixture was made.
    for (auto& e : audio.events) n += e.clip == clip;
    return n;
  }

  // Needs a board to exist, as the list from ValueManager is dereferenced without a check.
  Script::Tile::TileController& Tile(uint32_t index) { return *(*ValueManager::GetTileControllers())[index]; }

  // The three services must stay above runtime: members are built in this order and destroyed in
  // reverse, so the services outlive the runtime that holds their addresses.
  Engine::MemoryKeyValueStore store;
  Engine::FakeHttpClient http;
  Engine::RecordingAudioDevice audio;
  Engine::Runtime runtime;
  Wiring w;
};

}  // namespace AdventureTest
