// The title, menu, tutorial and clear scenes as the game builds them, played through the runtime
// with a player's taps on the screen and a scripted records service.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RecordsStore.h"
#include "ShownObject.h"
#include "content/Content.h"
#include "core/SaveKeyDefine.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/HttpClient.h"
#include "platform/KeyValueStore.h"
#include "platform/Runtime.h"
#include "presentation/ButtonController.h"

namespace {

using Keys = Script::SaveKeyDefine;
using Script::ValueManager;

// A records service in memory: it answers the version check, keeps the clear records it is
// sent and lists them back, and can be taken down and brought up again.
struct RecordsService {
  // While this is false, every request ends as a network error with no status or body set by the
  // handler, which is a different failure from the 500 that failPuts gives.
  bool up = true;
  bool current = true;
  int failPuts = 0;  // the next puts answer 500
  RecordsStore store;

  // Picks the answer by looking for a path fragment in the address, and the first match wins. The
  // up check comes first, so a request made while the service is down neither stores a record nor
  // uses up a failPuts count.
  Engine::FakeHttpClient::Answer Handle(const Engine::HttpRequest& r) {
    Engine::FakeHttpClient::Answer a;
    if (!up) {
      a.networkError = true;
      a.error = "Couldn't connect to server";
      return a;
    }
    auto has = [&r](const char* part) { return r.url.find(part) != std::string::npos; };
    if (has("Prod/isCurrentVersion")) {
      a.text = current ? "{\"result\":true}" : "{\"result\":false}";
    } else if (has("Prod/putClear")) {
      // Returns before Keep, so a refused record is not stored. With failPuts at 1, the first put
      // gets 500 and the next one is kept.
      if (failPuts > 0) {
        --failPuts;
        a.status = 500;
        a.text = "{\"error\":\"storage\"}";
        return a;
      }
      store.Keep(r.body);
      a.text = "{\"result\":true}";
    } else if (has("Prod/queryAll") || has("Prod/queryUser")) {
      // Both queries share one path: Query narrows the list to one player only when the address
      // holds "UserId=".
      a.text = store.Query(r.url);
    } else {
      a.status = 404;
    }
    return a;
  }
};

class FrontScenesTest : public testing::Test {
 protected:
  // The runtime is handed the addresses of store, http and audio, so those members must be
  // declared before it: they are then built first and destroyed last.
  FrontScenesTest() : runtime(Engine::Runtime::Services{&store, &http, &audio}) {
    // Four times the 135 x 240 render target in each direction, so the aspect ratio is the same.
    Engine::Screen::Set(540, 960);
    Engine::Application::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    // ValueManager is used through static calls, not through an object of the fixture, so each
    // test sets the mode and initialises it again instead of relying on what the previous test
    // left.
    ValueManager::SetModeSelect(Script::ModeSelect::Easy);
    ValueManager::Init();
    // The handler reads service on each request, so a test can change up, current or failPuts in
    // the middle of a run and the next request sees it.
    http.handler = [this](const Engine::HttpRequest& r) { return service.Handle(r); };
    Content::RegisterScenes(runtime.Scenes());
  }
  ~FrontScenesTest() override {
    // The sink holds this fixture's pointer and writes to its log, so it has to be removed before
    // the fixture is gone.
    Engine::Application::SetLogSink(nullptr);
    // The quit request is global to the application. Without this, the test that quits from the
    // update popup would leave it set for later tests.
    Engine::Application::ClearQuit();
  }

  // Needs an active scene, since the pointer is dereferenced unchecked. ActiveScene tests for null
  // first and gives an empty name instead.
  Engine::Scene& Scene() { return *runtime.Scenes().Active(); }
  std::string ActiveScene() { return runtime.Scenes().Active() ? Scene().Name() : ""; }
  void Step(int n = 1) { runtime.Steps(n); }
  // Tests the condition before each step, so nothing is stepped if it already holds. After at most
  // limit steps it is asked once more, and that answer is returned, so done must be fit to call
  // repeatedly.
  bool StepUntil(const std::function<bool()>& done, int limit = 500) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  bool StepUntilScene(const std::string& name) {
    return StepUntil([&] { return ActiveScene() == name; });
  }

