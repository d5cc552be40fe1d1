#pragma once
// The front-end scenes wired as the game wires them, without the art: each controller with its
// sounds, fade cover, buttons, popups and texts, on a runtime with recorded audio, a scripted
// records service and an in-memory store. Other scenes are bare markers.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveKeyDefine.h"
#include "core/ValueManager.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Collider.h"
#include "platform/HttpClient.h"
#include "platform/KeyValueStore.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "presentation/AudioHolderComponent.h"
#include "presentation/ButtonController.h"
#include "presentation/FadeController.h"
#include "scenes/ClearSceneController.h"
#include "scenes/MainDisplayController.h"
#include "scenes/MenuSceneController.h"
#include "scenes/PlayDisplayController.h"
#include "scenes/RecordDisplayController.h"
#include "scenes/SettingDisplayController.h"
#include "scenes/TitleSceneController.h"
#include "scenes/TutorialSceneController.h"

namespace FrontTest {

// Hands out one clip per name and keeps it for the whole program run. The clips are held through
// unique_ptr, so pointers given out earlier stay valid when the vector grows.
inline Engine::AudioClip* Clip(const std::string& name) {
  static std::vector<std::unique_ptr<Engine::AudioClip>> clips;
  for (auto& c : clips)
    if (c->name == name) return c.get();
  clips.push_back(std::make_unique<Engine::AudioClip>());
  clips.back()->name = name;
  clips.back()->samples.assign(10, 1);
  return clips.back().get();
}

// Fills clips and mixer groups in step, so both lists have equal length and matching indices. The
// order of names fixes each clip's index, so changing it changes which sound an index means. The
// group is static because the holders keep only its address.
inline Script::Common::AudioHolderComponent& Sounds(Engine::GameObject& o, std::vector<std::string> names) {
  static Engine::MixerGroup group{"all", 1.0f};
  auto& ahc = o.AddComponent<Script::Common::AudioHolderComponent>();
  for (auto& n : names) {
    ahc.audioClips.push_back(Clip(n));
    ahc.audioMixerGroups.push_back(&group);
  }
  return ahc;
}

inline Script::FadeController& Fade(Engine::Scene& scene) {
  auto& cover = scene.CreateObject("Cover");
  auto& sprite = cover.AddComponent<Engine::Sprite>();
  sprite.solid = true;
  // Starts fully transparent, so the scene is visible until a controller begins a fade.
  sprite.color.a = 0;
  auto& fc = cover.AddComponent<Script::FadeController>();
  fc.fadeSprite = &sprite;
  return fc;
}

inline Engine::TextLabel& Label(Engine::GameObject& parent, const std::string& name) {
  return parent.CreateChild(name).AddComponent<Engine::TextLabel>();
}

inline Engine::GameObject& Hidden(Engine::GameObject& parent, const std::string& name) {
  auto& o = parent.CreateChild(name);
  // Switched off at the start, so a test that finds the object active knows the controller showed
  // it.
  o.SetActive(false);
  return o;
}

// A button the ButtonController can dim and blink: a sprite, a label and a collider.
inline Script::ButtonController& Button(Engine::GameObject& parent, const std::string& name) {
  auto& o = parent.CreateChild(name);
  o.AddComponent<Engine::Sprite>();
  o.AddComponent<Engine::TextLabel>(name);
  o.AddComponent<Engine::BoxCollider2D>();
  return o.AddComponent<Script::ButtonController>();
}

// Pointers into the scene built last; they own nothing and are good only as long as that scene
// lives. Each layout clears the whole struct before setting its own entries, so controllers of
// other scenes read as null.
struct Wiring {
  Script::TitleScene::TitleSceneController* title = nullptr;
  Script::MenuScene::MenuSceneController* menu = nullptr;
  Script::MenuScene::MainDisplayController* main = nullptr;
  Script::MenuScene::PlayDisplayController* play = nullptr;
  Script::MenuScene::RecordDisplayController* records = nullptr;
  Script::MenuScene::SettingDisplayController* settings = nullptr;
  Script::TutorialScene::TutorialSceneController* tutorial = nullptr;
  Script::ClearScene::ClearSceneController* clear = nullptr;
  Engine::GameObject* slideShield = nullptr;
};

// Layouts are plain functions that receive only the scene and cannot reach the fixture, so they
// leave their results here. Being static, the slot is shared by all tests in the program.
inline Wiring& Wired() {
  static Wiring w;
  return w;
}

inline void LayoutTestTitle(Engine::Scene& scene) {
  auto& o = scene.CreateObject("TitleSceneController");
  auto& c = o.AddComponent<Script::TitleScene::TitleSceneController>();
  c.ahc = &Sounds(o, {"decide"});
  c.fadeController = &Fade(scene);
  auto& ui = scene.CreateObject("Ui");
  c.startButton = &Button(ui, "StartButton");
  // Hidden like the two popups, leaving it to the controller to show it.
  c.startButton->gameObject().SetActive(false);
  c.suggestUpdatePopup = &Hidden(ui, "SuggestUpdatePopup");
  c.networkErrorPopup = &Hidden(ui, "NetworkErrorPopup");
  c.statusText = &ui.CreateChild("StatusText");
  Wired() = Wiring{};
  Wired().title = &c;
}

inline void LayoutTestMenu(Engine::Scene& scene) {
  using namespace Script::MenuScene;
  // A reference to the shared slot, so the assignments below need no copy back at the end. It is
  // cleared first because filling starts right away.
  Wiring& w = Wired();
  w = Wiring{};
  auto& fc = Fade(scene);
  auto& root = scene.CreateObject("MenuRoot");
  // One holder serves the menu and all four displays, with bgm_menu at index 0 and decide at index
  // 1.
  auto& ahc = Sounds(root, {"bgm_menu", "decide"});
  w.menu = &root.AddComponent<MenuSceneController>();
  w.menu->ahc = &ahc;

  auto& main = root.CreateChild("MainDisplay");
  w.main = &main.AddComponent<MainDisplayController>();
  w.main->ahc = &ahc;

  auto& play = root.CreateChild("PlayDisplay");
  // The displays are set side by side around the main one, which stays at its default place: play
  // at 140, records at -140 and settings at 280.
  play.transform.localPosition = Engine::Vec3{140, 0, 0};
  w.play = &play.AddComponent<PlayDisplayController>();
  w.play->ahc = &ahc;
  w.play->fadeController = &fc;
  // One button, cleared mark and lock for each of the four levels, with the same index in all
  // three arrays.
  for (size_t i = 0; i < 4; ++i) {
    w.play->buttonControllers[i] = &Button(play, "Level" + std::to_string(i));
    w.play->clearedSprites[i] = &play.CreateChild("Cleared" + std::to_string(i)).AddComponent<Engine::Sprite>();
    w.play->lockSprites[i] = &play.CreateChild("Lock" + std::to_string(i)).AddComponent<Engine::Sprite>();
  }

  auto& records = root.CreateChild("RecordDisplay");
  records.transform.localPosition = Engine::Vec3{-140, 0, 0};
  auto& rd = records.AddComponent<RecordDisplayController>();
  w.records = &rd;
  rd.ahc = &ahc;
  rd.loadingBoard = &records.CreateChild("LoadingBoard");
  rd.recordBoard = &records.CreateChild("RecordBoard");
  rd.titleText = &Label(records, "TitleText");
  rd.titleText->text = RecordDisplayController::TITLE_TEXT_ALL;
  rd.levelText = &Label(records, "LevelText");
  // Rows are pushed from top to bottom, so the index in recordControllers is the row's place on
  // the board.
  for (int i = 0; i < 3; ++i) {
    auto& row = rd.recordBoard->CreateChild("Row" + std::to_string(i));
    auto& rc = row.AddComponent<RecordController>();
    rc.userNameText = &Label(row, "Name");
    rc.timeText = &Label(row, "Time");
    rc.invadeNumText = &Label(row, "Digs");
    rd.recordControllers.push_back(&rc);
  }
  rd.increaseLevelButton = &rd.recordBoard->CreateChild("IncreaseLevelButton");
  rd.decreaseLevelButton = &rd.recordBoard->CreateChild("DecreaseLevelButton");
  rd.popup = &records.CreateChild("Popup");

  auto& settings = root.CreateChild("SettingDisplay");
  settings.transform.localPosition = Engine::Vec3{280, 0, 0};
  auto& sd = settings.AddComponent<SettingDisplayController>();
  w.settings = &sd;
  sd.ahc = &ahc;
  sd.entryName0Text = &Label(settings, "Letter0");
  sd.entryName1Text = &Label(settings, "Letter1");
  sd.entryName2Text = &Label(settings, "Letter2");
  sd.entryName3Text = &Label(settings, "Letter3");
  auto& toggle = settings.CreateChild("Switch");
  toggle.AddComponent<Engine::Sprite>();
  sd.tutorialToggleSwitchAnimator = &toggle.AddComponent<Engine::Animator>();

  // Created beside the menu root, not under it, so moving a display does not carry it along.
  w.slideShield = &scene.CreateObject("SlideShield");
  w.slideShield->AddComponent<Engine::BoxCollider2D>();
  w.menu->mainDisplay = &main;
  w.menu->playDisplay = &play;
  w.menu->recordDisplay = &records;
  w.menu->settingDisplay = &settings;
  w.menu->slideShield = w.slideShield;
  // Only the main display stays active, which is the state the menu starts from. Switching the
  // others off comes last, once everything inside them is connected.
  play.SetActive(false);
  records.SetActive(false);
  settings.SetActive(false);
}

inline void LayoutTestTutorial(Engine::Scene& scene) {
  auto& o = scene.CreateObject("TutorialSceneController");
  auto& c = o.AddComponent<Script::TutorialScene::TutorialSceneController>();
  c.ahc = &Sounds(o, {"bgm_tutorial", "decide"});
  c.fadeController = &Fade(scene);
  auto& ui = scene.CreateObject("Ui");
  // Left active while the six pages below start hidden, so the tutorial opens on the name.
  c.inputEntryName = &ui.CreateChild("InputEntryName");
  c.entryName0Text = &Label(*c.inputEntryName, "Letter0");
  c.entryName1Text = &Label(*c.inputEntryName, "Letter1");
  c.entryName2Text = &Label(*c.inputEntryName, "Letter2");
  c.entryName3Text = &Label(*c.inputEntryName, "Letter3");
  // Holds the addresses of the controller's own fields, so the loop can fill description0 to
  // description5 by index.
  Engine::GameObject** pages[] = {&c.description0, &c.description1, &c.description2,
                                  &c.description3, &c.description4, &c.description5};
  for (int i = 0; i < 6; ++i) *pages[i] = &Hidden(ui, "Description" + std::to_string(i));
  Wired() = Wiring{};
  Wired().tutorial = &c;
}

inline void LayoutTestClear(Engine::Scene& scene) {
  auto& o = scene.CreateObject("ClearSceneController");
  auto& c = o.AddComponent<Script::ClearScene::ClearSceneController>();
  c.ahc = &Sounds(o, {"clear", "decide"});
  auto& ui = scene.CreateObject("Ui");
  c.timeText = &Label(ui, "Time");
  c.invadeNumText = &Label(ui, "Digs");
  c.statusText = &Label(ui, "Status");
  c.popup = &Hidden(ui, "Popup");
  c.notifyMoveTarget = &ui.CreateChild("NotifyMoveTarget");
  // The resting place of the notification. It starts at 170, so the slide covers 78 units; the
  // slide test's step counts depend on both heights.
  c.notifyMoveTarget->transform.localPosition = Engine::Vec3{0, 92, 0};
  c.notify = &ui.CreateChild("Notify");
  c.notify->transform.localPosition = Engine::Vec3{0, 170, 0};
  // A child of the notification, so the text moves with it.
  c.notifyText = &Label(*c.notify, "Text");
  auto& treasure = ui.CreateChild("Treasure");
  treasure.AddComponent<Engine::Sprite>();
  c.treasureAnimator = &treasure.AddComponent<Engine::Animator>();
  Wired() = Wiring{};
  Wired().clear = &c;
}

// An empty part is found in any text.
inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Gives every test a fresh store, service, audio device and runtime, while ValueManager and
// Application are static and have to be put back by hand in the constructor and destructor.
class FrontFixture : public testing::Test {
 protected:
  // The runtime gets only the addresses of the three services, so they must exist before it and
  // outlive it. Their place ahead of runtime in the member list ensures both.
  FrontFixture() : runtime(Engine::Runtime::Services{&store, &http, &audio}) {
    Engine::Application::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    // Level and counters live in static state, so without this a test would start with what the
    // previous one left behind.
    Script::ValueManager::SetModeSelect(Script::ModeSelect::Easy);
    Script::ValueManager::Init();
    // A records service that is up and has nothing stored.
    http.handler = [](const Engine::HttpRequest& r) {
      Engine::FakeHttpClient::Answer a;
      // A request with query in its address gets an empty list; any other, such as putClear, gets
      // a plain success.
      a.text = Contains(r.url, "query") ? "{\"result\":[]}" : "{\"result\":true}";
      return a;
    };
    auto& scenes = runtime.Scenes();
    scenes.Register("Title", LayoutTestTitle);
    scenes.Register("Menu", LayoutTestMenu);
    scenes.Register("Tutorial", LayoutTestTutorial);
    scenes.Register("Clear", LayoutTestClear);
    scenes.Register("Adventure", [](Engine::Scene& s) { s.CreateObject("AdventureMarker"); });
  }
  ~FrontFixture() override {
    // The sink captured this fixture, so it has to be removed before log is destroyed.
    Engine::Application::SetLogSink(nullptr);
    Engine::Application::ClearQuit();
  }

