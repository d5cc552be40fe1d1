#pragma once
#include <cstdint>
#include <memory>

#include "board/TileUtility.h"
#include "character/AudioName.h"
#include "character/DiboContainer.h"
#include "character/StateType.h"
#include "character/TypeMove.h"

namespace Script::Dibo {

// Base of the nine character states. The holder asks OnChange first, switches (old OnEnd, new
// OnStart) when a state comes back, then runs the current state's OnEnterFrame.
class State {
 public:
  explicit State(StateType stateType) : _stateType(stateType) {}
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  virtual void OnStart(DiboContainer& dc);
  virtual void OnEnd(DiboContainer& dc);
  // The next state, or null to stay.
  virtual std::unique_ptr<State> OnChange(DiboContainer& dc);
  virtual void OnEnterFrame(DiboContainer& dc);

  StateType GetStateType() const { return _stateType; }

  // Fixed steps this state has run.
  int32_t frameCount = 0;

  // The tile next to nowIndex in `direct`; no edge test (callers test edges first).
  static uint32_t GetTargetIndex(const DiboContainer& dc);
  // The low-stamina mark follows the stamina.
  static void SetDsvAlert(DiboContainer& dc);
  // One tile in `direct`, horizontal part first; tests nothing.
  static void Move(DiboContainer& dc);
  static void Left(DiboContainer& dc);
  static void Right(DiboContainer& dc);
  static void Down(DiboContainer& dc);
  static void Up(DiboContainer& dc);

 protected:
  // One tile rule per direction, in TileUtility's two shapes (rows only, or rows and columns):
  // the dig rules or the flag rules.
  using RowRule = bool (*)(const Tile::TileUtility::Controllers&, uint32_t, uint32_t);
  using GridRule = bool (*)(const Tile::TileUtility::Controllers&, uint32_t, uint32_t, uint32_t);
  struct DirectionRules {
    RowRule left;
    GridRule leftDown;
    RowRule leftUp;
    RowRule right;
    GridRule rightDown;
    RowRule rightUp;
    GridRule down;
    RowRule up;
  };
  // The rule of the facing direction applied to the current board; false with no board yet.
  static bool ApplyDirectionRule(const DiboContainer& dc, const DirectionRules& rules);

  // The direction of the first move trigger that is on (Left … Up), or None.
  static TypeMove FirstMoveDirection(const DiboContainer& dc);
  // A move trigger's answer: Moving when the tile can be entered, else Directing.
  static std::unique_ptr<State> MoveOrDirect(const DiboContainer& dc, TypeMove moveTypeMove);
  // Raises std::out_of_range naming `argument` unless typeMove is one of the eight directions.
  static void RequireDirection(TypeMove typeMove, const char* argument);
  static void SetBodyStateType(DiboContainer& dc, StateType stateType);
  static void PlaySound(DiboContainer& dc, AudioName audioName);
  bool IsFirstStep() const { return frameCount == 0; }
  // frameCount > keepFrameCount: the state has run its course.
  bool IsOver(uint32_t keepFrameCount) const {
    return frameCount >= 0 && static_cast<uint32_t>(frameCount) > keepFrameCount;
  }

  const StateType _stateType;
};

}  // namespace Script::Dibo
