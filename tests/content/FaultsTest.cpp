// The game's scenes when the world around them fails: the network cut while a scene waits for
// the records service, and a disk with no room left for the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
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
#include "platform/TextLabel.h"
#include "scenes/ClearSceneController.h"

namespace {

namespace fs = std::filesystem;
using Keys = Script::SaveKeyDefine;
using Script::ValueManager;

// Stored as the session's user id and also put into the seeded record, so that both belong to one
// player.
const std::string PLAYER = "0f8e2a9c-3b1d-4c55-9a77-1e2d3c4b5a69";
// The error text of a cut request; the tests count this exact line in the log.
const std::string CUT = "Recv failure: Connection reset by peer";

// A records service whose answers take a few frames, and whose next `cuts` requests to `cutPath`
// lose the connection part-way: half an answer arrives, then the network error.
struct FlakyService {
  // With an empty path nothing is cut. Requests to other paths get through and do not use up cuts.
  std::string cutPath;
  int cuts = 0;
  int frames = 8;
  RecordsStore store;

  Engine::FakeHttpClient::Answer Handle(const Engine::HttpRequest& r) {
    Engine::FakeHttpClient::Answer a;
    // Keeps the request in flight for this many pumps, which gives a test time to look at the
    // waiting screen.
    a.pumpsUntilDone = frames;
    auto has = [&r](const std::string& part) { return r.url.find(part) != std::string::npos; };
    const bool cut = !cutPath.empty() && has(cutPath) && cuts > 0;
    if (has("Prod/isCurrentVersion")) {
      a.text = "{\"result\":true}";
    } else if (has("Prod/putClear")) {
      // A cut clear is not kept, so the retry adds the record once and not twice.
      if (!cut) store.Keep(r.body);
      a.text = "{\"result\":true,\"DataId\":\"d0\"}";
    } else if (has("Prod/queryAll") || has("Prod/queryUser")) {
      a.text = store.Query(r.url);
    } else {
      a.status = 404;
    }
    if (cut) {
      --cuts;
      // Half of {"result":true} is seven characters, {"resul, so the text that arrives is not
      // valid JSON.
      a.text.resize(a.text.size() / 2);
      a.networkError = true;
      a.error = CUT;
    }
    return a;
  }
};

class GameFaultsTest : public testing::Test {
 public:
  // The members are public because the functions in the CutCase table drive the fixture from
  // outside the class.
  Engine::Scene& Scene() { return *runtime->Scenes().Active(); }
  std::string ActiveScene() { return runtime->Scenes().Active() ? Scene().Name() : ""; }
  void Step(int n = 1) { runtime->Steps(n); }
  bool StepUntil(const std::function<bool()>& done, int limit = 600) {
    // Tests before each step and once more at the end, so a condition that already holds takes no
    // frames.
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }

  // The first object of that name that is shown, anywhere in the scene.
  Engine::GameObject* Shown(const std::string& name) { return ShownObject(Scene(), name); }
  bool IsShown(const std::string& name) { return Shown(name) != nullptr; }
  // An object that is hidden, absent or without a label gives an empty string, so comparing with a
  // real text also checks that it is shown.
  std::string TextOf(const std::string& name) {
    Engine::GameObject* o = Shown(name);
    auto* label = o ? o->GetComponent<Engine::TextLabel>() : nullptr;
    return label ? label->text : "";
  }

  Engine::Vec2 OnScreen(Engine::Vec3 p) {
    Engine::Vec3 cam = Scene().Find("Camera")->transform.WorldPosition();
    return Engine::Vec2{67.5f + (p.x - cam.x), 120.0f - (p.y - cam.y)};
  }
  // The release is seen only in the frame after this returns; Tap adds that frame, while direct
  // callers must step themselves.
  void TapAt(Engine::Vec2 at) {
    runtime->TouchTarget(0, Engine::Runtime::TouchPhase::Press, at);
    Step();
    runtime->TouchTarget(0, Engine::Runtime::TouchPhase::Release, at);
  }
  void Tap(const std::string& name) {
    Engine::GameObject* o = Shown(name);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    TapAt(OnScreen(o->transform.WorldPosition()));
    Step();
  }
  // A level counts as open when its button is shown and its collider takes touches. False covers
  // both a locked button and a missing one.
  bool LevelOpen(const std::string& label) {
    Engine::GameObject* b = Shown("Level" + label);
    return b && b->GetComponent<Engine::BoxCollider2D>()->enabled;
  }

