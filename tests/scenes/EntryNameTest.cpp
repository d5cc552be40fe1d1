/*
 * Checks the two places where a four-letter name is entered, the settings display and the
 * tutorial, along with the tutorial switch they both affect. The two controllers have their own
 * letter functions, which must agree on one ring of A to Z and a blank written as an underscore.
 * Settings keeps edits on screen until they are saved, while the tutorial stores the name on
 * deciding and then walks through its pages. Each fixture loads its scene in SetUp, so keys set in
 * a test body come after that load.
 */
#include <stdexcept>

#include "scenes/FrontFixture.h"

namespace FrontTest {
namespace {

using Script::MenuScene::MainDisplayController;
using Script::MenuScene::SettingDisplayController;
using Script::TutorialScene::TutorialSceneController;
using Keys = Script::SaveKeyDefine;

struct RingCase {
  char from, next, prev;
};

class LetterRing : public testing::TestWithParam<RingCase> {};

// Next belongs to the down arrow and previous to the up arrow. The cases cover both seams: Z goes
// to the blank, and the blank to A.
TEST_P(LetterRing, DownGoesForwardAndUpGoesBackwardThroughAToZAndBlank) {
  const RingCase& c = GetParam();
  EXPECT_EQ(SettingDisplayController::GetNextValue(c.from), c.next);
  EXPECT_EQ(SettingDisplayController::GetPrevValue(c.from), c.prev);
  EXPECT_EQ(TutorialSceneController::GetNextValue(c.from), c.next);
  EXPECT_EQ(TutorialSceneController::GetPrevValue(c.from), c.prev);
}

INSTANTIATE_TEST_SUITE_P(Letters, LetterRing,
                         testing::Values(RingCase{'A', 'B', '_'}, RingCase{'B', 'C', 'A'}, RingCase{'Y', 'Z', 'X'},
                                         RingCase{'Z', '_', 'Y'}, RingCase{'_', 'A', 'Z'}));

// 26 letters and the blank make 27. From M, step 13 reaches Z, step 14 the blank, step 15 A, and
// twelve more return to M.
TEST(LetterRingWalk, TwentySevenStepsComeBackToTheStart) {
  int v = 'M';
  for (int i = 0; i < 27; ++i) v = SettingDisplayController::GetNextValue(v);
  EXPECT_EQ(v, 'M');
}

class SettingsTest : public FrontFixture {
 protected:
  using B = SettingDisplayController::ButtonName;
  void SetUp() override {
    Load("Menu");
    Step();
  }
  SettingDisplayController& Settings() { return *w.settings; }
  // Goes in through the main display's button as a player would, then gives the change of display
  // 40 steps to finish.
  void Open() {
    w.main->OnTouchButton(static_cast<int>(MainDisplayController::ButtonName::Setting));
    Step(40);
  }
  void Tap(B b) { Settings().OnTouchButton(static_cast<int>(b)); }
  std::string Shown() {
    return Settings().entryName0Text->text + Settings().entryName1Text->text + Settings().entryName2Text->text +
           Settings().entryName3Text->text;
  }
  int Switch() { return Settings().tutorialToggleSwitchAnimator->GetInteger("StateType"); }
};

TEST_F(SettingsTest, WithNoNameStoredShowsAndStoresAAAA) {
  Open();
  EXPECT_EQ(Shown(), "AAAA");
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "AAAA");
}

TEST_F(SettingsTest, ArrowsStepEachLetterAndSaveStoresTheName) {
  // The menu is already loaded here, so KENT shows only if the name is read when the settings
  // open.
  store.SetString(Keys::ENTRY_NAME, "KENT");
  Open();
  EXPECT_EQ(Shown(), "KENT");
  Tap(B::EntryNameUp0);    // K -> J
  Tap(B::EntryNameDown1);  // E -> F
  Tap(B::EntryNameDown2);  // N -> O
  Tap(B::EntryNameUp3);    // T -> S
  EXPECT_EQ(Shown(), "JFOS");
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "KENT");
  Tap(B::SaveAndReturn);
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "JFOS");
  Step(40);
  EXPECT_TRUE(w.menu->mainDisplay->ActiveSelf());
  EXPECT_FALSE(w.menu->settingDisplay->ActiveSelf());
  // One for opening the settings, four for the arrows and one for saving.
  EXPECT_EQ(Played("decide"), 6);
}

TEST_F(SettingsTest, LeavingWithoutSavingDropsTheEditedLetters) {
  store.SetString(Keys::ENTRY_NAME, "ABCD");
  Open();
  // Two steps up from A pass the blank and end on Z.
  Tap(B::EntryNameUp0);
  Tap(B::EntryNameUp0);
  EXPECT_EQ(Shown(), "ZBCD");
  Tap(B::NoSaveAndReturn);
  Step(40);
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "ABCD");
  Open();
  EXPECT_EQ(Shown(), "ABCD");
}

