/*
 * Checks what LevelConfigurator answers for each level and floor. Its getters take no arguments
 * and go by the level and floor held in the static ValueManager, so a test first sets that store
 * and then asks. Two parameterised suites walk through the expected rows, one row per floor and
 * one per level, and two plain tests cover what lies past the tables. The store outlives each
 * test, so none may count on the state it finds.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"

namespace {

using Script::ModeSelect;
using Script::ValueManager;
using Script::AdventureScene::LevelConfigurator;
using Script::AdventureScene::TileName;

// Puts the store on `floor` of `level` the way a run gets there.
void GoTo(ModeSelect level, uint32_t floor) {
  // Init puts the floor back to 1 and keeps the level. Without it, the steps below would add to
  // the floor an earlier test had reached.
  ValueManager::SetModeSelect(level);
  ValueManager::Init();
  // Floor 1 needs no step and floor 3 needs two. A floor of 0 would also end on floor 1.
  for (uint32_t f = 1; f < floor; ++f) ValueManager::IncreaseFloorNum();
}

struct FloorCase {
  ModeSelect level;
  uint32_t floor;
  uint32_t mines;
  uint32_t items;
  TileName theme;
};

// Test names may hold only letters, digits and underscores and must be unique in the suite, so a
// level and floor pair may appear only once in FLOORS.
std::string Name(const FloorCase& c) {
  return std::to_string(static_cast<int>(c.level)) + "_" + std::to_string(c.floor);
}

constexpr auto E = ModeSelect::Easy;
constexpr auto N = ModeSelect::Normal;
constexpr auto H = ModeSelect::Hard;
constexpr auto X = ModeSelect::Ex;
constexpr auto GRASS = TileName::Grassland;
constexpr auto SNOW = TileName::Snow;
constexpr auto ICE = TileName::Ice;
constexpr auto SEA = TileName::Sea;
constexpr auto SAND = TileName::Sand;
constexpr auto IRON = TileName::Iron;
constexpr auto DARK = TileName::Dark;

// Every floor that is played, as the level table gives it.
const FloorCase FLOORS[] = {
    {E, 1, 5, 2, GRASS},  {E, 2, 5, 2, GRASS},  {E, 3, 6, 2, GRASS},  {E, 4, 6, 2, GRASS},  {E, 5, 7, 2, GRASS},
    {N, 1, 12, 1, SNOW},  {N, 2, 12, 1, SNOW},  {N, 3, 13, 2, SNOW},  {N, 4, 13, 1, SNOW},  {N, 5, 13, 1, SNOW},
    {N, 6, 14, 2, ICE},   {N, 7, 14, 1, ICE},   {N, 8, 14, 1, ICE},   {N, 9, 16, 2, ICE},   {N, 10, 16, 1, ICE},
    {H, 1, 20, 0, SEA},   {H, 2, 20, 1, SEA},   {H, 3, 20, 1, SEA},   {H, 4, 20, 2, SEA},   {H, 5, 20, 0, SEA},
    {H, 6, 22, 1, SEA},   {H, 7, 22, 1, SEA},   {H, 8, 22, 2, SEA},   {H, 9, 22, 0, SEA},   {H, 10, 22, 1, SEA},
    {H, 11, 23, 1, SAND}, {H, 12, 23, 2, SAND}, {H, 13, 23, 0, SAND}, {H, 14, 24, 1, SAND}, {H, 15, 25, 0, SAND},
    {X, 1, 22, 0, IRON},  {X, 2, 22, 0, IRON},  {X, 3, 22, 1, IRON},  {X, 4, 22, 0, IRON},  {X, 5, 22, 1, IRON},
    {X, 6, 24, 0, IRON},  {X, 7, 24, 0, IRON},  {X, 8, 24, 1, IRON},  {X, 9, 24, 0, IRON},  {X, 10, 24, 2, IRON},
    {X, 11, 26, 0, DARK}, {X, 12, 26, 1, DARK}, {X, 13, 26, 1, DARK}, {X, 14, 26, 0, DARK}, {X, 15, 26, 2, DARK},
    {X, 16, 26, 0, DARK}, {X, 17, 26, 0, DARK}, {X, 18, 26, 1, DARK}, {X, 19, 28, 1, DARK}, {X, 20, 30, 0, DARK},
};

class LevelFloorTest : public testing::TestWithParam<FloorCase> {};

// For {N, 3, 13, 2, SNOW} the store is moved up twice from floor 1, then 13 mines, 2 items and
// Snow are expected.
TEST_P(LevelFloorTest, AnswersMinesItemsAndThemeOfTheFloor) {
  const FloorCase& c = GetParam();
  GoTo(c.level, c.floor);
  EXPECT_EQ(LevelConfigurator::GetMineNum(), c.mines);
  EXPECT_EQ(LevelConfigurator::GetRecoveryItemNum(), c.items);
  EXPECT_EQ(LevelConfigurator::GetTileName(), c.theme);
}

INSTANTIATE_TEST_SUITE_P(PlayedFloors, LevelFloorTest, testing::ValuesIn(FLOORS),
                         [](const auto& info) { return Name(info.param); });

// One side length serves for both rows and columns, as the boards are square.
struct LevelCase {
  ModeSelect level;
  uint32_t side;
  uint32_t clearFloor;
  const char* label;
};

class LevelShapeTest : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelShapeTest, AnswersSizeClearFloorAndLabel) {
  const LevelCase& c = GetParam();
  GoTo(c.level, 1);
  EXPECT_EQ(LevelConfigurator::GetRowTileNum(), c.side);
  EXPECT_EQ(LevelConfigurator::GetColumnTileNum(), c.side);
  EXPECT_EQ(LevelConfigurator::GetClearFloorNum(), c.clearFloor);
  EXPECT_EQ(LevelConfigurator::GetLabel(), c.label);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelShapeTest,
                         testing::Values(LevelCase{E, 9, 5, "かんたん"}, LevelCase{N, 11, 10, "ふつう"},
                                         LevelCase{H, 13, 15, "むずい"}, LevelCase{X, 15, 20, "げきむず"}),
                         [](const auto& info) { return "Level" + std::to_string(static_cast<int>(info.param.level)); });

// FLOORS ends at floor 15 for Hard and 20 for Ex, both with 0 items. The expected 1 on the next
// floor is thus a default, not the last row repeated.
TEST(LevelTableTest, FloorsBeyondTheTablesPlaceOneItem) {
  GoTo(H, 16);
  EXPECT_EQ(LevelConfigurator::GetRecoveryItemNum(), 1u);
  GoTo(X, 21);
  EXPECT_EQ(LevelConfigurator::GetRecoveryItemNum(), 1u);
}

// The store takes a bad level without complaint; it is the lookup that throws.
TEST(LevelTableTest, StoredLevelOutsideTheEnumerationIsOutOfRange) {
  for (int bad : {0, 5, -1}) {
    ValueManager::SetModeSelect(static_cast<ModeSelect>(bad));
    EXPECT_THROW(LevelConfigurator::GetMineNum(), std::out_of_range) << bad;
    EXPECT_THROW(LevelConfigurator::GetRowTileNum(), std::out_of_range) << bad;
    EXPECT_THROW(LevelConfigurator::GetTileName(), std::out_of_range) << bad;
    EXPECT_THROW(LevelConfigurator::GetLabel(), std::out_of_range) << bad;
  }
  // The loop leaves -1 in the store, which later tests in this process would otherwise meet.
  ValueManager::SetModeSelect(ModeSelect::Easy);
}

}  // namespace
