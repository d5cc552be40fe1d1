/*
 * A fade is started on a controller wired to a cover sprite and then advanced one fixed step at a
 * time, while the tests check the cover's alpha, the step count and the fade type. One controller
 * runs many fades in a row, so each start has to reset what the previous fade left behind. The
 * exact step counts matter because they decide how long a fade lasts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "presentation/FadeController.h"
#include "presentation/Utility.h"

namespace {

using Script::FadeController;

class FadeControllerTest : public testing::Test {
 protected:
  void SetUp() override { fade.fadeSprite = &cover; }
  // Fixed steps until the fade ends (a bound keeps a broken fade from hanging the test).
  int StepsToEnd() {
    int steps = 0;
    while (fade.IsDuringFade() && steps < 1000) {
      fade.OnFixedStep();
      ++steps;
    }
    return steps;
  }
  Engine::Sprite cover;
  FadeController fade;
};

// On paper 0.025 needs 40 steps, but rounding in single precision leaves the alpha just short of
// its end, so a 41st step is needed. Calculating in double could change these counts.
TEST_F(FadeControllerTest, StepCountsWithSinglePrecision) {
  const struct {
    float amount;
    int steps;
  } cases[] = {{0.1f, 10}, {0.05f, 20}, {0.025f, 41}};
  for (auto c : cases) {
    fade.StartFadeOut(c.amount);
    EXPECT_EQ(StepsToEnd(), c.steps) << "out " << c.amount;
    EXPECT_EQ(cover.color.a, 1.0f);
    EXPECT_EQ(fade._frameCount, static_cast<uint32_t>(c.steps));
    fade.StartFadeIn(c.amount);
    EXPECT_EQ(StepsToEnd(), c.steps) << "in " << c.amount;
    EXPECT_EQ(cover.color.a, 0.0f);
  }
}

TEST_F(FadeControllerTest, FadeOutIsStillRunningOneStepBeforeItsEnd) {
  fade.StartFadeOut(0.05f);
  EXPECT_EQ(cover.color.a, 0.0f);
  // Nineteen steps of 0.05 reach about 0.95, so the twentieth is the one that finishes.
  for (int i = 0; i < 19; ++i) fade.OnFixedStep();
  EXPECT_TRUE(fade.IsDuringFade());
  EXPECT_EQ(fade._type, FadeController::Type::Out);
  fade.OnFixedStep();
  EXPECT_FALSE(fade.IsDuringFade());
  // Idle: the cover stays where the fade left it.
  fade.OnFixedStep();
  EXPECT_EQ(cover.color.a, 1.0f);
}

TEST_F(FadeControllerTest, StartReplacesARunningFadeAtOnce) {
  fade.StartFadeOut(0.1f);
  for (int i = 0; i < 5; ++i) fade.OnFixedStep();
  // The cover is about half opaque here. A new fade does not continue from that value but starts
  // at full opacity, and therefore takes all 10 steps.
  fade.StartFadeIn(0.1f);
  EXPECT_EQ(cover.color.a, 1.0f);
  EXPECT_EQ(fade._frameCount, 0u);
  EXPECT_EQ(fade._type, FadeController::Type::In);
  EXPECT_EQ(StepsToEnd(), 10);
}

TEST_F(FadeControllerTest, ImmediateFadeInClearsTheCoverButKeepsTheType) {
  fade.StartFadeOut(0.1f);
  fade.OnFixedStep();
  fade.ImmediateFadeIn();
  EXPECT_EQ(cover.color.a, 0.0f);
  // The type still names the last started fade, so it does not tell whether the cover is visible.
  EXPECT_EQ(fade._type, FadeController::Type::Out);
}

TEST_F(FadeControllerTest, KeepsTheCoverColour) {
  // The initial alpha of 0.5 is replaced when the fade starts, while red, green and blue must come
  // through unchanged.
  cover.color = Engine::Color{0.2f, 0.3f, 0.4f, 0.5f};
  fade.StartFadeOut(0.1f);
  StepsToEnd();
  EXPECT_EQ(cover.color, (Engine::Color{0.2f, 0.3f, 0.4f, 1.0f}));
}

// With fadeSprite unset, the start call throws instead of running a fade that nobody would see.
TEST(FadeControllerWiringTest, StartWithoutACoverIsAnError) {
  FadeController fade;
  EXPECT_THROW(fade.StartFadeIn(0.1f), std::logic_error);
}

}  // namespace
