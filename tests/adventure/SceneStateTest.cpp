#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AdventureFixture.h"
#include "adventure/TriggerId.h"
#include "character/TriggerId.h"
#include "core/LevelConfigurator.h"
#include "platform/Time.h"

namespace {

using namespace AdventureTest;
using Script::Dibo::TypeMove;
using Script::Tile::Mark;

class SceneStateTest : public AdventureFixture {};

// --- the start of a run ---

TEST_F(SceneStateTest, RunStartsWithTheGoalSuggestionThenTheIrisThenTheStairs) {
  std::vector<std::string> trace;
  Engine::Application::EnableTrace([&trace](std::string_view line) {
    if (line.find("\"scene_state\"") != std::string_view::npos) trace.emplace_back(line);
  });
  Start();
  EXPECT_EQ(SceneState(), StateType::SuggestGoalFadeIn);
  EXPECT_TRUE(w.fc->IsDuringFade());
  // 0.025 in single precision takes 41 fade steps; the state notices in the step after.
  EXPECT_EQ(StepUntil(StateType::SuggestGoal), 42);
  EXPECT_EQ(StepUntil(StateType::SuggestGoalFadeOut), 75);
  EXPECT_TRUE(w.suggest->ActiveSelf());
  EXPECT_EQ(PlayedCount("bgm_dig"), 0);
  // The fade-out starts inside a step, so it ends one step sooner.
  EXPECT_EQ(StepUntil(StateType::AdventureStartFadeIn), 41);
  // Behind the black screen: suggestion gone, camera on Dibo, music looping; then the cover is
  // lifted and the iris closed in the same step.
  EXPECT_FALSE(w.suggest->ActiveSelf());
  EXPECT_EQ(Ec().cameraController->cameraMode, CameraMode::Centering);
  EXPECT_EQ(Ec().cameraController->_centeringTarget, &Dc().gameObject());
  ASSERT_EQ(PlayedCount("bgm_dig"), 1);
  for (auto& e : audio.events) EXPECT_TRUE(e.clip != "bgm_dig" || e.loop);
  EXPECT_EQ(w.fc->fadeSprite->color.a, 0.0f);
  // Closed to 0 in this step; the iris may already have taken its first growth after that.
  EXPECT_LE(w.mask->transform.localScale.x, 1.0f);
  EXPECT_GT(StepUntil(StateType::IncludeStairs), 0);
  EXPECT_EQ(w.mask->transform.localScale.x, 10.0f);
  EXPECT_GT(StepUntil(StateType::Normal), 0);
  Engine::Application::EnableTrace(nullptr);

  ASSERT_EQ(trace.size(), 6u);
  const char* names[] = {"SuggestGoalFadeIn",    "SuggestGoal",   "SuggestGoalFadeOut",
                         "AdventureStartFadeIn", "IncludeStairs", "Normal"};
  for (size_t i = 0; i < trace.size(); ++i)
    EXPECT_NE(trace[i].find(std::string("\"name\":\"") + names[i] + "\""), std::string::npos) << trace[i];
  // Dibo stands on the middle of the bottom row.
  EXPECT_EQ(Dc().GetNowIndex(), 76u);
  EXPECT_EQ(Dc().gameObject().transform.WorldPosition(), (Engine::Vec3{96, -192, 0}));
}

TEST_F(SceneStateTest, StairsPanRisesWaitsComesBackAndPlayBeginsOnStep60) {
  Start();
  ASSERT_GT(StepUntil(StateType::IncludeStairs), 0);
  CameraController& camera = *Ec().cameraController;
  EXPECT_EQ(camera.cameraMode, CameraMode::Fixed);
  // S0 was the step just run: the camera jumped onto Dibo.
  EXPECT_EQ(camera.GetPosition(), (Engine::Vec3{96, -192, -10}));
  std::vector<float> ys;
  int s = 0;
  while (SceneState() == StateType::IncludeStairs && s < 200) {
    Step();
    ++s;
    ys.push_back(camera.GetPosition().y);
  }
  EXPECT_EQ(s, 60);
  EXPECT_FLOAT_EQ(ys[0], -180);   // S1: first 12 units
  EXPECT_FLOAT_EQ(ys[15], 0);     // S16: at the stairs row (192 units in 16 steps)
  EXPECT_FLOAT_EQ(ys[41], 0);     // S42: the last of 26 steps of waiting
  EXPECT_FLOAT_EQ(ys[42], -12);   // S43: on the way back
  EXPECT_FLOAT_EQ(ys[57], -192);  // S58: back on Dibo
  // Normal: the camera follows Dibo with its margins again.
  EXPECT_EQ(camera.cameraMode, CameraMode::Centering);
  EXPECT_EQ(camera.GetPosition(), (Engine::Vec3{96, -222, -1}));
}

// --- game overs ---

class GameOverTest : public SceneStateTest {
 protected:
  // Puts a mine on the tile above Dibo and digs it with the up arrow.
  void DigIntoMine() {
    Start();
    ToNormal();
    Tile(67).mark = Mark::None;
    Tile(67).hasMine = true;
    Touch(ButtonAction::Up);
  }
};

TEST_F(GameOverTest, FallSendsOneRecordAndReachesGameOverOnStep86) {
  for (int i = 0; i < 3; ++i) ValueManager::IncreaseInvadeNum();
  DigIntoMine();
  ASSERT_GT(StepUntil(StateType::Falling), 0);
  const uint32_t frames = ValueManager::GetRecordFrame();
  const size_t audioAt0 = audio.events.size();
  // S0 stops the music; the record goes out in S1, not before.
  ASSERT_GE(audioAt0, 1u);
  EXPECT_EQ(audio.events.back().clip, "");  // a stop
  EXPECT_TRUE(http.sent.empty());
  Step();
  ASSERT_EQ(http.sent.size(), 1u);
  const Engine::HttpRequest& r = http.sent[0];
  EXPECT_EQ(r.method, Engine::HttpRequest::Method::Put);
  EXPECT_EQ(r.url, Engine::Application::RecordsBaseUrl() + "Prod/putGameOver");
  EXPECT_EQ(r.timeoutSeconds, 10);
  EXPECT_EQ(r.body, "{\"Level\":1,\"RecordFrame\":" + std::to_string(frames) + ",\"InvadeNum\":3,\"UserId\":\"" +
                        ValueManager::GetUserId() + "\",\"Version\":\"" + Engine::Application::Version() + "\"}");
  int s = 1;
  int fell = -1, shown = -1;
  while (SceneState() == StateType::Falling && s < 300) {
    Step();
    ++s;
    if (fell < 0 && PlayedCount("game_over_fell") == 1) fell = s;
    if (shown < 0 && w.gameOver->ActiveSelf()) shown = s;
  }
  EXPECT_EQ(fell, 83);
  EXPECT_EQ(shown, 84);
  EXPECT_EQ(s, 86);
  EXPECT_EQ(SceneState(), StateType::GameOver);
  EXPECT_FALSE(w.buttons->ActiveSelf());
  Step(200);
  EXPECT_EQ(SceneState(), StateType::GameOver);
  EXPECT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(ValueManager::GetRecordFrame(), frames);  // no play time after the fall
}

TEST_F(GameOverTest, HungerSendsNothingAndReachesGameOverOnStep84) {
  Start();
  ToNormal();
  for (int i = 0; i < 48; ++i) ValueManager::DecreaseDsv();
  ASSERT_GT(StepUntil(StateType::Hungry), 0);
  int s = 0, shown = -1;
  while (SceneState() == StateType::Hungry && s < 300) {
    Step();
    ++s;
    if (shown < 0 && w.gameOver->ActiveSelf()) shown = s;
  }
  EXPECT_EQ(shown, 82);
  EXPECT_EQ(s, 84);
  EXPECT_EQ(SceneState(), StateType::GameOver);
  EXPECT_FALSE(w.buttons->ActiveSelf());
  EXPECT_TRUE(http.sent.empty());
  EXPECT_EQ(PlayedCount("game_over_fell"), 0);
}

TEST_F(GameOverTest, CircleRetiresOnceTheCharacterIsInGameOverEvenBeforeTheText) {
  DigIntoMine();
  // The character reaches its own game over 41 steps into its fall, long before the text.
  for (int i = 0; i < 200 && !Dc().IsGameOver(); ++i) Step();
  ASSERT_TRUE(Dc().IsGameOver());
  ASSERT_EQ(SceneState(), StateType::Falling);
  // Other buttons and directions set nothing now.
  Engine::Input::State().SetKey(Engine::Key::A, true);
  Engine::Input::State().SetKey(Engine::Key::W, true);
  Engine::Input::State().SetKey(Engine::Key::Left, true);
  Step();
  for (int t = 0; t < static_cast<int>(TriggerId::Max); ++t) EXPECT_FALSE(Driver().Triggers().IsOn(t)) << t;
  Engine::Input::State().ReleaseAll();
  Engine::Input::State().SetKey(Engine::Key::D, true);
  Step();  // the frame hook sets Retire
  Engine::Input::State().ReleaseAll();
  Step();  // the next fixed step acts on it
  EXPECT_TRUE(Driver()._loadScene);
  Step(25);
  EXPECT_EQ(ActiveScene(), "Menu");
}

// --- the ways out of play and their order ---

TEST_F(SceneStateTest, FallBeatsHungerBeatsStairsBeatsPopup) {
  struct Case {
    bool fall, hunger, stairs;
    StateType expected;
  } cases[] = {
      {true, true, true, StateType::Falling},
      {false, true, true, StateType::Hungry},
      {false, false, true, StateType::DownTheStairs},
      {false, false, false, StateType::PopupRetire},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    ValueManager::Init();
    Start();
    ToNormal();
    if (c.fall) {
      Tile(67).mark = Mark::None;
      Tile(67).hasMine = true;
      Touch(ButtonAction::Up);
      for (int i = 0; i < 20 && !Dc().IsFalling(); ++i) Step();
      ASSERT_TRUE(Dc().IsFalling());
      ASSERT_EQ(SceneState(), StateType::Normal);  // the scene sees it in its next step
    }
    if (c.hunger) {
      while (ValueManager::GetDsv() > 0) ValueManager::DecreaseDsv();
      if (!c.fall) {
        Step();
        ASSERT_TRUE(Dc().IsHungry());
        ASSERT_EQ(SceneState(), StateType::Normal);
      }
    }
    if (c.stairs) Dc().SetNowIndex(Ec().tileGenerator->GetGoalIndex());
    Touch(ButtonAction::PopupRetire);
    const int decide = PlayedCount("decide");
    Step();
    EXPECT_EQ(SceneState(), c.expected);
    EXPECT_EQ(PlayedCount("decide"), decide + (c.expected == StateType::PopupRetire ? 1 : 0));
    EXPECT_EQ(w.popup->ActiveSelf(), c.expected == StateType::PopupRetire);
  }
}

TEST_F(SceneStateTest, StairsAreTakenEvenWithAnotherTriggerOnWhichIsDropped) {
  Start();
  ToNormal();
  const uint32_t frames = ValueManager::GetRecordFrame();
  Dc().SetNowIndex(Ec().tileGenerator->GetGoalIndex());
  Touch(ButtonAction::Spark);
  Step();
  EXPECT_EQ(SceneState(), StateType::DownTheStairs);
  EXPECT_EQ(ValueManager::GetRecordFrame(), frames);  // a step that leaves play counts no time
  EXPECT_EQ(ValueManager::GetDsv(), 48);              // and the spark never reached Dibo
  EXPECT_EQ(PlayedCount("to_next"), 1);
}

// --- the retire popup ---

TEST_F(SceneStateTest, PopupPausesPlayAndCancelStartsAFreshNormal) {
  Start();
  ToNormal();
  Step(498);  // 499 steps of play with the entry step
  EXPECT_EQ(ValueManager::GetDsv(), 48);
  Touch(ButtonAction::PopupRetire);
  Step();
  ASSERT_EQ(SceneState(), StateType::PopupRetire);
  EXPECT_TRUE(w.popup->ActiveSelf());
  const uint32_t frames = ValueManager::GetRecordFrame();
  Touch(ButtonAction::Left);  // nothing reaches Dibo under the popup
  Step(600);
  EXPECT_EQ(ValueManager::GetRecordFrame(), frames);
  EXPECT_EQ(ValueManager::GetDsv(), 48);
  EXPECT_EQ(Dc().GetNowIndex(), 76u);
  const int decide = PlayedCount("decide");
  Touch(ButtonAction::CancelRetire);
  Step();
  ASSERT_EQ(SceneState(), StateType::Normal);
  EXPECT_FALSE(w.popup->ActiveSelf());
  EXPECT_EQ(PlayedCount("decide"), decide + 1);
  // The 499 steps before the popup are forgotten: the next point goes 500 steps after the return.
  EXPECT_EQ(Driver()._stateController->Current().frameCount, 1);
  Step(498);
  EXPECT_EQ(ValueManager::GetDsv(), 48);
  Step();
  EXPECT_EQ(ValueManager::GetDsv(), 47);
}

TEST_F(SceneStateTest, PopupAndAnArrowInTheSameStepOpenThePopupAndDropTheMove) {
  Start();
  ToNormal();
  Touch(ButtonAction::PopupRetire);
  Touch(ButtonAction::Right);
  Step(20);
  EXPECT_EQ(SceneState(), StateType::PopupRetire);
  EXPECT_EQ(Dc().GetNowIndex(), 76u);
}

// --- triggers ---

TEST_F(SceneStateTest, OnlyTheFirstOfSeveralFixedStepsInAFrameSeesTheFramesTriggers) {
  Start();
  ToNormal();
  // Both arrive before a frame that runs three fixed steps: the first step opens the popup and
  // drops the cancel unread; the next two steps see no trigger at all.
  Touch(ButtonAction::PopupRetire);
  Touch(ButtonAction::CancelRetire);
  runtime.Frame(3 * Engine::Time::FIXED_DELTA);
  EXPECT_EQ(SceneState(), StateType::PopupRetire);
  Step(5);
  EXPECT_EQ(SceneState(), StateType::PopupRetire);
}

TEST_F(SceneStateTest, TriggersOutsideTheStateThatReadsThemAreDropped) {
  Start();
  ToNormal();
  Touch(ButtonAction::CancelRetire);  // unread in Normal
  Step();
  Touch(ButtonAction::PopupRetire);
  Step();
  ASSERT_EQ(SceneState(), StateType::PopupRetire);
  Step(3);
  EXPECT_EQ(SceneState(), StateType::PopupRetire);
}

TEST_F(SceneStateTest, TouchValueOutsideTheButtonActionsIsAWiringError) {
  Start();
  for (int v : {0, 12, -1}) {
    try {
      Driver().OnTouchButton(v);
      ADD_FAILURE() << v;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "buttonAction");
    }
  }
  for (int t = 0; t < static_cast<int>(TriggerId::Max); ++t) EXPECT_FALSE(Driver().Triggers().IsOn(t));
}

