// The front end when the outside world fails: a records service that drops the connection in the
// middle of its answer, met by the real HTTP client and the title scene; and a controller pulled
// out while its buttons are held, through SDL's own event path (a virtual joystick under the dummy
// video driver).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "content/Content.h"
#include "content/ShownObject.h"
#include "frontend/RawServer.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Runtime.h"
#include "platform/sdl/App.h"
#include "platform/sdl/SocketHttpClient.h"
#include "platform/sdl/InputMap.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How a connection to the fake service ends.
enum class Drop : int32_t {
  MidBody = 0,            // headers with a length, part of the body, then closed
  MidBodyNoLength = 1,    // no length, part of the body, then closed: looks complete to the client
  ResetBeforeAnswer = 2,  // the request read, then a reset instead of an answer
  Answer = 3,             // a whole, good answer
};

// How the fake service treats its first connection; every later one gets a good version answer.
RawServer::Plan DropFirst(Drop drop) {
  return [drop](int n) -> RawServer::Answer {
    const std::string body = "{\"result\":true}";
    const std::string json = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    switch (n == 0 ? drop : Drop::Answer) {
      case Drop::MidBody:
        return {json + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, 6)};
      case Drop::MidBodyNoLength:
        return {json + "Connection: close\r\n\r\n" + body.substr(0, 6)};
      case Drop::ResetBeforeAnswer:
        return {"", true};
      case Drop::Answer:
        break;
    }
    return {json + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body};
  };
}

class TitleOverRealHttp : public testing::TestWithParam<Drop> {
 protected:
  TitleOverRealHttp() {
    Engine::Screen::Set(540, 960);
    Engine::Application::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    Content::RegisterScenes(runtime.Scenes());
  }
  ~TitleOverRealHttp() override {
    Engine::Application::SetLogSink(nullptr);
    Engine::Application::SetRecordsBaseUrl(DIBO_RECORDS_URL);
  }

  Engine::GameObject* Shown(const std::string& name) { return ShownObject(*runtime.Scenes().Active(), name); }
  bool IsShown(const std::string& name) { return Shown(name) != nullptr; }
  // Frames in real time, as the loop runs them, until done or a few seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    auto until = Clock::now() + std::chrono::seconds(8);
    while (!done() && Clock::now() < until) {
      runtime.Steps(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void Tap(const std::string& name) {
    Engine::GameObject* o = Shown(name);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    Engine::Scene& scene = *runtime.Scenes().Active();
    Engine::Vec3 p = o->transform.WorldPosition();
    Engine::Vec3 cam = scene.Find("Camera")->transform.WorldPosition();
    Engine::Vec2 at{67.5f + (p.x - cam.x), 120.0f - (p.y - cam.y)};
    runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Press, at);
    runtime.Steps(1);
    runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Release, at);
    runtime.Steps(1);
  }

  Engine::MemoryKeyValueStore store;
  Frontend::SocketHttpClient http;
  Engine::Runtime runtime{Engine::Runtime::Services{&store, &http, nullptr}};
  std::vector<std::string> log;
};

TEST_P(TitleOverRealHttp, DroppedAnswerShowsTheNetworkErrorAndAskingAgainGetsThrough) {
  RawServer server(DropFirst(GetParam()));
  ASSERT_TRUE(server.Ok());
  Engine::Application::SetRecordsBaseUrl(server.Url("/"));
  runtime.Scenes().Load("Title");
  ASSERT_TRUE(RunUntil([&] { return IsShown("NetworkErrorPopup"); })) << "no popup after the dropped answer";
  EXPECT_FALSE(IsShown("StartButton"));
  EXPECT_FALSE(log.empty()) << "the failure is not in the log";

  Tap("ReGet");
  EXPECT_FALSE(IsShown("NetworkErrorPopup"));
  ASSERT_TRUE(RunUntil([&] { return IsShown("StartButton"); }));
  EXPECT_FALSE(IsShown("NetworkErrorPopup"));
  EXPECT_EQ(server.Connections(), 2);
}

void PrintTo(Drop drop, std::ostream* out) {
  *out << "drop " << static_cast<int>(drop);
}

std::string DropName(const testing::TestParamInfo<Drop>& info) {
  switch (info.param) {
    case Drop::MidBody:
      return "MidBody";
    case Drop::MidBodyNoLength:
      return "MidBodyNoLength";
    case Drop::ResetBeforeAnswer:
      return "ResetBeforeAnswer";
    case Drop::Answer:
      return "Answer";
  }
  throw std::out_of_range("drop");
}

