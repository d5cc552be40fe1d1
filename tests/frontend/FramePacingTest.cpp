#include "platform/sdl/FramePacing.h"

#include <gtest/gtest.h>

#include <string>

using Frontend::FramePacing;

namespace {

// Runs the frames of `shown` ('x' presented a change, '.' did not, 'i' input came after a still
// frame) and returns the intervals waited after each, as digits.
std::string Waits(const std::string& shown) {
  FramePacing pacing;
  std::string out;
  for (char c : shown) {
    int n = pacing.AfterFrame(c == 'x');
    if (c == 'i') {
      pacing.OnInput();
      n = 1;
    }
    out += static_cast<char>('0' + n);
  }
  return out;
}

}  // namespace

TEST(FramePacing, RestsAfterStillFramesKeepsRestingThroughLoneChangesAndLeavesItForMotionOrInput) {
  struct Case {
    const char* shown;
    const char* waits;
    const char* why;
  };
  const Case cases[] = {
      {"xxxxxx", "111111", "motion never rests"},
      {"x....", "11113", "the fourth still frame in a row rests"},
      {"x....x...x..", "111133333333", "a clock tick or a slow animation frame keeps the rest"},
      {"x....xx", "1111331", "two changes in a row are motion: the full rate again"},
      {"x....xxx....", "111133111113", "after the motion, still frames rest again"},
      {"x....i..", "11113111", "input ends the rest at once"},
      {"x.x.x.x.", "11111111", "a change every other frame at the full rate is not still enough to rest"},
  };
  for (const Case& c : cases) EXPECT_EQ(Waits(c.shown), c.waits) << c.why << ": " << c.shown;
}