TEST_F(SettingsTest, TutorialSwitchIsStoredTheMomentItIsTouched) {
  Open();
  EXPECT_EQ(Switch(), 0);
  Tap(B::TutorialToggleSwitch);
  EXPECT_EQ(store.GetInt(Keys::DISABLE_TUTORIAL), 1);
  EXPECT_EQ(Switch(), 1);
  Tap(B::NoSaveAndReturn);
  Step(40);
  EXPECT_EQ(store.GetInt(Keys::DISABLE_TUTORIAL), 1);
  Open();
  EXPECT_EQ(Switch(), 1);
  // Twice and out without saving: as it was before.
  Tap(B::TutorialToggleSwitch);
  // The switch goes from 1 to 0 and back to 1, each touch being stored at once, so leaving without
  // saving has nothing to undo.
  Tap(B::TutorialToggleSwitch);
  Tap(B::NoSaveAndReturn);
  EXPECT_EQ(store.GetInt(Keys::DISABLE_TUTORIAL), 1);
}

TEST_F(SettingsTest, UnknownButtonIsRejected) {
  Open();
  EXPECT_THROW(Settings().OnTouchButton(12), std::out_of_range);
  EXPECT_THROW(Settings().OnTouchButton(0), std::out_of_range);
}

class TutorialTest : public FrontFixture {
 protected:
  using B = TutorialSceneController::ButtonName;
  void SetUp() override {
    Load("Tutorial");
    Step();
  }
  TutorialSceneController& Tutorial() { return *w.tutorial; }
  void Tap(B b) { Tutorial().OnTouchButton(static_cast<int>(b)); }
  // The index must be 0 to 5. The table is rebuilt on each call, so it follows the scene that w
  // points to.
  Engine::GameObject* Page(int i) {
    Engine::GameObject* pages[] = {Tutorial().description0, Tutorial().description1, Tutorial().description2,
                                   Tutorial().description3, Tutorial().description4, Tutorial().description5};
    return pages[i];
  }
  // Counts the name input as a page as well, so a result of 1 means that exactly one screen is
  // showing.
  int ShownPages() {
    int n = 0;
    for (int i = 0; i < 6; ++i) n += Page(i)->ActiveSelf();
    return n + Tutorial().inputEntryName->ActiveSelf();
  }
};

TEST_F(TutorialTest, StartsOnTheNameWithAAAAWhateverIsStoredAndLoopsItsMusic) {
  store.SetString(Keys::ENTRY_NAME, "ZZZZ");
  // SetUp loaded the scene before the name was stored, so it is loaded again to give the
  // controller a chance to see ZZZZ.
  Load("Tutorial");
  Step();
  EXPECT_TRUE(Tutorial().inputEntryName->ActiveSelf());
  EXPECT_EQ(ShownPages(), 1);
  EXPECT_EQ(audio.events.back().clip, "bgm_tutorial");
  EXPECT_TRUE(audio.events.back().loop);
  Tap(B::EntryNameDecide);
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "AAAA");
  EXPECT_TRUE(Page(0)->ActiveSelf());
  EXPECT_EQ(ShownPages(), 1);
}

TEST_F(TutorialTest, NameArrowsStepTheLettersBeforeDeciding) {
  Tap(B::EntryNameUp0);    // A -> _
  Tap(B::EntryNameUp1);    // A -> _
  Tap(B::EntryNameUp1);    // _ -> Z
  Tap(B::EntryNameDown3);  // A -> B
  EXPECT_EQ(Tutorial().entryName1Text->text, "Z");
  Tap(B::EntryNameDecide);
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "_ZAB");
}

TEST_F(TutorialTest, PagesFollowInOrderAndTheLastSwitchesTheTutorialOffAndLeaves) {
  Tap(B::EntryNameDecide);
  for (int i = 0; i < 5; ++i) {
    // Relies on the page buttons having consecutive values: adding i to Description0Decide gives
    // the button of page i.
    Tap(static_cast<B>(static_cast<int>(B::Description0Decide) + i));
    EXPECT_TRUE(Page(i + 1)->ActiveSelf());
    EXPECT_EQ(ShownPages(), 1);
  }
  // Tests for the key itself, because a stored 0 would not show that nothing was written.
  EXPECT_FALSE(store.HasKey(Keys::DISABLE_TUTORIAL));
  Tap(B::Description5Decide);
  EXPECT_EQ(store.GetInt(Keys::DISABLE_TUTORIAL), 1);
  EXPECT_TRUE(Page(5)->ActiveSelf());  // the last page stays while the screen fades
  // Taken after the tap that starts the fade, so any further sound would come from a touch that
  // should be ignored.
  const int decides = Played("decide");
  Tap(B::Description5Decide);
  Tap(B::EntryNameUp0);
  EXPECT_EQ(Played("decide"), decides);
  // Only the 20-step fade-out before the adventure.
  const int steps = StepsUntilScene("Adventure");
  EXPECT_GE(steps, 20);
  EXPECT_LE(steps, 22);
}

TEST_F(TutorialTest, UnknownButtonIsRejected) {
  EXPECT_THROW(Tutorial().OnTouchButton(0), std::out_of_range);
  EXPECT_THROW(Tutorial().OnTouchButton(16), std::out_of_range);
}

}  // namespace
}  // namespace FrontTest
