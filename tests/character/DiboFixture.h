#pragma once
// A character on a real scene and runtime, standing on a small hand-made board.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board/TileController.h"
#include "character/DiboController.h"
#include "character/TriggerId.h"
#include "platform/Audio.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace Script::Dibo {
// Readable failure messages: "Sparking" rather than the enum's bytes.
inline void PrintTo(StateType stateType, std::ostream* os) {
  *os << StateTypeName(stateType);
}
}  // namespace Script::Dibo

namespace DiboTest {

// Clip names in AudioName order.
extern const std::vector<std::string> CLIP_NAMES;

// Builds a character object with every part the controller looks up, like the game's template
// but without art. `omit` names one child to leave out (for wiring errors).
void BuildCharacter(Engine::GameObject& root, const std::string& omit = "");

// A board from rows of one character per tile:
//   '.' undug   'm' undug with a mine   'd' dug   'n' marked Ng   's' stairs   'x' exposed mine
// Counts of neighbouring mines are worked out from the layout.
class Board {
 public:
  explicit Board(const std::vector<std::string>& rows);
  uint32_t RowTileNum() const { return rowTileNum_; }
  uint32_t ColumnTileNum() const { return columnTileNum_; }
  Script::Tile::TileController& At(uint32_t index) { return *tiles_.at(index); }
  // Puts the board into the value store as the current board.
  void Use();

 private:
  uint32_t rowTileNum_ = 0;
  uint32_t columnTileNum_ = 0;
  std::vector<std::unique_ptr<Script::Tile::TileController>> tiles_;
};

class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest();
  ~CharacterTest() override;

  // Makes `rows` the current board and a new character standing on `index` of it.
  Script::Dibo::DiboController& Spawn(const std::vector<std::string>& rows, uint32_t index);
  // Raises one trigger through the controller's own operations; HungryStart and FallStart come
  // from the board and the stamina, so they are rejected here.
  void Raise(Script::Dibo::TriggerId id);
  void Step(int steps = 1) { rt.Steps(steps); }
  // Steps until the state changes (at most `limit` steps); returns the steps run, the changing one included.
  int StepsInState(int limit = 500);
  Script::Dibo::StateType State() const { return dc->GetStateType(); }
  static void SetDsv(int32_t dsv);
  // "active Up", "select Left" or "none"; fails the test when more than one arrow is shown.
  std::string ArrowShown() const;
  int BodyStateType() const;
  std::vector<std::string> Played() const { return audio.Played(); }
  Engine::GameObject& Part(const char* path) const { return *dc->gameObject().FindChild(path); }
  Engine::Vec3 Position() const { return dc->gameObject().transform.localPosition; }

  std::unique_ptr<Board> board;  // outlives the runtime: the scene never owns the tiles
  Engine::RecordingAudioDevice audio;
  Engine::Runtime rt{Engine::Runtime::Services{nullptr, nullptr, &audio}};
  Script::Dibo::DiboController* dc = nullptr;
};

}  // namespace DiboTest
