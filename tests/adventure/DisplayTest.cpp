/*
 * Checks the display parts of the adventure screen one by one, each in a small scene built for the
 * purpose. Objects are wired first, then usually activated so that the components take up their
 * references, and then OnFixedStep, OnFrame or OnLateFrame is called by hand, which makes each
 * step countable. Stamina, floor, mode and clock are shared by the whole process, so the tests
 * that change them set them back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "adventure/ActionButtonController.h"
#include "adventure/ArrowActionButtonController.h"
#include "adventure/ButtonsController.h"
#include "adventure/CameraController.h"
#include "adventure/DsvController.h"
#include "adventure/FadeInController.h"
#include "adventure/FadeOutController.h"
#include "adventure/FloorController.h"
#include "adventure/SuggestGoalController.h"
#include "adventure/TimerController.h"
#include "core/ValueManager.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "platform/Time.h"

namespace {

using namespace Script::AdventureScene;
using Script::ModeSelect;
using Script::ValueManager;

// --- iris ---

class IrisTest : public testing::Test {
 protected:
  IrisTest() {
    auto& fade = scene.CreateObject("fade");
    mask = &fade.CreateChild("Mask");
    // Set before Activate, because the fade in takes its upper limit from this scale.
    mask->transform.localScale = Engine::Vec2{5, 5};
    fic = &fade.AddComponent<FadeInController>();
    foc = &fade.AddComponent<FadeOutController>();
    scene.Activate();
  }
  // Reads x alone; a test that cares about y has to look at it separately.
  float Scale() const { return mask->transform.localScale.x; }
  Engine::Scene scene{"Iris"};
  Engine::GameObject* mask;
  FadeInController* fic;
  FadeOutController* foc;
};

// From scale 5 the mask shrinks on steps 2, 4, 6, 8 and 10, reaching 0 on the last of these.
// Completion is reported one pair later, on step 12.
TEST_F(IrisTest, FadeOutClosesOneUnitEverySecondStepAndEndsInStep2MPlus2) {
  EXPECT_FLOAT_EQ(fic->_maxScale, 5);
  foc->Invoke();
  EXPECT_FLOAT_EQ(Scale(), 5);  // Invoke leaves the scale
  int steps = 0;
  // The limit of 100 ends the loop if the fade never completes, so the test fails instead of
  // hanging.
  while (!foc->IsComplete() && steps < 100) {
    foc->OnFixedStep();
    ++steps;
    // The change comes on the even step and holds through the odd one, so both see 4.
    if (steps == 2 || steps == 3) {
      EXPECT_FLOAT_EQ(Scale(), 4);
    }
  }
  EXPECT_EQ(steps, 2 * 5 + 2);
  EXPECT_FLOAT_EQ(Scale(), 0);
  // Back at 0, so the next close begins with a full pair of steps.
  EXPECT_EQ(foc->_frameCount, 0u);
}

// A counter that ran while idle would make the length of a close depend on when Invoke is called.
TEST_F(IrisTest, FadeOutDoesNotCountWhileIdle) {
  for (int i = 0; i < 7; ++i) foc->OnFixedStep();
  EXPECT_EQ(foc->_frameCount, 0u);
  EXPECT_FLOAT_EQ(Scale(), 5);
}

// Counts changes of scale and not steps, because the first growth may come after one step or two.
TEST_F(IrisTest, FadeInOpensFromZeroToTheSceneScale) {
  fic->Invoke();
  EXPECT_FLOAT_EQ(Scale(), 0);
  int growths = 0;
  float last = 0;
  int steps = 0;
  while (!fic->IsComplete() && steps < 100) {
    fic->OnFixedStep();
    ++steps;
    // `last` moves along with each change, so a scale held over two steps is counted once.
    if (Scale() != last) ++growths, last = Scale();
  }
  EXPECT_EQ(growths, 5);
  EXPECT_FLOAT_EQ(Scale(), 5);
  EXPECT_EQ(mask->transform.localScale.y, 5);
}

// The idle step leaves the counter at 1, so the step after Invoke makes it 2, an even count, and
// the mask grows from 0 to 1.
TEST_F(IrisTest, FadeInCounterRunsBetweenFadesSoTheFirstGrowthMayComeAfterOneStep) {
  fic->OnFixedStep();  // idle, but counted: 1
  fic->Invoke();
  fic->OnFixedStep();  // 2: grows at once
  EXPECT_FLOAT_EQ(Scale(), 1);
}

// --- buttons ---

class ButtonsTest : public testing::Test {
 protected:
  ButtonsTest() {
    auto& root = scene.CreateObject("Buttons");
    bc = &root.AddComponent<ButtonsController>();
    // Same order as the names below, left, up, right, down; the addresses let the loop fill the
    // controller's members.
    ArrowActionButtonController** arrows[] = {&bc->arrowAcBuCoLeft, &bc->arrowAcBuCoUp, &bc->arrowAcBuCoRight,
                                              &bc->arrowAcBuCoDown};
    const char* names[] = {"Left", "Up", "Right", "Down"};
    for (int i = 0; i < 4; ++i) {
      auto& o = root.CreateChild(names[i]);
      o.AddComponent<Engine::Sprite>();
      auto& icon = o.CreateChild("Icon");
      icon.AddComponent<Engine::Sprite>();
      icon.AddComponent<Engine::Animator>();
      *arrows[i] = &o.AddComponent<ArrowActionButtonController>();
      (*arrows[i])->iconObject = &icon;
    }
    ActionButtonController** actions[] = {&bc->actionBuCoNg, &bc->actionBuCoSpark, &bc->actionBuCoRetire};
    for (auto* a : actions) {
      auto& o = root.CreateChild("Action");
      o.AddComponent<Engine::Sprite>();
      // This child gives the button a second sprite, which the transparency test counts.
      o.CreateChild("Icon").AddComponent<Engine::Sprite>();
      *a = &o.AddComponent<ActionButtonController>();
    }
    scene.Activate();
  }
  int IconState(ArrowActionButtonController* a) const { return a->_animatorIcon->GetInteger("StateType"); }
  // One digit per arrow, so a single comparison checks the marked arrow and the three unmarked
  // ones together.
  std::string Icons() const {
    std::string s;
    for (auto* a : {bc->arrowAcBuCoLeft, bc->arrowAcBuCoRight, bc->arrowAcBuCoDown, bc->arrowAcBuCoUp})
      s += std::to_string(IconState(a));
    return s;  // left, right, down, up
  }
  Engine::Scene scene{"Buttons"};
  ButtonsController* bc;
};

// There is no reset between cases, so each one also shows that the previous mark is removed: after
// "1000" the next must read "0100", not "1100".
TEST_F(ButtonsTest, GoIconMarksOnlyTheNamedArrow) {
  struct Case {
    ButtonsController::Icon icon;
    const char* icons;
  } cases[] = {{ButtonsController::Icon::Left, "1000"},
               {ButtonsController::Icon::Right, "0100"},
               {ButtonsController::Icon::Down, "0010"},
               {ButtonsController::Icon::Up, "0001"}};
  for (const Case& c : cases) {
    bc->SetGoIcon(c.icon);
    EXPECT_EQ(Icons(), c.icons);
  }
  bc->SetArrowIconAll();
  EXPECT_EQ(Icons(), "0000");
}

TEST_F(ButtonsTest, GoIconOutsideTheFourArrowsIsRejected) {
  bc->SetGoIcon(ButtonsController::Icon::Up);
  // The casts make values that match none of the four arrows; they have to throw and not pick an
  // arrow.
  EXPECT_THROW(bc->SetGoIcon(static_cast<ButtonsController::Icon>(0)), std::out_of_range);
  EXPECT_THROW(bc->SetGoIcon(static_cast<ButtonsController::Icon>(5)), std::out_of_range);
}

TEST_F(ButtonsTest, TransparencyHidesEverySpriteOfTheSevenAndTheIconAnimators) {
  bc->StartTransparent();
  for (auto* b : {static_cast<ActionButtonController*>(bc->arrowAcBuCoLeft),
                  static_cast<ActionButtonController*>(bc->arrowAcBuCoDown), bc->actionBuCoNg, bc->actionBuCoSpark,
                  bc->actionBuCoRetire}) {
    // The button's own sprite and its icon's. Asserted first, because with an empty array the loop
    // below would pass without checking anything.
    ASSERT_EQ(b->_spriteArray.size(), 2u);
    for (auto* s : b->_spriteArray) EXPECT_EQ(s->color.a, 0.0f);
  }
  EXPECT_FALSE(bc->arrowAcBuCoUp->_animatorIcon->enabled);
  // The go icon is still chosen while see-through; it shows once the buttons come back.
  bc->SetGoIcon(ButtonsController::Icon::Right);
  EXPECT_EQ(Icons(), "0100");
  EXPECT_FALSE(bc->arrowAcBuCoRight->_animatorIcon->enabled);

  bc->EndTransparent();
  // One plain button and one arrow are looked at, since both kinds have to come back.
  for (auto* s : bc->actionBuCoRetire->_spriteArray) EXPECT_EQ(s->color.a, 1.0f);
  for (auto* s : bc->arrowAcBuCoRight->_spriteArray) EXPECT_EQ(s->color.a, 1.0f);
  EXPECT_TRUE(bc->arrowAcBuCoRight->_animatorIcon->enabled);
}

// The icon object exists but carries no Animator, and the error has to come at activation, before
// any frame runs.
TEST(ArrowButtonWiringTest, IconWithoutAnAnimatorIsAWiringError) {
  Engine::Scene scene("Arrow");
  auto& o = scene.CreateObject("Left");
  auto& icon = o.CreateChild("Icon");
  o.AddComponent<ArrowActionButtonController>().iconObject = &icon;
  EXPECT_THROW(scene.Activate(), std::logic_error);
}

// --- meters ---

class MeterTest : public testing::Test {
 protected:
  // Stamina and floor live in ValueManager's static state, so they are reset before each test for
  // a known start and afterwards for the tests that follow.
  void SetUp() override { ValueManager::Init(); }
  void TearDown() override { ValueManager::Init(); }
  Engine::Scene scene{"Meters"};
};

// One unit of stamina is one unit of width: 48 - 44 = 4, then 4 - 4 = 0. The spark takes the value
// to -8, yet the width must stay 0, and the height is 4 throughout.
TEST_F(MeterTest, StaminaFillIsAsWideAsTheStaminaAndNeverNegative) {
  auto& dsv = scene.CreateObject("Dsv");
  auto& fill = dsv.CreateChild("Fill").AddComponent<Engine::Sprite>();
  fill.solid = true;
  fill.size = Engine::Vec2{48, 4};
  auto& meter = dsv.AddComponent<DsvController>();
  scene.Activate();
  meter.OnFrame();
  EXPECT_EQ(fill.size, (Engine::Vec2{48, 4}));
  for (int i = 0; i < 44; ++i) ValueManager::DecreaseDsv();
  meter.OnFrame();
  EXPECT_EQ(fill.size, (Engine::Vec2{4, 4}));
  for (int i = 0; i < 4; ++i) ValueManager::DecreaseDsv();
  meter.OnFrame();
  EXPECT_EQ(fill.size, (Engine::Vec2{0, 4}));
  ValueManager::DecreaseDsvBySpark();  // -8: a spark on an empty bar
  meter.OnFrame();
  EXPECT_EQ(fill.size, (Engine::Vec2{0, 4}));
}

// No child named "Fill" is made here, which must be reported at activation and not at the first
// frame.
TEST_F(MeterTest, StaminaMeterWithoutFillIsAWiringError) {
  scene.CreateObject("Dsv").AddComponent<DsvController>();
  EXPECT_THROW(scene.Activate(), std::logic_error);
}

TEST_F(MeterTest, FloorLabelShowsBasementFloor) {
  auto& o = scene.CreateObject("Floor");
  auto& text = o.AddComponent<Engine::TextLabel>();
  auto& floor = o.AddComponent<FloorController>();
  scene.Activate();
  floor.OnFrame();
  EXPECT_EQ(text.text, "B1F");
  // The count starts at 1, so eleven increases give 12, which also covers a two-digit floor.
  for (int i = 0; i < 11; ++i) ValueManager::IncreaseFloorNum();
  floor.OnFrame();
  EXPECT_EQ(text.text, "B12F");
}

// Fractions are cut off, not rounded: 725.5 is 12 minutes and 5.5 seconds and shows 00:12:05.
// Hours may grow past two digits, as 360000 / 3600 = 100, and a negative time reads as zero.
TEST(TimerTextTest, ClockShowsHoursMinutesSecondsWithTwoDigits) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"},    {65, "00:01:05"},      {725.5, "00:12:05"}, {3599.99, "00:59:59"},
               {3600, "01:00:00"}, {360000, "100:00:00"}, {-1, "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(TimerController::ClockText(c.seconds), c.text) << c.seconds;
}

TEST(TimerControllerTest, PauseStopsScaledTimeAndResumeRestartsIt) {
  Engine::Scene scene("Clock");
  auto& o = scene.CreateObject("Clock");
  auto& text = o.AddComponent<Engine::TextLabel>();
  auto& timer = o.AddComponent<TimerController>();
  scene.Activate();
  // Clears time left by earlier tests, so the clock sees just the 65.2 seconds added next.
  Engine::Time::Reset();
  Engine::Time::AddScaledTime(65.2);
  timer.OnFrame();
  EXPECT_EQ(text.text, "00:01:05");
  timer.Pause();
  EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
  timer.Resume();
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
  // The clock is shared, so the added time must not reach later tests.
  Engine::Time::Reset();
}

// --- camera ---

TEST(CameraControllerTest, CenteringFollowsTheTargetWithItsMarginsAndFixedStaysPut) {
  Engine::Scene scene("Camera");
  auto& camera = scene.CreateObject("Camera").AddComponent<CameraController>();
  auto& dibo = scene.CreateObject("Dibo");
  dibo.transform.localPosition = Engine::Vec3{96, -192, 0};
  camera.centeringMarginX = 2;
  camera.centeringMarginY = -30;
  camera.SetCenteringTarget(&dibo);
  // The target plus the margins: 96 + 2 = 98 and -192 - 30 = -222. The camera itself then sits at
  // z -1, while this position keeps the target's 0.
  EXPECT_EQ(camera.GetCenteringPosition(), (Engine::Vec3{98, -222, 0}));
  camera.OnLateFrame();
  EXPECT_EQ(camera.GetPosition(), (Engine::Vec3{98, -222, -1}));

  camera.cameraMode = CameraMode::Fixed;
  // Still centring, the camera would go to x 120 + 2 = 122; in Fixed mode it has to stay at 98.
  dibo.transform.localPosition = Engine::Vec3{120, -192, 0};
  camera.OnLateFrame();
  EXPECT_EQ(camera.GetPosition(), (Engine::Vec3{98, -222, -1}));
}

// --- goal suggestion ---

TEST(SuggestGoalControllerTest, ShowsTheLevelLabelAndTheFloorsToClear) {
  struct Case {
    ModeSelect mode;
    const char* label;
    const char* goal;
  } cases[] = {{ModeSelect::Easy, "かんたん", "5F"}, {ModeSelect::Ex, "げきむず", "20F"}};
  for (const Case& c : cases) {
    // Set before the scene is built, because the labels are filled during Activate; no frame is
    // run, and each mode therefore gets a new scene.
    ValueManager::SetModeSelect(c.mode);
    Engine::Scene scene("Suggest");
    auto& o = scene.CreateObject("SuggestGoal");
    auto& sgc = o.AddComponent<SuggestGoalController>();
    sgc.modeText = &o.CreateChild("Mode").AddComponent<Engine::TextLabel>();
    sgc.goalText = &o.CreateChild("Goal").AddComponent<Engine::TextLabel>();
    scene.Activate();
    EXPECT_EQ(sgc.modeText->text, c.label);
    EXPECT_EQ(sgc.goalText->text, c.goal);
  }
  // The last case leaves Ex in the shared state, so Easy is put back for other tests.
  ValueManager::SetModeSelect(ModeSelect::Easy);
}

}  // namespace
