/*
 * Tests what Dibo does on each action: moving, digging, flagging and sparking. Spawn builds a
 * board from text rows, where d is a dug tile, m a hidden mine, n a flag, x an exposed mine and a
 * dot an undug tile, and puts Dibo on the given index. A test then makes a request on the
 * controller, and nothing happens until Step runs; afterwards it reads the state, board, position,
 * sounds and sprites. Step counts matter throughout, since each action holds its state for a fixed
 * number of steps before Waiting returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DiboFixture.h"
#include "board/Mark.h"
#include "character/Digging.h"
#include "character/Moving.h"
#include "character/NgToggling.h"
#include "core/ValueManager.h"
#include "platform/Animator.h"
#include "platform/Sprite.h"

using namespace Script::Dibo;
using DiboTest::CharacterTest;
using Script::ValueManager;
using Script::Tile::Mark;

namespace {

// ---- movement ----

struct EdgeCase {
  uint32_t index;
  TypeMove move;
  bool allowed;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EdgeCase. Without
// it a failure would print the parameter as raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << "index " << c.index << " direction " << static_cast<int>(c.move);
}

class MoveEdges : public CharacterTest, public ::testing::WithParamInterface<EdgeCase> {};

// Every tile of a 5 x 4 board is dug, so only the edges can refuse a move.
TEST_P(MoveEdges, OnlyTheBoardEdgesRefuseAMoveOntoDugTiles) {
  Spawn({"ddddd", "ddddd", "ddddd", "ddddd"}, 0);
  const EdgeCase& c = GetParam();
  // CanMove is asked directly with the index and board size, so no steps are run and Dibo stays at
  // 0.
  EXPECT_EQ(Moving::CanMove(c.move, c.index, 5, 4), c.allowed);
}

// The board has 5 columns and 4 rows, so 5 and 9 are the ends of the second row, 17 is in the
// bottom row and 19 is the last tile. Since all tiles are dug, a missing edge test would let a
// move wrap: Left from 5 would reach 4, and Right from 9 would reach 10.
INSTANTIATE_TEST_SUITE_P(Character, MoveEdges,
                         ::testing::Values(
                             // second row, left column
                             EdgeCase{5, TypeMove::Left, false}, EdgeCase{5, TypeMove::LeftUp, false},
                             EdgeCase{5, TypeMove::LeftDown, false}, EdgeCase{5, TypeMove::Up, true},
                             EdgeCase{5, TypeMove::RightUp, true}, EdgeCase{5, TypeMove::Right, true},
                             EdgeCase{5, TypeMove::Down, true}, EdgeCase{5, TypeMove::RightDown, true},
                             // top-left corner: nothing upward or leftward
                             EdgeCase{0, TypeMove::Left, false}, EdgeCase{0, TypeMove::Up, false},
                             EdgeCase{0, TypeMove::LeftUp, false}, EdgeCase{0, TypeMove::RightUp, false},
                             EdgeCase{0, TypeMove::LeftDown, false}, EdgeCase{0, TypeMove::RightDown, true},
                             // right column and bottom row
                             EdgeCase{9, TypeMove::Right, false}, EdgeCase{9, TypeMove::RightDown, false},
                             EdgeCase{9, TypeMove::RightUp, false}, EdgeCase{9, TypeMove::LeftUp, true},
                             EdgeCase{17, TypeMove::Down, false}, EdgeCase{17, TypeMove::LeftDown, false},
                             EdgeCase{17, TypeMove::RightDown, false}, EdgeCase{17, TypeMove::Up, true},
                             EdgeCase{19, TypeMove::RightDown, false}, EdgeCase{19, TypeMove::LeftUp, true},
                             EdgeCase{12, TypeMove::None, false}));

TEST_F(CharacterTest, CanMoveRejectsAValueOutsideTheDirections) {
  Spawn({"ddd", "ddd", "ddd"}, 4);
  // None is a known value and simply gives false, as the last table row shows; a value outside the
  // enum throws instead.
  EXPECT_THROW(Moving::CanMove(static_cast<TypeMove>(9), 4, 3, 3), std::out_of_range);
}

TEST_F(CharacterTest, MoveJumpsOneTileOnTheFirstStepAndFlattensTheDepth) {
  Spawn({"ddd", "ddd", "ddd"}, 4);
  // A depth other than 0 is set beforehand so that the expected z of 0 proves that the move writes
  // it.
  dc->gameObject().transform.localPosition.z = -3;
  dc->RightUp();
  Step();
  // From 4, one row up and one column right is 4 - 3 + 1 = 2. With tiles 24 units wide, column 2
  // of row 0 lies at x = 48.
  EXPECT_EQ(dc->GetNowIndex(), 2u);
  EXPECT_EQ(Position(), (Engine::Vec3{48, 0, 0}));
  EXPECT_EQ(Played(), std::vector<std::string>{"move"});
  Step(10);
  EXPECT_EQ(dc->GetNowIndex(), 2u) << "stands on the new tile for the other ten steps";
  EXPECT_EQ(Position(), (Engine::Vec3{48, 0, 0}));
}

TEST_F(CharacterTest, DiagonalMovePassesBetweenTwoUndugTiles) {
  // From 4, the tiles left (3) and up (1) are undug and hold mines; the diagonal 0 is dug.
  Spawn({"dm.", "m..", "..."}, 4);
  dc->LeftUp();
  Step();
  EXPECT_EQ(State(), StateType::Moving);
  EXPECT_EQ(dc->GetNowIndex(), 0u);
  EXPECT_EQ(Position(), (Engine::Vec3{0, 0, 0}));
  // With the step above this makes twelve: Moving lasts eleven and the twelfth finds Waiting.
  Step(11);
  EXPECT_EQ(State(), StateType::Waiting) << "nothing under Dibo to fall into";
}

TEST_F(CharacterTest, TurningTowardsAnUndugTileNeitherMovesNorSounds) {
  Spawn({"...", "...", "..."}, 4);
  dc->Left();
  Step();
  // Tile 3 is undug, so the request only changes the facing, and Dibo stays at column 1, row 1,
  // which is (24, -24).
  EXPECT_EQ(State(), StateType::Directing);
  EXPECT_EQ(dc->GetNowDirect(), TypeMove::Left);
  EXPECT_EQ(ArrowShown(), "select Left");
  EXPECT_EQ(dc->GetNowIndex(), 4u);
  EXPECT_EQ(Position(), (Engine::Vec3{24, -24, 0}));
  EXPECT_TRUE(Played().empty());
}

// ---- digging ----

TEST_F(CharacterTest, DigOpensTheTileStepsOntoItAndShowsItsCount) {
  // 1 is undug with two mines around it (0 and 2).
  Spawn({"m.m", ".d.", "..."}, 4);
  // No direction was given, so this relies on Dibo facing Up after Spawn, which makes tile 1 the
  // target.
  dc->DigStart();
  Step();
  EXPECT_EQ(State(), StateType::Digging);
  EXPECT_EQ(board->At(1).mark, Mark::Dug);
  EXPECT_EQ(ValueManager::GetInvadeNum(), 1u);
  EXPECT_EQ(dc->GetNowIndex(), 1u);
  EXPECT_EQ(Position(), (Engine::Vec3{24, 0, 0}));
  EXPECT_EQ(Played(), std::vector<std::string>{"dig"});
  EXPECT_TRUE(Part("Speech").ActiveSelf());
  EXPECT_EQ(Part("Speech/Num").GetComponent<Engine::Animator>()->GetInteger("StateType"), 2);
  EXPECT_EQ(ArrowShown(), "active Up") << "Digging keeps Waiting's arrow";
  Step(10);
  EXPECT_TRUE(Part("Speech").ActiveSelf()) << "visible for all eleven steps";
  Step();
  EXPECT_EQ(State(), StateType::Waiting);
  EXPECT_FALSE(Part("Speech").ActiveSelf());
}

TEST_F(CharacterTest, DigWithNoMineAroundShowsZero) {
  Spawn({"...", ".d.", "..."}, 4);
  // Writes the facing straight into the container, which spares a turning step. Down from 4 is 4 +
  // 3 = 7.
  dc->_dc->direct = TypeMove::Down;
  dc->DigStart();
  Step();
  EXPECT_EQ(dc->GetNowIndex(), 7u);
  EXPECT_TRUE(Part("Speech").ActiveSelf());
  EXPECT_EQ(Part("Speech/Num").GetComponent<Engine::Animator>()->GetInteger("StateType"), 0);
}

TEST_F(CharacterTest, DigIntoMineShowsNoBubbleAndFallsOnTheNextStep) {
  Spawn({".m.", ".d.", "..."}, 4);
  // A known value, so that the check at the end can tell whether one of the spark requests made
  // during the fall got through and took its cost.
  SetDsv(3);
  dc->DigStart();
  Step();
  EXPECT_EQ(State(), StateType::Digging);
  EXPECT_EQ(board->At(1).mark, Mark::Mine);
  EXPECT_EQ(ValueManager::GetInvadeNum(), 0u) << "a mine is not counted as a dig";
  EXPECT_EQ(dc->GetNowIndex(), 1u);
  EXPECT_FALSE(Part("Speech").ActiveSelf());
  // The fall is not part of the dig step: the mine is opened and stepped onto first, and this
  // second step cuts Digging short.
  Step();
  EXPECT_TRUE(dc->IsFalling());
  EXPECT_EQ(BodyStateType(), 5);
  EXPECT_EQ(Played(), (std::vector<std::string>{"dig", "fall"}));
  EXPECT_EQ(ArrowShown(), "none");
  EXPECT_FALSE(Part("DsvAlert").ActiveSelf());
  // Starts at 1 because the step above was already spent falling. Each round makes requests that
  // must be ignored, and the loop ends on the first step that is no longer a fall, so 41 is the
  // full length. The limit of 100 only stops a fall that never ends.
  int falling = 1;
  for (; falling < 100; ++falling) {
    dc->Left();
    dc->SparkStart();
    dc->NgToggle();
    Step();
    if (!dc->IsFalling()) break;
  }
  EXPECT_EQ(falling, 41);
  EXPECT_TRUE(dc->IsGameOver());
  // Many more steps show that GameOver is a final state and does not time out like the others.
  Step(300);
  EXPECT_TRUE(dc->IsGameOver());
  EXPECT_EQ(BodyStateType(), 5) << "GameOver keeps the falling pose";
  EXPECT_EQ(ValueManager::GetDsv(), 3) << "no spark ran";
}

TEST_F(CharacterTest, DigTowardsExposedTileLeavesDiboWaiting) {
  Spawn({".x.", ".d.", "..."}, 4);
  dc->DigStart();
  Step();
  EXPECT_EQ(State(), StateType::Waiting);
  EXPECT_EQ(board->At(1).mark, Mark::Exposed);
  EXPECT_TRUE(Played().empty());
}

// ---- flagging ----

TEST_F(CharacterTest, FlaggingTwiceSetsThenClearsTheMark) {
  Spawn({"...", ".d.", "..."}, 4);
  dc->NgToggle();
  Step();
  EXPECT_EQ(State(), StateType::NgToggling);
  EXPECT_EQ(board->At(1).mark, Mark::Ng);
  // Eleven more steps bring Waiting back, and the second request is made only then. The ASSERT
  // stops the test here if the timing changes, instead of letting the next checks fail for an
  // unclear reason.
  Step(11);
  ASSERT_EQ(State(), StateType::Waiting);
  dc->NgToggle();
  Step();
  EXPECT_EQ(board->At(1).mark, Mark::None);
  EXPECT_EQ(Played(), (std::vector<std::string>{"set_ng", "unset_ng"}));
  EXPECT_EQ(dc->GetNowIndex(), 4u) << "flagging never moves Dibo";
}

TEST_F(CharacterTest, FlaggedTileCannotBeDugUntilCleared) {
  Spawn({".n.", ".d.", "..."}, 4);
  dc->DigStart();
  Step();
  // The refused dig costs no time in another state: Dibo is still Waiting after the step.
  EXPECT_EQ(State(), StateType::Waiting);
  EXPECT_FALSE(dc->IsShouldDig(TypeMove::Up));
}

// ---- sparking ----

std::vector<int> ShownSparks(const DiboController& dc) {
  // Collects the positions of the enabled sprites. Judging by the cases below, the list runs row
  // by row around Dibo: 0 to 2 above, 3 left, 4 right, 5 to 7 below.
  std::vector<int> shown;
  for (size_t i = 0; i < dc.sparkSpriteList.size(); ++i)
    if (dc.sparkSpriteList[i]->enabled) shown.push_back(static_cast<int>(i));
  return shown;
}

TEST_F(CharacterTest, SparkInTheTopLeftCornerShowsAndExposesOnlyTheTilesOnTheBoard) {
  // Mines right (1), down (3) and right-down (4) of the corner; the far mine (8) stays hidden.
  Spawn({"dm.", "mm.", "..m"}, 0);
  dc->SparkStart();
  Step();
  EXPECT_EQ(State(), StateType::Sparking);
  // Right, down and right-down are the only neighbours of the corner, which are sprites 4, 6 and
  // 7.
  EXPECT_EQ(ShownSparks(*dc), (std::vector<int>{4, 6, 7}));
  EXPECT_EQ(board->At(1).mark, Mark::Exposed);
  EXPECT_EQ(board->At(3).mark, Mark::Exposed);
  EXPECT_EQ(board->At(4).mark, Mark::Exposed);
  EXPECT_EQ(board->At(8).mark, Mark::None);
  EXPECT_EQ(board->At(0).mark, Mark::Dug) << "the tile underfoot is untouched";
  // A spark costs 8, as the tests further down show (3 to -5 and 8 to 0), so 40 means that Dibo
  // started with 48.
  EXPECT_EQ(ValueManager::GetDsv(), 40);
  EXPECT_EQ(BodyStateType(), 8);
  EXPECT_EQ(Played(), std::vector<std::string>{"spark"});
  EXPECT_EQ(ArrowShown(), "none");
}

TEST_F(CharacterTest, SparkInTheMiddleExaminesAllEightNeighbours) {
  Spawn({"mmm", "mdm", "m.m"}, 4);
  dc->SparkStart();
  Step();
  EXPECT_EQ(ShownSparks(*dc), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (uint32_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u}) EXPECT_EQ(board->At(i).mark, Mark::Exposed) << i;
  EXPECT_EQ(board->At(7).mark, Mark::None) << "a tile without a mine is unchanged";
  // Sparking lasts 51 steps, counting the one above, so the last of these finds Waiting again with
  // the sprites hidden.
  Step(51);
  ASSERT_EQ(State(), StateType::Waiting);
  EXPECT_TRUE(ShownSparks(*dc).empty());
  EXPECT_EQ(BodyStateType(), 0);
  EXPECT_EQ(ArrowShown(), "active Up");
}

struct EdgeSparkCase {
  // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  uint32_t index;
  std::vector<int> shown;
};

void PrintTo(const EdgeSparkCase& c, std::ostream* os) {
  *os << c.name;
}

class SparkEdges : public CharacterTest, public ::testing::WithParamInterface<EdgeSparkCase> {};

TEST_P(SparkEdges, OnlyTheSpritesOverTheBoardShow) {
  // All tiles are dug and hold no mines, so the sprites depend on the position alone.
  Spawn({"ddd", "ddd", "ddd"}, GetParam().index);
  dc->SparkStart();
  Step();
  EXPECT_EQ(ShownSparks(*dc), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Character, SparkEdges,
                         ::testing::Values(EdgeSparkCase{"TopRight", 2, {3, 5, 6}},
                                           EdgeSparkCase{"BottomLeft", 6, {1, 2, 4}},
                                           EdgeSparkCase{"BottomRight", 8, {0, 1, 3}},
                                           EdgeSparkCase{"LeftMiddle", 3, {1, 2, 4, 6, 7}},
                                           EdgeSparkCase{"BottomMiddle", 7, {0, 1, 2, 3, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, SparkBelowItsCostRunsItsCourseThenDiboGoesHungry) {
  Spawn({"...", ".d.", "..."}, 4);
  // Less than the cost of 8. The spark is not refused, and the value goes below zero, 3 - 8 = -5,
  // instead of stopping at 0.
  SetDsv(3);
  dc->SparkStart();
  Step();
  EXPECT_EQ(ValueManager::GetDsv(), -5);
  EXPECT_TRUE(Part("DsvAlert").ActiveSelf());
  EXPECT_EQ(StepsInState(), 51);
  // Hunger does not interrupt the spark. Waiting comes back first, and the step after it turns to
  // hunger.
  EXPECT_EQ(State(), StateType::Waiting);
  Step();
  EXPECT_TRUE(dc->IsHungry());
}

TEST_F(CharacterTest, SparkWithExactlyItsCostEndsInHungerAfterWaitingResumes) {
  Spawn({"...", ".d.", "..."}, 4);
  // The limit case: 8 - 8 = 0, and zero already counts as hungry. Steps 2 to 51 are still
  // Sparking, step 52 is Waiting and step 53 is Hungry.
  SetDsv(8);
  dc->SparkStart();
  Step();
  EXPECT_EQ(ValueManager::GetDsv(), 0);
  Step(50);
  EXPECT_EQ(State(), StateType::Sparking);
  Step();
  EXPECT_EQ(State(), StateType::Waiting);
  Step();
  EXPECT_EQ(State(), StateType::Hungry);
}

}  // namespace

// Each facing direction asks its own neighbour: on a dug 3 x 3 board with one undug tile, only
// facing that tile can dig or flag.
TEST_F(CharacterTest, EachFacingDirectionTestsItsOwnNeighbour) {
  using Script::Dibo::TypeMove;
  // Indexes around the centre tile 4 of a 3 x 3 board, used both to place the undug tile and to
  // choose the facing.
  const struct {
    TypeMove direction;
    uint32_t neighbour;
  } around[] = {{TypeMove::Left, 3},      {TypeMove::LeftDown, 6}, {TypeMove::LeftUp, 0}, {TypeMove::Right, 5},
                {TypeMove::RightDown, 8}, {TypeMove::RightUp, 2},  {TypeMove::Down, 7},   {TypeMove::Up, 1}};
  for (const auto& target : around) {
    std::vector<std::string> rows{"ddd", "ddd", "ddd"};
    // Turns the index into row and column: 6 becomes row 2, column 0.
    rows[target.neighbour / 3][target.neighbour % 3] = '.';
    DiboTest::Board b(rows);
    b.Use();
    // The container is filled by hand, without a controller or steps, because the two rules need
    // only the board size, the position and the facing.
    Script::Dibo::DiboContainer c;
    c.rowTileNum = 3;
    c.columnTileNum = 3;
    c.nowIndex = 4;
    for (const auto& facing : around) {
      c.direct = facing.direction;
      // Of the eight facings only the one towards the undug tile may pass, so two swapped
      // directions would fail twice.
      const bool expected = facing.direction == target.direction;
      EXPECT_EQ(Script::Dibo::Digging::CanDig(c), expected)
          << "undug " << target.neighbour << " facing " << facing.neighbour;
      EXPECT_EQ(Script::Dibo::NgToggling::CanNgToggle(c), expected)
          << "undug " << target.neighbour << " facing " << facing.neighbour;
    }
  }
  // The boards were local to the loop, so the store is emptied to keep later tests from finding
  // one that no longer exists.
  Script::ValueManager::SetTileControllers(std::nullopt);
}