  // The first object of that name that is shown, anywhere in the scene.
  Engine::GameObject* Shown(const std::string& name) { return ShownObject(Scene(), name); }
  bool IsShown(const std::string& name) { return Shown(name) != nullptr; }

  // Where a world point is on the 135 x 240 render target (x right, y down).
  Engine::Vec2 OnScreen(Engine::Vec3 p) {
    Engine::Vec3 cam = Scene().Find("Camera")->transform.WorldPosition();
    // One world unit is one target pixel, and the camera sits at the centre of the view. With the
    // camera at (0, 0), the world point (10, 20) lands at (77.5, 100): y is subtracted because it
    // grows downwards on the target.
    return Engine::Vec2{67.5f + (p.x - cam.x), 120.0f - (p.y - cam.y)};
  }
  // A finger on a point of the screen for one frame.
  void TapAt(Engine::Vec2 at) {
    // The frame has to run between press and release so the game sees the finger down. No frame
    // follows the release here, so a caller waiting for later effects must step on its own.
    runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Press, at);
    Step();
    runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Release, at);
  }
  void Tap(const std::string& name) {
    Engine::GameObject* o = Shown(name);
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // line.
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    TapAt(OnScreen(o->transform.WorldPosition()));
  }

  // Every touch button a player can reach now is at least 22 x 22, inside the view and 2 px clear
  // of the others. Under a popup only the popup's buttons count.
  void ExpectTouchTargetsFit(const std::string& where) {
    std::vector<Engine::BoxCollider2D*> all;
    // The lowest possible value, so with no shield in the scene the order test below lets ordinary
    // buttons through.
    int shieldOrder = INT32_MIN;
    for (auto& root : Scene().Roots())
      for (auto* c : root->GetComponentsInChildren<Engine::BoxCollider2D>(false)) {
        if (!c->enabled) continue;
        // A collider this wide covers far more than the 135-wide view. Without a TouchButton it is
        // taken as a popup's dim layer, and the highest such order is kept; with one it is a
        // tap-anywhere area and is left out of the size checks.
        const bool screenWide = c->size.x >= 400;
        if (screenWide && !c->gameObject().GetComponent<Engine::TouchButton>())
          shieldOrder = std::max(shieldOrder, c->order);
        if (!screenWide && c->gameObject().GetComponent<Engine::TouchButton>()) all.push_back(c);
      }
    std::vector<Engine::Rect> rects;
    for (auto* c : all) {
      // A button on the same order as the shield counts as covered too, so only those strictly
      // above it are measured.
      if (c->order <= shieldOrder) continue;
      Engine::Rect r = c->WorldRect();
      // World y grows upwards, so the top edge is y + height; OnScreen then turns it into the
      // smaller screen y.
      const Engine::Vec2 topLeft = OnScreen(Engine::Vec3{r.x, r.y + r.height, 0});
      const std::string name =
          c->gameObject().Parent() ? c->gameObject().Parent()->name + "/" + c->gameObject().name : c->gameObject().name;
      EXPECT_GE(r.width, 22) << where << ": " << name;
      EXPECT_GE(r.height, 22) << where << ": " << name;
      EXPECT_GE(topLeft.x, 0) << where << ": " << name;
      EXPECT_GE(topLeft.y, 0) << where << ": " << name;
      EXPECT_LE(topLeft.x + r.width, 135) << where << ": " << name;
      EXPECT_LE(topLeft.y + r.height, 240) << where << ": " << name;
      for (const Engine::Rect& o : rects) {
        // Each gap is negative when the two rectangles overlap on that axis, and being clear on
        // one axis is enough. Buttons spanning x 10 to 32 and 34 to 56 in the same row give gapX 2
        // and a negative gapY, so the larger value, 2, just passes.
        const float gapX = std::max(o.x - (r.x + r.width), r.x - (o.x + o.width));
        const float gapY = std::max(o.y - (r.y + r.height), r.y - (o.y + o.height));
        EXPECT_GE(std::max(gapX, gapY), 2) << where << ": " << name << " is too close to another button";
      }
      rects.push_back(r);
    }
    // Without this the check would pass on a display where no button was found at all.
    EXPECT_FALSE(rects.empty()) << where;
  }

  // A level is open when its button is shown and its collider takes touches. A missing button
  // counts as closed.
  bool LevelOpen(const std::string& label) {
    Engine::GameObject* b = Shown("Level" + label);
    return b && b->GetComponent<Engine::BoxCollider2D>()->enabled;
  }

  void ToMenuFromTitle() {
    runtime.Scenes().Load("Title");
    ASSERT_TRUE(StepUntil([&] { return IsShown("StartButton"); }));
    Step(25);  // the fade-in is over
    Tap("StartButton");
    ASSERT_TRUE(StepUntilScene("Menu"));
    Step();
  }

  Engine::MemoryKeyValueStore store;
  Engine::FakeHttpClient http;
  Engine::RecordingAudioDevice audio;
  Engine::Runtime runtime;
  RecordsService service;
  std::vector<std::string> log;
};

