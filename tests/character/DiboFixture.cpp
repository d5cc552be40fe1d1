/*
 * Builds the world a character test runs in: a character object with its child parts, a board made
 * from text rows, and the steps that drive them. Spawn joins the two, putting the board into the
 * static value store before the character is created on it. Tests then raise triggers on the
 * controller, step the runtime and read back state, arrows and animator values. Spawn has to run
 * first, because Raise, State and ArrowShown go through the controller pointer it sets.
 */
#include "DiboFixture.h"

#include <stdexcept>

#include "character/Sparking.h"
#include "character/CharacterConstants.h"
#include "core/GameDefine.h"
#include "core/ValueManager.h"
#include "platform/Animator.h"
#include "platform/Sprite.h"
#include "presentation/AudioHolderComponent.h"

namespace DiboTest {

using namespace Script::Dibo;
using Script::ValueManager;
using Script::Tile::Mark;
using Script::Tile::TileController;

// BuildCharacter appends the clips in this order, so a name's position is what ties it to its
// AudioName; reordering the list would make other sounds play.
const std::vector<std::string> CLIP_NAMES = {"dig",  "set_ng", "unset_ng", "dibo_recover",
                                             "fall", "hungry", "spark",    "move"};

namespace {
struct TestSounds {
  std::vector<Engine::AudioClip> clips;
  Engine::MixerGroup effects{"effects", 1.0f};
  TestSounds() {
    for (auto& n : CLIP_NAMES) clips.push_back(Engine::AudioClip{n, 22050, {0, 0}});
  }
};
// One shared set for the whole test run. The audio holders keep raw pointers into it, so it has to
// outlive every character, and `clips` must not grow after construction or those pointers would
// dangle.
TestSounds& Sounds() {
  static TestSounds s;
  return s;
}

// Both halves list the directions in the order of DIRECTION_NAMES. ArrowShown depends on that:
// entry 9 is in the second half and 9 % 8 is 1, which gives "select LeftDown".
const char* const ARROW_NAMES[] = {
    SpecificDefine::OBJECT_NAME_ARROW_LEFT,
    SpecificDefine::OBJECT_NAME_ARROW_LEFT_DOWN,
    SpecificDefine::OBJECT_NAME_ARROW_LEFT_UP,
    SpecificDefine::OBJECT_NAME_ARROW_RIGHT,
    SpecificDefine::OBJECT_NAME_ARROW_RIGHT_DOWN,
    SpecificDefine::OBJECT_NAME_ARROW_RIGHT_UP,
    SpecificDefine::OBJECT_NAME_ARROW_DOWN,
    SpecificDefine::OBJECT_NAME_ARROW_UP,
    SpecificDefine::OBJECT_NAME_ARROW_LEFT_ACTIVE,
    SpecificDefine::OBJECT_NAME_ARROW_LEFT_DOWN_ACTIVE,
    SpecificDefine::OBJECT_NAME_ARROW_LEFT_UP_ACTIVE,
    SpecificDefine::OBJECT_NAME_ARROW_RIGHT_ACTIVE,
    SpecificDefine::OBJECT_NAME_ARROW_RIGHT_DOWN_ACTIVE,
    SpecificDefine::OBJECT_NAME_ARROW_RIGHT_UP_ACTIVE,
    SpecificDefine::OBJECT_NAME_ARROW_DOWN_ACTIVE,
    SpecificDefine::OBJECT_NAME_ARROW_UP_ACTIVE,
};
const char* const DIRECTION_NAMES[] = {"Left", "LeftDown", "LeftUp", "Right", "RightDown", "RightUp", "Down", "Up"};

// Returns null for the omitted name, so the callers' `if` also skips its components and, for the
// speech part, the number nested inside it.
Engine::GameObject* Add(Engine::GameObject& parent, const std::string& name, const std::string& omit) {
  return name == omit ? nullptr : &parent.CreateChild(name);
}
}  // namespace

void BuildCharacter(Engine::GameObject& root, const std::string& omit) {
  auto& controller = root.AddComponent<DiboController>();
  auto& ahc = root.AddComponent<Script::Common::AudioHolderComponent>();
  for (auto& clip : Sounds().clips) {
    ahc.audioClips.push_back(&clip);
    ahc.audioMixerGroups.push_back(&Sounds().effects);
  }
  if (auto* body = Add(root, SpecificDefine::OBJECT_NAME_SPRITE, omit)) {
    body->AddComponent<Engine::Sprite>();
    body->AddComponent<Engine::Animator>();
  }
  for (const char* name : ARROW_NAMES)
    if (auto* arrow = Add(root, name, omit)) arrow->AddComponent<Engine::Sprite>().enabled = false;
  if (auto* speech = Add(root, SpecificDefine::OBJECT_NAME_SPEECH, omit)) {
    speech->AddComponent<Engine::Sprite>();
    if (auto* num = Add(*speech, SpecificDefine::OBJECT_NAME_SPEECH_NUM, omit)) {
      num->AddComponent<Engine::Sprite>();
      num->AddComponent<Engine::Animator>();
    }
    speech->SetActive(false);
  }
  if (auto* alert = Add(root, SpecificDefine::OBJECT_NAME_DSV_ALERT, omit)) {
    alert->AddComponent<Engine::Sprite>();
    alert->SetActive(false);
  }
  // The recovery animator and the spark sprites are handed to the controller as pointers rather
  // than found by name, so `omit` has no effect on them.
  auto& recover = root.CreateChild("Recover");
  recover.AddComponent<Engine::Sprite>();
  controller.recoverAnimator = &recover.AddComponent<Engine::Animator>();
  for (size_t i = 0; i < Sparking::SPARK_SPRITE_NUM; ++i) {
    auto& spark = root.CreateChild("Spark" + std::to_string(i)).AddComponent<Engine::Sprite>();
    spark.enabled = false;
    controller.sparkSpriteList.push_back(&spark);
  }
}

// Tiles are stored row by row, so tile (x, y) has index y * rowTileNum_ + x. Despite how the names
// sound, rowTileNum_ is the width and columnTileNum_ the number of rows. An empty layout throws
// from `at(0)`, and uneven rows or unknown letters throw logic_error.
Board::Board(const std::vector<std::string>& rows) {
  columnTileNum_ = static_cast<uint32_t>(rows.size());
  rowTileNum_ = static_cast<uint32_t>(rows.at(0).size());
  for (auto& row : rows) {
    if (row.size() != rowTileNum_) throw std::logic_error("board rows differ in length");
    for (char c : row) {
      auto tile = std::make_unique<TileController>();
      switch (c) {
        case '.':
          break;
        case 'm':
          tile->hasMine = true;
          break;
        case 'd':
          tile->mark = Mark::Dug;
          break;
        case 'n':
          tile->mark = Mark::Ng;
          break;
        case 's':
          tile->mark = Mark::Stairs;
          break;
        case 'x':
          tile->hasMine = true;
          tile->mark = Mark::Exposed;
          break;
        default:
          throw std::logic_error(std::string("unknown tile '") + c + "'");
      }
      tiles_.push_back(std::move(tile));
    }
  }
  const auto r = static_cast<int>(rowTileNum_), h = static_cast<int>(columnTileNum_);
  // Runs as a second pass because a tile's count needs the row below it. The sizes are signed so
  // that -1 compares as out of range at the edges. Exposed mines count like hidden ones: with
  // mines at 8 and 16 on a board five wide, tile 12 gets 2 and tile 7 gets 1.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < r; ++x) {
      int mines = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && x + dx >= 0 && x + dx < r && y + dy >= 0 && y + dy < h)
            mines += tiles_[static_cast<size_t>((y + dy) * r + x + dx)]->hasMine;
      tiles_[static_cast<size_t>(y * r + x)]->aroundMineNum = mines;
    }
}

