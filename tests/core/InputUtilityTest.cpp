/*
 * Feeds key, button and axis states into the shared input state and checks what InputUtility
 * reports for controller names. A press or release edge lasts until the next BeginFrame, so the
 * tests decide with NextFrame which edges are still visible. The state is shared by all tests: the
 * fixture releases everything before and after each one, and tests that move an axis set it back
 * to zero themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/InputUtility.h"
#include "core/ValueManager.h"
#include "platform/Input.h"

namespace {

using Engine::Input;
using Engine::Key;
using Script::Common::ControllerAxisName;
using Script::Common::ControllerButtonName;
using Script::Common::InputUtility;

// Each test starts with nothing held and a new frame.
class InputUtilityTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    // Releasing comes first, so that any edges it causes belong to the frame that BeginFrame then
    // ends.
    Input::State().ReleaseAll();
    Input::State().BeginFrame();
  }
  static void NextFrame() { Input::State().BeginFrame(); }
};

TEST_F(InputUtilityTest, KeyboardAndControllerButtonsAnswerForTheSameName) {
  // Each controller name answers to one keyboard key and one button index, and the indexes run
  // from 0 to 13 without gaps.
  const struct {
    ControllerButtonName name;
    Key key;
    int button;
  } cases[] = {
      {ControllerButtonName::Square, Key::A, 0},        {ControllerButtonName::Cross, Key::S, 1},
      {ControllerButtonName::Circle, Key::D, 2},        {ControllerButtonName::Triangle, Key::W, 3},
      {ControllerButtonName::L1, Key::Digit1, 4},       {ControllerButtonName::R1, Key::Digit0, 5},
      {ControllerButtonName::L2, Key::Digit2, 6},       {ControllerButtonName::R2, Key::Digit9, 7},
      {ControllerButtonName::Share, Key::LeftShift, 8}, {ControllerButtonName::Option, Key::RightShift, 9},
      {ControllerButtonName::L3, Key::Digit3, 10},      {ControllerButtonName::R3, Key::Digit8, 11},
      {ControllerButtonName::Ps, Key::Escape, 12},      {ControllerButtonName::TouchPad, Key::Space, 13},
  };
  for (auto c : cases) {
    const int name = static_cast<int>(c.name);
    Input::State().SetKey(c.key, true);
    EXPECT_TRUE(InputUtility::GetKey(c.name)) << name;
    EXPECT_TRUE(InputUtility::GetKeyDown(c.name)) << name;
    // The key is let go and a frame passed before the button half, so a pass there can come only
    // from the button.
    Input::State().SetKey(c.key, false);
    NextFrame();
    EXPECT_FALSE(InputUtility::GetKey(c.name)) << name;

    Input::State().SetButton(c.button, true);
    EXPECT_TRUE(InputUtility::GetKey(c.name)) << name;
    EXPECT_TRUE(InputUtility::GetKeyDown(c.name)) << name;
    // Puts the press and the release in different frames, so the up edge is seen on its own while
    // the name no longer counts as held.
    NextFrame();
    Input::State().SetButton(c.button, false);
    EXPECT_TRUE(InputUtility::GetKeyUp(c.name)) << name;
    EXPECT_FALSE(InputUtility::GetKey(c.name)) << name;
    NextFrame();
  }
}

// L1, R1 and L2 sit on the digits 1, 0 and 2, so a lookup that confused the number keys would show
// up here.
TEST_F(InputUtilityTest, ADigitOnTheNumberRowIsNotAnotherButton) {
  Input::State().SetKey(Key::Digit1, true);
  EXPECT_TRUE(InputUtility::GetKey(ControllerButtonName::L1));
  EXPECT_FALSE(InputUtility::GetKey(ControllerButtonName::R1));
  EXPECT_FALSE(InputUtility::GetKey(ControllerButtonName::L2));
}

TEST_F(InputUtilityTest, DownEdgeHoldsForOneFrameOnly) {
  Input::State().SetKey(Key::W, true);
  EXPECT_TRUE(InputUtility::GetKeyDown(ControllerButtonName::Triangle));
  for (int frame = 0; frame < 3; ++frame) {
    // The key stays down throughout; starting a new frame is enough to end the down edge, while
    // GetKey goes on reporting it.
    NextFrame();
    EXPECT_FALSE(InputUtility::GetKeyDown(ControllerButtonName::Triangle));
    EXPECT_TRUE(InputUtility::GetKey(ControllerButtonName::Triangle));
  }
}

TEST_F(InputUtilityTest, KeyAndButtonInTheSameFrameGoDownOnce) {
  Input::State().SetKey(Key::D, true);
  Input::State().SetButton(2, true);
  int downs = 0;
  for (int frame = 0; frame < 3; ++frame) {
    // Asked once per frame, so the count is the number of frames with a down edge. Two sources
    // pressed together must give 1, not one edge each in successive frames.
    if (InputUtility::GetKeyDown(ControllerButtonName::Circle)) ++downs;
    NextFrame();
  }
  EXPECT_EQ(downs, 1);
}

// The axes say right and down while the keys say left and up. The results -1 and 1 show that the
// keys win, and that left is negative and up positive.
TEST_F(InputUtilityTest, ArrowKeysDecideTheAxisBeforeTheController) {
  Input::State().SetAxis("Horizontal", 1.0f);
  Input::State().SetAxis("Vertical", -1.0f);
  Input::State().SetKey(Key::Left, true);
  Input::State().SetKey(Key::Up, true);
  EXPECT_EQ(InputUtility::GetAxis(ControllerAxisName::DigitalLeftRight), -1);
  EXPECT_EQ(InputUtility::GetAxis(ControllerAxisName::DigitalUpDown), 1);
  Input::State().SetAxis("Horizontal", 0.0f);
  Input::State().SetAxis("Vertical", 0.0f);
}

// Opposite arrows do not cancel to 0: left is preferred to right, and up to down.
TEST_F(InputUtilityTest, BothArrowsOfAPairGiveUpAndLeft) {
  Input::State().SetKey(Key::Left, true);
  Input::State().SetKey(Key::Right, true);
  Input::State().SetKey(Key::Up, true);
  Input::State().SetKey(Key::Down, true);
  EXPECT_EQ(InputUtility::GetAxis(ControllerAxisName::DigitalLeftRight), -1);
  EXPECT_EQ(InputUtility::GetAxis(ControllerAxisName::DigitalUpDown), 1);
  EXPECT_TRUE(InputUtility::GetAxisLeft(ControllerAxisName::DigitalLeftRight));
  EXPECT_TRUE(InputUtility::GetAxisUp(ControllerAxisName::DigitalUpDown));
}

// Unlike GetKeyDown, GetAxisDown names a direction and not an edge, so it stays true for as long
// as the arrow is held.
TEST_F(InputUtilityTest, HeldArrowKeepsTheAxisOnEveryFrame) {
  Input::State().SetKey(Key::Down, true);
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(InputUtility::GetAxis(ControllerAxisName::DigitalUpDown), -1) << frame;
    EXPECT_TRUE(InputUtility::GetAxisDown(ControllerAxisName::DigitalUpDown));
    NextFrame();
  }
}

TEST_F(InputUtilityTest, ControllerAxisCountsOnlyAtFullDeflection) {
  const struct {
    float value;
    // Even 0.9999 counts as 0: there is no rounding and no threshold below full deflection.
    int expected;
  } cases[] = {{0.7f, 0}, {-0.7f, 0}, {0.9999f, 0}, {1.0f, 1}, {-1.0f, -1}, {0.0f, 0}};
  for (auto c : cases) {
    Input::State().SetAxis("Horizontal", c.value);
    Input::State().SetAxis("Vertical", c.value);
    EXPECT_EQ(InputUtility::GetAxis(ControllerAxisName::DigitalLeftRight), c.expected) << c.value;
    EXPECT_EQ(InputUtility::GetAxis(ControllerAxisName::DigitalUpDown), c.expected) << c.value;
  }
  // The last case left the axis at 0, so right must not be reported before the axis is set to 1.
  EXPECT_TRUE(InputUtility::GetAxisRight(ControllerAxisName::DigitalLeftRight) == false);
  Input::State().SetAxis("Horizontal", 1.0f);
  EXPECT_TRUE(InputUtility::GetAxisRight(ControllerAxisName::DigitalLeftRight));
  Input::State().SetAxis("Horizontal", 0.0f);
  Input::State().SetAxis("Vertical", 0.0f);
}

// A name without a mapping throws instead of reading as not pressed or 0, so callers must pass
// mapped names only. The analog stick axes tried here are among the unmapped ones.
TEST_F(InputUtilityTest, UnmappedNamesAreAFailedLookup) {
  EXPECT_THROW(InputUtility::GetKey(ControllerButtonName::None), std::out_of_range);
  EXPECT_THROW(InputUtility::GetKeyDown(ControllerButtonName::None), std::out_of_range);
  EXPECT_THROW(InputUtility::GetAxis(ControllerAxisName::LeftAnalogUpDown), std::out_of_range);
  EXPECT_THROW(InputUtility::GetAxis(ControllerAxisName::RightAnalogLeftRight), std::out_of_range);
}

}  // namespace