TEST_F(FrontScenesTest, TitlePassesTheVersionCheckAndTheStartTapReachesTheMenu) {
  runtime.Scenes().Load("Title");
  EXPECT_TRUE(IsShown("StatusText"));
  EXPECT_FALSE(IsShown("StartButton"));
  ASSERT_TRUE(StepUntil([&] { return IsShown("StartButton"); }));
  EXPECT_FALSE(IsShown("StatusText"));
  ExpectTouchTargetsFit("title");
  Step(25);
  // The second tap lands while the change to the menu is under way, and must not disturb it.
  Tap("StartButton");
  Tap("StartButton");
  ASSERT_TRUE(StepUntilScene("Menu"));
  Step();
  EXPECT_TRUE(IsShown("MainDisplay"));
  EXPECT_FALSE(IsShown("PlayDisplay"));
  ExpectTouchTargetsFit("menu");
  // The version check is the only request so far: neither the second tap nor the menu sends one.
  ASSERT_EQ(http.sent.size(), 1u);
}

TEST_F(FrontScenesTest, ServiceDownShowsTheNetworkErrorAndRetrySucceedsOnceUp) {
  service.up = false;
  runtime.Scenes().Load("Title");
  ASSERT_TRUE(StepUntil([&] { return IsShown("NetworkErrorPopup"); }));
  ExpectTouchTargetsFit("network error popup");
  // The popup's dim layer keeps the hidden unlock under it from counting.
  for (int i = 0; i < 12; ++i) Tap("Logo");
  // Twelve taps are one more than the eleven that unlock every level in the test below, so only
  // the popup can have stopped them.
  EXPECT_FALSE(store.HasKey(Keys::PLAYABLE_ALL_MODE));

  Tap("ReGet");
  ASSERT_TRUE(StepUntil([&] { return IsShown("NetworkErrorPopup"); }));
  service.up = true;
  Tap("ReGet");
  ASSERT_TRUE(StepUntil([&] { return IsShown("StartButton"); }));
  EXPECT_FALSE(IsShown("NetworkErrorPopup"));
  // The first check, the retry that failed and the retry that succeeded: one request per tap on
  // ReGet.
  EXPECT_EQ(http.sent.size(), 3u);
  EXPECT_NE(std::find(log.begin(), log.end(), "Couldn't connect to server"), log.end());
}