TEST_F(SceneStateTest, ControllerAndKeysBecomeTriggersEveryFrame) {
  Start();
  struct Case {
    std::vector<Engine::Key> keys;
    std::vector<TriggerId> on;
  } cases[] = {
      {{Engine::Key::Left, Engine::Key::Down}, {TriggerId::KeyLeftDown}},
      {{Engine::Key::Left, Engine::Key::Up}, {TriggerId::KeyLeftUp}},
      {{Engine::Key::Left}, {TriggerId::KeyLeft}},
      {{Engine::Key::Right, Engine::Key::Down}, {TriggerId::KeyRightDown}},
      {{Engine::Key::Right, Engine::Key::Up}, {TriggerId::KeyRightUp}},
      {{Engine::Key::Right}, {TriggerId::KeyRight}},
      {{Engine::Key::Down}, {TriggerId::KeyDown}},
      {{Engine::Key::Up}, {TriggerId::KeyUp}},
      // A dig press with a direction sets both (play acts on the direction only).
      {{Engine::Key::D, Engine::Key::Left}, {TriggerId::KeyDig, TriggerId::KeyLeft}},
      // Buttons: first match only.
      {{Engine::Key::D, Engine::Key::W, Engine::Key::A}, {TriggerId::KeyDig}},
      {{Engine::Key::W, Engine::Key::A}, {TriggerId::Spark}},
      {{Engine::Key::A}, {TriggerId::Ng}},
  };
  for (const Case& c : cases) {
    Engine::Input::State().ReleaseAll();
    Step();  // a frame with nothing pressed, so the keys below go down afresh
    for (Engine::Key k : c.keys) Engine::Input::State().SetKey(k, true);
    Step();  // the fixed step runs first and clears; the frame hook then sets
    for (int t = 0; t < static_cast<int>(TriggerId::Max); ++t) {
      bool expected = false;
      for (TriggerId id : c.on) expected |= static_cast<int>(id) == t;
      EXPECT_EQ(Driver().Triggers().IsOn(t), expected) << Engine::KeyName(c.keys[0]) << " trigger " << t;
    }
  }
  Engine::Input::State().ReleaseAll();
  Step();
  // Nothing held: the character is told to stop, every frame.
  EXPECT_TRUE(Dc().Container().IsOn(Script::Dibo::TriggerId::MoveStop));
}

