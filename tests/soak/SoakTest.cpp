// The whole game played by the automatic player for 100,000 fixed steps: half at random, half
// along the hidden route. Every step is checked as it happens (see Soak.h); these tests say
// what the runs must have reached. bench/soak plays a million.
#include <gtest/gtest.h>

#include <iostream>

#include "soak/Soak.h"

namespace {

void Expect(const Soak::Report& r) {
  std::cout << r.Summary() << std::endl;
  EXPECT_EQ(r.failureCount, 0u);
  for (const auto& f : r.failures) ADD_FAILURE() << f;
}

TEST(SoakTest, RandomPlayerAcrossEveryScreenBreaksNothing) {
  Soak::Player player(20261222, false);
  player.Run(50000);
  const Soak::Report& r = player.Result();
  Expect(r);
  for (const char* scene : {"Title", "Menu", "Adventure"}) EXPECT_GT(r.stepsInScene.count(scene), 0u) << scene;
  EXPECT_GT(r.gameOvers + r.retires, 0u);
  EXPECT_GT(r.taps, 1000u);
}

TEST(SoakTest, RoutePlayerReachesTheDeeperFloorsAndTheClearScreen) {
  Soak::Player player(7, true);
  player.Run(50000);
  const Soak::Report& r = player.Result();
  Expect(r);
  EXPECT_GE(r.clears, 1u);
  EXPECT_GE(r.deepestFloor, 5u);
  EXPECT_GT(r.stepsInScene.count("Clear"), 0u);
}

}  // namespace
