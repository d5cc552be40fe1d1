/*
 * Drives a whole Runtime by hand, passing made-up frame times to Frame, and checks what a frame
 * does and in which order: fixed steps, frame hooks, routines, late hooks, then a pending scene
 * switch. The fixture loads a small scene whose Recorder logs its hooks, and tests hang callbacks
 * or routines on it. Routines report through counters and flags that outlive them, so their end
 * can be checked after their frames are gone. The touch tests add overlapping buttons and compare
 * the press and release values gathered in one list.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Recorder.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "platform/Time.h"

using namespace Engine;
using EngineTest::Log;
using EngineTest::Recorder;
using Strings = std::vector<std::string>;

namespace {

// Flags its destruction, so a test sees a routine frame go away.
struct Alive {
  bool* gone;
  ~Alive() { *gone = true; }
};

// Has no end of its own, so gone turns true only when someone outside destroys the suspended
// frame.
Routine CountFrames(int& n, bool& gone) {
  Alive a{&gone};
  for (;;) {
    ++n;
    co_await NextFrame{};
  }
}

Routine LogEachFrame(Log& log) {
  for (;;) {
    log.Add("routine:resume");
    co_await NextFrame{};
  }
}

// Stops (or destroys) what runs it from inside; it ends at its next wait.
Routine EndItself(Component& c, bool destroyObject, int& n) {
  ++n;
  co_await NextFrame{};
  if (destroyObject)
    c.gameObject().GetScene().Destroy(c.gameObject());
  else
    c.StopAllRoutines();
  // Still reached, because a routine that stops itself is running at that moment and goes on to
  // its next wait. The increment after that wait is not reached, so one run adds 2 to n.
  ++n;
  co_await NextFrame{};
  ++n;
}

Routine FailOnSecondFrame() {
  co_await NextFrame{};
  throw std::runtime_error("routine failed");
}

Routine AwaitRequest(std::shared_ptr<HttpRequest> r, int& resumedAfter, int& frames) {
  co_await WaitFor(r);
  resumedAfter = frames;
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    // Input state is shared by the process, so whatever an earlier test left held is dropped
    // before the scene loads.
    Input::State().ReleaseAll();
    Input::State().BeginFrame();
    // The callback builds the scene on load. Its recorder pointer is good only while "Main" is
    // loaded; after a switch to "Other" it dangles.
    rt.Scenes().Register("Main", [this](Scene& s) {
      s.CreateObject("Camera").AddComponent<Camera>();
      recorder = &s.CreateObject("Obj").AddComponent<Recorder>(log, "obj");
    });
    rt.Scenes().Register("Other", [this](Scene& s) { s.CreateObject("Other").AddComponent<Recorder>(log, "other"); });
    rt.Scenes().Load("Main");
  }
  Scene& S() { return *rt.Scenes().Active(); }

  // Order matters: members go away in reverse, so the log, counters, flags and events declared
  // ahead of rt are still there while its scene shuts down and hooks, routines and buttons write
  // to them.
  Log log;
  int n = 0, n2 = 0;  // routine counters: they outlive the runtime that owns the routines
  bool gone = false, gone2 = false;
  std::vector<int> events;  // touch callbacks; leaving the scene at teardown still releases buttons
  Runtime rt{Runtime::Services{}};
  Recorder* recorder = nullptr;
};

TEST_F(RuntimeTest, FiftyFixedStepsPerSimulatedSecondAtAnyFrameRate) {
  // 60 frames of 1/60 s make one second, which is 50 steps of 0.02 s. The 144 shorter frames add
  // another second and must bring the total to exactly 100, with no step lost to rounding.
  for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);
  EXPECT_EQ(Time::FixedStepCount(), 50u);
  EXPECT_EQ(log.Count("obj:fixed"), 50);
  EXPECT_EQ(log.Count("obj:frame"), 60);
  for (int i = 0; i < 144; ++i) rt.Frame(1.0 / 144);
  EXPECT_EQ(Time::FixedStepCount(), 100u);
  EXPECT_NEAR(Time::TimeSinceStart(), 2.0, 1e-9);
}

TEST_F(RuntimeTest, CatchUpIsBoundedAndTheExcessDropped) {
  rt.Frame(1.0);  // a stall: 50 steps due
  EXPECT_EQ(Time::FixedStepCount(), static_cast<uint64_t>(Runtime::MAX_STEPS_PER_FRAME));
  rt.Frame(0.02);
  // One step on top of the 5 from the stall: the other 45 that were due are gone, not postponed.
  EXPECT_EQ(Time::FixedStepCount(), 6u);
}

TEST_F(RuntimeTest, TimeScaleZeroPausesFixedStepsButNotFrames) {
  Time::SetTimeScale(0);
  rt.Frame(0.1);
  EXPECT_EQ(log.Count("obj:fixed"), 0);
  EXPECT_EQ(log.Count("obj:frame"), 1);
  Time::SetTimeScale(2);
  // 0.02 s at double speed is 0.04 s of game time, hence two steps. The 0.1 s spent at scale 0
  // adds nothing.
  rt.Frame(0.02);
  EXPECT_EQ(log.Count("obj:fixed"), 2);
  EXPECT_NEAR(Time::TimeSinceStart(), 0.04, 1e-12);
  // The scale is static state and would otherwise carry over into later tests.
  Time::SetTimeScale(1);
}

TEST_F(RuntimeTest, FrameRunsFixedStepsThenFrameRoutinesThenLate) {
  // Uses up the first-frame hook, which would otherwise show in the lines compared below. No time
  // passes, so no fixed step runs.
  rt.Frame(0);
  recorder->StartRoutine(LogEachFrame(log));  // first step now, between frames
  log.lines.clear();
  rt.Frame(0.02);
  EXPECT_EQ(log.lines, (Strings{"obj:fixed", "obj:frame", "routine:resume", "obj:late"}));
}

TEST_F(RuntimeTest, RoutineStepsAtOnceThenOncePerFrame) {
  recorder->onFrame = [&](Recorder& r) {
    if (!r.HasRunningRoutine()) r.StartRoutine(CountFrames(n, gone));
  };
  rt.Frame(0.1);  // started in OnFrame: stepped once, not resumed again in the same frame
  EXPECT_EQ(n, 1);
  rt.Frame(0.1);
  rt.Frame(0.1);
  EXPECT_EQ(n, 3);  // several fixed steps per frame change nothing
}

TEST_F(RuntimeTest, RoutineStartedInAFixedStepIsResumedAfterThatFramesOnFrame) {
  recorder->onFixed = [&](Recorder& r) {
    if (!r.HasRunningRoutine()) r.StartRoutine(LogEachFrame(log));
  };
  rt.Frame(0.02);
  // One resume is the immediate first step inside OnFixedStep, the other comes from the routine
  // pass later in the same frame.
  EXPECT_EQ(log.Count("routine:resume"), 2);
}

TEST(Routines, SceneDrivenWithoutARuntimeResumesRoutinesOncePerFramePass) {
  Log log;
  Scene scene("S");
  auto& r = scene.CreateObject("O").AddComponent<Recorder>(log, "o");
  scene.Activate();
  r.StartRoutine(LogEachFrame(log));
  scene.RunFrame();
  scene.RunFrame();
  // One step at the start and one for each RunFrame.
  EXPECT_EQ(log.Count("routine:resume"), 3);
}

TEST_F(RuntimeTest, RoutineDiesWithItsComponentOrObject) {
  auto& other = S().CreateObject("Other").AddComponent<Recorder>(log, "other");
  recorder->StartRoutine(CountFrames(n, gone));
  other.StartRoutine(CountFrames(n2, gone2));
  rt.Frame(0);
  S().Destroy(*recorder);
  S().Destroy(other.gameObject());
  EXPECT_TRUE(gone);
  EXPECT_TRUE(gone2);
  rt.Frame(0);
  // Start and one frame give 2; the frame after the destruction must not add to it.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(n2, 2);
}

TEST_F(RuntimeTest, RoutineMayStopOrDestroyWhatRunsIt) {
  auto& other = S().CreateObject("Other").AddComponent<Recorder>(log, "other");
  recorder->StartRoutine(EndItself(*recorder, false, n));
  recorder->StartRoutine(CountFrames(n2, gone2));  // stopped along with it
  other.StartRoutine(EndItself(other, true, n));
  for (int i = 0; i < 3; ++i) rt.Frame(0);
  EXPECT_EQ(n, 4);  // each ran to the wait after its stop
  EXPECT_TRUE(gone2);
  // Only its first step at the start counts: the routine started before it is resumed first and
  // stops both.
  EXPECT_EQ(n2, 1);
  EXPECT_FALSE(recorder->HasRunningRoutine());
  EXPECT_EQ(S().Find("Other"), nullptr);
}

TEST_F(RuntimeTest, RoutineOfAnInactiveObjectWaits) {
  recorder->StartRoutine(CountFrames(n, gone));
  recorder->gameObject().SetActive(false);
  rt.Frame(0);
  rt.Frame(0);
  EXPECT_EQ(n, 1);
  recorder->gameObject().SetActive(true);
  rt.Frame(0);
  // The routine goes on from where it waited instead of starting anew, so the two inactive frames
  // cost it nothing but time.
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(gone);
}

TEST_F(RuntimeTest, ErrorInARoutineReachesTheCaller) {
  recorder->StartRoutine(FailOnSecondFrame());
  EXPECT_THROW(rt.Frame(0), std::runtime_error);
  // The failed routine is dropped as the error passes through, so the next frame does not meet it
  // again.
  EXPECT_FALSE(recorder->HasRunningRoutine());
  EXPECT_NO_THROW(rt.Frame(0));
}

TEST_F(RuntimeTest, RoutineWaitingForARequestResumesTheFrameAfterItFinishes) {
  FakeHttpClient http;
  // The trailing 2 makes the answer arrive at the second pump, so the routine has to wait through
  // one full frame.
  http.handler = [](const HttpRequest&) { return FakeHttpClient::Answer{200, "{}", false, "", 2}; };
  HttpClient::SetCurrent(&http);
  int frames = 0, resumedAfter = -1;
  recorder->onFrame = [&](Recorder&) { ++frames; };
  recorder->StartRoutine(AwaitRequest(HttpClient::Get("http://x/"), resumedAfter, frames));
  rt.Frame(0);  // pump 1
  EXPECT_EQ(resumedAfter, -1);
  rt.Frame(0);  // pump 2 completes it before this frame's routines run
  // OnFrame has already counted the second frame when the routine resumes, hence 2.
  EXPECT_EQ(resumedAfter, 2);
  // The fake client is a local, so the global pointer to it must be cleared before it goes away.
  HttpClient::SetCurrent(nullptr);
}

TEST_F(RuntimeTest, HeldBackLoadSwitchesOnlyAtTheEndOfAnAllowedFrame) {
  Strings trace;
  Application::EnableTrace([&](std::string_view l) { trace.emplace_back(l); });
  auto op = rt.Scenes().LoadAsync("Other");
  op->allowActivation = false;
  for (int i = 0; i < 3; ++i) rt.Frame(0.02);
  EXPECT_EQ(S().Name(), "Main");
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(rt.Scenes().LoadAsync("Main"), op);  // a switch under way ignores further loads
  op->allowActivation = true;
  rt.Frame(0.02);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(S().Name(), "Other");
  EXPECT_EQ(log.Count("obj:deactivate"), 1);
  EXPECT_EQ(log.Count("other:activate"), 1);
  EXPECT_EQ(log.Count("other:fixed"), 0);  // switched after this frame's hooks
  // Three steps pass while the load is held back and a fourth in the frame that allows it, so the
  // switch is traced at step 4.
  EXPECT_EQ(trace, (Strings{R"({"step":4,"event":"scene","name":"Other"})"}));
  Application::EnableTrace(nullptr);
}

TEST_F(RuntimeTest, LoadFromAHookWaitsForTheEndOfTheFrame) {
  recorder->onFixed = [&](Recorder&) { rt.Scenes().Load("Other"); };
  rt.Frame(0.02);
  // The old scene still gets its late hook, though the load was asked for earlier, in the fixed
  // step.
  EXPECT_EQ(log.Count("obj:late"), 1);
  EXPECT_EQ(S().Name(), "Other");
}

TEST_F(RuntimeTest, LoadOfAnUnknownSceneNamesIt) {
  try {
    rt.Scenes().Load("Nowhere");
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
  }
}

TEST_F(RuntimeTest, KeyEdgesPumpedBeforeAFrameAreSeenInThatFrameOnly) {
  std::vector<int> downs, helds;
  recorder->onFrame = [&](Recorder&) {
    downs.push_back(Input::GetKeyDown(Key::W));
    helds.push_back(Input::GetKey(Key::W));
  };
  Input::State().SetKey(Key::W, true);
  rt.Frame(0);
  rt.Frame(0);
  EXPECT_EQ(downs, (std::vector<int>{1, 0}));
  EXPECT_EQ(helds, (std::vector<int>{1, 1}));
  // The key is still held from above, so this gives up, down, up between two frames. It ends
  // released, yet both edges must show in the next frame.
  Input::State().SetKey(Key::W, false);
  Input::State().SetKey(Key::W, true);
  Input::State().SetKey(Key::W, false);  // a tap inside one frame is still seen
  recorder->onFrame = [&](Recorder&) { downs.push_back(Input::GetKeyDown(Key::W) && Input::GetKeyUp(Key::W)); };
  rt.Frame(0);
  EXPECT_EQ(downs.back(), 1);
}

TEST_F(RuntimeTest, DrawChangedOnlyWhenSomethingVisibleChanged) {
  static const char* const XPM[] = {"2 2 1 1", ". c #ffffff", "..", ".."};
  // Static because the sprite gets a pointer to it and stays in the scene until the fixture is
  // torn down, after this function has returned.
  static const Image img{"dot", XPM};
  auto& sprite = S().CreateObject("Dot").AddComponent<Sprite>(&img);
  rt.Frame(0);
  EXPECT_TRUE(rt.DrawChanged());
  rt.Frame(0);
  EXPECT_FALSE(rt.DrawChanged());
  sprite.gameObject().transform.localPosition.x = 3;
  rt.Frame(0);
  EXPECT_TRUE(rt.DrawChanged());
  // Full transparency removes the draw command, which itself counts as a visible change and leaves
  // the list empty.
  sprite.color.a = 0;
  rt.Frame(0);
  EXPECT_TRUE(rt.DrawChanged());
  EXPECT_TRUE(rt.LastDrawList().commands.empty());
}

// Touches: two overlapping buttons at the world origin, which is the middle of a 540 x 960 screen.
class TouchTest : public RuntimeTest {
 protected:
  // Borrowed pointers into the scene, which owns the objects; they dangle once the object is
  // destroyed.
  struct Button {
    GameObject* object;
    BoxCollider2D* collider;
    TouchButton* button;
  };
  Button Make(const std::string& name, int order, int value) {
    GameObject& o = S().CreateObject(name);
    auto& c = o.AddComponent<BoxCollider2D>(Vec2{24, 24}, order);
    auto& b = o.AddComponent<TouchButton>();
    b.pressValue = value;
    // The sign tells the events apart: a button with value 2 adds 2 when pressed and -2 when
    // released.
    b.releaseValue = -value;
    b.onPress = [this](int v) { events.push_back(v); };
    b.onRelease = [this](int v) { events.push_back(v); };
    return Button{&o, &c, &b};
  }
  static constexpr Vec2 CENTRE{270, 480};
};

TEST_F(TouchTest, PressReachesOnlyTheTopmostEnabledColliderOnAnActiveObject) {
  Button low = Make("Low", 0, 1);
  Button high = Make("High", 5, 2);
  auto tap = [&] {
    rt.Touch(0, Runtime::TouchPhase::Press, CENTRE);
    rt.Touch(0, Runtime::TouchPhase::Release, CENTRE);
  };
  tap();
  high.collider->enabled = false;
  tap();
  high.collider->enabled = true;
  high.object->SetActive(false);
  tap();
  high.object->SetActive(true);
  Make("Newest", 5, 3);  // same order as High: the newer one is on top
  tap();
  // In order of the taps: High wins by its order 5, Low gets the two taps while High is disabled
  // or inactive, then Newest wins the tie.
  EXPECT_EQ(events, (std::vector<int>{2, -2, 1, -1, 1, -1, 3, -3}));
  EXPECT_FALSE(low.button->IsHeld());
}

TEST_F(TouchTest, ReleaseGoesToThePressedButtonWhereverTheTouchEnds) {
  Button a = Make("A", 0, 1);
  Button b = Make("B", 0, 2);
  b.object->transform.localPosition = {40, 0, 0};
  rt.Touch(7, Runtime::TouchPhase::Press, CENTRE);
  EXPECT_TRUE(a.button->IsHeld());
  // 4 screen pixels make one world unit, so 160 pixels to the right is x = 40, the middle of B.
  rt.Touch(7, Runtime::TouchPhase::Release, Vec2{CENTRE.x + 160, CENTRE.y});  // over B
  EXPECT_EQ(events, (std::vector<int>{1, -1}));
  EXPECT_FALSE(a.button->IsHeld());
}

TEST_F(TouchTest, PressOutsideEveryColliderOrOnTheEdgeOfOneMissesIt) {
  Make("A", 0, 1);
  // The box is 24 wide around the origin. 48 pixels land exactly on its edge and miss, while 47.6
  // pixels give x = 11.9 and hit, so only the second touch leaves an event.
  rt.Touch(0, Runtime::TouchPhase::Press, Vec2{CENTRE.x + 4 * 12, CENTRE.y});  // x = +12: right edge excluded
  rt.Touch(1, Runtime::TouchPhase::Press, Vec2{CENTRE.x + 4 * 11.9f, CENTRE.y});
  EXPECT_EQ(events, (std::vector<int>{1}));
}

TEST_F(TouchTest, HidingAHeldButtonReleasesIt) {
  Button a = Make("A", 0, 1);
  rt.Touch(0, Runtime::TouchPhase::Press, CENTRE);
  a.object->SetActive(false);
  EXPECT_EQ(events, (std::vector<int>{1, -1}));
  // The touch itself is still down, but its button was already released by the hiding, so lifting
  // it must not add a second release.
  rt.Touch(0, Runtime::TouchPhase::Release, CENTRE);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(TouchTest, CallbackMayDestroyItsOwnButton) {
  Button a = Make("A", 0, 1);
  a.button->onPress = [&](int) { S().Destroy(*a.object); };
  rt.Touch(0, Runtime::TouchPhase::Press, CENTRE);
  EXPECT_EQ(S().Find("A"), nullptr);
  // The touch outlives its button here, so this release must cope with a target that no longer
  // exists.
  rt.Touch(0, Runtime::TouchPhase::Release, CENTRE);
}

}  // namespace
