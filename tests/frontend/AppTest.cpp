/*
 * Runs the front end's App offscreen and checks its frame loop: when it draws, when scripted input
 * arrives, what ends a run, and what start-up needs and creates. A typical test makes a config
 * with Offscreen, registers a small scene whose objects report into the test's local variables,
 * loads it, and calls Frame until it returns false. Steps count from 0, both in scripts and in the
 * expected results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/TextLabel.h"
#include "platform/sdl/App.h"

namespace fs = std::filesystem;
using Frontend::App;
using Frontend::AppConfig;

namespace {

// The process id keeps parallel test programs apart. Within one process the same name gives the
// same folder, emptied again at each call, so an earlier test's files are gone.
fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("dibo-fe-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// With an empty script hasScript stays as it was, and the test itself must limit the frames or set
// maxSteps.
AppConfig Offscreen(const std::string& script = "", int w = 540, int h = 960) {
  AppConfig c;
  c.offscreen = true;
  c.screenWidth = w;
  c.screenHeight = h;
  c.dataDir = TempDir("data");
  if (!script.empty()) {
    c.hasScript = true;
    c.script = Frontend::ParseScript(script);
  }
  return c;
}

Engine::GameObject& AddCamera(Engine::Scene& s) {
  auto& cam = s.CreateObject("Camera");
  cam.AddComponent<Engine::Camera>();
  return cam;
}

// Records, per frame, what the game would see of the D key.
struct KeyProbe : Engine::Component {
  // Points to the test's own vector. It must be set before the first frame, since OnFrame uses it
  // unchecked.
  std::vector<std::pair<bool, bool>>* seen = nullptr;  // (down this frame, held)
  void OnFrame() override {
    seen->emplace_back(Engine::Input::GetKeyDown(Engine::Key::D), Engine::Input::GetKey(Engine::Key::D));
  }
};

void RunToEnd(App& app) {
  // The cap keeps a run that never ends from hanging. Reaching it reports nothing, so callers
  // check the outcome themselves.
  for (int guard = 0; guard < 10000 && app.Frame(); ++guard) {
  }
}

}  // namespace

// Ten frames run ten steps but draw once; one changed text costs exactly one more drawing.
TEST(AppOffscreen, FramesInWhichNothingChangedAreNeitherDrawnNorPresented) {
  App app(Offscreen());
  Engine::TextLabel* label = nullptr;
  app.Runtime().Scenes().Register("Still", [&](Engine::Scene& s) {
    AddCamera(s);
    label = &s.CreateObject("Text").AddComponent<Engine::TextLabel>("still");
  });
  app.Runtime().Scenes().Load("Still");
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(app.Frame());
  EXPECT_EQ(app.StepsRun(), 10u);
  EXPECT_EQ(app.FramesDrawn(), 1u);
  label->text = "moved";
  app.Frame();
  EXPECT_EQ(app.FramesDrawn(), 2u);
}

TEST(AppOffscreen, ScriptTapLandsOnTheColliderUnderTheContentPixelOnAnyScreen) {
  struct Screen {
    int w, h;
  };
  // The content is 135 by 240, so these screens are an exact fourfold fit, one with spare width,
  // one that is no whole multiple, and an exact double. Taps are given in content pixels, so the
  // script stays the same.
  for (Screen sc : {Screen{540, 960}, Screen{600, 960}, Screen{550, 970}, Screen{270, 480}}) {
    SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
    // World (30, -50) is content pixel (97, 170): x from the left edge at -67.5, y down from +120.
    App app(Offscreen("0 tap 60 170\n2 tap 97 170\n4 quit\n", sc.w, sc.h));
    std::vector<int> presses;
    app.Runtime().Scenes().Register("Button", [&](Engine::Scene& s) {
      AddCamera(s);
      auto& b = s.CreateObject("Button");
      b.transform.localPosition = Engine::Vec3{30, -50, 0};
      b.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{10, 10});
      auto& t = b.AddComponent<Engine::TouchButton>();
      t.onPress = [&](int) { presses.push_back(static_cast<int>(app.StepsRun())); };
    });
    app.Runtime().Scenes().Load("Button");
    RunToEnd(app);
    EXPECT_EQ(presses, std::vector<int>{2});  // the miss at step 0 pressed nothing
  }
}

TEST(AppOffscreen, ScriptInputArrivesBeforeTheFrameOfItsStep) {
  App app(Offscreen("2 keydown D\n4 keyup D\n"));
  std::vector<std::pair<bool, bool>> seen;
  app.Runtime().Scenes().Register("Keys", [&](Engine::Scene& s) {
    AddCamera(s);
    s.CreateObject("Probe").AddComponent<KeyProbe>().seen = &seen;
  });
  app.Runtime().Scenes().Load("Keys");
  RunToEnd(app);
  using P = std::pair<bool, bool>;
  // Frames 0..4: the press shows as "down" only in frame 2, held in 2 and 3.
  EXPECT_EQ(seen, (std::vector<P>{{false, false}, {false, false}, {true, true}, {false, true}, {false, false}}));
  // Without a quit, the run ends after the frame of the script's last line: steps 0 to 4.
  EXPECT_EQ(app.StepsRun(), 5u);
}

TEST(AppOffscreen, RunEndsAtTheScriptsQuitOrWhenTheGameQuits) {
  {
    App app(Offscreen("7 quit\n20 keydown A\n"));
    app.Runtime().Scenes().Register("Empty", [](Engine::Scene& s) { AddCamera(s); });
    app.Runtime().Scenes().Load("Empty");
    RunToEnd(app);
    // Quit ends the run before step 7 itself runs, leaving steps 0 to 6; the later keydown does
    // not prolong it.
    EXPECT_EQ(app.StepsRun(), 7u);
  }
  {
    AppConfig c = Offscreen();
    // Bounds the run, far enough above 3 that a missed Quit shows in the step count.
    c.maxSteps = 1000;
    App app(c);
    struct Quitter : Engine::Component {
      int steps = 0;
      void OnFixedStep() override {
        if (++steps == 3) Engine::Application::Quit();
      }
    };
    app.Runtime().Scenes().Register("Quits", [](Engine::Scene& s) { s.CreateObject("Q").AddComponent<Quitter>(); });
    app.Runtime().Scenes().Load("Quits");
    RunToEnd(app);
    // The request is kept by Engine::Application, not by this App, so it is cleared for later
    // tests.
    Engine::Application::ClearQuit();
    EXPECT_EQ(app.StepsRun(), 3u);
  }
}

TEST(AppOffscreen, MissingFontStopsStartUpWithAClearMessage) {
  AppConfig c = Offscreen();
  c.font = "/nonexistent/misaki_gothic.ttf";
  // Another exception type would pass the catch and fail the test.
  try {
    App app(c);
    FAIL() << "started without a font";
  } catch (const Frontend::StartupError& e) {
    EXPECT_NE(std::string(e.what()).find("fonts-misaki"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("DIBO_FONT"), std::string::npos) << e.what();
  }
}

// TempDir makes only the parent folder, so App has to create "nested". The file is looked for
// after App is destroyed, so a write at shutdown counts too.
TEST(AppOffscreen, StoreLivesInTheDataFolder) {
  AppConfig c = Offscreen();
  fs::path dir = c.dataDir / "nested";
  c.dataDir = dir;
  {
    App app(c);
    Engine::KeyValueStore::Current().SetString("EntryName", "DIBO");
  }
  EXPECT_TRUE(fs::exists(dir / "store.json"));
}
