/*
 * Plays the game without a person and checks its state as it goes. Each pass of Run lets Act press
 * or release inputs, advances the runtime by one frame, then has Check compare the new state with
 * what the last step left in World. Act plays at random, or hands over to ActInAdventure, which
 * searches the board for the way to the stairs and sends one arrow. The network is answered in
 * memory by Records, while input, the random seed and ValueManager are shared by the whole
 * process, so the destructor puts them back. Problems do not stop a run: Fail counts them in the
 * report and play goes on.
 */
#include "soak/Soak.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "adventure/AdventureSceneController.h"
#include "adventure/TriggerId.h"
#include "board/Mark.h"
#include "board/TileController.h"
#include "board/TileGenerator.h"
#include "character/DiboController.h"
#include "content/Content.h"
#include "core/GameDefine.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "platform/Runtime.h"

namespace Soak {

namespace {

using Script::GameDefine;
using Script::ValueManager;
using Script::AdventureScene::AdventureSceneController;
using Script::AdventureScene::LevelConfigurator;
using Script::Tile::Mark;
namespace Adv = Script::AdventureScene;

// Caps only the stored messages; failureCount keeps rising past it, so a fault repeated on
// thousands of steps does not fill memory.
constexpr size_t MAX_FAILURES = 20;

// Marks a tile may go through while a floor is played: dug, flagged and unflagged, a mine dug
// into, a mine shown by a spark. Nothing leaves Dug or Stairs.
bool Allowed(Mark from, Mark to) {
  // Check calls this for each tile on each step, and mostly nothing has changed. The pair is the
  // net change over one frame: Ng to Dug is refused, so a flagged tile has to be seen as None
  // before it is seen dug.
  if (from == to) return true;
  switch (from) {
    case Mark::None:
      return to == Mark::Dug || to == Mark::Ng || to == Mark::Mine || to == Mark::Exposed;
    case Mark::Ng:
      return to == Mark::None || to == Mark::Exposed;
    case Mark::Mine:
      return to == Mark::Exposed;
    // Dug, Exposed and Stairs are final. No case leads to Stairs either, so that mark must already
    // be there when Check takes its first copy of a floor.
    default:
      return false;
  }
}

// The names are indexed by the enum's value, so their order must follow Mark's. A value outside
// the table gives "?" rather than a read past its end.
const char* MarkName(Mark m) {
  static const char* const NAMES[] = {"None", "Dug", "Ng", "Mine", "Exposed", "Stairs"};
  const auto i = static_cast<size_t>(m);
  return i < 6 ? NAMES[i] : "?";
}

// The records service, in memory: it keeps what it is sent and lists it back, and now and then
// the network fails, so that every waiting popup and its retry get played too.
struct Records {
  std::mt19937_64 rng;
  std::deque<nlohmann::json> kept;
  Engine::FakeHttpClient::Answer Handle(const Engine::HttpRequest& r) {
    Engine::FakeHttpClient::Answer a;
    // Drawn before the failure roll, so a failed request can also take 0 to 3 pumps to finish.
    // About one request in twenty then fails.
    a.pumpsUntilDone = static_cast<int>(rng() % 4);
    if (rng() % 20 == 0) {
      a.networkError = true;
      a.error = "Couldn't connect to server";
      return a;
    }
    auto has = [&r](const char* part) { return r.url.find(part) != std::string::npos; };
    if (has("Prod/isCurrentVersion")) {
      a.text = "{\"result\":true}";
    } else if (has("Prod/putClear") || has("Prod/putGameOver")) {
      // With exceptions turned off, a bad body comes back as a discarded value and is answered
      // with a 400, instead of throwing into the frame that is running.
      nlohmann::json record = nlohmann::json::parse(r.body, nullptr, false);
      if (record.is_discarded()) {
        a.status = 400;
        a.text = "{\"error\":\"body is not valid JSON\"}";
        return a;
      }
      // Numbered by the count before the push: the first record is d0, the second d1.
      record["DataId"] = "d" + std::to_string(kept.size());
      record["Timestamp"] = 1;
      // A record sent without a name is still kept, but the listing below skips empty names.
      if (!record.contains("EntryName")) record["EntryName"] = "";
      kept.push_back(record);
      // Bounds the memory of a long run by dropping the oldest record.
      if (kept.size() > 100) kept.pop_front();
      a.text = "{\"result\":true,\"DataId\":\"" + record["DataId"].get<std::string>() + "\"}";
    } else if (has("Prod/queryAll") || has("Prod/queryUser")) {
      nlohmann::json list = nlohmann::json::array();
      // Oldest first, stopping at ten named records.
      for (auto& rec : kept)
        if (rec.contains("EntryName") && !rec["EntryName"].get<std::string>().empty() && list.size() < 10)
          list.push_back(rec);
      a.text = nlohmann::json{{"result", list}}.dump();
    } else {
      a.status = 404;
      a.text = "{\"error\":\"not found\"}";
    }
    return a;
  }
};

constexpr Engine::Key KEYS[] = {Engine::Key::Left,   Engine::Key::Right,  Engine::Key::Up,        Engine::Key::Down,
                                Engine::Key::Z,      Engine::Key::X,      Engine::Key::C,         Engine::Key::A,
                                Engine::Key::S,      Engine::Key::D,      Engine::Key::W,         Engine::Key::Space,
                                Engine::Key::Return, Engine::Key::Escape, Engine::Key::Backspace, Engine::Key::Q};

}  // namespace

// Lives on the heap behind world_, so the pointers given to the runtime and the reference held by
// the HTTP handler stay valid as long as the Player does.
struct Player::World {
  Engine::MemoryKeyValueStore store;
  Engine::FakeHttpClient http;
  Engine::RecordingAudioDevice audio;
  Records records;
  std::unique_ptr<Engine::Runtime> runtime;

