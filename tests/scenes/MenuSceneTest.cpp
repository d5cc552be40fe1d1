#include <stdexcept>

#include "scenes/FrontFixture.h"

namespace FrontTest {
namespace {

using namespace Script::MenuScene;
using Keys = Script::SaveKeyDefine;

class MenuSceneTest : public FrontFixture {
 protected:
  void SetUp() override {
    Load("Menu");
    Step();
  }
  Engine::Vec3 RootPosition() { return w.menu->transform().localPosition; }
  // Slides run one pass per rendered frame; this is more than the longest needs.
  void FinishSlide() { Step(40); }
  void OpenPlay() {
    w.main->OnTouchButton(static_cast<int>(MainDisplayController::ButtonName::Play));
    FinishSlide();
  }
  bool Enabled(size_t level) {
    return w.play->buttonControllers[level]->gameObject().GetComponent<Engine::BoxCollider2D>()->enabled;
  }
  bool ClearedShown(size_t level) { return w.play->clearedSprites[level]->enabled; }
  bool LockShown(size_t level) { return w.play->lockSprites[level]->enabled; }
};

TEST_F(MenuSceneTest, EnteringStartsAFreshRunAndLoopsTheMusic) {
  Script::ValueManager::IncreaseRecordFrame();
  Script::ValueManager::IncreaseInvadeNum();
  Load("Menu");
  Step();
  EXPECT_EQ(Script::ValueManager::GetRecordFrame(), 0u);
  EXPECT_EQ(Script::ValueManager::GetInvadeNum(), 0u);
  ASSERT_FALSE(audio.events.empty());
  EXPECT_EQ(audio.events.back().clip, "bgm_menu");
  EXPECT_TRUE(audio.events.back().loop);
}

TEST_F(MenuSceneTest, OpeningADisplaySlidesItToTheOriginAndReturningSlidesBack) {
  EXPECT_FALSE(w.slideShield->ActiveSelf());
  w.main->OnTouchButton(static_cast<int>(MainDisplayController::ButtonName::Record));
  EXPECT_TRUE(w.menu->recordDisplay->ActiveSelf());
  EXPECT_TRUE(w.slideShield->ActiveSelf());  // nothing else can be touched while it slides
  Step();
  EXPECT_FLOAT_EQ(RootPosition().x, 20);  // at most 10 per frame
  FinishSlide();
  EXPECT_FLOAT_EQ(RootPosition().x, 140);
  EXPECT_FALSE(w.menu->mainDisplay->ActiveSelf());
  EXPECT_FALSE(w.slideShield->ActiveSelf());

  w.records->OnTouchButton(static_cast<int>(RecordDisplayController::ButtonName::ReturnTitle));
  EXPECT_TRUE(w.menu->mainDisplay->ActiveSelf());
  FinishSlide();
  EXPECT_FLOAT_EQ(RootPosition().x, 0);
  EXPECT_FALSE(w.menu->recordDisplay->ActiveSelf());

  w.main->OnTouchButton(static_cast<int>(MainDisplayController::ButtonName::Setting));
  FinishSlide();
  EXPECT_FLOAT_EQ(RootPosition().x, -280);
  EXPECT_TRUE(w.menu->settingDisplay->ActiveSelf());
  EXPECT_EQ(Played("decide"), 3);
}

TEST_F(MenuSceneTest, SlideStepIsTheDistanceCappedAtTen) {
  EXPECT_FLOAT_EQ(MenuSceneController::GetChangePositionAmount(0, 3.5f), 3.5f);
  EXPECT_FLOAT_EQ(MenuSceneController::GetChangePositionAmount(-140, 0), 10);
  EXPECT_FLOAT_EQ(MenuSceneController::GetChangePositionAmount(5, 5), 0);
}

struct UnlockCase {
  const char* name;
  int clearEasy, clearNormal, clearHard, clearEx, playableAll;
  std::array<bool, 4> enabled;
  std::array<bool, 4> cleared;
};

class UnlockRules : public MenuSceneTest, public testing::WithParamInterface<UnlockCase> {
 protected:
  void SetUp() override {}
};

TEST_P(UnlockRules, LevelButtonsLocksAndClearedIconsFollowTheStoredKeys) {
  const UnlockCase& c = GetParam();
  store.SetInt(Keys::CLEAR_EASY, c.clearEasy);
  store.SetInt(Keys::CLEAR_NORMAL, c.clearNormal);
  store.SetInt(Keys::CLEAR_HARD, c.clearHard);
  store.SetInt(Keys::CLEAR_EX, c.clearEx);
  store.SetInt(Keys::PLAYABLE_ALL_MODE, c.playableAll);
  Load("Menu");
  Step();
  OpenPlay();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Enabled(i), c.enabled[i]) << "level " << i;
    EXPECT_EQ(LockShown(i), !c.enabled[i]) << "level " << i;
    EXPECT_EQ(ClearedShown(i), c.cleared[i]) << "level " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UnlockRules,
    testing::Values(UnlockCase{"Nothing", 0, 0, 0, 0, 0, {true, false, false, false}, {false, false, false, false}},
                    UnlockCase{"Easy", 1, 0, 0, 0, 0, {true, true, false, false}, {true, false, false, false}},
                    UnlockCase{"EasyNormal", 1, 1, 0, 0, 0, {true, true, true, false}, {true, true, false, false}},
                    UnlockCase{"AllButEx", 1, 1, 1, 0, 0, {true, true, true, true}, {true, true, true, false}},
                    UnlockCase{"Everything", 1, 1, 1, 1, 0, {true, true, true, true}, {true, true, true, true}},
                    UnlockCase{"PlayableAll", 0, 0, 0, 0, 1, {true, true, true, true}, {false, false, false, false}},
                    UnlockCase{
                        "PlayableAllKeepsIcons", 0, 1, 0, 0, 1, {true, true, true, true}, {false, true, false, false}}),
    [](const testing::TestParamInfo<UnlockCase>& i) { return i.param.name; });

struct RouteCase {
  const char* name;
  PlayDisplayController::Button button;
  int disableTutorial;
  const char* scene;
  Script::ModeSelect mode;
};

class Routing : public MenuSceneTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, ChosenLevelIsStoredAndOnlyEasyMayGoThroughTheTutorial) {
  const RouteCase& c = GetParam();
  store.SetInt(Keys::DISABLE_TUTORIAL, c.disableTutorial);
  store.SetInt(Keys::PLAYABLE_ALL_MODE, 1);
  OpenPlay();
  w.play->OnTouchButton(static_cast<int>(c.button));
  EXPECT_EQ(Script::ValueManager::GetModeSelect(), c.mode);
  EXPECT_TRUE(w.play->buttonControllers[static_cast<size_t>(c.button)]->IsBlinking());
  const int steps = StepsUntilScene(c.scene);
  // No sooner than 50 fixed steps of waiting plus the 20 of the fade-out.
  EXPECT_GE(steps, 70);
  EXPECT_LE(steps, 73);
}