// Hands over raw pointers; this Board keeps ownership and must stay alive while the store refers
// to its tiles.
void Board::Use() {
  ValueManager::TileControllers raw;
  for (auto& t : tiles_) raw.push_back(t.get());
  ValueManager::SetTileControllers(raw);
}

CharacterTest::CharacterTest() {
  ValueManager::Init();
  rt.Scenes().Register("Test", [](Engine::Scene&) {});
  rt.Scenes().Load("Test");
}

// The body runs before the members are destroyed, so the static store lets go of the tiles before
// `board` frees them.
CharacterTest::~CharacterTest() {
  ValueManager::SetTileControllers(std::nullopt);
}

DiboController& CharacterTest::Spawn(const std::vector<std::string>& rows, uint32_t index) {
  board = std::make_unique<Board>(rows);
  board->Use();
  // Rows go down the screen, hence the negative y: index 12 on a board five wide is column 2, row
  // 2, at two sprite widths and minus two sprite heights.
  const float x = static_cast<float>(Script::GameDefine::SPRITE_WIDTH * (index % board->RowTileNum()));
  const float y = -static_cast<float>(Script::GameDefine::SPRITE_HEIGHT * (index / board->RowTileNum()));
  auto& object = rt.Scenes().Active()->Instantiate(Engine::Template{"Dibo", [](auto& root) { BuildCharacter(root); }},
                                                   Engine::Vec3{x, y, 0});
  dc = object.GetComponent<DiboController>();
  dc->SetTileMatrix(board->RowTileNum(), board->ColumnTileNum());
  dc->SetNowIndex(index);
  return *dc;
}

