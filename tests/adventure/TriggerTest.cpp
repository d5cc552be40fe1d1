/*
 * Checks the trigger flags at two levels: a fixed-size TriggerArray with its bounds, and a
 * TriggerController that keeps a manual and an auto array and sends On, IsOn and OffAll to
 * whichever is current.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "adventure/TriggerArray.h"
#include "adventure/TriggerController.h"
#include "adventure/TriggerId.h"

namespace {

using Script::Common::TriggerArray;
using Script::Common::TriggerController;

TEST(TriggerArrayTest, FlagsAreOffUntilSetAndOffAllClearsEveryOne) {
  TriggerArray a(21);
  for (int i = 0; i < 21; ++i) EXPECT_FALSE(a.IsOn(i)) << i;
  a.On(0);
  a.On(20);
  a.On(20);  // twice counts once
  EXPECT_TRUE(a.IsOn(0));
  EXPECT_TRUE(a.IsOn(20));
  EXPECT_FALSE(a.IsOn(10));
  a.OffAll();
  for (int i = 0; i < 21; ++i) EXPECT_FALSE(a.IsOn(i)) << i;
}

TEST(TriggerArrayTest, IndexOutsideTheArrayIsRejected) {
  TriggerArray a(3);
  // Three flags give valid indices 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(a.On(3), std::out_of_range);
  EXPECT_THROW(a.On(-1), std::out_of_range);
  EXPECT_THROW((void)a.IsOn(3), std::out_of_range);
}

TEST(TriggerArrayTest, CopyTakesOnlyTheFirstLengthFlags) {
  TriggerArray src(4), dist(4);
  src.On(1);
  src.On(3);
  dist.On(0);
  // Off flags are copied too, which clears flag 0 in the target; flag 3 is on in the source but
  // lies beyond the length of 3.
  TriggerArray::Copy(dist, src, 3);
  EXPECT_FALSE(dist.IsOn(0));
  EXPECT_TRUE(dist.IsOn(1));
  EXPECT_FALSE(dist.IsOn(2));
  EXPECT_FALSE(dist.IsOn(3));
  EXPECT_THROW(TriggerArray::Copy(dist, src, 5), std::out_of_range);
}

TEST(TriggerControllerTest, ActsOnTheManualArrayUnlessAutoControlIsOn) {
  const int max = static_cast<int>(Script::AdventureScene::TriggerId::Max);
  TriggerController tc(max);
  EXPECT_FALSE(tc.IsAuto());
  tc.On(5);
  EXPECT_TRUE(tc.Manual().IsOn(5));
  EXPECT_FALSE(tc.Auto().IsOn(5));

  tc.EnableAutoControl();
  EXPECT_TRUE(tc.IsAuto());
  EXPECT_FALSE(tc.IsOn(5));  // the auto array is read now
  tc.On(7);
  EXPECT_TRUE(tc.Auto().IsOn(7));
  EXPECT_FALSE(tc.Manual().IsOn(7));
  tc.OffAll();
  EXPECT_FALSE(tc.Auto().IsOn(7));
  EXPECT_TRUE(tc.Manual().IsOn(5));  // only the current array is cleared

  // Switching back clears nothing: flag 5, set before auto control began, is still on.
  tc.DisableAutoControl();
  EXPECT_TRUE(tc.IsOn(5));
}

}  // namespace