INSTANTIATE_TEST_SUITE_P(Levels, Routing,
                         testing::Values(RouteCase{"EasyWithTutorial", PlayDisplayController::Button::Easy, 0,
                                                   "Tutorial", Script::ModeSelect::Easy},
                                         RouteCase{"EasyWithoutTutorial", PlayDisplayController::Button::Easy, 1,
                                                   "Adventure", Script::ModeSelect::Easy},
                                         RouteCase{"NormalWithTutorial", PlayDisplayController::Button::Normal, 0,
                                                   "Adventure", Script::ModeSelect::Normal},
                                         RouteCase{"ExWithTutorial", PlayDisplayController::Button::Ex, 0, "Adventure",
                                                   Script::ModeSelect::Ex}),
                         [](const testing::TestParamInfo<RouteCase>& i) { return i.param.name; });

TEST_F(MenuSceneTest, PlayDisplayIgnoresEveryTapOnceALevelIsChosen) {
  OpenPlay();
  w.play->OnTouchButton(static_cast<int>(PlayDisplayController::Button::Easy));
  const int decides = Played("decide");
  w.play->OnTouchButton(static_cast<int>(PlayDisplayController::Button::Return));
  w.play->OnTouchButton(static_cast<int>(PlayDisplayController::Button::Normal));
  Step(5);
  EXPECT_EQ(Played("decide"), decides);
  EXPECT_FALSE(w.menu->mainDisplay->ActiveSelf());
  EXPECT_EQ(Script::ValueManager::GetModeSelect(), Script::ModeSelect::Easy);
}

TEST_F(MenuSceneTest, UnknownButtonsAreRejected) {
  EXPECT_THROW(w.main->OnTouchButton(0), std::out_of_range);
  EXPECT_THROW(w.main->OnTouchButton(4), std::out_of_range);
  OpenPlay();
  EXPECT_THROW(w.play->OnTouchButton(5), std::out_of_range);
}

}  // namespace
}  // namespace FrontTest
