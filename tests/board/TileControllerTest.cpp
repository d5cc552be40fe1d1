/*
 * Checks that the mark, mine count and item flag set on a tile component reach its child objects
 * once a scene frame has run. The fixture instantiates the shared template in an active scene; its
 * tests set fields, run a frame and read back animator states or the item's active flag.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TileFixture.h"
#include "platform/Scene.h"

namespace {

using Script::Tile::Mark;
using Script::Tile::TileController;

int State(Engine::Animator* animator) {
  return animator->GetInteger("StateType");
}

class TileViewTest : public testing::Test {
 protected:
  void SetUp() override {
    scene.Activate();
    tile = scene.Instantiate(TestTiles::TileTemplate()).GetComponent<TileController>();
  }
  Engine::Scene scene{"Board"};
  TileController* tile = nullptr;
};

TEST_F(TileViewTest, MarkStateFollowsTheMarkAndNumberShowsOnlyWhenDug) {
  const struct {
    Mark mark;
    int count, markState, numState;
  } cases[] = {{Mark::None, 2, 0, -1}, {Mark::Dug, 0, 1, 0},      {Mark::Dug, 8, 1, 8},    {Mark::Ng, 3, 2, -1},
               {Mark::Mine, 1, 3, -1}, {Mark::Exposed, 2, 4, -1}, {Mark::Stairs, 1, 5, -1}};
  // One tile passes through all the rows, so a number left from an earlier row would show up: Dug
  // with count 8 gives state 8, and the Ng row right after it must bring it back to -1.
  for (auto c : cases) {
    tile->mark = c.mark;
    tile->aroundMineNum = c.count;
    scene.RunFrame();
    EXPECT_EQ(State(tile->_markAnimator), c.markState) << static_cast<int>(c.mark);
    EXPECT_EQ(State(tile->_numAnimator), c.numState) << static_cast<int>(c.mark) << " count " << c.count;
  }
}

TEST_F(TileViewTest, RecoveryItemShowsWhileTheTileHoldsOne) {
  tile->hasRecoveryItem = true;
  scene.RunFrame();
  EXPECT_TRUE(tile->recoveryItem->ActiveSelf());
  tile->hasRecoveryItem = false;
  scene.RunFrame();
  EXPECT_FALSE(tile->recoveryItem->ActiveSelf());
}

TEST(TileViewWiringTest, TileWithoutItsChildAnimatorsIsRejectedOnActivation) {
  Engine::Scene scene("Board");
  scene.Activate();
  // Only Mark is built here, with no Num, which is already enough to make Instantiate throw.
  const Engine::Template bare{"Bare", [](Engine::GameObject& root) {
                                root.AddComponent<TileController>();
                                root.CreateChild("Mark").AddComponent<Engine::Animator>();
                              }};
  EXPECT_THROW(scene.Instantiate(bare), std::logic_error);
}

}  // namespace
