/*
 * Tests floor generation first as plain data and then as tile objects in a scene. The data tests
 * fix the size and mine count with SetFloorSize, then ask for a start, a route or a full set of
 * containers, and ExpectSoundFloor recomputes counts, marks and a walkable path on its own to
 * compare. The scene tests call Generate and read the board back through ValueManager, which is
 * global state, so each sets the level and floor first and the seeded fixture resets them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>

#include "TileFixture.h"
#include "board/TileGenerator.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace {

using Script::ModeSelect;
using Script::ValueManager;
using Script::AdventureScene::LevelConfigurator;
using Script::AdventureScene::TileGenerator;
using Script::Tile::Mark;
using Script::Tile::TileContainer;
using Script::Tile::TileController;

// Counts from floor 1, so floor 3 takes two increases and floor 1 takes none. Init also drops the
// stored board, so call this before Generate, not after.
void GoTo(ModeSelect level, uint32_t floor) {
  ValueManager::SetModeSelect(level);
  ValueManager::Init();
  for (uint32_t f = 1; f < floor; ++f) ValueManager::IncreaseFloorNum();
}

// Runs with a fixed process seed so the many floors are the same on every run.
class SeededTest : public testing::Test {
 protected:
  void SetUp() override { Engine::Random::SeedProcess(20240601); }
  void TearDown() override {
    Engine::Random::UnseedProcess();
    ValueManager::SetModeSelect(ModeSelect::Easy);
    ValueManager::Init();
  }
};

// Tiles reachable from the safety tiles by left, right and up steps over mine-free tiles.
bool MineFreePathToStairs(const std::vector<TileContainer>& tiles, const TileGenerator& g) {
  const uint32_t r = g.rowTileNum;
  std::vector<bool> seen(tiles.size());
  std::deque<uint32_t> open;
  // Seeding marks the safety tiles as seen at once, so no tile enters the queue twice and the
  // search must end.
  for (uint32_t t : g._safetyTilesConstantia) {
    seen[t] = true;
    open.push_back(t);
  }
  while (!open.empty()) {
    const uint32_t now = open.front();
    open.pop_front();
    if (now == g._indexGoal) return true;
    std::vector<uint32_t> next;
    // The remainder tests stop a step from wrapping into another row: with 9 tiles in a row, 18
    // has no left step (18 % 9 = 0) and 17 no right step (17 % 9 = 8). Downward steps are left
    // out, so stairs that need a detour down count as unreachable.
    if (now % r != 0) next.push_back(now - 1);
    if (now % r != r - 1) next.push_back(now + 1);
    // In the top row the subtraction would wrap around, as the index is unsigned.
    if (now >= r) next.push_back(now - r);
    for (uint32_t n : next)
      if (!seen[n] && !tiles[n].hasMine) {
        seen[n] = true;
        open.push_back(n);
      }
  }
  return false;
}

// Checks everything the rest of the game relies on in a generated floor.
void ExpectSoundFloor(const std::vector<TileContainer>& tiles, const TileGenerator& g, uint32_t itemsAsked,
                      const std::string& where) {
  SCOPED_TRACE(where);
  const uint32_t r = g.rowTileNum, c = g.columnTileNum;
  // A failed ASSERT returns from this helper only. It keeps the indexing below off a vector of the
  // wrong size, but the caller runs on and has to ask HasFailure itself.
  ASSERT_EQ(tiles.size(), size_t{r} * c);
  const std::set<uint32_t> safety(g._safetyTilesConstantia.begin(), g._safetyTilesConstantia.end());

  uint32_t mines = 0, items = 0, eligible = 0;
  for (uint32_t i = 0; i < tiles.size(); ++i) {
    const TileContainer& t = tiles[i];
    mines += t.hasMine;
    items += t.hasRecoveryItem;
    // Counts the tiles that could hold an item: no mine, not a safety tile, not the stairs. It
    // caps the expected item count at the end.
    eligible += !t.hasMine && !safety.count(i) && i != g._indexGoal;
    if (safety.count(i)) {
      EXPECT_EQ(t.mark, Mark::Dug) << i;
      EXPECT_FALSE(t.hasMine) << i;
      EXPECT_FALSE(t.hasRecoveryItem) << i;
    } else if (i == g._indexGoal) {
      EXPECT_EQ(t.mark, Mark::Stairs);
      EXPECT_FALSE(t.hasMine);
      EXPECT_FALSE(t.hasRecoveryItem);
    } else {
      EXPECT_EQ(t.mark, Mark::None) << i;
    }
    if (t.hasRecoveryItem) {
      EXPECT_FALSE(t.hasMine) << i;
    }

    int32_t around = 0;
    // Signed on purpose of the range test below: the row above row 0 must come out as -1, which an
    // unsigned value could not hold.
    const int row = static_cast<int>(i / r), col = static_cast<int>(i % r);
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int nr = row + dr, nc = col + dc;
        if ((dr || dc) && nr >= 0 && nc >= 0 && nr < static_cast<int>(c) && nc < static_cast<int>(r))
          around += tiles[static_cast<size_t>(nr) * r + static_cast<size_t>(nc)].hasMine;
      }
    EXPECT_EQ(t.aroundMineNum, around) << i;
  }
  EXPECT_EQ(mines, g.mineNum);
  // All that were asked for, unless the eligible tiles run out.
  EXPECT_EQ(items, std::min(itemsAsked, eligible));
  EXPECT_TRUE(MineFreePathToStairs(tiles, g));
}

TEST(TileGeneratorGeometryTest, GoalStartAndSafetyTiles) {
  // For side 9 the stairs are in the middle of the top row (4) and the start is in the same column
  // of the bottom row, 8 * 9 + 4 = 76. The safety tiles are the start, its two side neighbours and
  // the three tiles above them, 66 to 68.
  const struct {
    uint32_t side, goal, start;
    std::array<uint32_t, 6> safety;
  } cases[] = {{9, 4, 76, {66, 67, 68, 75, 76, 77}},
               {11, 5, 115, {103, 104, 105, 114, 115, 116}},
               {15, 7, 217, {201, 202, 203, 216, 217, 218}}};
  for (auto c : cases) {
    TileGenerator g;
    g.SetFloorSize(5, c.side, c.side);
    EXPECT_EQ(g._indexGoal, c.goal);
    EXPECT_EQ(g.GetGoalIndex(), c.goal);
    EXPECT_EQ(g._indexPlayerStart, c.start);
    EXPECT_EQ(g._safetyTilesConstantia, c.safety);
    EXPECT_EQ(g._tileNum, c.side * c.side);
  }
}

TEST_F(SeededTest, RouteStartsOnOneOfTheThreeTilesAboveTheStart) {
  TileGenerator g;
  g.SetFloorSize(5, 9, 9);
  std::map<uint32_t, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[g.DecideStartIndex()];
  // The size is checked before the loop because seen[start] would insert a missing key. With 300
  // draws over three tiles each should come up about 100 times, so 60 is a loose lower bound.
  EXPECT_EQ(seen.size(), 3u);
  for (uint32_t start : {66u, 67u, 68u}) EXPECT_GT(seen[start], 60) << start;
}

TEST_F(SeededTest, RouteIsSafetyTilesThenASingleWalkOfLeftRightAndUpSteps) {
  for (uint32_t side : {9u, 15u}) {
    TileGenerator g;
    g.SetFloorSize(5, side, side);
    for (int trial = 0; trial < 200; ++trial) {
      const uint32_t start = g.DecideStartIndex();
      const auto route = g.CreateRootToGoal(start, g._indexGoal);
      // Six safety tiles plus at least the goal make seven.
      ASSERT_GE(route.size(), 7u);
      ASSERT_TRUE(std::equal(g._safetyTilesConstantia.begin(), g._safetyTilesConstantia.end(), route.begin()));
      EXPECT_EQ(route.back(), g._indexGoal);
      EXPECT_EQ(std::set<uint32_t>(route.begin(), route.end()).size(), route.size());
      // The start tile is already among the six safety tiles, so the walk proper begins at
      // position 6 and its first step is measured from start, not from route[5].
      uint32_t prev = start;
      for (size_t k = 6; k < route.size(); ++k) {
        const uint32_t now = route[k];
        // Comparing rows rejects pairs such as 17 and 18, which are adjacent as indexes but lie in
        // different rows of nine. The sums avoid subtracting unsigned values.
        const bool sideways = now / side == prev / side && (now + 1 == prev || prev + 1 == now);
        ASSERT_TRUE(sideways || now + side == prev) << "step " << prev << " -> " << now;
        prev = now;
      }
    }
  }
}

TEST_F(SeededTest, TopRowWalksStraightToTheStairsAndNotFromThem) {
  TileGenerator g;
  g.SetFloorSize(5, 9, 9);
  std::vector<TileContainer> scratch(81);
  // The stairs are at 4, so the top row leaves no choice: 1 steps right to 2, and 8 steps left to
  // 7.
  EXPECT_EQ(g.DecideTargetIndex(scratch, 1), 2u);
  EXPECT_EQ(g.DecideTargetIndex(scratch, 8), 7u);
  try {
    g.DecideTargetIndex(scratch, 4);
    ADD_FAILURE() << "stepping from the stairs must fail";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "ゴール済み");
  }
}

TEST_F(SeededTest, EveryPlayedFloorOfEveryLevelIsSound) {
  const struct {
    ModeSelect level;
    uint32_t floors;
  } levels[] = {{ModeSelect::Easy, 5}, {ModeSelect::Normal, 10}, {ModeSelect::Hard, 15}, {ModeSelect::Ex, 20}};
  for (auto l : levels) {
    for (uint32_t floor = 1; floor <= l.floors; ++floor) {
      GoTo(l.level, floor);
      TileGenerator g;
      for (int sample = 0; sample < 40; ++sample) {
        // The same generator is set up again for every sample, so anything carried over from the
        // previous floor would show up in the checks. The levels add up to 50 floors, or 2000
        // samples.
        g.SetFloorSize(LevelConfigurator::GetMineNum(), LevelConfigurator::GetRowTileNum(),
                       LevelConfigurator::GetColumnTileNum());
        const auto tiles = g.CreateTileContainers();
        ExpectSoundFloor(tiles, g, LevelConfigurator::GetRecoveryItemNum(),
                         "level " + std::to_string(static_cast<int>(l.level)) + " floor " + std::to_string(floor) +
                             " sample " + std::to_string(sample));
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(SeededTest, MineCountAtTheBoundFitsAndOneMoreIsRejectedAtOnce) {
  GoTo(ModeSelect::Easy, 1);
  // The bounds agree with tiles - 12 - (column - 2), where 12 is six safety tiles and six spare
  // ones: 81 - 12 - 7 = 62, 25 - 12 - 3 = 10 and 28 - 12 - 5 = 11.
  const struct { uint32_t row, column, most; } cases[] = {{5, 5, 10}, {9, 9, 62}, {4, 7, 11}};
  for (auto c : cases) {
    TileGenerator g;
    EXPECT_EQ(TileGenerator::MaxMineNum(c.row, c.column), int64_t{c.most});
    g.SetFloorSize(c.most, c.row, c.column);
    const auto tiles = g.CreateTileContainers();
    ExpectSoundFloor(tiles, g, LevelConfigurator::GetRecoveryItemNum(),
                     std::to_string(c.row) + "x" + std::to_string(c.column));
    try {
      // The refusal must come from SetFloorSize itself, before any attempt to place the mines.
      g.SetFloorSize(c.most + 1, c.row, c.column);
      ADD_FAILURE() << "too many mines accepted";
    } catch (const std::logic_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(std::to_string(c.most + 1) + " mines"), std::string::npos) << what;
      EXPECT_NE(what.find(std::to_string(c.row) + " x " + std::to_string(c.column)), std::string::npos) << what;
    }
  }
}

TEST(TileGeneratorLimitsTest, BoardsTooSmallForTheStartAreaAreRejected) {
  TileGenerator g;
  // No mines are asked for in these calls, so the size alone has to cause the rejection.
  EXPECT_THROW(g.SetFloorSize(0, 2, 9), std::logic_error);
  EXPECT_THROW(g.SetFloorSize(0, 9, 2), std::logic_error);
  EXPECT_THROW(g.SetFloorSize(0, 3, 3), std::logic_error);  // no room for six spare tiles
  EXPECT_THROW(g.SetFloorSize(0, 0, 0), std::logic_error);
}

// A generator on its own object in a running scene, with the test tile template.
class GenerateInSceneTest : public SeededTest {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the seeding has to be called by hand; the base
    // TearDown still runs by itself.
    SeededTest::SetUp();
    scene.Activate();
    generator = &scene.CreateObject("Generator").AddComponent<TileGenerator>();
    generator->tileTemplates = TestTiles::AllThemes();
  }
  std::vector<TileController*> TilesInScene() const {
    std::vector<TileController*> out;
    for (const auto& root : scene.Roots())
      if (!root->IsDestroyed())
        for (auto* t : root->GetComponentsInChildren<TileController>()) out.push_back(t);
    return out;
  }
  Engine::Scene scene{"Adventure"};
  TileGenerator* generator = nullptr;
};

TEST_F(GenerateInSceneTest, TileObjectsCarryTheFloorInIndexOrderAndPosition) {
  GoTo(ModeSelect::Normal, 3);
  generator->Generate(13, 11, 11);
  const auto* board = ValueManager::GetTileControllers();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->size(), 121u);
  std::vector<TileContainer> copy;
  for (uint32_t i = 0; i < 121; ++i) {
    const TileController& t = *(*board)[i];
    // Tiles are 24 units apart and rows go down the negative y axis: index 13 is row 1, column 2,
    // at (48, -24, 0).
    EXPECT_EQ(t.transform().localPosition, (Engine::Vec3{float(i % 11) * 24, -float(i / 11) * 24, 0})) << i;
    copy.push_back(TileContainer{t.hasMine, t.mark, t.aroundMineNum, t.hasRecoveryItem});
  }
  ExpectSoundFloor(copy, *generator, 2, "normal floor 3");
  EXPECT_EQ(generator->mineNum, 13u);
  EXPECT_EQ(generator->rowTileNum, 11u);
}

TEST_F(GenerateInSceneTest, SecondGenerateLeavesOnlyItsOwnTiles) {
  GoTo(ModeSelect::Easy, 1);
  generator->Generate(5, 9, 9);
  // The next floor, as the regenerate step makes it (no Init: that would drop the board).
  ValueManager::IncreaseFloorNum();
  generator->Generate(22, 15, 15);
  const auto tiles = TilesInScene();
  // 15 * 15 = 225; had the first floor stayed, there would be 81 more.
  ASSERT_EQ(tiles.size(), 225u);
  const auto* board = ValueManager::GetTileControllers();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(std::set<TileController*>(tiles.begin(), tiles.end()),
            std::set<TileController*>(board->begin(), board->end()));
}

TEST_F(GenerateInSceneTest, RejectedMineCountKeepsThePreviousFloor) {
  GoTo(ModeSelect::Easy, 1);
  generator->Generate(5, 9, 9);
  // Copies the vector itself, because a kept pointer would show whatever the store holds after the
  // failed call.
  const auto before = *ValueManager::GetTileControllers();
  EXPECT_THROW(generator->Generate(70, 9, 9), std::logic_error);
  ASSERT_NE(ValueManager::GetTileControllers(), nullptr);
  EXPECT_EQ(*ValueManager::GetTileControllers(), before);
  EXPECT_EQ(TilesInScene().size(), 81u);
}

TEST_F(GenerateInSceneTest, MissingThemeTemplateIsAWiringError) {
  GoTo(ModeSelect::Hard, 1);
  generator->tileTemplates.resize(3);  // Sea is 3
  // Three templates leave indexes 0 to 2, while this floor asks for 3. out_of_range is a kind of
  // logic_error, so naming it is stricter than the mine count tests, which accept any logic_error.
  EXPECT_THROW(generator->Generate(20, 13, 13), std::out_of_range);
}

}  // namespace
