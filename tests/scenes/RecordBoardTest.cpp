#include <stdexcept>

#include "scenes/FrontFixture.h"
#include "scenes/RecordTime.h"

namespace FrontTest {
namespace {

using namespace Script::MenuScene;
using B = RecordDisplayController::ButtonName;

constexpr const char* TWO_RECORDS =
    "{\"result\":[{\"DataId\":\"d1\",\"Level\":4,\"UserId\":\"u1\",\"EntryName\":\"KENT\",\"RecordFrame\":2999,"
    "\"InvadeNum\":0,\"Version\":\"1.0.0\",\"Timestamp\":1},"
    "{\"DataId\":\"d2\",\"Level\":4,\"UserId\":\"u2\",\"EntryName\":\"_ZZZ\",\"RecordFrame\":183250,"
    "\"InvadeNum\":120,\"Version\":\"1.0.0\",\"Timestamp\":2}]}";

class RecordBoardTest : public FrontFixture {
 protected:
  void SetUp() override {
    Load("Menu");
    Step();
  }
  RecordDisplayController& Board() { return *w.records; }
  void Open() {
    w.main->OnTouchButton(static_cast<int>(MainDisplayController::ButtonName::Record));
    Step(20);
  }
  void Tap(B b) {
    Board().OnTouchButton(static_cast<int>(b));
    Step(2);
  }
  bool Shown(Engine::GameObject* o) { return o->ActiveSelf(); }
  std::string Row(size_t i) {
    auto* r = Board().recordControllers[i];
    return r->userNameText->text + " " + r->timeText->text + " " + r->invadeNumText->text;
  }
};

TEST_F(RecordBoardTest, FirstOpeningShowsEveryonesHardestLevel) {
  Open();
  EXPECT_EQ(Board().levelText->text, "げきむず");
  EXPECT_EQ(Board().titleText->text, "みんなの記録");
  EXPECT_FALSE(Shown(Board().increaseLevelButton));
  EXPECT_TRUE(Shown(Board().decreaseLevelButton));
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_TRUE(Contains(http.sent[0].url, "Prod/queryAll?Level=4"));
  EXPECT_EQ(http.sent[0].timeoutSeconds, 10);
  // The id is made on the way, so a first clear later sends the same one.
  EXPECT_TRUE(store.HasKey(Script::SaveKeyDefine::USER_ID));
}

TEST_F(RecordBoardTest, ArrowsStepThroughTheLevelsWithinEasyToEx) {
  Open();
  const char* labels[] = {"むずい", "ふつう", "かんたん"};
  for (int i = 0; i < 3; ++i) {
    Tap(B::Right);
    EXPECT_EQ(Board().levelText->text, labels[i]);
    const bool atEasy = i == 2;
    EXPECT_TRUE(Shown(Board().increaseLevelButton));
    EXPECT_EQ(Shown(Board().decreaseLevelButton), !atEasy);
    EXPECT_TRUE(Contains(http.sent.back().url, "Level=" + std::to_string(3 - i)));
  }
  const size_t fetches = http.sent.size();
  Tap(B::Right);  // below Easy: nothing happens
  EXPECT_EQ(Board().levelText->text, "かんたん");
  EXPECT_EQ(http.sent.size(), fetches);
  Tap(B::Left);
  EXPECT_EQ(Board().levelText->text, "ふつう");
}

TEST_F(RecordBoardTest, RowsShowTheRecordsInOrderAndPlaceholdersBelow) {
  Answer(200, TWO_RECORDS);
  Open();
  EXPECT_FALSE(Shown(Board().loadingBoard));
  EXPECT_TRUE(Shown(Board().recordBoard));
  EXPECT_EQ(Row(0), "KENT 00:59 0");
  EXPECT_EQ(Row(1), "_ZZZ 61:05 120");
  EXPECT_EQ(Row(2), "---- --:-- ------");

  // A new list first clears the old rows.
  Answer(200, "{\"result\":[]}");
  Tap(B::Right);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Row(i), "---- --:-- ------");
}

TEST_F(RecordBoardTest, LoadingBoardStandsInWhileTheListIsFetched) {
  http.handler = [](const Engine::HttpRequest&) {
    Engine::FakeHttpClient::Answer a;
    a.text = "{\"result\":[]}";
    a.pumpsUntilDone = 30;
    return a;
  };
  Open();
  EXPECT_TRUE(Shown(Board().loadingBoard));
  EXPECT_FALSE(Shown(Board().recordBoard));
  Step(20);
  EXPECT_TRUE(Shown(Board().recordBoard));
}

TEST_F(RecordBoardTest, ToggleSwitchesToOwnRecordsAndBack) {
  Open();
  const std::string userId = Script::ValueManager::GetUserId();
  Tap(B::ToggleRecordType);
  EXPECT_EQ(Board().titleText->text, "じぶんの記録");
  EXPECT_TRUE(Contains(http.sent.back().url, "Prod/queryUser?Level=4&UserId=" + userId));
  Tap(B::ToggleRecordType);
  EXPECT_EQ(Board().titleText->text, "みんなの記録");
  EXPECT_TRUE(Contains(http.sent.back().url, "Prod/queryAll?Level=4"));
  EXPECT_EQ(http.sent.size(), 3u);
}

TEST_F(RecordBoardTest, FailedFetchOffersRetryAndOnlyItsButtonsWork) {
  Answer(0, "");
  Open();
  ASSERT_TRUE(Shown(Board().popup));
  EXPECT_TRUE(Shown(Board().loadingBoard));
  EXPECT_FALSE(Shown(Board().recordBoard));
  EXPECT_EQ(log.back(), "Couldn't connect to server");

  const size_t fetches = http.sent.size();
  for (B b : {B::ReturnTitle, B::ToggleRecordType, B::Right}) Tap(b);
  EXPECT_EQ(http.sent.size(), fetches);
  EXPECT_EQ(Board().levelText->text, "げきむず");
  EXPECT_TRUE(Shown(w.menu->recordDisplay));
  EXPECT_FALSE(Shown(w.menu->mainDisplay));

  Answer(200, TWO_RECORDS);
  Tap(B::ReGet);
  EXPECT_FALSE(Shown(Board().popup));
  EXPECT_TRUE(Shown(Board().recordBoard));
  EXPECT_EQ(Row(0), "KENT 00:59 0");
}

TEST_F(RecordBoardTest, GivingUpReturnsToTheMainDisplayAndTheNextOpeningFetchesAgain) {
  Answer(503, "{\"result\":[]}");
  Open();
  ASSERT_TRUE(Shown(Board().popup));
  Tap(B::AbortGet);
  Step(20);
  EXPECT_TRUE(Shown(w.menu->mainDisplay));
  EXPECT_FALSE(Shown(w.menu->recordDisplay));

  Answer(200, "{\"result\":[]}");
  Open();
  EXPECT_FALSE(Shown(Board().popup));
  EXPECT_TRUE(Shown(Board().recordBoard));
}

TEST_F(RecordBoardTest, LevelAndKindStayWhileMovingBetweenDisplays) {
  Open();
  Tap(B::Right);
  Tap(B::ToggleRecordType);
  Tap(B::ReturnTitle);
  Step(20);
  Open();
  EXPECT_EQ(Board().levelText->text, "むずい");
  EXPECT_EQ(Board().titleText->text, "じぶんの記録");
  EXPECT_TRUE(Contains(http.sent.back().url, "queryUser?Level=3"));
}

TEST_F(RecordBoardTest, AnOlderAnswerArrivingLateIsDropped) {
  // Leaving while a list loads and coming back starts a second fetch; the first one's late
  // failure must not raise the popup over the second one's list.
  int sent = 0;
  http.handler = [&sent](const Engine::HttpRequest&) {
    Engine::FakeHttpClient::Answer a;
    if (sent++ == 0) {
      a.status = 500;
      a.pumpsUntilDone = 40;
    } else {
      a.text = "{\"result\":[]}";
    }
    return a;
  };
  w.main->OnTouchButton(static_cast<int>(MainDisplayController::ButtonName::Record));
  Step(20);
  Tap(B::ReturnTitle);
  Step(20);
  Open();
  Step(40);
  EXPECT_EQ(sent, 2);
  EXPECT_FALSE(Shown(Board().popup));
  EXPECT_TRUE(Shown(Board().recordBoard));
}

TEST_F(RecordBoardTest, UnknownButtonIsAPlainError) {
  EXPECT_THROW(Board().OnTouchButton(7), std::logic_error);
  EXPECT_THROW(RecordDisplayController::GetLevelText(static_cast<Script::ModeSelect>(0)), std::out_of_range);
}

struct TimeCase {
  uint32_t frames;
  const char* text;
};

class TimeText : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeText, ShowsTotalMinutesAndSeconds) {
  EXPECT_EQ(RecordDisplayController::GetTimeTextFromFrameCount(GetParam().frames), GetParam().text);
  EXPECT_EQ(Script::RecordTime::GetTimeText(GetParam().frames), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Frames, TimeText,
                         testing::Values(TimeCase{0, "00:00"}, TimeCase{49, "00:00"}, TimeCase{2999, "00:59"},
                                         TimeCase{3000, "01:00"}, TimeCase{61 * 50, "01:01"},
                                         TimeCase{3599 * 50 + 49, "59:59"},
                                         // An hour or more keeps counting minutes instead of wrapping.
                                         TimeCase{3600 * 50, "60:00"}, TimeCase{3665 * 50, "61:05"},
                                         TimeCase{6000 * 50, "100:00"}, TimeCase{UINT32_MAX, "1431655:45"}));

}  // namespace
}  // namespace FrontTest
