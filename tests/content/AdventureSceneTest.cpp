/*
 * Loads the Adventure scene into a runtime backed by an in-memory store, a fake HTTP client and a
 * recording audio device, then plays it frame by frame. Input enters as touches or key states and
 * takes effect when the runtime is stepped; results are read back from ValueManager, the scene
 * objects and the list of sent requests. The helpers build on each other: PathTo picks tiles from
 * the real mine layout, StepOnto turns each tile into taps or keys, and WaitForDibo steps until
 * the next input can be taken. Each test calls WaitForPlay first, because the helpers expect the
 * scene to be in its Normal state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "adventure/AdventureSceneController.h"
#include "board/TileController.h"
#include "board/TileGenerator.h"
#include "character/DiboController.h"
#include "content/Content.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"

namespace {

using Script::ValueManager;
using Script::AdventureScene::AdventureSceneController;
using Script::AdventureScene::StateType;
using Script::Dibo::TypeMove;
using Script::Tile::Mark;

// The whole "Adventure" scene as the game builds it, played through the runtime with the inputs a
// player has: taps on the on-screen buttons and the keyboard.
class AdventureSceneTest : public testing::Test {
 protected:
  // The screen size, random seed, game mode and HTTP answers are all set before Load, so the scene
  // is built from them. The fixed seed makes the floors repeat from run to run.
  AdventureSceneTest() : runtime(Engine::Runtime::Services{&store, &http, &audio}) {
    Engine::Screen::Set(540, 960);
    Engine::Random::SeedProcess(20240611);
    ValueManager::SetModeSelect(Script::ModeSelect::Easy);
    ValueManager::Init();
    // Each request is answered with an empty JSON object, so a test judges what was sent and not
    // what came back.
    http.handler = [](const Engine::HttpRequest&) {
      Engine::FakeHttpClient::Answer a;
      a.text = "{}";
      return a;
    };
    Content::RegisterScenes(runtime.Scenes());
    runtime.Scenes().Load("Adventure");
  }
  ~AdventureSceneTest() override {
    // Key state and the process seed are reached through static calls and do not belong to the
    // fixture, so they are put back here for the next test.
    Engine::Input::State().ReleaseAll();
    Engine::Random::UnseedProcess();
  }

  std::string ActiveScene() { return runtime.Scenes().Active()->Name(); }
  Engine::Scene& Scene() { return *runtime.Scenes().Active(); }
  AdventureSceneController& Driver() {
    return *Scene().Find("AdventureSceneController")->GetComponent<AdventureSceneController>();
  }
  Script::Dibo::DiboController& Dc() { return *Driver()._ec->dc; }
  StateType SceneState() { return Driver().GetStateType(); }
  // The list is held as an optional and dereferenced unchecked, so this may be called only while a
  // board has registered its tiles.
  Script::Tile::TileController& Tile(uint32_t i) { return *(*ValueManager::GetTileControllers())[i]; }
  uint32_t Goal() { return Driver()._ec->tileGenerator->GetGoalIndex(); }

  void Step(int n = 1) { runtime.Steps(n); }
  // The condition is tested before each step, so one that already holds costs no frames. With
  // limit 5 there are at most five steps and six tests, the last one after the final step.
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // A change of scene ends the wait early and gives false. Testing the scene name first also keeps
  // SceneState from looking for the controller in a scene that is not Adventure.
  bool WaitForPlay() {
    return StepUntil([&] { return ActiveScene() != "Adventure" || SceneState() == StateType::Normal; }, 1000) &&
           ActiveScene() == "Adventure";
  }

  // Where an object is on the 135 x 240 render target (x right, y down).
  Engine::Vec2 OnScreen(const Engine::GameObject& o) {
    // The camera sits at the middle of the target, (67.5, 120), and y is flipped because world y
    // points up. An object 10 right of and 20 above the camera lands at (77.5, 100).
    Engine::Vec3 cam = Scene().Find("Camera")->transform.WorldPosition();
    Engine::Vec3 p = o.transform.WorldPosition();
    return Engine::Vec2{67.5f + (p.x - cam.x), 120.0f - (p.y - cam.y)};
  }
  // The on-screen object of that name (Dibo has children with the same names as some buttons).
  Engine::GameObject* Ui(const std::string& name) {
    // Depth-first search below the camera: a parent is tested before its children and the first
    // match wins. Inactive objects are found too, so callers check ActiveInHierarchy or ActiveSelf
    // themselves. It is a std::function because a lambda cannot call itself by name.
    std::function<Engine::GameObject*(Engine::GameObject&)> walk = [&](Engine::GameObject& o) -> Engine::GameObject* {
      if (o.name == name) return &o;
      for (auto& c : o.Children())
        if (Engine::GameObject* f = walk(*c)) return f;
      return nullptr;
    };
    return walk(*Scene().Find("Camera"));
  }
  // A finger on the button for one frame.
  void Tap(const std::string& name) {
    // A failed ASSERT leaves only Tap, not the test that called it.
    Engine::GameObject* o = Ui(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->ActiveInHierarchy()) << name;
    const Engine::Vec2 at = OnScreen(*o);
    runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Press, at);
    Step();
    // The release is queued after the step, so the scene sees it only in the next frame. A caller
    // that expects the result of a full tap must step at least once more.
    runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Release, at);
  }
  // The key is down for exactly one stepped frame; its release shows from the next step on.
  void Key(Engine::Key k) {
    Engine::Input::State().SetKey(k, true);
    Step();
    Engine::Input::State().SetKey(k, false);
  }

  // Dibo is ready for the next input (play goes on and Dibo waits), or play has ended.
  bool WaitForDibo() {
    // True does not mean that play goes on: it is also returned when the scene or its state has
    // changed, so callers test for that before they send more input.
    return StepUntil(
        [&] {
          return ActiveScene() != "Adventure" || SceneState() != StateType::Normal ||
                 Dc().GetStateType() == Script::Dibo::StateType::Waiting;
        },
        200);
  }

  // The shortest way over mine-free tiles by left, right, up and down steps; every floor has one.
  std::vector<uint32_t> PathTo(uint32_t from, uint32_t to) {
    // Breadth-first search over a 9 x 9 board numbered row by row from the top. Tile 40 has the
    // neighbours 39, 41, 31 and 49.
    const uint32_t row = 9, n = 81;
    // Maps each reached tile to the one it was reached from and doubles as the visited set. The
    // start maps to itself so that it is not entered again.
    std::map<uint32_t, uint32_t> previous{{from, from}};
    std::deque<uint32_t> open{from};
    while (!open.empty()) {
      uint32_t i = open.front();
      open.pop_front();
      if (i == to) break;
      std::vector<uint32_t> next;
      // The column tests stop a step from wrapping into another row: tile 9 has no left neighbour,
      // although 8 is a valid index.
      if (i % row != 0) next.push_back(i - 1);
      if (i % row != row - 1) next.push_back(i + 1);
      if (i >= row) next.push_back(i - row);
      if (i + row < n) next.push_back(i + row);
      for (uint32_t j : next)
        // The stairs end the floor: only walk onto them at the end.
        if (!Tile(j).hasMine && !previous.count(j) && (j != Goal() || j == to)) previous[j] = i, open.push_back(j);
    }
    std::vector<uint32_t> path;
    // An empty path has two meanings: the target cannot be reached, or it is the start itself.
    // Callers that care must compare the two tiles.
    if (!previous.count(to)) return path;
    // Walks back from the target; the result leaves out the start and ends with the target.
    for (uint32_t i = to; i != from; i = previous[i]) path.push_back(i);
    std::reverse(path.begin(), path.end());
    return path;
  }

  static const char* ArrowName(uint32_t from, uint32_t to) {
    // Written as to + 1 == from because the indices are unsigned and from - 1 would wrap at tile
    // 0. The tiles must be neighbours: any other pair falls through to Up or Down.
    if (to + 1 == from) return "ArrowLeft";
    if (to == from + 1) return "ArrowRight";
    if (to < from) return "ArrowUp";
    return "ArrowDown";
  }
  static Engine::Key ArrowKey(uint32_t from, uint32_t to) {
    if (to + 1 == from) return Engine::Key::Left;
    if (to == from + 1) return Engine::Key::Right;
    return to < from ? Engine::Key::Up : Engine::Key::Down;
  }

  // One tile on: the arrow (a tap, or a key) turns Dibo or walks onto a dug tile; facing an undug
  // tile, a tap on the same arrow (or the dig key) digs it and Dibo steps onto it.
  void StepOnto(uint32_t to, bool byKeys) {
    // Each pass sends one input. An undug tile that Dibo does not face takes two, a turn and then
    // the dig, so four passes leave some slack.
    for (int attempt = 0; attempt < 4 && Dc().GetNowIndex() != to; ++attempt) {
      const uint32_t from = Dc().GetNowIndex();
      // Matters for keys only, where digging has its own key; by touch the same arrow is tapped
      // either way.
      const bool facing = Dc().IsShouldDig(DirectionOf(from, to));

      if (byKeys)
        Key(facing ? Engine::Key::D : ArrowKey(from, to));
      else
        Tap(ArrowName(from, to));
      ASSERT_TRUE(WaitForDibo());
      // Reaching the stairs or losing ends the walk, and the tile check below is then skipped.
      if (ActiveScene() != "Adventure" || SceneState() != StateType::Normal) return;
    }
    ASSERT_EQ(Dc().GetNowIndex(), to);
  }
  static TypeMove DirectionOf(uint32_t from, uint32_t to) {
    if (to + 1 == from) return TypeMove::Left;
    if (to == from + 1) return TypeMove::Right;
    return to < from ? TypeMove::Up : TypeMove::Down;
  }

  // Counts the game-over requests sent so far by adding up the true results of the URL test.
  int GameOverRecords() const {
    int n = 0;
    for (auto& r : http.sent) n += r.url.find("Prod/putGameOver") != std::string::npos;
    return n;
  }

  // The runtime gets pointers to the three services above it. Being declared last, it is built
  // after them and destroyed before them.
  Engine::MemoryKeyValueStore store;
  Engine::FakeHttpClient http;
  Engine::RecordingAudioDevice audio;
  Engine::Runtime runtime;
};

// Plays the whole game with knowledge of the mines, counting its own digs to compare them with the
// game's count at the end.
TEST_F(AdventureSceneTest, EasyRunThroughAllFiveFloorsByTouchAndKeysEndsInTheClearScene) {
  uint32_t digs = 0;
  for (uint32_t floor = 1; floor <= 5; ++floor) {
    SCOPED_TRACE("floor " + std::to_string(floor));
    ASSERT_TRUE(WaitForPlay());
    ASSERT_EQ(ValueManager::GetFloorNum(), floor);
    EXPECT_EQ(Ui("Floor")->GetComponent<Engine::TextLabel>()->text, "B" + std::to_string(floor) + "F");
    const bool byKeys = floor % 2 == 0;  // floors 2 and 4 by keyboard, the others by touch
    const std::vector<uint32_t> path = PathTo(Dc().GetNowIndex(), Goal());
    ASSERT_FALSE(path.empty());
    for (uint32_t t : path) {
      // Read before the step, because walking onto the tile changes its mark.
      const bool undug = Tile(t).mark == Mark::None;
      ASSERT_NO_FATAL_FAILURE(StepOnto(t, byKeys));
      // Once the scene has changed there is no Adventure board to read, so this comes before Tile
      // and SceneState are used again.
      if (ActiveScene() != "Adventure") break;
      if (undug) {
        ++digs;
        EXPECT_EQ(Tile(t).mark, Mark::Dug);
      }
      if (SceneState() != StateType::Normal) break;
    }
    if (floor < 5) {
      // Waiting for the stairs state matters for the next pass: while the old floor is still
      // Normal, WaitForPlay would return at once and the floor number would not match.
      ASSERT_TRUE(StepUntil([&] { return SceneState() == StateType::DownTheStairs; }, 50));
    }
  }
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Clear"; }, 200));
  EXPECT_EQ(ValueManager::GetFloorNum(), 5u);
  // Only tiles that were undug when entered are counted; walking over dug ones must not raise the
  // number.
  EXPECT_EQ(ValueManager::GetInvadeNum(), digs);
  EXPECT_GT(ValueManager::GetRecordFrame(), 0u);
  EXPECT_EQ(GameOverRecords(), 0);
}

TEST_F(AdventureSceneTest, FallIntoAMineSendsTheGameOverRecordOnceAndTheButtonReturnsToTheMenu) {
  ASSERT_TRUE(WaitForPlay());
  // Walk to a mine-free tile beside a mine, then dig the mine with the arrow pointing at it.
  uint32_t stand = 0, mine = 0;
  bool found = false;
  for (uint32_t m = 0; m < 81 && !found; ++m) {
    if (!Tile(m).hasMine) continue;
    // Tries the tiles below, left and right of the mine. For m = 0, m - 1 wraps to a huge value
    // that s >= 81 rejects; for m = 8, m + 1 is 9, in the next row, and the column test rejects
    // it.
    for (uint32_t s : {m + 9, m - 1, m + 1}) {
      if (s >= 81 || s == Goal() || Tile(s).hasMine || (s == m - 1 && m % 9 == 0) || (s == m + 1 && m % 9 == 8))
        continue;
      // The second test is needed because PathTo is also empty when Dibo already stands on s.
      if (!PathTo(Dc().GetNowIndex(), s).empty() || s == Dc().GetNowIndex()) {
        stand = s, mine = m, found = true;
        break;
      }
    }
  }
  ASSERT_TRUE(found);
  for (uint32_t t : PathTo(Dc().GetNowIndex(), stand)) ASSERT_NO_FATAL_FAILURE(StepOnto(t, false));
  const uint32_t frames = ValueManager::GetRecordFrame();
  // Taken before the fatal dig: the record is expected to carry this number, so falling into the
  // mine does not count as a dig.
  const uint32_t digs = ValueManager::GetInvadeNum();
  // One tap turns Dibo to the mine and the second digs it. If the arrow already points there, the
  // first tap digs and the state test ends the loop.
  for (int i = 0; i < 2 && SceneState() == StateType::Normal; ++i) {
    Tap(ArrowName(stand, mine));
    WaitForDibo();
  }
  ASSERT_TRUE(StepUntil([&] { return SceneState() == StateType::GameOver; }, 300));
  EXPECT_EQ(Tile(mine).mark, Mark::Mine);
  EXPECT_TRUE(Ui("GameOver")->ActiveInHierarchy());
  EXPECT_FALSE(Ui("Buttons")->ActiveInHierarchy());
  ASSERT_EQ(GameOverRecords(), 1);
  const Engine::HttpRequest& r = http.sent.back();
  EXPECT_EQ(r.method, Engine::HttpRequest::Method::Put);
  // The dig into the mine and the steps after it add no play time.
  EXPECT_GE(ValueManager::GetRecordFrame(), frames);
  // Compared as exact text, so the order of the keys and the lack of spaces are part of what is
  // checked.
  EXPECT_EQ(r.body, "{\"Level\":1,\"RecordFrame\":" + std::to_string(ValueManager::GetRecordFrame()) +
                        ",\"InvadeNum\":" + std::to_string(digs) + ",\"UserId\":\"" + ValueManager::GetUserId() +
                        "\",\"Version\":\"" + Engine::Application::Version() + "\"}");
  // Gives a repeated send 200 frames to show up before the count is checked again.
  Step(200);
  EXPECT_EQ(GameOverRecords(), 1);
  Tap("Pill");
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Menu"; }, 60));
}

TEST_F(AdventureSceneTest, StarvingBySparksSendsNoRecordAndTheDigKeyReturnsToTheMenu) {
  ASSERT_TRUE(WaitForPlay());
  for (int spark = 0; spark < 6; ++spark) {
    Tap("Spark");
    // Dibo is still Waiting right after the tap, so WaitForDibo alone would return before the
    // spark had begun.
    ASSERT_TRUE(StepUntil([&] { return Dc().GetStateType() != Script::Dibo::StateType::Waiting; }, 5));
    ASSERT_TRUE(WaitForDibo());
    if (SceneState() != StateType::Normal) break;
  }
  EXPECT_LE(ValueManager::GetDsv(), 0);
  ASSERT_TRUE(StepUntil([&] { return SceneState() == StateType::GameOver; }, 300));
  EXPECT_TRUE(Ui("GameOver")->ActiveInHierarchy());
  // The value may end below zero, but the gauge must stop at a width of exactly 0.
  EXPECT_EQ(Ui("Fill")->GetComponent<Engine::Sprite>()->size.x, 0.0f);
  // Stricter than GameOverRecords: no request of any kind may have gone out during this run.
  EXPECT_TRUE(http.sent.empty());
  Key(Engine::Key::D);
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Menu"; }, 60));
}

TEST_F(AdventureSceneTest, RetirePopupOpensFromItsButtonCancelsAndRetires) {
  ASSERT_TRUE(WaitForPlay());
  Tap("Retire");
  // Lets the scene see the release that Tap has queued.
  Step();
  ASSERT_EQ(SceneState(), StateType::PopupRetire);
  // The dim layer takes touches meant for the buttons under it.
  Tap("ArrowLeft");
  // Leaves time for a move to show, should the arrow have taken the touch.
  Step(15);
  // The tile Dibo starts on: 76 = 8 * 9 + 4, the middle of the bottom row.
  EXPECT_EQ(Dc().GetNowIndex(), 76u);
  Tap("Cancel");
  Step();
  EXPECT_EQ(SceneState(), StateType::Normal);
  EXPECT_FALSE(Ui("PopupRetire")->ActiveSelf());
  Tap("Retire");
  Step();
  Engine::GameObject* popup = Ui("PopupRetire");
  // Both the opening button and the popup's confirm button are named Retire, so the second is
  // reached by its path and pressed by hand instead of with Tap.
  Engine::GameObject* yes = popup->FindChild("Panel/Retire");
  ASSERT_NE(yes, nullptr);
  const Engine::Vec2 at = OnScreen(*yes);
  runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Press, at);
  Step();
  runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Release, at);
  ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Menu"; }, 60));
}

TEST_F(AdventureSceneTest, SeeThroughButtonHidesTheControlsWhileHeld) {
  ASSERT_TRUE(WaitForPlay());
  Engine::GameObject* eye = Ui("Eye");
  const Engine::Vec2 at = OnScreen(*eye);
  runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Press, at);
  // The finger stays down through these frames, since the effect lasts only as long as the press.
  Step(3);
  auto* ng = Ui("Ng")->GetComponent<Engine::Sprite>();
  EXPECT_EQ(ng->color.a, 0.0f);
  EXPECT_EQ(eye->GetComponent<Engine::Sprite>()->color.a, 1.0f);  // the eye itself stays
  EXPECT_TRUE(Dc().Container().isTransparent);
  runtime.TouchTarget(0, Engine::Runtime::TouchPhase::Release, at);
  Step(3);
  EXPECT_EQ(ng->color.a, 1.0f);
  EXPECT_FALSE(Dc().Container().isTransparent);
}

// The on-screen controls are thumb-sized, apart from each other and inside the view.
TEST_F(AdventureSceneTest, TouchTargetsAreAtLeast22PixelsAnd2PixelsApartInsideTheView) {
  ASSERT_TRUE(WaitForPlay());
  Engine::Scene& scene = Scene();
  auto boxes = Ui("Buttons")->GetComponentsInChildren<Engine::BoxCollider2D>();
  ASSERT_EQ(boxes.size(), 8u);  // four arrows, Ng, spark, retire, eye
  Engine::Vec3 cam = scene.Find("Camera")->transform.WorldPosition();
  for (size_t i = 0; i < boxes.size(); ++i) {
    Engine::Rect a = boxes[i]->WorldRect();
    EXPECT_GE(a.width, 22);
    EXPECT_GE(a.height, 22);
    // The view is 135 x 240 around the camera, so its edges lie 67.5 to each side and 120 below.
    // WorldRect's x and y are the left and bottom edges.
    EXPECT_GE(a.x, cam.x - 67.5f);
    EXPECT_LE(a.x + a.width, cam.x + 67.5f);
    EXPECT_GE(a.y, cam.y - 120);
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      Engine::Rect b = boxes[j]->WorldRect();
      // Of the two differences, the larger is the gap, and it is negative when the boxes overlap
      // on that axis. Boxes 22 wide at x = 0 and x = 24 give max(2, -46) = 2.
      const float gapX = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
      const float gapY = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
      // Being apart on one axis is enough, so the larger gap counts; buttons in one row overlap in
      // y but not in x.
      EXPECT_GE(std::max(gapX, gapY), 2) << boxes[i]->gameObject().name << " / " << boxes[j]->gameObject().name;
    }
  }
  for (const char* popupButton : {"PopupRetire/Panel/Cancel", "PopupRetire/Panel/Retire", "GameOver/Back/Pill"}) {
    std::string path = popupButton;
    // The first part of the path is looked up by name below the camera and the rest as a child
    // path, which keeps equal button names apart.
    Engine::GameObject* root = Ui(path.substr(0, path.find('/')));
    Engine::GameObject* o = root->FindChild(path.substr(path.find('/') + 1));
    ASSERT_NE(o, nullptr) << popupButton;
    Engine::Rect r = o->GetComponent<Engine::BoxCollider2D>()->WorldRect();
    EXPECT_GE(r.width, 22) << popupButton;
    EXPECT_GE(r.height, 22) << popupButton;
  }
}

}  // namespace
