/*
 * Drives step sequences through an EventExecutor one fixed step at a time and checks in which step
 * each one starts, ends and hands over. The camera tests also call IncludeToTarget directly, to
 * check the distance of single moves. Counting starts at S0, and an executor reports its end in
 * the step after its last step has finished, which is why the expected numbers are one higher than
 * the work itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "adventure/CameraController.h"
#include "adventure/EventExecutor.h"
#include "adventure/IncludeToTarget.h"
#include "adventure/WaitStep.h"
#include "platform/Scene.h"

namespace {

using namespace Script::AdventureScene;

// A step that ends itself in OnStart, or after `lastFrame` of its own steps, and logs its calls
// with the fixed step in which they happen.
struct LoggingStep : Step {
  LoggingStep(std::vector<std::string>& log, const int& now, std::string tag, bool endAtStart)
      : log_(log), now_(now), tag_(std::move(tag)), endAtStart_(endAtStart) {}
  void OnStart(EventContainer&) override {
    log_.push_back(tag_ + ".start@" + std::to_string(now_));
    if (endAtStart_) isEnd = true;
  }
  void OnEnd(EventContainer&) override { log_.push_back(tag_ + ".end@" + std::to_string(now_)); }
  std::vector<std::string>& log_;
  // A reference, so each log entry carries the loop's current value; the counter and the log must
  // outlive the step.
  const int& now_;
  std::string tag_;
  bool endAtStart_;
};

// Runs the executor from S0 and returns the fixed step in which it reports its end.
int RunUntilEnd(EventExecutor& ee, EventContainer& ec, int& now, int limit = 1000) {
  // OnStart has to come first: an executor that was never started already reports its end, so the
  // loop would return 0 at once. A result of -1 means the limit ran out.
  ee.OnStart(ec);
  for (now = 0; now < limit; ++now) {
    ee.OnEnterFrame(ec);
    if (ee.IsEnd()) return now;
  }
  return -1;
}

TEST(EventExecutorTest, StepsThatEndInOnStartAdvanceOneFixedStepEach) {
  std::vector<std::string> log;
  int now = 0;
  EventContainer ec;
  Steps steps;
  for (const char* tag : {"a", "b", "c"}) steps.push_back(std::make_unique<LoggingStep>(log, now, tag, true));
  EventExecutor ee(std::move(steps));
  EXPECT_EQ(RunUntilEnd(ee, ec, now), 3);  // one step after the last one's only step
  // The end of one step and the start of the next share a fixed step: a ends and b starts in S1.
  EXPECT_EQ(log, (std::vector<std::string>{"a.start@0", "a.end@1", "b.start@1", "b.end@2", "c.start@2", "c.end@3"}));
}

TEST(EventExecutorTest, DoesNothingBeforeOnStartOrAfterItsEnd) {
  std::vector<std::string> log;
  int now = 0;
  EventContainer ec;
  Steps steps;
  steps.push_back(std::make_unique<LoggingStep>(log, now, "a", true));
  EventExecutor ee(std::move(steps));
  EXPECT_TRUE(ee.IsEnd());
  ee.OnEnterFrame(ec);
  EXPECT_TRUE(log.empty());
  RunUntilEnd(ee, ec, now);
  const size_t calls = log.size();
  ee.OnEnterFrame(ec);
  EXPECT_EQ(log.size(), calls);
}

TEST(EventExecutorTest, EmptySequenceIsRejected) {
  EXPECT_THROW(EventExecutor(Steps{}), std::logic_error);
}

TEST(WaitStepTest, LastsOneFixedStepMoreThanItsCount) {
  for (uint32_t n : {0u, 1u, 25u, 80u}) {
    EventContainer ec;
    Steps steps;
    steps.push_back(std::make_unique<WaitStep>(n));
    EventExecutor ee(std::move(steps));
    int now = 0;
    // The wait covers S0..Sn, the executor notices in S(n+1).
    EXPECT_EQ(RunUntilEnd(ee, ec, now), static_cast<int>(n) + 1) << n;
  }
}

class IncludeToTargetTest : public testing::Test {
 protected:
  IncludeToTargetTest() {
    camera = &scene.CreateObject("Camera").AddComponent<CameraController>();
    // The pan reaches the camera through the container, so this must be set before any step runs.
    ec.cameraController = camera;
  }
  Engine::Scene scene{"Pan"};
  CameraController* camera;
  EventContainer ec;
};

TEST_F(IncludeToTargetTest, PansVerticallyTwelveUnitsAStepAndLandsOnTheTarget) {
  camera->SetPosition(Engine::Vec3{96, -192, -10});
  IncludeToTarget step(Engine::Vec2{96, 0}, 12);
  int steps = 0;
  // 192 units at 12 a step take 16 steps; the cap of 100 keeps a pan that never arrives from
  // hanging the test.
  while (!step.IsEnd(ec) && steps < 100) {
    step.OnEnterFrame(ec);
    ++steps;
  }
  EXPECT_EQ(steps, 16);
  EXPECT_EQ(camera->GetPosition(), (Engine::Vec3{96, 0, -10}));  // x and depth untouched
}

TEST_F(IncludeToTargetTest, LastMoveIsClampedToTheRemainingDistanceInBothDirections) {
  camera->SetPosition(Engine::Vec3{0, 10, -1});
  // From 10 to -10 is 20 units: the first move takes 12 and reaches -2, the second only the
  // remaining 8.
  IncludeToTarget down(Engine::Vec2{0, -10}, 12);
  down.OnEnterFrame(ec);
  EXPECT_FLOAT_EQ(camera->GetPosition().y, -2);
  EXPECT_FALSE(down.IsEnd(ec));
  down.OnEnterFrame(ec);
  EXPECT_FLOAT_EQ(camera->GetPosition().y, -10);
  EXPECT_TRUE(down.IsEnd(ec));
  EXPECT_FLOAT_EQ(down.GetChangePositionAmount(5, 100), 12);
  // The amount is a distance without sign: 100 to 95 gives 5, not -5.
  EXPECT_FLOAT_EQ(down.GetChangePositionAmount(100, 95), 5);
}

TEST_F(IncludeToTargetTest, TargetOnTheCameraRowEndsAfterOneStepWithoutMoving) {
  camera->SetPosition(Engine::Vec3{4, 48, -10});
  Steps steps;
  steps.push_back(std::make_unique<IncludeToTarget>(Engine::Vec2{4, 48}, 12));
  EventExecutor ee(std::move(steps));
  int now = 0;
  EXPECT_EQ(RunUntilEnd(ee, ec, now), 1);
  EXPECT_EQ(camera->GetPosition(), (Engine::Vec3{4, 48, -10}));
}

}  // namespace
