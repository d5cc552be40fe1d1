/*
 * Checks the character's state machine by raising triggers, running runtime steps and comparing
 * the state, facing direction and visible parts afterwards. One parameterized table covers single
 * transitions from Waiting and Directing, another the number of steps an action stays current, and
 * separate tests follow longer sequences. Where a test needs a facing direction without a move, it
 * writes the direction straight into the controller's container. The last two tests use no fixture
 * and call the rule classes directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DiboFixture.h"
#include "character/State.h"
#include "character/StateType.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/Sprite.h"

using namespace Script::Dibo;
using DiboTest::CharacterTest;
using Script::ValueManager;

namespace {

// Dibo stands on 12, in the middle. Around it:
//   6 Ng        7 undug      8 exposed
//  11 dug      [12]         13 stairs
//  16 mine     17 undug     18 dug
const std::vector<std::string> AROUND = {
    ".....", ".n.x.", ".d.s.", ".m.d.", ".....",
};
// Row 2, column 2 of a board five wide: 2 * 5 + 2. Up is index - 5 and Left is index - 1, so
// RightUp is 12 - 4 = 8.
constexpr uint32_t MIDDLE = 12;

struct TableCase {
  const char* name;
  StateType from;  // Waiting, or Directing reached by a move towards the undug tile above
  TypeMove facing;
  // Raised together before a single step, so their order in the list carries no meaning; the
  // outcome shows which one the state prefers.
  std::vector<TriggerId> triggers;
  int32_t dsv;
  StateType to;
  // The expected facing afterwards. A move changes it even when the tile is blocked, while a
  // refused dig or flag leaves it as it was.
  TypeMove direct;
};

// Googletest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

// Adds only the parameter interface, because CharacterTest already derives from ::testing::Test
// and TestWithParam would bring in a second Test base.
class TransitionTable : public CharacterTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TransitionTable, OneStepGoesToTheNextStateOfTheTable) {
  const TableCase& c = GetParam();
  Spawn(AROUND, MIDDLE);
  if (c.from == StateType::Directing) {
    dc->Up();
    Step();
    ASSERT_EQ(State(), StateType::Directing);
  }
  // Set after Directing has been reached, since the move above turns the character too.
  dc->_dc->direct = c.facing;
  // Has to follow the move as well: with a stamina of 0, the step from Waiting would start Hungry
  // and Directing would never be reached.
  SetDsv(c.dsv);
  for (TriggerId t : c.triggers) Raise(t);
  Step();
  EXPECT_EQ(StateTypeName(State()), std::string(StateTypeName(c.to)));
  EXPECT_EQ(dc->GetNowDirect(), c.direct);
}

constexpr auto W = StateType::Waiting;
constexpr auto D = StateType::Directing;
using T = TriggerId;
using M = TypeMove;

// Read as a whole, the rows give the priorities. Waiting tries hunger, then moves, spark, flag and
// dig; Directing tries the stop, then moves, and ignores the rest. The direction is picked before
// its tile is looked at: in LeftDownBeforeRight, Right alone would walk onto the stairs, but
// LeftDown wins and its undug tile only turns the character. Googletest builds test names from the
// lambda's result, so case names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Character, TransitionTable,
    ::testing::Values(
        TableCase{"NothingRaisedStays", W, M::Up, {}, 48, W, M::Up},
        TableCase{"MoveOntoDugTile", W, M::Up, {T::MoveLeft}, 48, StateType::Moving, M::Left},
        TableCase{"MoveOntoStairs", W, M::Up, {T::MoveRight}, 48, StateType::Moving, M::Right},
        TableCase{"MoveDiagonalOntoDug", W, M::Up, {T::MoveRightDown}, 48, StateType::Moving, M::RightDown},
        TableCase{"MoveTowardsUndugTurns", W, M::Up, {T::MoveDown}, 48, D, M::Down},
        TableCase{"MoveTowardsNgTurns", W, M::Up, {T::MoveLeftUp}, 48, D, M::LeftUp},
        TableCase{"MoveTowardsExposedTurns", W, M::Up, {T::MoveRightUp}, 48, D, M::RightUp},
        TableCase{"MoveTowardsFacedUndugStillAnswered", W, M::Up, {T::MoveUp}, 48, D, M::Up},
        TableCase{"LeftBeforeUp", W, M::Up, {T::MoveUp, T::MoveLeft}, 48, StateType::Moving, M::Left},
        TableCase{"LeftDownBeforeRight", W, M::Up, {T::MoveRight, T::MoveLeftDown}, 48, D, M::LeftDown},
        TableCase{"MoveBeforeSpark", W, M::Up, {T::SparkStart, T::MoveRight}, 48, StateType::Moving, M::Right},
        TableCase{"SparkBeforeFlagAndDig",
                  W,
                  M::Up,
                  {T::DigStart, T::NgToggleStart, T::SparkStart},
                  48,
                  StateType::Sparking,
                  M::Up},
        TableCase{"FlagBeforeDig", W, M::Up, {T::DigStart, T::NgToggleStart}, 48, StateType::NgToggling, M::Up},
        TableCase{"DigUndug", W, M::Up, {T::DigStart}, 48, StateType::Digging, M::Up},
        TableCase{"DigHiddenMine", W, M::LeftDown, {T::DigStart}, 48, StateType::Digging, M::LeftDown},
        TableCase{"DigExposedRefused", W, M::RightUp, {T::DigStart}, 48, W, M::RightUp},
        TableCase{"DigNgRefused", W, M::LeftUp, {T::DigStart}, 48, W, M::LeftUp},
        TableCase{"DigDugRefused", W, M::Left, {T::DigStart}, 48, W, M::Left},
        TableCase{"DigStairsRefused", W, M::Right, {T::DigStart}, 48, W, M::Right},
        TableCase{"FlagNgClears", W, M::LeftUp, {T::NgToggleStart}, 48, StateType::NgToggling, M::LeftUp},
        TableCase{"FlagExposedRefused", W, M::RightUp, {T::NgToggleStart}, 48, W, M::RightUp},
        TableCase{"FlagDugRefused", W, M::RightDown, {T::NgToggleStart}, 48, W, M::RightDown},
        TableCase{"FlagStairsRefused", W, M::Right, {T::NgToggleStart}, 48, W, M::Right},
        TableCase{"HungerBeforeEverything", W, M::Up, {T::MoveLeft, T::SparkStart}, 0, StateType::Hungry, M::Up},
        TableCase{"HungerBelowZero", W, M::Up, {}, -5, StateType::Hungry, M::Up},
        TableCase{"StopIgnoredWhileWaiting", W, M::Up, {T::MoveStop}, 48, W, M::Up},
        TableCase{"DirectingStays", D, M::Up, {}, 48, D, M::Up},
        TableCase{"DirectingStopWins", D, M::Up, {T::MoveStop, T::MoveLeft}, 48, W, M::Up},
        TableCase{"DirectingMoves", D, M::Up, {T::MoveLeft}, 48, StateType::Moving, M::Left},
        TableCase{"DirectingTurnsAgain", D, M::Up, {T::MoveDown}, 48, D, M::Down},
        TableCase{"DirectingIgnoresActions", D, M::Up, {T::SparkStart, T::NgToggleStart, T::DigStart}, 48, D, M::Up},
        TableCase{"DirectingIgnoresHunger", D, M::Up, {}, 0, D, M::Up}),
    [](const auto& info) { return std::string(info.param.name); });

// No step is run here, so the facing, arrow and pose must already be in place when Spawn returns.
TEST_F(CharacterTest, FreshCharacterWaitsFacingUpWithOnlyTheActiveUpArrow) {
  Spawn(AROUND, MIDDLE);
  EXPECT_EQ(State(), StateType::Waiting);
  EXPECT_EQ(dc->GetNowDirect(), TypeMove::Up);
  EXPECT_EQ(ArrowShown(), "active Up");
  EXPECT_EQ(BodyStateType(), 0);
  EXPECT_FALSE(Part("Speech").ActiveSelf());
  EXPECT_FLOAT_EQ(Part("Sprite").GetComponent<Engine::Sprite>()->color.a, 1.0f);
}

TEST_F(CharacterTest, ReDirectingInTheSameDirectionStartsANewState) {
  Spawn(AROUND, MIDDLE);
  for (int i = 0; i < 5; ++i) {
    dc->Up();
    Step();
    EXPECT_EQ(State(), StateType::Directing);
    // A count of 1 means the state object was created and ran once within this same step; had the
    // old one been kept, the count would climb to 5 over the loop.
    EXPECT_EQ(dc->_sc->CurrentState().frameCount, 1) << "a new Directing on every step the move is held";
  }
  // Without a trigger the last Directing lives on, and its count goes from 1 to 1 + 3 = 4.
  Step(3);  // no trigger: it keeps turning there
  EXPECT_EQ(State(), StateType::Directing);
  EXPECT_EQ(dc->_sc->CurrentState().frameCount, 4);
}

TEST_F(CharacterTest, HeldMoveIntoBlockedTileAlternatesWithStops) {
  Spawn(AROUND, MIDDLE);
  std::vector<StateType> seen;
  for (int i = 0; i < 4; ++i) {
    dc->Down();
    // On odd rounds both triggers are up while Directing is current, and the stop wins. The losing
    // move is not remembered: Directing returns on the next round because the move is raised
    // afresh.
    if (i % 2 == 1) dc->StopMove();
    Step();
    seen.push_back(State());
  }
  EXPECT_EQ(seen, (std::vector<StateType>{StateType::Directing, StateType::Waiting, StateType::Directing,
                                          StateType::Waiting}));
  // The move lost to the stop is taken from Waiting on a later step.
  dc->Left();
  Step();
  EXPECT_EQ(State(), StateType::Moving);
}

struct TimingCase {
  const char* name;
  TypeMove facing;
  TriggerId trigger;
  StateType state;
  // Steps at whose end the state is current, the entering step included. An action entered on step
  // 1 with a value of 11 gives way to Waiting on step 12.
  int steps;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.name;
}

class Timing : public CharacterTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(Timing, ActionIsCurrentForItsStepsThenWaits) {
  const TimingCase& c = GetParam();
  Spawn(AROUND, MIDDLE);
  dc->_dc->direct = c.facing;
  Raise(c.trigger);
  Step();
  ASSERT_EQ(State(), c.state);
  // Every trigger raised meanwhile is lost.
  const int stayed = [&] {
    int steps = 1;
    // The cap keeps a state that never ends from hanging the test; the result would then be 200
    // and fail the comparison.
    for (; steps < 200; ++steps) {
      // Raised before the changing step too, so ending in Waiting rather than in a new action
      // shows that the hand-over step drops them as well.
      for (TriggerId t : {TriggerId::MoveLeft, TriggerId::DigStart, TriggerId::SparkStart, TriggerId::MoveStop})
        Raise(t);
      Step();
      if (State() != c.state) break;
    }
    return steps;
  }();
  EXPECT_EQ(stayed, c.steps);
  EXPECT_EQ(State(), StateType::Waiting);
}

// Facing Up means the undug tile 7, which accepts both the dig and the flag, while the move to the
// left goes onto the dug tile 11.
INSTANTIATE_TEST_SUITE_P(
    Character, Timing,
    ::testing::Values(TimingCase{"Moving", TypeMove::Up, TriggerId::MoveLeft, StateType::Moving, 11},
                      TimingCase{"Digging", TypeMove::Up, TriggerId::DigStart, StateType::Digging, 11},
                      TimingCase{"NgToggling", TypeMove::Up, TriggerId::NgToggleStart, StateType::NgToggling, 11},
                      TimingCase{"Sparking", TypeMove::Up, TriggerId::SparkStart, StateType::Sparking, 51}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, DigRaisedUpToTheHandOverStepIsLostAndTakenOnTheNext) {
  Spawn(AROUND, MIDDLE);
  dc->Left();
  Step();  // Moving, now on 11 facing Left; the tile above 11 (6) is Ng, left of it (10) undug
  dc->_dc->direct = TypeMove::Left;
  // Ten steps after the entering one leave Moving current for the 11 steps of the Timing table, so
  // the next step is the hand-over.
  for (int i = 0; i < 10; ++i) {
    dc->DigStart();
    Step();
    ASSERT_EQ(State(), StateType::Moving);
  }
  dc->DigStart();
  Step();  // the hand-over step: Moving gives way to Waiting, the dig is lost
  EXPECT_EQ(State(), StateType::Waiting);
  dc->DigStart();
  Step();
  EXPECT_EQ(State(), StateType::Digging);
}

TEST_F(CharacterTest, HungerWaitsForTheMoveToEndThenStartsFromWaiting) {
  Spawn(AROUND, MIDDLE);
  // One point above zero keeps hunger from starting in place of the move; it drops to 0 only once
  // Moving is current.
  SetDsv(1);
  dc->Left();
  Step();
  ASSERT_EQ(State(), StateType::Moving);
  SetDsv(0);
  EXPECT_EQ(StepsInState(), 11);
  EXPECT_EQ(State(), StateType::Waiting);
  // Tile 12 is dug, so this move would succeed on its own; raising it on the same step shows that
  // hunger is tried first.
  dc->Right();
  Step();
  EXPECT_EQ(State(), StateType::Hungry) << "hunger comes before any move";
  EXPECT_EQ(Played().back(), "hungry");
  EXPECT_EQ(BodyStateType(), 7);
  EXPECT_EQ(ArrowShown(), "none");
}

TEST_F(CharacterTest, HungerNeverStartsWhileTurning) {
  Spawn(AROUND, MIDDLE);
  dc->Up();
  Step();
  SetDsv(0);
  Step(30);
  EXPECT_EQ(State(), StateType::Directing);
  // The stop takes one step to reach Waiting, and hunger is noticed only by the step after that,
  // so the two changes never share a step.
  dc->StopMove();
  Step();
  EXPECT_EQ(State(), StateType::Waiting);
  Step();
  EXPECT_EQ(State(), StateType::Hungry);
}

TEST_F(CharacterTest, HungerOnTheStairsRunsFortyOneStepsThenGameOverForGood) {
  Spawn({"...", ".s.", "..."}, 4);
  SetDsv(0);
  Step();
  ASSERT_TRUE(dc->IsHungry());
  // Starts at 1 for the step that entered Hungry, which the loop below does not see.
  int hungry = 1;
  while (dc->IsHungry() && hungry < 100) {
    dc->Left();
    dc->SparkStart();
    Step();
    // Adds 1 only while the state is still Hungry, so the step that changes to GameOver is not
    // counted. The moves and sparks raised meanwhile must not shorten the 41.
    hungry += dc->IsHungry();
  }
  EXPECT_EQ(hungry, 41);
  EXPECT_TRUE(dc->IsGameOver());
  // Refilling the stamina must not bring the character back: GameOver has to hold through 200
  // steps of raised triggers.
  SetDsv(48);
  for (int i = 0; i < 200; ++i) {
    dc->Up();
    dc->SparkStart();
    Step();
  }
  EXPECT_TRUE(dc->IsGameOver());
  EXPECT_EQ(BodyStateType(), 7) << "GameOver keeps the hungry pose";
  EXPECT_EQ(ArrowShown(), "none");
}

TEST_F(CharacterTest, ArrowFollowsTheStateAndTheFacingDirection) {
  Spawn(AROUND, MIDDLE);
  dc->Down();
  Step();
  EXPECT_EQ(ArrowShown(), "select Down");
  dc->StopMove();
  Step();
  EXPECT_EQ(ArrowShown(), "active Down");
  dc->Right();
  Step();
  EXPECT_EQ(ArrowShown(), "active Right");  // Moving
  // Moving was entered by the previous step, so 11 more reach Waiting, now on the stairs at 13.
  // RightUp from there is 13 - 4 = 9.
  Step(11);
  ASSERT_EQ(State(), StateType::Waiting);
  EXPECT_EQ(ArrowShown(), "active Right");
  dc->_dc->direct = TypeMove::RightUp;  // undug 9
  dc->NgToggle();
  Step();
  EXPECT_EQ(State(), StateType::NgToggling);
  EXPECT_EQ(ArrowShown(), "active Right") << "NgToggling keeps Waiting's arrow";
  // Back in Waiting, which picks up the new facing. The spark then hides the arrow, and "active
  // RightUp" appears once its 51 steps are over.
  Step(11);
  dc->SparkStart();
  Step();
  EXPECT_EQ(ArrowShown(), "none");
  Step(51);
  ASSERT_EQ(State(), StateType::Waiting);
  EXPECT_EQ(ArrowShown(), "active RightUp");
}

// Walks through eight different states in one run, because the opacity has to hold on each step,
// including those on which the state changes.
TEST_F(CharacterTest, TransparentBodyIsQuarterOpaqueOnEveryStepOfEveryState) {
  // Dibo on the dug 12; a mine at 18 that a spark from 11 does not reach.
  Spawn({".....", ".n...", ".dd..", "...m.", "....."}, MIDDLE);
  auto* body = Part("Sprite").GetComponent<Engine::Sprite>();
  dc->StartTransparent();
  std::vector<StateType> seen;
  // Records a state only when it differs from the last one, so `seen` is a list of changes rather
  // than of steps. A failed ASSERT leaves only this lambda, which has to return void for it to
  // compile.
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      Step();
      if (seen.empty() || seen.back() != State()) seen.push_back(State());
      ASSERT_FLOAT_EQ(body->color.a, 0.25f) << StateTypeName(State());
    }
  };
  run(1);
  dc->Down();
  run(1);
  dc->StopMove();
  run(1);
  dc->Left();
  run(12);  // onto 11, and back to Waiting
  dc->_dc->direct = TypeMove::Up;
  dc->NgToggle();
  run(12);  // 6 loses its mark
  dc->SparkStart();
  // One step to enter Sparking plus the 51 until Waiting; the runs of 12 are built the same way, 1
  // + 11.
  run(52);
  dc->Right();
  run(12);  // back onto 12
  // From 12, RightDown is 12 + 6 = 18, the mine. This comes last because the fall ends in
  // GameOver, which no later state could follow.
  dc->_dc->direct = TypeMove::RightDown;
  dc->DigStart();
  run(1);   // into the mine at 18
  run(50);  // falls, then GameOver
  EXPECT_EQ(seen,
            (std::vector<StateType>{StateType::Waiting, StateType::Directing, StateType::Waiting, StateType::Moving,
                                    StateType::Waiting, StateType::NgToggling, StateType::Waiting, StateType::Sparking,
                                    StateType::Waiting, StateType::Moving, StateType::Waiting, StateType::Digging,
                                    StateType::Falling, StateType::GameOver}));
  dc->EndTransparent();
  // The opacity is read after another step, so this covers the state's own update and not just the
  // call to EndTransparent.
  Step();
  EXPECT_FLOAT_EQ(body->color.a, 1.0f);
}

// Tries both sides of the threshold, 5 hidden and 4 shown, first in Waiting and then across
// Directing, where the alert must also react to a changed stamina.
TEST_F(CharacterTest, StaminaAlertShowsAtFourAndBelowAndHidesFromFalling) {
  Spawn(AROUND, MIDDLE);
  auto& alert = Part("DsvAlert");
  SetDsv(5);
  Step();
  EXPECT_FALSE(alert.ActiveSelf());
  SetDsv(4);
  Step();
  EXPECT_TRUE(alert.ActiveSelf());
  dc->Down();
  Step();  // Directing keeps it up to date too
  SetDsv(5);
  Step();
  EXPECT_FALSE(alert.ActiveSelf());
  SetDsv(1);
  dc->StopMove();
  Step();
  EXPECT_TRUE(alert.ActiveSelf());
  // LeftDown of 12 is the mine at 16. A dig into a mine gives way to Falling on the very next
  // step, instead of staying for the 11 steps of an ordinary dig.
  dc->_dc->direct = TypeMove::LeftDown;
  dc->DigStart();
  Step(2);  // the dig, then the fall
  ASSERT_TRUE(dc->IsFalling());
  EXPECT_FALSE(alert.ActiveSelf());
  // Stamina is still low here, so the alert staying hidden shows that Falling and GameOver do not
  // bring it back.
  Step(60);
  EXPECT_TRUE(dc->IsGameOver());
  EXPECT_FALSE(alert.ActiveSelf());
}

// The answer needs both a match with the current facing and a tile that can be dug. Facing up,
// tile 7 passes; Down fails on the facing alone, and RightUp fails on the exposed tile 8 although
// the facing matches.
TEST_F(CharacterTest, IsShouldDigOnlyForTheFacingDirection) {
  Spawn(AROUND, MIDDLE);
  EXPECT_TRUE(dc->IsShouldDig(TypeMove::Up));
  EXPECT_FALSE(dc->IsShouldDig(TypeMove::Down)) << "17 could be dug, but Dibo faces up";
  dc->_dc->direct = TypeMove::RightUp;
  EXPECT_FALSE(dc->IsShouldDig(TypeMove::RightUp)) << "exposed";
}

// Both calls take effect at once, without a step in between.
TEST_F(CharacterTest, RecoveryEffectFollowsStartAndEnd) {
  Spawn(AROUND, MIDDLE);
  dc->RecoverStart();
  EXPECT_EQ(dc->recoverAnimator->GetInteger("StateType"), 1);
  dc->RecoverEnd();
  EXPECT_EQ(dc->recoverAnimator->GetInteger("StateType"), 0);
}

TEST_F(CharacterTest, EveryStateChangeIsTraced) {
  std::vector<std::string> lines;
  // Switched on before Spawn, so the later count of two lines also shows that the initial Waiting
  // is not traced as a change.
  Engine::Application::EnableTrace([&](std::string_view l) { lines.emplace_back(l); });
  Spawn(AROUND, MIDDLE);
  dc->DigStart();
  Step();
  Step(11);
  // Tracing is static and its callback holds a reference to `lines`, so it must be switched off
  // before that local goes away.
  Engine::Application::EnableTrace(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"event\":\"dibo_state\",\"name\":\"Digging\",\"index\":12,\"dsv\":48,\"floor\":1}"),
            std::string::npos)
      << lines[0];
  // The index has gone from 12 to 7: a completed dig upwards also moves the character onto the dug
  // tile.
  EXPECT_NE(lines[1].find("\"name\":\"Waiting\",\"index\":7,"), std::string::npos) << lines[1];
}

TEST_F(CharacterTest, MissingChildIsAWiringError) {
  // Picks a direct child, one of the arrows, the number nested under the speech part, and the
  // alert. Instantiate itself must throw, so a badly wired character fails before its first step.
  for (const char* part : {"Sprite", "ArrowUpActive", "Num", "DsvAlert"}) {
    auto& scene = *rt.Scenes().Active();
    EXPECT_THROW(scene.Instantiate(Engine::Template{"Dibo", [&](auto& root) { DiboTest::BuildCharacter(root, part); }}),
                 std::logic_error)
        << part;
  }
}

TEST(CharacterRules, SelectingByDirectionRejectsNone) {
  DiboContainer dc;
  dc.rowTileNum = 3;
  dc.columnTileNum = 3;
  // The centre of a 3 by 3 board has all eight neighbours, so a throw can only come from the
  // direction and not from the board's edge.
  dc.nowIndex = 4;
  dc.direct = TypeMove::None;
  EXPECT_THROW(State::GetTargetIndex(dc), std::out_of_range);
  EXPECT_THROW(State::Move(dc), std::out_of_range);
  EXPECT_THROW(dc.EnableArrowActiveSprite(), std::out_of_range);
  // A raw number cast to the enum must be refused just like None, rather than yield some index.
  dc.direct = static_cast<TypeMove>(9);
  EXPECT_THROW(State::GetTargetIndex(dc), std::out_of_range);
}

TEST(CharacterRules, TriggerSetClearsTogetherAndRejectsForeignIndices) {
  // A size of 14 makes 0 to 13 valid, so the test uses both ends and then 14 and -1, the first
  // values outside. Setting 13 twice must not need two resets.
  Game::MyObject::TriggerContainer tc(14);
  tc.SetOn(0);
  tc.SetOn(13);
  tc.SetOn(13);
  EXPECT_TRUE(tc.IsOn(0));
  EXPECT_TRUE(tc.IsOn(13));
  EXPECT_FALSE(tc.IsOn(7));
  tc.ResetAll();
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(tc.IsOn(i));
  EXPECT_THROW(tc.SetOn(14), std::out_of_range);
  EXPECT_THROW(tc.IsOn(-1), std::out_of_range);
}

}  // namespace
