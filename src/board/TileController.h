#pragma once
#include <cstdint>
#include <limits>

#include "board/Mark.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace Script::Tile {

// One tile of the current floor: its state, shown every rendered frame through the animators of
// its "Mark" and "Num" children and its recovery item object.
class TileController : public Engine::Component {
 public:
  TileController() = default;
  ~TileController() override;

  bool hasMine = false;
  Mark mark = Mark::None;
  int32_t aroundMineNum = -1;
  bool hasRecoveryItem = false;
  Engine::Animator* _markAnimator = nullptr;
  Engine::Animator* _numAnimator = nullptr;
  // Wired by the tile template.
  Engine::GameObject* recoveryItem = nullptr;

  // Where the generator put this tile on the board; lets the store drop a board in O(1) when
  // one of its tiles goes away.
  static constexpr uint32_t NO_INDEX = std::numeric_limits<uint32_t>::max();
  uint32_t _boardIndex = NO_INDEX;

  void OnActivate() override;
  void OnFrame() override;
  void UpdateRecoveryItem();
};

}  // namespace Script::Tile