  // Expects the layout to have run by the time the scene manager's Load returns, since the slot is
  // copied straight away. Calling it again builds a new scene while store, sent requests and audio
  // events carry over.
  void Load(const std::string& scene) {
    runtime.Scenes().Load(scene);
    w = Wired();
  }
  // The wiring of the scene now active (after a switch).
  void Refresh() { w = Wired(); }
  // Rendered frames of one fixed step each.
  void Step(int n = 1) { runtime.Steps(n); }
  std::string ActiveScene() { return runtime.Scenes().Active() ? runtime.Scenes().Active()->Name() : ""; }
  // Steps until the active scene is `name`; the number of steps taken, or -1.
  int StepsUntilScene(const std::string& name, int limit = 500) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (ActiveScene() == name) return i;
    }
    return -1;
  }
  // Counts since the fixture was made, across all scenes loaded in the test. To check what a
  // single tap adds, compare with a count taken before it.
  int Played(const std::string& clip) const {
    int n = 0;
    for (auto& e : audio.events) n += e.clip == clip;
    return n;
  }
  // Answers every request with `status` and `text` from now on (status 0: no connection).
  void Answer(long status, std::string text) {
    // Captures status and text by value, because the handler is called long after this function
    // has returned.
    http.handler = [status, text](const Engine::HttpRequest&) {
      Engine::FakeHttpClient::Answer a;
      a.status = status;
      a.text = text;
      // Only status 0 is a network error. With 500 the request counts as answered, and the status
      // alone tells of the failure.
      a.networkError = status == 0;
      if (status == 0) a.error = "Couldn't connect to server";
      return a;
    };
  }

  // Keep store, http and audio above runtime: members are built in this order and destroyed in
  // reverse.
  Engine::MemoryKeyValueStore store;
  Engine::FakeHttpClient http;
  Engine::RecordingAudioDevice audio;
  Engine::Runtime runtime;
  std::vector<std::string> log;
  Wiring w;
};

}  // namespace FrontTest