  void ToMenu() {
    runtime->Scenes().Load("Menu");
    // A failure here leaves only ToMenu; the caller must look at HasFatalFailure to stop.
    ASSERT_TRUE(StepUntil([&] { return IsShown("MainDisplay"); }));
    Step(30);  // the fade-in is over
  }
  void ToRecords() {
    ToMenu();
    Tap("RecordButton");
    Step(30);  // the slide
  }
  int Sent(const std::string& path) {
    return static_cast<int>(std::count_if(http.sent.begin(), http.sent.end(), [&](const Engine::HttpRequest& r) {
      return r.url.find(path) != r.url.npos;
    }));
  }
  // Counts whole lines that match exactly, not lines that contain the text.
  int Logged(const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

  // The runtime is made here and not in the constructor, because each test picks its own store and
  // may fill it first.
  void Start(Engine::KeyValueStore& store) {
    runtime.emplace(Engine::Runtime::Services{&store, &http, &audio});
    Content::RegisterScenes(runtime->Scenes());
  }

  GameFaultsTest() {
    Engine::Screen::Set(540, 960);
    // The sink captures this fixture and copies each line, since it is handed only a view.
    Engine::Application::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
    ValueManager::SetModeSelect(Script::ModeSelect::Easy);
    ValueManager::Init();
    http.handler = [this](const Engine::HttpRequest& r) { return service.Handle(r); };
  }
  ~GameFaultsTest() override {
    // The runtime goes first, so lines logged while it shuts down still reach a living log. The
    // sink is then removed because it points to this object.
    runtime.reset();
    Engine::Application::SetLogSink(nullptr);
  }

  Engine::FakeHttpClient http;
  Engine::RecordingAudioDevice audio;
  FlakyService service;
  std::vector<std::string> log;
  std::optional<Engine::Runtime> runtime;
};

// --- the network cut in the middle of each request a scene waits for -------------------------

struct CutCase {
  const char* name;
  const char* path;  // the request that loses its connection
  // Brings the game to the point where the request goes out. An ASSERT inside it ends only this
  // function, so the test checks for fatal failures afterwards.
  std::function<void(GameFaultsTest&)> reach;
  std::function<bool(GameFaultsTest&)> waiting;  // what the player sees while it is in flight
  // The popup expected after the cut, and below it the button in it that sends the request again.
  const char* popup;
  const char* retry;
  std::function<bool(GameFaultsTest&)> answered;  // what the player sees once the retry got through
};

// True only once the answer has arrived and been drawn: the first row must carry the seeded
// player's name.
bool BoardShowsThePlayer(GameFaultsTest& t) {
  Engine::GameObject* row = t.Shown("Row0");
  return t.IsShown("RecordBoard") && !t.IsShown("LoadingBoard") && row &&
         row->FindChild("Name")->GetComponent<Engine::TextLabel>()->text == "DIBO";
}
bool BoardIsLoading(GameFaultsTest& t) {
  // The popup test tells a request in flight from a failed one, because the loading board stays up
  // behind the popup.
  return t.IsShown("LoadingBoard") && !t.IsShown("RecordBoard") && !t.IsShown("RecordPopup");
}

const CutCase CUT_CASES[] = {
    {"VersionCheckOnTheTitle", "Prod/isCurrentVersion", [](GameFaultsTest& t) { t.runtime->Scenes().Load("Title"); },
     [](GameFaultsTest& t) {
       return t.IsShown("StatusText") && !t.IsShown("StartButton") && !t.IsShown("NetworkErrorPopup");
     },
     "NetworkErrorPopup", "ReGet",
     [](GameFaultsTest& t) { return t.IsShown("StartButton") && !t.IsShown("StatusText"); }},
    {"EveryonesRecords", "Prod/queryAll",
     [](GameFaultsTest& t) {
       t.ToMenu();
       t.Tap("RecordButton");  // the board fetches as it slides in
     },
     BoardIsLoading, "RecordPopup", "ReGet", BoardShowsThePlayer},
    {"OwnRecords", "Prod/queryUser",
     [](GameFaultsTest& t) {
       // The first fetch, for everyone's records, is not cut here; the toggle is awaited before it
       // is tapped to ask for the player's own.
       t.ToRecords();
       ASSERT_TRUE(t.StepUntil([&] { return t.IsShown("ToggleButton"); }));
       t.Tap("ToggleButton");
     },
     BoardIsLoading, "RecordPopup", "ReGet", BoardShowsThePlayer},
    {"ClearRecord", "Prod/putClear",
     [](GameFaultsTest& t) {
       // Replaces the Easy mode that the fixture has set; it must come before the scene is loaded.
       ValueManager::SetModeSelect(Script::ModeSelect::Ex);
       t.runtime->Scenes().Load("Clear");
     },
     [](GameFaultsTest& t) {
       return t.TextOf("Status") == Script::ClearScene::ClearSceneController::SENDING_REQUEST_TEXT &&
              !t.IsShown("Popup");
     },
     "Popup", "Resend",
     [](GameFaultsTest& t) {
       return t.TextOf("Status") == Script::ClearScene::ClearSceneController::SEND_REQUEST_COMPLETE_TEXT &&
              t.service.store.records.size() == 2;
     }},
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const CutCase& c, std::ostream* out) {
  *out << c.name;
}

class NetworkCutTest : public GameFaultsTest, public testing::WithParamInterface<CutCase> {};

// Runs once for each table entry: wait for the request, see it fail, check that nothing is sent
// again unasked, then retry.
TEST_P(NetworkCutTest, ShowsThePopupAndTheRetryGetsThrough) {
  const CutCase& c = GetParam();
  Engine::MemoryKeyValueStore store;
  store.SetString(Keys::USER_ID, PLAYER);
  store.SetString(Keys::ENTRY_NAME, "DIBO");
  Start(store);
  // Gives the record boards a row to show. For the clear case it is the first of the two records
  // expected after the retry.
  service.store.records.push_back(nlohmann::json{{"DataId", "d0"},
                                                 {"Level", 4},
                                                 {"UserId", PLAYER},
                                                 {"EntryName", "DIBO"},
                                                 {"RecordFrame", 4000},
                                                 {"InvadeNum", 12},
                                                 {"Version", "1.0.0"},
                                                 {"Timestamp", 1}});
  service.cutPath = c.path;
  // Only the first request is cut, so the retry is answered normally.
  service.cuts = 1;

  c.reach(*this);
  // Needed because a failed ASSERT inside reach does not end this test.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(StepUntil([&] { return Sent(c.path) == 1; }));
  // Half of the 8 frames, so the answer is still on its way when the waiting screen is checked.
  Step(service.frames / 2);
  EXPECT_TRUE(c.waiting(*this)) << "while the request is in flight";

  ASSERT_TRUE(StepUntil([&] { return IsShown(c.popup); })) << "no popup after the cut";
  EXPECT_EQ(Logged(CUT), 1);
  if (std::string(c.popup) == "RecordPopup") {
    EXPECT_TRUE(IsShown("LoadingBoard"));
  }
  // 20 frames without a touch: a resend that the player did not ask for would raise the count to
  // 2.
  Step(20);
  EXPECT_EQ(Sent(c.path), 1) << "nothing is sent again without the player";
  EXPECT_FALSE(c.answered(*this));

  // Tap steps two frames, fewer than the 8 that the answer takes, so the waiting screen must be
  // back right after it.
  Tap(c.retry);
  EXPECT_FALSE(IsShown(c.popup));
  EXPECT_TRUE(c.waiting(*this)) << "while the retry is in flight";
  ASSERT_TRUE(StepUntil([&] { return c.answered(*this); }));
  EXPECT_EQ(Sent(c.path), 2);
  EXPECT_FALSE(IsShown(c.popup));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(WaitingRequests, NetworkCutTest, testing::ValuesIn(CUT_CASES),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// --- a full disk under the store -------------------------------------------------------------

// While alive, writes to files stop at `bytes`, as on a disk with that much room left: the write
// that reaches it is cut short and fails. SIGXFSZ is ignored so the write reports the error.
class FullDisk {
 public:
  // The limit holds for the whole process and for each file it writes, so an instance should live
  // no longer than the writes it is meant to stop.
  explicit FullDisk(rlim_t bytes) {
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error
    // instead.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the destructor
    // raise the soft one again.
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  // Tests must check this first: if the limit could not be set, writes succeed and the test shows
  // nothing.
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
  bool ok_ = false;
};

// Gives the exact bytes of the file, or an empty string if it cannot be opened.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(GameFaultsTest, FullDiskKeepsTheOldStoreWhileTheGameGoesOnAndSaysSoOnce) {
  // The process id keeps parallel runs apart, and remove_all clears what an earlier run with the
  // same id left behind.
  const fs::path dir = fs::temp_directory_path() / ("dibo-full-disk-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "store.json";
  {
    // A store of its own, gone at the end of this block, writes the file that must later survive
    // unchanged.
    Engine::FileKeyValueStore before(file);
    before.SetString(Keys::USER_ID, PLAYER);
    before.SetString(Keys::ENTRY_NAME, "DIBO");
  }
  const std::string oldText = ReadFile(file);
  // Without this, an unreadable file would compare equal to itself later and prove nothing.
  ASSERT_FALSE(oldText.empty());

  Engine::FileKeyValueStore store(file);
  Start(store);
  auto storeLines = [&] {
    // rfind with position 0 can match only at the start, so this counts lines that begin with the
    // text.
    return std::count_if(log.begin(), log.end(),
                         [](const std::string& l) { return l.rfind("Key-value store", 0) == 0; });
  };
  {
    // The user id alone has 36 characters, so no complete copy of the store fits into 16 bytes.
    FullDisk full(16);
    ASSERT_TRUE(full.ok());
    // A cleared Easy run: the clear is stored (and fails to reach the disk), the record is sent.
    runtime->Scenes().Load("Clear");
    ASSERT_TRUE(StepUntil(
        [&] { return TextOf("Status") == Script::ClearScene::ClearSceneController::SEND_REQUEST_COMPLETE_TEXT; }));
    // The record goes out over HTTP and must not depend on the local save.
    ASSERT_EQ(service.store.records.size(), 1u);
    EXPECT_EQ(service.store.records[0]["UserId"], PLAYER);
    TapAt(Engine::Vec2{67, 200});
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Menu"; }));
    Step(30);

    // The game goes on with what this session learnt: Normal is open.
    Tap("PlayButton");
    Step(30);
    // This level opens because of the clear held in memory; the file still knows nothing of it.
    EXPECT_TRUE(LevelOpen("ふつう"));
    Tap("ReturnButton");
    Step(30);
    // Two more changes that cannot be saved either.
    Tap("SettingButton");
    Step(40);
    Tap("TutorialToggle");
    // Changes the first letter of the name, which turns DIBO into CIBO below.
    Tap("Up0");
    Tap("SaveAndReturn");
    Step(40);
    EXPECT_TRUE(IsShown("MainDisplay"));
    // Read from the live store, which must keep the new values although writing them failed.
    EXPECT_EQ(store.GetInt(Keys::CLEAR_EASY), 1);
    EXPECT_EQ(store.GetInt(Keys::DISABLE_TUTORIAL), 1);
    EXPECT_EQ(store.GetString(Keys::ENTRY_NAME), "CIBO");
    EXPECT_TRUE(store.LastWriteFailed());

    // The file on the disk is the old one, whole; no half-written copy is left beside it.
    EXPECT_EQ(ReadFile(file), oldText);
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));
    // A second store reads the file afresh, so it shows what the game would find after a restart.
    EXPECT_EQ(Engine::FileKeyValueStore(file).GetString(Keys::ENTRY_NAME), "DIBO");
    EXPECT_EQ(storeLines(), 1) << "one line for the full disk, not one per failed write";
  }

  // Room again: the next change saves everything the session holds.
  Tap("SettingButton");
  Step(40);
  // The limit ended with the block above. This one change flips the tutorial setting from 1 back
  // to 0, and its write must also carry the clear and the name that failed before.
  Tap("TutorialToggle");
  EXPECT_FALSE(store.LastWriteFailed());
  Engine::FileKeyValueStore after(file);
  EXPECT_EQ(after.GetInt(Keys::CLEAR_EASY), 1);
  EXPECT_EQ(after.GetInt(Keys::DISABLE_TUTORIAL), 0);
  EXPECT_EQ(after.GetString(Keys::ENTRY_NAME), "CIBO");
  EXPECT_EQ(after.GetString(Keys::USER_ID), PLAYER);
  // The successful save adds no line of its own to the log.
  EXPECT_EQ(storeLines(), 1);
  std::error_code ec;
  // The overload with an error code does not throw, so a failed cleanup does not fail the test.
  fs::remove_all(dir, ec);
}

}  // namespace