TEST_F(FrontScenesTest, OutdatedVersionShowsTheSuggestUpdatePopupWhichQuits) {
  service.current = false;
  runtime.Scenes().Load("Title");
  ASSERT_TRUE(StepUntil([&] { return IsShown("SuggestUpdatePopup"); }));
  EXPECT_FALSE(IsShown("NetworkErrorPopup"));
  EXPECT_FALSE(IsShown("StartButton"));
  ExpectTouchTargetsFit("suggest-update popup");
  Tap("Ok");
  EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(FrontScenesTest, HiddenUnlockOnTheLogoOpensEveryLevel) {
  runtime.Scenes().Load("Title");
  ASSERT_TRUE(StepUntil([&] { return IsShown("StartButton"); }));
  for (int i = 0; i < 11; ++i) Tap("Logo");
  EXPECT_EQ(store.GetInt(Keys::PLAYABLE_ALL_MODE), 1);
  Step(25);
  Tap("StartButton");
  ASSERT_TRUE(StepUntilScene("Menu"));
  Step();
  Tap("PlayButton");
  Step(30);
  // The store began without any clear records, so the levels can be open only through the unlock.
  for (const char* label : {"かんたん", "ふつう", "むずい", "げきむず"}) EXPECT_TRUE(LevelOpen(label)) << label;
}

TEST_F(FrontScenesTest, MenuDisplaysAndPopupsKeepTheirButtonsReachable) {
  ToMenuFromTitle();
  Tap("PlayButton");
  Step(30);
  ExpectTouchTargetsFit("play display");
  Tap("ReturnButton");
  Step(30);
  Tap("RecordButton");
  Step(30);
  ExpectTouchTargetsFit("records board");
  // The board has already been opened with the service up; changing the level now makes a query
  // that fails and brings up the popup.
  service.up = false;
  Tap("DecreaseLevelButton");
  ASSERT_TRUE(StepUntil([&] { return IsShown("RecordPopup"); }));
  ExpectTouchTargetsFit("records popup");
  Tap("AbortGet");
  Step(30);
  EXPECT_TRUE(IsShown("MainDisplay"));
  Tap("SettingButton");
  Step(40);
  ExpectTouchTargetsFit("settings");
}

TEST_F(FrontScenesTest, TutorialOnEasyTakesTheNameAndSixPagesThenTheAdventure) {
  ToMenuFromTitle();
  Tap("PlayButton");
  Step(30);
  Tap("Levelかんたん");
  ASSERT_TRUE(StepUntilScene("Tutorial"));
  Step(25);
  ExpectTouchTargetsFit("name input");
  Tap("Down0");  // A -> B
  Tap("Up3");    // A -> _
  Tap("Decide");
  // The four letters start as AAAA. Down on the first gives B, and up on the last wraps round to
  // the underscore.
  EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "BAA_");
  for (int page = 0; page < 6; ++page) {
    ASSERT_TRUE(IsShown("Description" + std::to_string(page))) << page;
    ExpectTouchTargetsFit("tutorial page " + std::to_string(page));
    Tap("Next");
  }
  EXPECT_EQ(store.GetInt(Keys::DISABLE_TUTORIAL), 1);
  ASSERT_TRUE(StepUntilScene("Adventure"));
}