INSTANTIATE_TEST_SUITE_P(Drops, TitleOverRealHttp,
                         testing::Values(Drop::MidBody, Drop::MidBodyNoLength, Drop::ResetBeforeAnswer), DropName);

// --- a controller pulled out during play ------------------------------------------------------

// Records, per frame, what the game sees of cross (button 1), L2 (an analog trigger) and the
// D-pad's horizontal axis.
struct PadProbe : Engine::Component {
  struct Seen {
    bool cross, crossUp, l2, l2Up;
    float horizontal;
  };
  std::vector<Seen>* seen = nullptr;
  void OnFrame() override {
    seen->push_back(Seen{Engine::Input::GetButton(1), Engine::Input::GetButtonUp(1),
                         Engine::Input::GetButton(Frontend::BUTTON_L2), Engine::Input::GetButtonUp(Frontend::BUTTON_L2),
                         Engine::Input::GetAxis("Horizontal")});
  }
};

// Sets an environment variable for the life of the object (later tests in this process and the
// programs they start see the old value again).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// How the removal reaches the front end: SDL's own, which lets go of the buttons first, or a
// removal with no releases before it (as when those events are lost or filtered).
enum class Removal : int32_t { Detached = 0, RemovedEventOnly = 1 };

void PrintTo(Removal removal, std::ostream* out) {
  *out << (removal == Removal::Detached ? "detached" : "removed event only");
}

class ControllerUnplugged : public testing::TestWithParam<Removal> {};

TEST_P(ControllerUnplugged, HeldButtonsTriggerAndDpadAreLetGoWhenTheControllerGoesAway) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  // The dummy window never has the keyboard focus, and without it SDL drops controller presses.
  ScopedEnv background("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  Frontend::AppConfig config;
  config.fitToDisplay = false;
  config.dataDir = fs::temp_directory_path() / ("dibo-fe-faults-" + std::to_string(getpid()));
  Frontend::App app(config);
  std::vector<PadProbe::Seen> seen;
  app.Runtime().Scenes().Register("Pad", [&](Engine::Scene& s) {
    s.CreateObject("Camera").AddComponent<Engine::Camera>();
    s.CreateObject("Probe").AddComponent<PadProbe>().seen = &seen;
  });
  app.Runtime().Scenes().Load("Pad");

  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) GTEST_SKIP() << "this SDL cannot make a virtual controller: " << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(device)) << "the virtual joystick is not seen as a game controller";
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(app.Frame());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  frames(3);  // the front end opens the controller it was told of

  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
  frames(3);
  ASSERT_FALSE(seen.empty());
  const PadProbe::Seen held = seen.back();
  ASSERT_TRUE(held.cross && held.l2 && held.horizontal == -1.0f)
      << "the held buttons never arrived: cross " << held.cross << ", L2 " << held.l2 << ", horizontal "
      << held.horizontal;

  const size_t before = seen.size();
  if (GetParam() == Removal::Detached) {
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  } else {
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = SDL_JoystickInstanceID(pad);
    ASSERT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
  }
  frames(5);
  ASSERT_GT(seen.size(), before);
  // The frame that hears of the removal sees the buttons go up; after it nothing is held.
  EXPECT_TRUE(seen[before].crossUp);
  EXPECT_TRUE(seen[before].l2Up);
  for (size_t i = before; i < seen.size(); ++i) {
    EXPECT_FALSE(seen[i].cross) << "frame " << i - before << " after the removal";
    EXPECT_FALSE(seen[i].l2) << "frame " << i - before << " after the removal";
    EXPECT_EQ(seen[i].horizontal, 0.0f) << "frame " << i - before << " after the removal";
  }
  if (GetParam() == Removal::RemovedEventOnly) {
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
  }
  std::error_code ec;
  fs::remove_all(config.dataDir, ec);
}

INSTANTIATE_TEST_SUITE_P(Ways, ControllerUnplugged, testing::Values(Removal::Detached, Removal::RemovedEventOnly),
                         [](const testing::TestParamInfo<Removal>& info) {
                           return std::string(info.param == Removal::Detached ? "Detached" : "RemovedEventOnly");
                         });

}  // namespace
