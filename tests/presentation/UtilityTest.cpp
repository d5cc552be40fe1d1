/*
 * Opacity helpers, frame-to-time conversion and shuffling are checked as plain functions, without
 * a scene. The float results are compared exactly, because callers test for fully opaque and fully
 * transparent by value. Only the shuffle test touches shared state, the process-wide random seed,
 * and it releases that again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "core/GameDefine.h"
#include "presentation/Utility.h"

namespace {

using Script::Utility;

TEST(UtilityTest, OpacityChangesOnlyTheAlpha) {
  Engine::Sprite sprite;
  Engine::TextLabel text;
  sprite.color = Engine::Color{0.1f, 0.2f, 0.3f, 0.9f};
  text.color = Engine::Color{0.4f, 0.5f, 0.6f, 0.9f};
  // Each setter is overloaded for sprites and labels. The pointer types of these two fields pick
  // the overload, which is why the same name appears twice in a row of the table.
  const struct {
    void (*sprite)(Engine::Sprite&);
    void (*text)(Engine::TextLabel&);
    float alpha;
  } cases[] = {{Utility::SetOpacityHalf, Utility::SetOpacityHalf, 0.5f},
               {Utility::SetOpacityQuarter, Utility::SetOpacityQuarter, 0.25f},
               {Utility::SetOpacityNone, Utility::SetOpacityNone, 0.0f},
               {Utility::SetOpacityFull, Utility::SetOpacityFull, 1.0f}};
  for (auto c : cases) {
    c.sprite(sprite);
    c.text(text);
    EXPECT_EQ(sprite.color, (Engine::Color{0.1f, 0.2f, 0.3f, c.alpha}));
    EXPECT_EQ(text.color, (Engine::Color{0.4f, 0.5f, 0.6f, c.alpha}));
  }
  Utility::SetOpacity(sprite, 0.7f);
  Utility::SetOpacity(text, 0.3f);
  EXPECT_EQ(sprite.color.a, 0.7f);
  EXPECT_EQ(text.color.a, 0.3f);
  EXPECT_EQ(text.color.r, 0.4f);
}

TEST(UtilityTest, IncreaseAndDecreaseClampExactly) {
  Engine::Sprite sprite;
  sprite.color.a = 0.9f;
  Utility::IncreaseOpacity(sprite, 0.3f);
  EXPECT_EQ(sprite.color.a, 1.0f);
  EXPECT_TRUE(Utility::IsOpacityFull(sprite));
  sprite.color.a = 0.2f;
  Utility::DecreaseOpacity(sprite, 0.3f);
  EXPECT_EQ(sprite.color.a, 0.0f);
  EXPECT_TRUE(Utility::IsOpacityNone(sprite));
  sprite.color.a = 0.5f;
  Utility::DecreaseOpacity(sprite, 0.25f);
  EXPECT_EQ(sprite.color.a, 0.25f);
  EXPECT_FALSE(Utility::IsOpacityNone(sprite));
  EXPECT_FALSE(Utility::IsOpacityFull(sprite));
}

// Partial seconds are dropped, not rounded. 4000 seconds of frames read 1:06:40, and one frame
// fewer already reads 1:06:39. Hours do not wrap at a day, so 25 stays 25.
TEST(UtilityTest, FrameCountsAsHoursMinutesAndSeconds) {
  constexpr uint32_t FPS = Script::GameDefine::FPS;
  const struct {
    uint32_t frames, hours, minutes, seconds;
  } cases[] = {
      {(3600 + 6 * 60 + 40) * FPS, 1, 6, 40},
      {(3600 + 6 * 60 + 40) * FPS - 1, 1, 6, 39},
      {3599 * FPS, 0, 59, 59},
      {25 * 3600 * FPS, 25, 0, 0},
      {49, 0, 0, 0},
      {0, 0, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(Utility::GetHourFromFrameCount(FPS, c.frames), c.hours) << c.frames;
    EXPECT_EQ(Utility::GetMinuteFromFrameCount(FPS, c.frames), c.minutes) << c.frames;
    EXPECT_EQ(Utility::GetSecondFromFrameCount(FPS, c.frames), c.seconds) << c.frames;
  }
  EXPECT_EQ(Utility::GetTotalSecond(FPS, 3600 * FPS + 1), 3600u);
}

TEST(UtilityTest, ShuffleIsAFairPermutationAndLeavesItsArgument) {
  // A fixed seed makes the counts below the same on every run, so the statistical check cannot
  // fail now and then.
  Engine::Random::SeedProcess(5);
  const std::vector<int> input = {1, 2, 3, 4};
  std::map<int, int> lasts;
  for (int trial = 0; trial < 4000; ++trial) {
    auto out = Utility::Shuffle(input);
    ASSERT_EQ(input, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(std::is_permutation(out.begin(), out.end(), input.begin()));
    ++lasts[out.back()];
  }
  Engine::Random::UnseedProcess();
  // Each of the four values should come last in about 4000 / 4 = 1000 trials. The margin of 150
  // either way allows for chance but catches a shuffle that favours some values.
  for (int v : input) {
    EXPECT_GT(lasts[v], 850) << v;
    EXPECT_LT(lasts[v], 1150) << v;
  }
  // Inputs with no element or just one have nothing to swap and must come back unchanged.
  EXPECT_TRUE(Utility::Shuffle(std::vector<int>{}).empty());
  EXPECT_EQ(Utility::Shuffle(std::vector<int>{9}), std::vector<int>{9});
}

}  // namespace
