#include <stdexcept>

#include "scenes/FrontFixture.h"

namespace FrontTest {
namespace {

using Script::TitleScene::TitleSceneController;
using B = TitleSceneController::ButtonName;

class TitleSceneTest : public FrontFixture {
 protected:
  TitleSceneController& Title() { return *w.title; }
  void Tap(B b) { Title().OnTouchButton(static_cast<int>(b)); }
  bool StartShown() { return Title().startButton->gameObject().ActiveSelf(); }
};

TEST_F(TitleSceneTest, StartButtonAppearsOnlyAfterTheVersionIsConfirmed) {
  http.handler = [](const Engine::HttpRequest&) {
    Engine::FakeHttpClient::Answer a;
    a.text = "{\"result\":true}";
    a.pumpsUntilDone = 3;
    return a;
  };
  Load("Title");
  Step(2);
  EXPECT_FALSE(StartShown());
  EXPECT_TRUE(Title().statusText->ActiveSelf());
  Step(3);
  EXPECT_TRUE(StartShown());
  EXPECT_FALSE(Title().statusText->ActiveSelf());
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_TRUE(Contains(http.sent[0].url, "Prod/isCurrentVersion?Version=" + Engine::Application::Version()));
  EXPECT_EQ(http.sent[0].timeoutSeconds, 10);
}

TEST_F(TitleSceneTest, OutdatedVersionShowsSuggestUpdateWhoseButtonQuits) {
  Answer(200, "{\"result\":false}");
  Load("Title");
  Step(2);
  EXPECT_TRUE(Title().suggestUpdatePopup->ActiveSelf());
  EXPECT_FALSE(Title().networkErrorPopup->ActiveSelf());
  EXPECT_FALSE(StartShown());
  Tap(B::SuggestPopUpOk);
  EXPECT_TRUE(Engine::Application::IsQuitRequested());
  EXPECT_EQ(log.back(), "Quit");
  EXPECT_EQ(Played("decide"), 1);
}

TEST_F(TitleSceneTest, FailedCheckShowsNetworkErrorAndRetryHidesItAtOnce) {
  // A 500 with a body that looks like a yes is still a failure.
  Answer(500, "{\"result\":true}");
  Load("Title");
  Step(2);
  ASSERT_TRUE(Title().networkErrorPopup->ActiveSelf());
  EXPECT_FALSE(StartShown());
  EXPECT_EQ(log.back(), "HTTP 500");

  Answer(0, "");
  Tap(B::NetworkErrorPopUpReGet);
  EXPECT_FALSE(Title().networkErrorPopup->ActiveSelf());
  Step(2);
  EXPECT_TRUE(Title().networkErrorPopup->ActiveSelf());

  Answer(200, "{\"result\":true}");
  Tap(B::NetworkErrorPopUpReGet);
  Step(2);
  EXPECT_FALSE(Title().networkErrorPopup->ActiveSelf());
  EXPECT_TRUE(StartShown());
  EXPECT_EQ(http.sent.size(), 3u);
}

TEST_F(TitleSceneTest, UnreadableAnswerCountsAsFailure) {
  Answer(200, "<html>maintenance</html>");
  Load("Title");
  Step(2);
  EXPECT_TRUE(Title().networkErrorPopup->ActiveSelf());
  EXPECT_FALSE(Title().suggestUpdatePopup->ActiveSelf());
  EXPECT_FALSE(StartShown());
}

TEST_F(TitleSceneTest, StartBlinksAndReachesTheMenuAfterTheWaitAndTheFade) {
  Load("Title");
  Step(30);  // the fade-in is over
  Tap(B::Start);
  Tap(B::Start);  // a second quick tap starts nothing more
  EXPECT_TRUE(Title().startButton->IsBlinking());
  EXPECT_EQ(Played("decide"), 1);
  const int steps = StepsUntilScene("Menu");
  // 50 fixed steps of waiting and 20 of fading out at 0.05.
  EXPECT_GE(steps, 70);
  EXPECT_LE(steps, 73);
}

TEST_F(TitleSceneTest, HiddenButtonUnlocksAllLevelsOnTheEleventhTapOnly) {
  Load("Title");
  Step(2);
  for (int i = 0; i < TitleSceneController::DEBUG_COUNT_THRESHOLD; ++i) Tap(B::Debug);
  EXPECT_FALSE(store.HasKey(Script::SaveKeyDefine::PLAYABLE_ALL_MODE));
  EXPECT_EQ(Played("decide"), 0);
  Tap(B::Debug);
  EXPECT_EQ(store.GetInt(Script::SaveKeyDefine::PLAYABLE_ALL_MODE), 1);
  EXPECT_EQ(Played("decide"), 1);
  store.SetInt(Script::SaveKeyDefine::PLAYABLE_ALL_MODE, 0);
  for (int i = 0; i < 30; ++i) Tap(B::Debug);
  EXPECT_EQ(store.GetInt(Script::SaveKeyDefine::PLAYABLE_ALL_MODE), 0);
  EXPECT_EQ(Played("decide"), 1);
}

TEST_F(TitleSceneTest, TapsAfterStartAreIgnored) {
  Load("Title");
  Step(2);
  Tap(B::Start);
  for (int i = 0; i < 11; ++i) Tap(B::Debug);
  Tap(B::SuggestPopUpOk);
  Tap(B::NetworkErrorPopUpReGet);
  EXPECT_FALSE(store.HasKey(Script::SaveKeyDefine::PLAYABLE_ALL_MODE));
  EXPECT_FALSE(Engine::Application::IsQuitRequested());
  EXPECT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(Played("decide"), 1);
}

TEST_F(TitleSceneTest, UnknownButtonIsRejected) {
  Load("Title");
  EXPECT_THROW(Title().OnTouchButton(3), std::out_of_range);
}

}  // namespace
}  // namespace FrontTest
