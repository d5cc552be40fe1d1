/*
 * Tests the board operations of ValueManager, a global store that works on tile components through
 * pointers. The fixture hands it nine loose components, and its tests set a tile's fields
 * directly, call an operation by index and look at the tile again. Two further tests cover a store
 * with no board and a board whose scene goes away.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TileFixture.h"
#include "core/ValueManager.h"
#include "platform/Scene.h"

namespace {

using Script::ValueManager;
using Script::Tile::Mark;

// A 3 x 3 board of loose tile components held by the store.
class BoardOperationsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Init has to come first, as it leaves the store without a board and would drop the one set on
    // the next line.
    ValueManager::Init();
    ValueManager::SetTileControllers(board.pointers);
  }
  // Runs before the fixture's members are destroyed, so the store lets go of the tiles while they
  // still exist.
  void TearDown() override { ValueManager::Init(); }
  Script::Tile::TileController& Tile(uint32_t i) { return board.owned[i]; }
  // The tiles are allocated once at this size and the vector never grows, so the pointers given to
  // the store stay valid for the whole test.
  TestTiles::LooseBoard board{9};
};

TEST_F(BoardOperationsTest, DigOpensExactlyTheTileAndCountsOnlySafeDigs) {
  // A count of 0 is where a dig might be expected to spread; the loop below shows that the
  // neighbours stay closed.
  Tile(4).aroundMineNum = 0;
  Tile(5).hasMine = true;
  ValueManager::DigTiles(4);
  EXPECT_EQ(Tile(4).mark, Mark::Dug);
  EXPECT_EQ(ValueManager::GetInvadeNum(), 1u);
  for (uint32_t i : {0u, 1u, 2u, 3u, 6u, 7u, 8u}) EXPECT_EQ(Tile(i).mark, Mark::None) << i;

  ValueManager::DigTiles(5);
  EXPECT_EQ(Tile(5).mark, Mark::Mine);
  EXPECT_EQ(ValueManager::GetInvadeNum(), 1u);
}

TEST_F(BoardOperationsTest, NgToggleFlipsBetweenNoneAndNg) {
  // The return value tells the new state: true when the flag was set, false when it was cleared.
  EXPECT_TRUE(ValueManager::NgToggleTile(0));
  EXPECT_EQ(Tile(0).mark, Mark::Ng);
  EXPECT_FALSE(ValueManager::NgToggleTile(0));
  EXPECT_EQ(Tile(0).mark, Mark::None);
}

TEST_F(BoardOperationsTest, NgToggleOnAnyOtherMarkIsAnErrorAndChangesNothing) {
  for (Mark mark : {Mark::Dug, Mark::Mine, Mark::Exposed, Mark::Stairs}) {
    Tile(1).mark = mark;
    EXPECT_THROW(ValueManager::NgToggleTile(1), std::logic_error) << static_cast<int>(mark);
    EXPECT_EQ(Tile(1).mark, mark);
  }
}

TEST_F(BoardOperationsTest, ExposeHaleMarksOnlyMines) {
  // The mine decides, not the flag: Ng over a mine becomes Exposed, while Ng over an empty tile
  // stays and so gives nothing away.
  const struct {
    Mark before;
    bool mine;
    Mark after;
  } cases[] = {{Mark::None, true, Mark::Exposed},
               {Mark::Ng, true, Mark::Exposed},
               {Mark::Ng, false, Mark::Ng},
               {Mark::None, false, Mark::None},
               {Mark::Dug, false, Mark::Dug}};
  for (auto c : cases) {
    Tile(2).mark = c.before;
    Tile(2).hasMine = c.mine;
    ValueManager::ExposeHale(2);
    EXPECT_EQ(Tile(2).mark, c.after) << static_cast<int>(c.before) << " mine " << c.mine;
  }
}

TEST_F(BoardOperationsTest, MoveAndFallTests) {
  // CanMove goes by the mark and IsFall by the mine, whatever mark covers it.
  const struct {
    Mark mark;
    bool mine, canMove;
  } cases[] = {{Mark::Dug, false, true}, {Mark::Stairs, false, true}, {Mark::None, false, false},
               {Mark::Ng, true, false},  {Mark::Mine, true, false},   {Mark::Exposed, true, false}};
  for (auto c : cases) {
    Tile(3).mark = c.mark;
    Tile(3).hasMine = c.mine;
    EXPECT_EQ(ValueManager::CanMove(3), c.canMove) << static_cast<int>(c.mark);
    EXPECT_EQ(ValueManager::IsFall(3), c.mine) << static_cast<int>(c.mark);
  }
}

TEST_F(BoardOperationsTest, RecoveryItemAndCountAreReadFromTheTile) {
  Tile(6).hasRecoveryItem = true;
  Tile(6).aroundMineNum = 3;
  EXPECT_TRUE(ValueManager::HasRecoveryItem(6));
  ValueManager::SetHasRecoveryItem(6, false);
  EXPECT_FALSE(Tile(6).hasRecoveryItem);
  EXPECT_EQ(ValueManager::GetAroundMineNum(6), 3);
}

TEST(BoardStoreTest, OperationsWithoutABoardAreAnError) {
  ValueManager::Init();
  EXPECT_THROW(ValueManager::DigTiles(0), std::logic_error);
  EXPECT_THROW(ValueManager::CanMove(0), std::logic_error);
}

TEST(BoardStoreTest, UnloadingTheScenesTilesDropsTheBoard) {
  ValueManager::Init();
  {
    Engine::Scene scene("Board");
    std::vector<Script::Tile::TileController*> tiles;
    for (int i = 0; i < 4; ++i)
      tiles.push_back(scene.Instantiate(TestTiles::TileTemplate()).GetComponent<Script::Tile::TileController>());
    ValueManager::SetTileControllers(tiles);
    ASSERT_NE(ValueManager::GetTileControllers(), nullptr);
  }
  // Leaving the block destroys the scene and its tiles. The store must then report no board
  // without a call to Init, or it would hand out pointers to destroyed tiles.
  EXPECT_EQ(ValueManager::GetTileControllers(), nullptr);
}

}  // namespace