  // A tap in progress: pressed on one frame, released on a later one.
  bool tapHeld = false;
  Engine::Vec2 tapAt{};
  int tapFrames = 0;
  // Keys and buttons held, with the frames left.
  std::vector<std::pair<Engine::Key, int>> keysHeld;
  std::vector<std::pair<int, int>> buttonsHeld;
  int axisFrames = 0;

  // What the last step showed.
  std::string scene;
  // Address of the first tile at the last check, only compared to notice a new board and never
  // read through.
  const void* board = nullptr;
  // Each tile's mark at the last check, by tile index; the "from" side of Allowed.
  std::vector<Mark> marks;
  uint32_t floor = 0;
  bool gameOver = false;
  Script::ModeSelect level = Script::ModeSelect::Easy;
  AdventureSceneController* adventure = nullptr;
  uint64_t routeWait = 0;
};

// The process seed is set before the runtime is built and the title is loaded, so that start-up
// draws from it too. The same seed and route flag set up the same random streams.
Player::Player(uint64_t seed, bool route) : world_(std::make_unique<World>()), rng_(seed), route_(route) {
  Engine::Random::SeedProcess(seed);
  Engine::Screen::Set(540, 960);
  World& w = *world_;
  // The service has its own generator, so the number of requests answered does not shift the
  // player's choices.
  w.records.rng.seed(seed ^ 0x5eed);
  w.http.handler = [&w](const Engine::HttpRequest& r) { return w.records.Handle(r); };
  Engine::Application::SetLogSink([](std::string_view) {});
  w.runtime = std::make_unique<Engine::Runtime>(Engine::Runtime::Services{&w.store, &w.http, &w.audio});
  Content::RegisterScenes(w.runtime->Scenes());
  w.runtime->Scenes().Load(GameDefine::SCENE_NAME_TITLE);
}

// The runtime goes first, while the store, HTTP client and audio device it points to still exist.
// The rest is process-wide state, reset so that a later Player, such as the one in the next test,
// does not inherit it.
Player::~Player() {
  world_->runtime.reset();
  Engine::Input::State().ReleaseAll();
  Engine::Application::SetLogSink(nullptr);
  Engine::Application::ClearQuit();
  Engine::Random::UnseedProcess();
  ValueManager::Init();
}

// The scene named is the one recorded by the last Check.
void Player::Fail(const std::string& what) {
  ++report_.failureCount;
  if (report_.failures.size() < MAX_FAILURES)
    report_.failures.push_back("step " + std::to_string(report_.steps) + " in " + world_->scene + ": " + what);
}

void Player::Run(uint64_t steps) {
  World& w = *world_;
  for (uint64_t i = 0; i < steps; ++i) {
    Act();
    try {
      w.runtime->FrameOneStep();
    } catch (const std::exception& e) {
      // Reported before the step is counted, so an error in the very first frame reads "step 0",
      // while a failure found by the first Check reads "step 1".
      Fail(std::string("error raised: ") + e.what());
      // Start again from the title, as a player relaunching would.
      w.runtime = std::make_unique<Engine::Runtime>(Engine::Runtime::Services{&w.store, &w.http, &w.audio});
      Content::RegisterScenes(w.runtime->Scenes());
      w.runtime->Scenes().Load(GameDefine::SCENE_NAME_TITLE);
    }
    ++report_.steps;
    Check();
    // The recorders would grow without end over a long run.
    w.audio.events.clear();
    w.http.sent.clear();
    if (Engine::Application::IsQuitRequested()) {
      // The game asked to quit: it is launched again.
      Engine::Application::ClearQuit();
      w.runtime->Scenes().Load(GameDefine::SCENE_NAME_TITLE);
    }
  }
}

// Presses a random enabled touch button of the active scene and leaves the release to Act. Without
// a scene, a camera or a button it does nothing and counts no tap.
void Player::Tap() {
  World& w = *world_;
  Engine::Scene* scene = w.runtime->Scenes().Active();
  if (!scene) return;
  std::vector<Engine::BoxCollider2D*> buttons;
  for (auto& root : scene->Roots())
    for (auto* c : root->GetComponentsInChildren<Engine::BoxCollider2D>(false))
      if (c->enabled && c->gameObject().GetComponent<Engine::TouchButton>()) buttons.push_back(c);
  Engine::Camera* camera = scene->MainCamera();
  if (buttons.empty() || !camera) return;
  Engine::BoxCollider2D* pick = buttons[rng_() % buttons.size()];
  const Engine::Rect r = pick->WorldRect();
  // Somewhere on the button, in content pixels of the 135 x 240 target.
  const float fx = static_cast<float>(rng_() % 1000) / 1000.0f, fy = static_cast<float>(rng_() % 1000) / 1000.0f;
  const Engine::Vec3 cam = camera->gameObject().transform.WorldPosition();
  // Keeps to the middle 80% of each side, since a point right on the edge might miss the button.
  const float x = r.x + r.width * (0.1f + 0.8f * fx), y = r.y + r.height * (0.1f + 0.8f * fy);
  // World to target: the camera sits at the centre (67.5, 120), one unit is one pixel, and y is
  // flipped because the target counts downwards. With the camera at (0, 0), the point (10, 20)
  // becomes (77.5, 100).
  w.tapAt = Engine::Vec2{67.5f + (x - cam.x), 120.0f - (y - cam.y)};
  w.runtime->TouchTarget(0, Engine::Runtime::TouchPhase::Press, w.tapAt);
  w.tapHeld = true;
  // One to four frames. With 1, the next Act releases it, so the game sees the press for one
  // frame.
  w.tapFrames = 1 + static_cast<int>(rng_() % 4);
  ++report_.taps;
}

// Expired inputs are released before anything new is chosen, and before the route branch returns,
// so nothing pressed in another scene stays down during the route.
void Player::Act() {
  World& w = *world_;
  Engine::Input& input = Engine::Input::State();
  // Let go of what is held once its time is up.
  if (w.tapHeld && --w.tapFrames <= 0) {
    w.runtime->TouchTarget(0, Engine::Runtime::TouchPhase::Release, w.tapAt);
    w.tapHeld = false;
  }
  for (auto it = w.keysHeld.begin(); it != w.keysHeld.end();)
    if (--it->second <= 0) {
      input.SetKey(it->first, false);
      it = w.keysHeld.erase(it);
    } else {
      ++it;
    }
  for (auto it = w.buttonsHeld.begin(); it != w.buttonsHeld.end();)
    if (--it->second <= 0) {
      input.SetButton(it->first, false);
      it = w.buttonsHeld.erase(it);
    } else {
      ++it;
    }
  if (w.axisFrames > 0 && --w.axisFrames == 0) {
    input.SetAxis("Horizontal", 0);
    input.SetAxis("Vertical", 0);
  }

  // After a game over the route player falls through to random play, which can then press whatever
  // leads out of it.
  if (route_ && w.scene == GameDefine::SCENE_NAME_ADVENTURE && w.adventure && w.adventure->_ec &&
      w.adventure->_ec->dc && !w.adventure->_ec->dc->IsGameOver()) {
    ActInAdventure();
    return;
  }
  // A player does something every few frames, not on every one.
  if (rng_() % 6 != 0 || w.tapHeld) return;
  const uint64_t what = rng_() % 10;
  // Of ten draws, 0 to 5 tap, 6 and 7 press a key, 8 presses a controller button and 9 moves the
  // axes.
  if (what < 6) {
    Tap();
  } else if (what < 8) {
    const Engine::Key k = KEYS[rng_() % (sizeof KEYS / sizeof KEYS[0])];
    input.SetKey(k, true);
    w.keysHeld.emplace_back(k, 1 + static_cast<int>(rng_() % 8));
    ++report_.keys;
  } else if (what < 9) {
    const int b = static_cast<int>(rng_() % Engine::Input::BUTTON_COUNT);
    input.SetButton(b, true);
    w.buttonsHeld.emplace_back(b, 1 + static_cast<int>(rng_() % 8));
    ++report_.buttons;
  } else {
    // Gives -1, 0 or 1. The inner cast to int comes before the subtraction because the draw is
    // unsigned, and 0 - 1 would wrap to a huge number.
    input.SetAxis("Horizontal", static_cast<float>(static_cast<int>(rng_() % 3) - 1));
    input.SetAxis("Vertical", static_cast<float>(static_cast<int>(rng_() % 3) - 1));
    w.axisFrames = 1 + static_cast<int>(rng_() % 10);
    ++report_.buttons;
  }
}

// The hidden route: the shortest way over tiles without mines from the character to the stairs,
// taken one arrow at a time (an arrow turns, digs, or moves, as a finger on it would).
void Player::ActInAdventure() {
  World& w = *world_;
  auto& ec = *w.adventure->_ec;
  if (w.adventure->GetStateType() != Adv::StateType::Normal) return;
  if (ec.dc->GetStateType() != Script::Dibo::StateType::Waiting) return;
  const auto* tiles = ValueManager::GetTileControllers();
  if (!tiles) return;
  const uint32_t row = LevelConfigurator::GetRowTileNum();
  const uint32_t n = static_cast<uint32_t>(tiles->size());
  const uint32_t start = ec.dc->GetNowIndex(), goal = ec.tileGenerator->GetGoalIndex();
  if (start >= n || goal >= n) return;
  // For each tile, the tile it was reached from, or -1 if not reached yet. The start points to
  // itself so that it counts as reached.
  std::vector<int64_t> from(n, -1);
  std::deque<uint32_t> queue{start};
  from[start] = start;
  while (!queue.empty() && from[goal] < 0) {
    const uint32_t at = queue.front();
    queue.pop_front();
    const uint32_t x = at % row;
    // Left and right are cut at the row's ends: with rows of 5, tile 4 has no right neighbour, as
    // 5 begins the next row. Up and down may leave the board; the signed type lets 4 - 5 be -1,
    // which the range test skips.
    const int64_t next[4] = {x > 0 ? int64_t{at} - 1 : -1, x + 1 < row ? int64_t{at} + 1 : -1, int64_t{at} - row,
                             int64_t{at} + row};
    for (int64_t t : next) {
      if (t < 0 || t >= int64_t{n} || from[static_cast<size_t>(t)] >= 0) continue;
      const auto* tile = (*tiles)[static_cast<size_t>(t)];
      if (tile->hasMine || tile->mark == Mark::Ng) continue;
      // Set when queued, not when visited, so a tile enters the queue once and keeps its shortest
      // way.
      from[static_cast<size_t>(t)] = at;
      queue.push_back(static_cast<uint32_t>(t));
    }
  }
  if (from[goal] < 0) {
    Fail("no mine-free way from the character to the stairs");
    return;
  }
  // Walks back from the stairs until the tile whose predecessor is the start, which is the next
  // one to enter.
  uint32_t step = goal;
  while (static_cast<uint32_t>(from[step]) != start) step = static_cast<uint32_t>(from[step]);
  // With rows of 5 and the start at 7: tile 6 is left, 8 right, 2 up and 12 down.
  Adv::TriggerId arrow = step + 1 == start   ? Adv::TriggerId::TouchLeft
                         : step == start + 1 ? Adv::TriggerId::TouchRight
                         : step < start      ? Adv::TriggerId::TouchUp
                                             : Adv::TriggerId::TouchDown;
  auto& triggers = w.adventure->Triggers();
  triggers.EnableAutoControl();
  triggers.On(static_cast<int>(arrow));
  ++report_.routeSteps;
}

// Runs after each frame. Scene changes are handled first, because the later comparisons need a
// starting point from the current adventure.
void Player::Check() {
  World& w = *world_;
  Engine::Scene* scene = w.runtime->Scenes().Active();
  const std::string name = scene ? scene->Name() : "";
  if (name != w.scene) {
    if (name == GameDefine::SCENE_NAME_CLEAR) ++report_.clears;
    if (w.scene == GameDefine::SCENE_NAME_ADVENTURE && name == GameDefine::SCENE_NAME_MENU) ++report_.retires;
    w.scene = name;
    w.adventure = nullptr;
    w.board = nullptr;
    w.gameOver = false;
    if (scene && name == GameDefine::SCENE_NAME_ADVENTURE) {
      for (auto& root : scene->Roots())
        if (auto* a = root->GetComponentInChildren<AdventureSceneController>()) w.adventure = a;
      // Taken on arrival, so a new run beginning on a lower floor is not reported as going down,
      // and its first floor is not counted as reached.
      w.floor = ValueManager::GetFloorNum();
      w.level = ValueManager::GetModeSelect();
      report_.levelsPlayed.insert(LevelConfigurator::GetLabel());
    }
  }
  ++report_.stepsInScene[name];

  // Checked in every scene, ahead of the return that limits the rest to the adventure.
  const int32_t dsv = ValueManager::GetDsv();
  if (dsv > GameDefine::MAX_DSV || dsv < 0) Fail("stamina " + std::to_string(dsv) + " outside 0-48");
  if (name != GameDefine::SCENE_NAME_ADVENTURE || !w.adventure || !w.adventure->_ec) return;

  const uint32_t floor = ValueManager::GetFloorNum();
  const uint32_t clearFloor = LevelConfigurator::GetClearFloorNum();
  if (floor > clearFloor)
    Fail("floor " + std::to_string(floor) + " above the level's clear floor " + std::to_string(clearFloor));
  if (floor > w.floor) report_.floors += floor - w.floor;
  if (floor < w.floor) Fail("the floor went down from " + std::to_string(w.floor) + " to " + std::to_string(floor));
  w.floor = floor;
  report_.deepestFloor = std::max(report_.deepestFloor, floor);

  auto* dc = w.adventure->_ec->dc;
  const bool over = dc && dc->IsGameOver();
  // Counts the change to game over, not the steps spent in it.
  if (over && !w.gameOver) ++report_.gameOvers;
  w.gameOver = over;

  const auto* tiles = ValueManager::GetTileControllers();
  if (!tiles || tiles->empty()) return;
  // A new floor: its own marks from now on.
  if (tiles->front() != w.board || w.marks.size() != tiles->size()) {
    w.board = tiles->front();
    w.marks.assign(tiles->size(), Mark::None);
    for (size_t i = 0; i < tiles->size(); ++i) w.marks[i] = (*tiles)[i]->mark;
  }
  // The mine total is compared only in the Normal state, while the per-tile rules hold in any
  // state.
  const bool playing = w.adventure->GetStateType() == Adv::StateType::Normal;
  uint32_t mines = 0;
  for (size_t i = 0; i < tiles->size(); ++i) {
    const auto* t = (*tiles)[i];
    mines += t->hasMine;
    if (!Allowed(w.marks[i], t->mark)) {
      std::ostringstream s;
      s << "tile " << i << " went from " << MarkName(w.marks[i]) << " to " << MarkName(t->mark);
      Fail(s.str());
    }
    // A dug tile must have no mine, and a tile showing one must have it.
    if ((t->mark == Mark::Dug && t->hasMine) || ((t->mark == Mark::Mine || t->mark == Mark::Exposed) && !t->hasMine))
      Fail("tile " + std::to_string(i) + " shows " + MarkName(t->mark) +
           (t->hasMine ? " over a mine" : " without one"));
    // Stored even after a failure, so one forbidden change is reported once and not again on each
    // later step.
    w.marks[i] = t->mark;
  }
  if (playing && mines != LevelConfigurator::GetMineNum())
    Fail("the floor holds " + std::to_string(mines) + " mines, the level asks for " +
         std::to_string(LevelConfigurator::GetMineNum()));
}

// Scenes and levels come out in name order, as their containers are sorted. Steps with no active
// scene are kept under an empty name and printed as "(none)".
std::string Report::Summary() const {
  std::ostringstream s;
  s << steps << " fixed steps: " << floors << " floors, " << clears << " clears, " << gameOvers << " game overs, "
    << retires << " retires, deepest floor " << deepestFloor << "; " << taps << " taps, " << keys << " keys, "
    << buttons << " controller inputs, " << routeSteps << " route arrows; levels:";
  for (const auto& l : levelsPlayed) s << " " << l;
  s << "; scenes:";
  for (const auto& [scene, n] : stepsInScene) s << " " << (scene.empty() ? "(none)" : scene) << " " << n;
  s << "; " << failureCount << " failures";
  return s.str();
}

}  // namespace Soak
