/*
 * Tests the board rules that decide, from a flat tile index, which neighbours exist and whether
 * they can be dug or flagged, along with mine counting, conversion and shuffling. The direction
 * rules are gathered into vectors in Dir order and compared with OnBoard, which works from row and
 * column and so does not share the index arithmetic under test. Containers and components go
 * through the same dig checks, since the rules accept both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "TileFixture.h"
#include "board/TileUtility.h"

namespace {

using Script::Tile::Mark;
using Script::Tile::TileContainer;
using Script::Tile::TileUtility;

// R is the number of tiles in a row and C the number of rows, as OnBoard uses them.
constexpr uint32_t R = 9;
constexpr uint32_t C = 9;

// The order is an index: the vectors from DigRules and NgRules and the offset tables in OnBoard
// and Neighbour are all read by Dir value, so a change here has to be made in each of them.
enum Dir { L, Rt, U, D, LU, RU, LD, RD };
const Dir ALL_DIRS[] = {L, Rt, U, D, LU, RU, LD, RD};

// Every direction rule for one tile, in Dir order, on containers and on components.
std::vector<bool> DigRules(const std::vector<TileContainer>& t, uint32_t i) {
  return {TileUtility::CanDigLeft(t, R, i),        TileUtility::CanDigRight(t, R, i),
          TileUtility::CanDigUp(t, R, i),          TileUtility::CanDigDown(t, R, C, i),
          TileUtility::CanDigLeftUp(t, R, i),      TileUtility::CanDigRightUp(t, R, i),
          TileUtility::CanDigLeftDown(t, R, C, i), TileUtility::CanDigRightDown(t, R, C, i)};
}
std::vector<bool> DigRules(const TileUtility::Controllers& t, uint32_t i) {
  return {TileUtility::CanDigLeft(t, R, i),        TileUtility::CanDigRight(t, R, i),
          TileUtility::CanDigUp(t, R, i),          TileUtility::CanDigDown(t, R, C, i),
          TileUtility::CanDigLeftUp(t, R, i),      TileUtility::CanDigRightUp(t, R, i),
          TileUtility::CanDigLeftDown(t, R, C, i), TileUtility::CanDigRightDown(t, R, C, i)};
}
// Keeps the order of DigRules so that the two results can be compared as whole vectors.
std::vector<bool> NgRules(const TileUtility::Controllers& t, uint32_t i) {
  return {TileUtility::CanNgToggleLeft(t, R, i),        TileUtility::CanNgToggleRight(t, R, i),
          TileUtility::CanNgToggleUp(t, R, i),          TileUtility::CanNgToggleDown(t, R, C, i),
          TileUtility::CanNgToggleLeftUp(t, R, i),      TileUtility::CanNgToggleRightUp(t, R, i),
          TileUtility::CanNgToggleLeftDown(t, R, C, i), TileUtility::CanNgToggleRightDown(t, R, C, i)};
}

// Where each direction leads by row and column, independently of the index arithmetic.
bool OnBoard(uint32_t i, Dir d) {
  const int row = static_cast<int>(i / R), col = static_cast<int>(i % R);
  // Read in pairs by direction: RU is row -1, column +1. From tile 8 (row 0, column 8) that gives
  // row -1, column 9, which is off the board.
  const int dr[] = {0, 0, -1, 1, -1, -1, 1, 1};
  const int dc[] = {-1, 1, 0, 0, -1, 1, -1, 1};
  const int r = row + dr[d], c = col + dc[d];
  return r >= 0 && r < static_cast<int>(C) && c >= 0 && c < static_cast<int>(R);
}
// Valid only where OnBoard holds. RU from 40 gives 32, but L from 0 would turn -1 into a huge
// unsigned index.
uint32_t Neighbour(uint32_t i, Dir d) {
  const int offsets[] = {-1, 1, -9, 9, -10, -8, 8, 10};
  return static_cast<uint32_t>(static_cast<int>(i) + offsets[d]);
}

TEST(TileUtilityTest, EdgesOfANineByNineBoard) {
  // Besides the corners, 9 and 17 are the ends of the second row and 71 the end of the row before
  // the last, where an error of one in the edge arithmetic would show.
  const struct {
    uint32_t index;
    bool left, right, up, down;
  } cases[] = {
      {0, true, false, true, false},   {8, false, true, true, false},   {9, true, false, false, false},
      {17, false, true, false, false}, {72, true, false, false, true},  {80, false, true, false, true},
      {4, false, false, true, false},  {76, false, false, false, true}, {40, false, false, false, false},
      {71, false, true, false, false},
  };
  for (auto c : cases) {
    EXPECT_EQ(TileUtility::IsLeftEdge(R, c.index), c.left) << c.index;
    EXPECT_EQ(TileUtility::IsRightEdge(R, c.index), c.right) << c.index;
    EXPECT_EQ(TileUtility::IsUpEdge(R, c.index), c.up) << c.index;
    EXPECT_EQ(TileUtility::IsDownEdge(R, C, c.index), c.down) << c.index;
  }
}

TEST(TileUtilityTest, OnAnOpenBoardADirectionRuleHoldsExactlyWhenTheNeighbourExists) {
  std::vector<TileContainer> containers(R * C);
  TestTiles::LooseBoard board(R * C);
  // The components get their mark explicitly, while the containers above rely on their default
  // mark being one that can be dug.
  for (auto& t : board.owned) t.mark = Mark::None;
  for (uint32_t i = 0; i < R * C; ++i) {
    // The container result is the reference: both component results must equal it, and then it is
    // itself held against OnBoard.
    const auto dig = DigRules(containers, i);
    EXPECT_EQ(DigRules(board.pointers, i), dig) << i;
    EXPECT_EQ(NgRules(board.pointers, i), dig) << i;
    for (Dir d : ALL_DIRS) EXPECT_EQ(dig[d], OnBoard(i, d)) << "index " << i << " direction " << d;
  }
}

TEST(TileUtilityTest, CornersAllowOnlyTheThreeInwardDirections) {
  std::vector<TileContainer> containers(R * C);
  const std::map<uint32_t, std::set<Dir>> inward = {
      {0, {Rt, D, RD}}, {8, {L, D, LD}}, {72, {Rt, U, RU}}, {80, {L, U, LU}}};
  for (const auto& [index, allowed] : inward) {
    const auto rules = DigRules(containers, index);
    for (Dir d : ALL_DIRS) EXPECT_EQ(rules[d], allowed.count(d) == 1) << index << " " << d;
  }
  // 9 exists but starts the next row: not to the right of 8.
  EXPECT_FALSE(TileUtility::CanDigRight(containers, R, 8));
}

TEST(TileUtilityTest, MarkRulesPerMark) {
  // Ng is the one mark where the two rules differ: a flagged tile cannot be dug but can be toggled
  // back. Mine passes both rules.
  const struct {
    Mark mark;
    bool dig, ngToggle;
  } cases[] = {{Mark::None, true, true}, {Mark::Dug, false, false},     {Mark::Ng, false, true},
               {Mark::Mine, true, true}, {Mark::Exposed, false, false}, {Mark::Stairs, false, false}};
  for (auto c : cases) {
    // A single tile is enough, since the mark rules look at the given index and need no board
    // size.
    std::vector<TileContainer> containers(1);
    containers[0].mark = c.mark;
    TestTiles::LooseBoard board(1);
    board.owned[0].mark = c.mark;
    EXPECT_EQ(TileUtility::CanDigMark(containers, 0), c.dig) << static_cast<int>(c.mark);
    EXPECT_EQ(TileUtility::CanDigMark(board.pointers, 0), c.dig) << static_cast<int>(c.mark);
    EXPECT_EQ(TileUtility::CanNgToggleMark(board.pointers, 0), c.ngToggle) << static_cast<int>(c.mark);
    EXPECT_EQ(TileUtility::IsDug(containers[0]), c.mark == Mark::Dug);
    EXPECT_EQ(TileUtility::IsNg(board.owned[0]), c.mark == Mark::Ng);
    EXPECT_EQ(TileUtility::IsExposed(containers[0]), c.mark == Mark::Exposed);
    EXPECT_EQ(TileUtility::IsStairs(board.owned[0]), c.mark == Mark::Stairs);
  }
}

TEST(TileUtilityTest, DigRuleIgnoresTheMineButNotTheNeighboursMark) {
  TestTiles::LooseBoard board(R * C);
  board.owned[41].hasMine = true;       // right of 40
  board.owned[31].mark = Mark::Ng;      // above 40
  board.owned[39].mark = Mark::Dug;     // left of 40
  board.owned[49].mark = Mark::Stairs;  // below 40
  // The mine under 41 does not refuse the dig; if it did, the rule would give hidden mines away to
  // the player.
  EXPECT_TRUE(TileUtility::CanDigRight(board.pointers, R, 40));
  EXPECT_FALSE(TileUtility::CanDigUp(board.pointers, R, 40));
  EXPECT_TRUE(TileUtility::CanNgToggleUp(board.pointers, R, 40));
  EXPECT_FALSE(TileUtility::CanDigLeft(board.pointers, R, 40));
  EXPECT_FALSE(TileUtility::CanNgToggleLeft(board.pointers, R, 40));
  EXPECT_FALSE(TileUtility::CanDigDown(board.pointers, R, C, 40));
  EXPECT_FALSE(TileUtility::CanNgToggleDown(board.pointers, R, C, 40));
}

TEST(TileUtilityTest, AroundMineNumCountsOnlyNeighboursThatExist) {
  std::vector<TileContainer> full(R * C);
  for (auto& t : full) t.hasMine = true;
  // With a mine on every tile, the result is the number of neighbours: 3 in a corner, 5 on an
  // edge, 8 inside. Tile 40 holds a mine too and gives 8, not 9, so a tile does not count itself.
  // Index 36 is on the left edge, where wrapping into the row above would raise the 5.
  EXPECT_EQ(TileUtility::GetAroundMineNum(full, 0, R, C), 3u);
  EXPECT_EQ(TileUtility::GetAroundMineNum(full, 80, R, C), 3u);
  EXPECT_EQ(TileUtility::GetAroundMineNum(full, 4, R, C), 5u);
  EXPECT_EQ(TileUtility::GetAroundMineNum(full, 36, R, C), 5u);
  EXPECT_EQ(TileUtility::GetAroundMineNum(full, 40, R, C), 8u);
}

TEST(TileUtilityTest, AroundMineNumMatchesACountByRowAndColumn) {
  Engine::Random random(7);
  for (int board = 0; board < 20; ++board) {
    std::vector<TileContainer> tiles(R * C);
    for (auto& t : tiles) t.hasMine = random.Next(3) == 0;
    for (uint32_t i = 0; i < R * C; ++i) {
      uint32_t expected = 0;
      for (Dir d : ALL_DIRS)
        if (OnBoard(i, d) && tiles[Neighbour(i, d)].hasMine) ++expected;
      ASSERT_EQ(TileUtility::GetAroundMineNum(tiles, i, R, C), expected) << "board " << board << " index " << i;
    }
  }
}

TEST(TileUtilityTest, ControllerToContainerCopiesAllButTheItem) {
  TestTiles::LooseBoard board(2);
  board.owned[0].hasMine = true;
  board.owned[0].mark = Mark::Ng;
  board.owned[0].aroundMineNum = 4;
  board.owned[0].hasRecoveryItem = true;
  board.owned[1].mark = Mark::Dug;
  const auto containers = TileUtility::TileControllerToContainer(board.pointers);
  ASSERT_EQ(containers.size(), 2u);
  EXPECT_TRUE(containers[0].hasMine);
  EXPECT_EQ(containers[0].mark, Mark::Ng);
  EXPECT_EQ(containers[0].aroundMineNum, 4);
  // The item flag was set on the component, so false here shows that the conversion drops it. Code
  // that needs the item has to read the component.
  EXPECT_FALSE(containers[0].hasRecoveryItem);
  EXPECT_EQ(containers[1].mark, Mark::Dug);
  // No count was ever set on this tile, and it arrives as -1 rather than as 0, which would mean no
  // mines around.
  EXPECT_EQ(containers[1].aroundMineNum, -1);
}

TEST(TileUtilityTest, ShuffleIsAFairPermutationAndLeavesItsArgument) {
  Engine::Random::SeedProcess(11);
  const std::vector<uint32_t> input = {10, 20, 30};
  std::map<uint32_t, int> firsts;
  // Each value should come first about 1000 times in 3000 shuffles. The limits of 850 and 1150 are
  // nearly six standard deviations away (one is about 26), so a fair shuffle stays well inside
  // them.
  for (int trial = 0; trial < 3000; ++trial) {
    auto out = TileUtility::Shuffle(input);
    ASSERT_EQ(input, (std::vector<uint32_t>{10, 20, 30}));
    auto sorted = out;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, input);
    ++firsts[out.front()];
  }
  Engine::Random::UnseedProcess();
  for (uint32_t v : input) {
    EXPECT_GT(firsts[v], 850) << v;
    EXPECT_LT(firsts[v], 1150) << v;
  }
  // The shortest inputs, where there is nothing to swap, must come back unchanged.
  EXPECT_TRUE(TileUtility::Shuffle(std::vector<int>{}).empty());
  EXPECT_EQ(TileUtility::Shuffle(std::vector<int>{5}), std::vector<int>{5});
}

}  // namespace