TEST_F(FrontScenesTest, ClearedRunPostsItsRecordWhichBothBoardsThenShow) {
  store.SetString(Keys::ENTRY_NAME, "DIBO");
  // With the two lower levels already cleared, clearing Hard is what should open the last one,
  // which is checked in the menu below.
  store.SetInt(Keys::CLEAR_EASY, 1);
  store.SetInt(Keys::CLEAR_NORMAL, 1);
  ValueManager::SetModeSelect(Script::ModeSelect::Hard);
  // At 50 frames a second this is 3665 seconds, or 61 minutes and 5 seconds, which the boards must
  // show as 61:05 without turning it into hours.
  for (int i = 0; i < 3665 * 50; ++i) ValueManager::IncreaseRecordFrame();
  for (int i = 0; i < 42; ++i) ValueManager::IncreaseInvadeNum();
  runtime.Scenes().Load("Clear");
  Step(2);
  ASSERT_EQ(service.store.records.size(), 1u);
  EXPECT_EQ(service.store.records[0]["EntryName"], "DIBO");
  EXPECT_EQ(service.store.records[0]["Level"], 3);
  EXPECT_EQ(service.store.records[0]["RecordFrame"], 3665 * 50);
  EXPECT_EQ(store.GetInt(Keys::CLEAR_HARD), 1);
  EXPECT_TRUE(IsShown("Notify"));
  TapAt(Engine::Vec2{67, 200});
  ASSERT_TRUE(StepUntilScene("Menu"));
  Step();

  Tap("PlayButton");
  Step(30);
  EXPECT_TRUE(LevelOpen("げきむず"));
  EXPECT_TRUE(Shown("Clearedむずい")->GetComponent<Engine::Sprite>()->enabled);
  EXPECT_FALSE(Shown("Clearedげきむず")->GetComponent<Engine::Sprite>()->enabled);
  Tap("ReturnButton");
  Step(30);

  Tap("RecordButton");
  Step(30);
  Tap("DecreaseLevelButton");  // Ex -> Hard
  Step(2);
  // Looks the row up again on each call, so it reads whatever board is showing at that moment.
  // Row0 must be shown, since the pointer is used unchecked.
  auto firstRow = [&] {
    Engine::GameObject* row = Shown("Row0");
    return row->FindChild("Name")->GetComponent<Engine::TextLabel>()->text + " " +
           row->FindChild("Time")->GetComponent<Engine::TextLabel>()->text + " " +
           row->FindChild("Digs")->GetComponent<Engine::TextLabel>()->text;
  };
  EXPECT_EQ(firstRow(), "DIBO 61:05 42");
  Tap("ToggleButton");
  Step(2);
  EXPECT_EQ(Shown("TitleText")->GetComponent<Engine::TextLabel>()->text, "じぶんの記録");
  // The store holds a single record and it belongs to this player, so the player's own board must
  // give the same row as the shared one.
  EXPECT_EQ(firstRow(), "DIBO 61:05 42");
}

TEST_F(FrontScenesTest, FailedClearRecordOffersResendAndGiveUp) {
  ValueManager::SetModeSelect(Script::ModeSelect::Easy);
  service.up = false;
  runtime.Scenes().Load("Clear");
  ASSERT_TRUE(StepUntil([&] { return IsShown("Popup"); }));
  ExpectTouchTargetsFit("sending-failed popup");
  TapAt(Engine::Vec2{67, 220});  // beside the panel: the dim layer takes it
  EXPECT_EQ(ActiveScene(), "Clear");

  service.up = true;
  // The service now answers, but with an error status, which must bring the popup back just as the
  // lost connection did.
  service.failPuts = 1;
  Tap("Resend");
  ASSERT_TRUE(StepUntil([&] { return IsShown("Popup"); }));
  Tap("Resend");
  Step(2);
  EXPECT_FALSE(IsShown("Popup"));
  // Three sends were tried: one with the service down, one answered 500 and one accepted. Only the
  // last may leave a record.
  ASSERT_EQ(service.store.records.size(), 1u);
  TapAt(Engine::Vec2{67, 200});
  ASSERT_TRUE(StepUntilScene("Menu"));

  // Giving up instead leaves the record unsent and still lets the player on.
  service.up = false;
  runtime.Scenes().Load("Clear");
  ASSERT_TRUE(StepUntil([&] { return IsShown("Popup"); }));
  Tap("NoSend");
  Step();
  EXPECT_FALSE(IsShown("Popup"));
  TapAt(Engine::Vec2{67, 200});
  ASSERT_TRUE(StepUntilScene("Menu"));
  // Still the one record from the first half of the test.
  EXPECT_EQ(service.store.records.size(), 1u);
}

}  // namespace
