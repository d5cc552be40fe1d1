/*
 * Checks the screen that follows a finished run: it shows the time and digs, sends the record,
 * stores the clear and lets a tap lead to the menu. Enter puts the run into the static
 * ValueManager and only then loads the scene, so the controller starts with finished numbers.
 * Stored keys and the answer to the first request are likewise set before Enter. From there Step
 * drives the frames, Tap stands in for touches, and results are read from labels, store, sent
 * requests and played clips.
 */
#include <stdexcept>

#include "scenes/FrontFixture.h"

namespace FrontTest {
namespace {

using Script::ModeSelect;
using Script::ClearScene::ClearSceneController;
using B = ClearSceneController::ButtonName;
using Keys = Script::SaveKeyDefine;

class ClearSceneTest : public FrontFixture {
 protected:
  // Valid only after Enter, since w.clear is null until the scene is loaded.
  ClearSceneController& Clear() { return *w.clear; }
  // Both loops add to what ValueManager already holds, so a test counts on the Init call in the
  // fixture's constructor.
  void Enter(ModeSelect level, uint32_t frames = 0, uint32_t digs = 0) {
    Script::ValueManager::SetModeSelect(level);
    for (uint32_t i = 0; i < frames; ++i) Script::ValueManager::IncreaseRecordFrame();
    for (uint32_t i = 0; i < digs; ++i) Script::ValueManager::IncreaseInvadeNum();
    Load("Clear");
  }
  void Tap(B b) { Clear().OnTouchButton(static_cast<int>(b)); }
  bool NotifyShown() { return Clear().notify->ActiveSelf(); }
};

TEST_F(ClearSceneTest, ShowsTheRunsTimeDigsAndTreasureWhileSending) {
  // 3665 * 50 + 7 is 183257 frames. At 50 a second that is 3665 whole seconds, or 61 minutes 5
  // seconds; the 7 spare frames are dropped and minutes run past 59.
  Enter(ModeSelect::Hard, 3665 * 50 + 7, 120);
  EXPECT_EQ(Clear().timeText->text, "61:05");
  EXPECT_EQ(Clear().invadeNumText->text, "120");
  EXPECT_EQ(Clear().statusText->text, "データ送信中・・・");
  EXPECT_EQ(Clear().treasureAnimator->GetInteger("StateType"), 3);
}

TEST_F(ClearSceneTest, NoDigsShowZero) {
  Enter(ModeSelect::Easy);
  EXPECT_EQ(Clear().invadeNumText->text, "0");
  EXPECT_EQ(Clear().timeText->text, "00:00");
}

TEST_F(ClearSceneTest, SendsTheClearRecordOnceAndPlaysTheJingle) {
  store.SetString(Keys::USER_ID, "0b5e7c1a-1111-4222-8333-944445555666");
  store.SetString(Keys::ENTRY_NAME, "ABCD");
  Enter(ModeSelect::Hard, 900, 120);
  Step(2);
  ASSERT_EQ(http.sent.size(), 1u);
  const Engine::HttpRequest& r = http.sent[0];
  EXPECT_EQ(r.method, Engine::HttpRequest::Method::Put);
  EXPECT_TRUE(Contains(r.url, "Prod/putClear"));
  // Compared as one string, so field order and unquoted numbers count too. RecordFrame is the raw
  // 900 frames, not the 18 seconds they last.
  EXPECT_EQ(r.body,
            "{\"Level\":3,\"UserId\":\"0b5e7c1a-1111-4222-8333-944445555666\",\"EntryName\":\"ABCD\","
            "\"RecordFrame\":900,\"InvadeNum\":120,\"Version\":\"" +
                Engine::Application::Version() + "\"}");
  EXPECT_EQ(Played("clear"), 1);
  EXPECT_EQ(Clear().statusText->text, "画面タップでメニューへ");
  EXPECT_EQ(log.back(), "{\"result\":true}");
}

TEST_F(ClearSceneTest, WithNoNameStoredTheRecordCarriesAAAAAndStoresIt) {
  Enter(ModeSelect::Easy);
  Step(2);
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_TRUE(Contains(http.sent[0].body, "\"EntryName\":\"AAAA\""));
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "AAAA");
  EXPECT_TRUE(Contains(http.sent[0].body, "\"UserId\":\"" + store.GetString(Keys::USER_ID) + "\""));
}

// One level's expectations; name becomes the suffix of the generated test's name.
struct NotifyCase {
  const char* name;
  ModeSelect level;
  const char* key;
  const char* text;  // empty: no notification
};

class FirstClear : public ClearSceneTest, public testing::WithParamInterface<NotifyCase> {};

TEST_P(FirstClear, StoresTheClearAndAnnouncesTheNextLevelOnce) {
  const NotifyCase& c = GetParam();
  Enter(c.level);
  Step();
  EXPECT_EQ(store.GetInt(c.key), 1);
  EXPECT_EQ(NotifyShown(), *c.text != '\0');
  if (*c.text) {
    EXPECT_EQ(Clear().notifyText->text, c.text);
  }

  // Clearing the same level again announces nothing.
  Enter(c.level);
  Step();
  // The store belongs to the fixture and outlives the first scene, so the clear saved there is
  // still known on the second visit.
  EXPECT_FALSE(NotifyShown());
  EXPECT_EQ(store.GetInt(c.key), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FirstClear,
    testing::Values(NotifyCase{"Easy", ModeSelect::Easy, Keys::CLEAR_EASY, "\"ふつう\"が\n遊べるようになった"},
                    NotifyCase{"Normal", ModeSelect::Normal, Keys::CLEAR_NORMAL, "\"むずい\"が\n遊べるようになった"},
                    NotifyCase{"Hard", ModeSelect::Hard, Keys::CLEAR_HARD, "\"げきむず\"が\n遊べるようになった"},
                    NotifyCase{"Ex", ModeSelect::Ex, Keys::CLEAR_EX, ""}),
    [](const testing::TestParamInfo<NotifyCase>& i) { return i.param.name; });

TEST_F(ClearSceneTest, WithAllLevelsOpenTheClearIsStoredButNotAnnounced) {
  store.SetInt(Keys::PLAYABLE_ALL_MODE, 1);
  Enter(ModeSelect::Easy);
  Step();
  EXPECT_EQ(store.GetInt(Keys::CLEAR_EASY), 1);
  EXPECT_FALSE(NotifyShown());
}

TEST_F(ClearSceneTest, NotificationSlidesDownHoldsAndSlidesBackUp) {
  Enter(ModeSelect::Easy);
  auto y = [this] { return Clear().notify->transform.localPosition.y; };
  Step();
  const float first = y();
  Step();
  EXPECT_FLOAT_EQ(first - y(), 2);  // two units a frame
  int sliding = 2;
  // Starts at 2 for the steps already taken. From 170 to 92 at two units each takes 39 steps, and
  // the exact comparison works because the last step is cut to the distance left.
  while (y() != 92 && sliding < 100) {
    Step();
    ++sliding;
  }
  EXPECT_LE(sliding, 40);  // 78 units in all
  int held = 0;
  while (y() == 92 && held < 400) {
    Step();
    ++held;
  }
  // The count includes the step on which the notification leaves 92.
  EXPECT_GE(held, 151);
  EXPECT_LE(held, 153);
  Step(40);
  EXPECT_FLOAT_EQ(y(), 170);
  EXPECT_FLOAT_EQ(ClearSceneController::GetChangePositionAmount(93.5f, 92), 1.5f);
}

TEST_F(ClearSceneTest, TapsDoNothingUntilTheRecordIsSentThenOneTapGoesToTheMenu) {
  // Set before Enter because the scene sends by itself. The answer needs ten pumps, so the six
  // steps around the first tap all fall before it.
  http.handler = [](const Engine::HttpRequest&) {
    Engine::FakeHttpClient::Answer a;
    a.text = "{}";
    a.pumpsUntilDone = 10;
    return a;
  };
  Enter(ModeSelect::Easy);
  Step(3);
  Tap(B::ReturnTitle);
  Step(3);
  EXPECT_EQ(ActiveScene(), "Clear");
  EXPECT_EQ(Played("decide"), 0);
  Step(10);
  Tap(B::ReturnTitle);
  Tap(B::ReturnTitle);
  EXPECT_EQ(Played("decide"), 1);
  EXPECT_EQ(StepsUntilScene("Menu", 5), 1);  // one frame's wait, no fade
}

TEST_F(ClearSceneTest, FailedRecordOffersResendUntilItGoesThrough) {
  Answer(0, "");
  Enter(ModeSelect::Normal, 100, 5);
  Step(2);
  ASSERT_TRUE(Clear().popup->ActiveSelf());
  EXPECT_EQ(log.back(), "Couldn't connect to server");
  Tap(B::ReturnTitle);
  EXPECT_EQ(Played("decide"), 0);
  EXPECT_EQ(store.GetInt(Keys::CLEAR_NORMAL), 1);  // stored whether or not the record goes out

  // A 500 is an answer that did arrive, yet it must bring the popup back just as a lost connection
  // does.
  Answer(500, "");
  Tap(B::Resend);
  EXPECT_FALSE(Clear().popup->ActiveSelf());
  EXPECT_EQ(Clear().statusText->text, "データ送信中・・・");
  Step(2);
  EXPECT_TRUE(Clear().popup->ActiveSelf());

  Answer(200, "{\"result\":true}");
  Tap(B::Resend);
  Step(2);
  EXPECT_FALSE(Clear().popup->ActiveSelf());
  EXPECT_EQ(Clear().statusText->text, "画面タップでメニューへ");
  // One automatic send plus two resends.
  ASSERT_EQ(http.sent.size(), 3u);
  EXPECT_EQ(http.sent[2].body, http.sent[0].body);  // the same record each time
  Tap(B::ReturnTitle);
  EXPECT_EQ(StepsUntilScene("Menu", 5), 1);
}

TEST_F(ClearSceneTest, GivingUpSettlesWithoutSending) {
  Answer(0, "");
  Enter(ModeSelect::Easy);
  Step(2);
  Tap(B::NoSend);
  EXPECT_FALSE(Clear().popup->ActiveSelf());
  EXPECT_EQ(Clear().statusText->text, "画面タップでメニューへ");
  // True although the only request failed: the flag means that sending is settled, not that it
  // succeeded.
  EXPECT_TRUE(Clear()._isSendRequestOk);
  EXPECT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(Played("decide"), 0);  // the popup's buttons make no sound
}

TEST_F(ClearSceneTest, UnknownButtonIsRejected) {
  Enter(ModeSelect::Easy);
  EXPECT_THROW(Clear().OnTouchButton(3), std::out_of_range);
}

}  // namespace
}  // namespace FrontTest