void CharacterTest::Raise(TriggerId id) {
  switch (id) {
    case TriggerId::MoveStop:
      dc->StopMove();
      return;
    case TriggerId::MoveLeft:
      dc->Left();
      return;
    case TriggerId::MoveLeftDown:
      dc->LeftDown();
      return;
    case TriggerId::MoveLeftUp:
      dc->LeftUp();
      return;
    case TriggerId::MoveRight:
      dc->Right();
      return;
    case TriggerId::MoveRightDown:
      dc->RightDown();
      return;
    case TriggerId::MoveRightUp:
      dc->RightUp();
      return;
    case TriggerId::MoveDown:
      dc->Down();
      return;
    case TriggerId::MoveUp:
      dc->Up();
      return;
    case TriggerId::DigStart:
      dc->DigStart();
      return;
    case TriggerId::NgToggleStart:
      dc->NgToggle();
      return;
    case TriggerId::SparkStart:
      dc->SparkStart();
      return;
    default:
      throw std::out_of_range("id: not raised by the scene");
  }
}

// Compares state types only, so a state replaced by a new one of the same type counts as
// unchanged. A result equal to `limit` may mean that the state never changed.
int CharacterTest::StepsInState(int limit) {
  const StateType start = State();
  int steps = 0;
  while (State() == start && steps < limit) {
    Step();
    ++steps;
  }
  return steps;
}

// Reaches the value through the game's own operations; if the last recovery item overshoots, the
// second loop comes back down to the target.
void CharacterTest::SetDsv(int32_t dsv) {
  while (ValueManager::GetDsv() < dsv) ValueManager::AddDsvByRecoveryItem();
  while (ValueManager::GetDsv() > dsv) ValueManager::DecreaseDsv();
}

std::string CharacterTest::ArrowShown() const {
  std::vector<std::string> shown;
  for (size_t i = 0; i < 16; ++i) {
    auto* sprite = dc->gameObject().FindChild(ARROW_NAMES[i])->GetComponent<Engine::Sprite>();
    // The plain names are the active arrows, the "...Active" names the select arrows.
    if (sprite->enabled) shown.push_back(std::string(i < 8 ? "active " : "select ") + DIRECTION_NAMES[i % 8]);
  }
  EXPECT_LE(shown.size(), 1u) << "more than one arrow shown";
  return shown.empty() ? "none" : shown.front();
}

int CharacterTest::BodyStateType() const {
  return Part(SpecificDefine::OBJECT_NAME_SPRITE).GetComponent<Engine::Animator>()->GetInteger("StateType");
}

}  // namespace DiboTest