TEST_F(SceneStateTest, HeldControllerDirectionDuringTheSuggestionIsClearedUnread) {
  Start();
  Engine::Input::State().SetAxis("Horizontal", -1);
  Step(30);
  Engine::Input::State().SetAxis("Horizontal", 0);
  EXPECT_EQ(SceneState(), StateType::SuggestGoalFadeIn);
  ToNormal();
  EXPECT_EQ(Dc().GetNowIndex(), 76u);
  EXPECT_EQ(Dc().GetNowDirect(), TypeMove::Up);
}

// --- retire ---

TEST_F(SceneStateTest, RetireFadesToBlackAndLoadsTheMenuOnceFromAnyState) {
  struct Case {
    const char* name;
    StateType at;
    bool popup;
  } cases[] = {
      {"suggestion", StateType::SuggestGoalFadeIn, false},
      {"iris", StateType::AdventureStartFadeIn, false},
      {"stairs", StateType::IncludeStairs, false},
      {"play", StateType::Normal, false},
      {"popup", StateType::PopupRetire, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueManager::Init();
    audio.events.clear();
    Start();
    if (c.at != StateType::SuggestGoalFadeIn) {
      ASSERT_GT(StepUntil(c.at == StateType::PopupRetire ? StateType::Normal : c.at), 0);
    }
    if (c.popup) {
      Touch(ButtonAction::PopupRetire);
      Step();
      ASSERT_EQ(SceneState(), StateType::PopupRetire);
    }
    const int decide = PlayedCount("decide");
    Touch(ButtonAction::Retire);
    Touch(ButtonAction::Retire);
    Step();
    ASSERT_TRUE(Driver()._loadScene);
    EXPECT_EQ(Driver()._loadScene->sceneName, "Menu");
    EXPECT_EQ(PlayedCount("decide"), decide + 1);
    // Pressed again during the fade: nothing new.
    for (int i = 0; i < 10; ++i) {
      Touch(ButtonAction::Retire);
      Step();
      ASSERT_EQ(ActiveScene(), "Adventure");
    }
    EXPECT_EQ(PlayedCount("decide"), decide + 1);
    EXPECT_EQ(w.popup->ActiveSelf(), c.popup);  // the popup stays up during the fade
    // 0.05 a step: black after 20 steps, then the menu replaces the scene.
    Step(10);
    EXPECT_EQ(ActiveScene(), "Menu");
    runtime.Scenes().Load("Clear");  // leave the menu so the next case starts afresh
  }
}

// --- floors ---

TEST_F(SceneStateTest, StairsBeforeTheLastFloorBuildTheNextOne) {
  for (int i = 0; i < 3; ++i) ValueManager::IncreaseFloorNum();  // floor 4 of 5
  Start();
  ToNormal();
  const uint64_t oldDibo = Dc().gameObject().Serial();
  const uint64_t oldStairs = Tile(4).gameObject().Serial();
  Dc().SetNowIndex(Ec().tileGenerator->GetGoalIndex());
  Step();
  ASSERT_EQ(SceneState(), StateType::DownTheStairs);
  for (int i = 0; i < 60 && ValueManager::GetFloorNum() == 4; ++i) Step();
  // Built behind the closed iris, before it starts to open.
  EXPECT_EQ(ValueManager::GetFloorNum(), 5u);
  EXPECT_EQ(w.mask->transform.localScale.x, 0.0f);
  EXPECT_GT(Dc().gameObject().Serial(), oldDibo);
  EXPECT_GT(Tile(4).gameObject().Serial(), oldStairs);
  EXPECT_EQ(Ec().cameraController->_centeringTarget, &Dc().gameObject());
  EXPECT_EQ(Dc().GetNowIndex(), 76u);
  EXPECT_GT(StepUntil(StateType::IncludeStairs, 200), 0);
  EXPECT_EQ(w.mask->transform.localScale.x, 10.0f);
  int mines = 0;
  for (auto* t : *ValueManager::GetTileControllers()) mines += t->hasMine;
  EXPECT_EQ(mines, 7);  // floor 5 of Easy
}

TEST_F(SceneStateTest, StairsOfTheLastFloorLoadTheClearScene) {
  for (int i = 0; i < 4; ++i) ValueManager::IncreaseFloorNum();  // floor 5 of 5
  Start();
  ToNormal();
  Dc().SetNowIndex(Ec().tileGenerator->GetGoalIndex());
  Step();
  ASSERT_EQ(SceneState(), StateType::DownTheStairs);
  int s = 0;
  while (ActiveScene() == "Adventure" && s < 300) {
    Step();
    ++s;
    if (ActiveScene() == "Adventure") {
      ASSERT_EQ(SceneState(), StateType::DownTheStairs);
    }
  }
  EXPECT_EQ(ActiveScene(), "Clear");
  EXPECT_EQ(ValueManager::GetFloorNum(), 5u);
  // Iris of scale 10 closes in 22 steps, then 21 of waiting.
  EXPECT_GE(s, 40);
  EXPECT_LE(s, 50);
}

// --- play ---

TEST_F(SceneStateTest, StaminaDropsOnePointEvery500StepsOfPlay) {
  Start();
  ToNormal();
  const uint32_t frames = ValueManager::GetRecordFrame();
  EXPECT_EQ(frames, 1u);  // the entry step counts
  Step(498);
  EXPECT_EQ(ValueManager::GetDsv(), 48);
  Step();
  EXPECT_EQ(ValueManager::GetDsv(), 47);
  Step(500);
  EXPECT_EQ(ValueManager::GetDsv(), 46);
  EXPECT_EQ(ValueManager::GetRecordFrame(), 1000u);
}

TEST_F(SceneStateTest, RecoveryItemIsPickedUpOnceAndStaminaIsCapped) {
  Start();
  ToNormal();
  for (int i = 0; i < 3; ++i) ValueManager::DecreaseDsv();
  ValueManager::SetHasRecoveryItem(77, true);
  Dc().SetNowIndex(77);
  Touch(ButtonAction::Ng);  // whatever the triggers
  Step();
  EXPECT_EQ(ValueManager::GetDsv(), 48);  // 45 + 8, capped
  EXPECT_FALSE(ValueManager::HasRecoveryItem(77));
  EXPECT_EQ(PlayedCount("recover"), 1);
  EXPECT_EQ(Dc().recoverAnimator->GetInteger("StateType"), 1);
  Step();
  EXPECT_EQ(Dc().recoverAnimator->GetInteger("StateType"), 0);
  EXPECT_EQ(PlayedCount("recover"), 1);
}

TEST_F(SceneStateTest, TouchArrowDigsWhenFacingADiggableTileAndKeysOnlyMove) {
  Start();
  ToNormal();
  Tile(67).mark = Mark::None;  // the tile above Dibo, who faces up
  Tile(67).hasMine = false;
  Step();
  auto* up = Ec().buttonsController->arrowAcBuCoUp;
  EXPECT_EQ(up->_animatorIcon->GetInteger("StateType"), 1);  // "go" on the up arrow only
  EXPECT_EQ(Ec().buttonsController->arrowAcBuCoLeft->_animatorIcon->GetInteger("StateType"), 0);

  // The up key only turns towards the tile.
  Engine::Input::State().SetKey(Engine::Key::Up, true);
  Step();
  Engine::Input::State().ReleaseAll();
  Step(15);
  EXPECT_EQ(Tile(67).mark, Mark::None);
  EXPECT_EQ(Dc().GetNowIndex(), 76u);
  EXPECT_EQ(ValueManager::GetInvadeNum(), 0u);

  // The up arrow digs it and steps onto it.
  Touch(ButtonAction::Up);
  Step(15);
  EXPECT_EQ(Tile(67).mark, Mark::Dug);
  EXPECT_EQ(Dc().GetNowIndex(), 67u);
  EXPECT_EQ(ValueManager::GetInvadeNum(), 1u);
}

TEST_F(SceneStateTest, DiagonalFacingLeavesEveryArrowNormal) {
  Start();
  ToNormal();
  Tile(66).mark = Mark::None;  // up-left of Dibo
  Engine::Input::State().SetKey(Engine::Key::Left, true);
  Engine::Input::State().SetKey(Engine::Key::Up, true);
  Step();
  Engine::Input::State().ReleaseAll();
  Step(3);
  ASSERT_EQ(Dc().GetNowDirect(), TypeMove::LeftUp);
  auto* bc = Ec().buttonsController;
  for (auto* a : {bc->arrowAcBuCoLeft, bc->arrowAcBuCoUp, bc->arrowAcBuCoRight, bc->arrowAcBuCoDown})
    EXPECT_EQ(a->_animatorIcon->GetInteger("StateType"), 0);
}

TEST_F(SceneStateTest, SeeThroughPairHidesTheButtonsAndDiboAndRestoresThem) {
  Start();
  ToNormal();
  Touch(ButtonAction::TransparentStart);
  Step(2);
  EXPECT_TRUE(Dc().Container().isTransparent);
  EXPECT_EQ(Dc().Container().srDibo->color.a, 0.25f);
  for (auto* s : Ec().buttonsController->actionBuCoSpark->_spriteArray) EXPECT_EQ(s->color.a, 0.0f);
  Touch(ButtonAction::TransparentEnd);
  Step(2);
  EXPECT_FALSE(Dc().Container().isTransparent);
  EXPECT_EQ(Dc().Container().srDibo->color.a, 1.0f);
  for (auto* s : Ec().buttonsController->actionBuCoSpark->_spriteArray) EXPECT_EQ(s->color.a, 1.0f);
}

TEST_F(SceneStateTest, OnlyTheFirstTriggerOfTheTableReachesDibo) {
  Start();
  ToNormal();
  // Touch left (a move onto the dug tile 75) beats Ng on the undug tile Dibo faces.
  Tile(67).mark = Mark::None;
  Touch(ButtonAction::Left);
  Touch(ButtonAction::Ng);
  Step(15);
  EXPECT_EQ(Dc().GetNowIndex(), 75u);
  EXPECT_EQ(Tile(67).mark, Mark::None);
  Touch(ButtonAction::Up);  // onto the dug 66
  Step(15);
  ASSERT_EQ(Dc().GetNowIndex(), 66u);
  // KeyUp beats KeyDown: Dibo turns to the undug tile above instead of walking back down.
  Driver().Triggers().On(static_cast<int>(TriggerId::KeyDown));
  Driver().Triggers().On(static_cast<int>(TriggerId::KeyUp));
  Tile(57).mark = Mark::None;
  Tile(57).hasMine = false;
  Step(15);
  EXPECT_EQ(Dc().GetNowIndex(), 66u);
  EXPECT_EQ(Dc().GetNowDirect(), TypeMove::Up);
}

}  // namespace
