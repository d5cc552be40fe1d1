/*
 * Holds what the character's states share: stepping the tile index together with the on-screen
 * position, finding the faced tile, and choosing between moving and directing. The helpers are
 * static and work on the DiboContainer passed in. dc.nowIndex counts along rows from the top,
 * dc.rowTileNum tiles to a row, so Down raises the index while it lowers y. GetTargetIndex and
 * Move need the board's edges tested beforehand.
 */
#include "character/State.h"

#include <stdexcept>
#include <string>

#include "character/Directing.h"
#include "character/Moving.h"
#include "character/TriggerId.h"
#include "core/GameDefine.h"
#include "core/ValueManager.h"
#include "presentation/AudioHolderComponent.h"

namespace Script::Dibo {

namespace {
constexpr float TILE_X = static_cast<float>(GameDefine::SPRITE_WIDTH);
constexpr float TILE_Y = static_cast<float>(GameDefine::SPRITE_HEIGHT);

Engine::Transform& Position(DiboContainer& dc) {
  if (!dc.parentTransform) throw std::logic_error("the character has no position node");
  return *dc.parentTransform;
}

// Moves by whole tiles; the depth is reset so the character never drifts behind the board.
void Shift(DiboContainer& dc, float dx, float dy) {
  Engine::Vec3& p = Position(dc).localPosition;
  p = Engine::Vec3{p.x + dx, p.y + dy, 0};
}
}  // namespace

void State::OnStart(DiboContainer&) {}
void State::OnEnd(DiboContainer&) {}
std::unique_ptr<State> State::OnChange(DiboContainer&) {
  return nullptr;
}
// An override replaces this count, so it must add to frameCount itself; otherwise IsFirstStep
// stays true and IsOver never becomes true.
void State::OnEnterFrame(DiboContainer&) {
  frameCount += 1;
}

// Gives the index Move would reach in the same direction: with 5 tiles to a row, LeftUp from 7 is
// 7 - 5 - 1 = 1. The arithmetic is unsigned, so Left from 0 wraps to 4294967295.
uint32_t State::GetTargetIndex(const DiboContainer& dc) {
  const uint32_t n = dc.nowIndex;
  const uint32_t row = dc.rowTileNum;
  switch (dc.direct) {
    case TypeMove::Left:
      return n - 1;
    case TypeMove::LeftDown:
      return n + row - 1;
    case TypeMove::LeftUp:
      return n - row - 1;
    case TypeMove::Right:
      return n + 1;
    case TypeMove::RightDown:
      return n + row + 1;
    case TypeMove::RightUp:
      return n - row + 1;
    case TypeMove::Down:
      return n + row;
    case TypeMove::Up:
      return n - row;
    case TypeMove::None:
      break;
  }
  throw std::out_of_range("direct: " + std::to_string(static_cast<int32_t>(dc.direct)));
}

void State::SetDsvAlert(DiboContainer& dc) {
  if (!dc.dsvAlert) throw std::logic_error("the character has no \"DsvAlert\"");
  // A stamina equal to ALERT_DSV already counts as low. States call this on every step, so
  // SetActive is left for the steps where the mark has to change.
  const bool low = ValueManager::GetDsv() <= GameDefine::ALERT_DSV;
  if (dc.dsvAlert->ActiveSelf() != low) dc.dsvAlert->SetActive(low);
}

// In these four helpers position and index change as a pair; changing one alone would draw the
// character on a different tile from the one the rules test.
void State::Left(DiboContainer& dc) {
  Shift(dc, -TILE_X, 0);
  dc.nowIndex -= 1;
}

void State::Right(DiboContainer& dc) {
  Shift(dc, TILE_X, 0);
  dc.nowIndex += 1;
}

void State::Down(DiboContainer& dc) {
  Shift(dc, 0, -TILE_Y);
  dc.nowIndex += dc.rowTileNum;
}

void State::Up(DiboContainer& dc) {
  Shift(dc, 0, TILE_Y);
  dc.nowIndex -= dc.rowTileNum;
}

// A diagonal is two single steps, with no test of the tile between. RightDown from 7 with 5 tiles
// to a row goes to 8 and then 13, where GetTargetIndex also points.
void State::Move(DiboContainer& dc) {
  switch (dc.direct) {
    case TypeMove::Left:
      Left(dc);
      return;
    case TypeMove::LeftDown:
      Left(dc);
      Down(dc);
      return;
    case TypeMove::LeftUp:
      Left(dc);
      Up(dc);
      return;
    case TypeMove::Right:
      Right(dc);
      return;
    case TypeMove::RightDown:
      Right(dc);
      Down(dc);
      return;
    case TypeMove::RightUp:
      Right(dc);
      Up(dc);
      return;
    case TypeMove::Down:
      Down(dc);
      return;
    case TypeMove::Up:
      Up(dc);
      return;
    case TypeMove::None:
      break;
  }
  throw std::out_of_range("direct: " + std::to_string(static_cast<int32_t>(dc.direct)));
}

// The lowest numbered trigger wins when several are on: Left (1) and Up (8) together give Left.
// The cast holds only while TriggerId and TypeMove keep equal numbers.
TypeMove State::FirstMoveDirection(const DiboContainer& dc) {
  // Trigger values MoveLeft 1 … MoveUp 8 are the direction values Left 1 … Up 8.
  for (int32_t id = static_cast<int32_t>(TriggerId::MoveLeft); id <= static_cast<int32_t>(TriggerId::MoveUp); ++id)
    if (dc.tc.IsOn(id)) return static_cast<TypeMove>(id);
  return TypeMove::None;
}

std::unique_ptr<State> State::MoveOrDirect(const DiboContainer& dc, TypeMove moveTypeMove) {
  if (Moving::CanMove(moveTypeMove, dc.nowIndex, dc.rowTileNum, dc.columnTileNum))
    return std::make_unique<Moving>(moveTypeMove);
  return std::make_unique<Directing>(moveTypeMove);
}

bool State::ApplyDirectionRule(const DiboContainer& dc, const DirectionRules& rules) {
  const auto* tiles = ValueManager::GetTileControllers();
  const uint32_t r = dc.rowTileNum;
  const uint32_t c = dc.columnTileNum;
  const uint32_t n = dc.nowIndex;
  // Checked before the board, so a facing of None throws even when no board exists, unlike
  // Moving::CanMove, which answers false for it.
  RequireDirection(dc.direct, "direct");
  if (!tiles || r == 0 || c == 0) return false;
  switch (dc.direct) {
    case TypeMove::Left:
      return rules.left(*tiles, r, n);
    case TypeMove::LeftDown:
      return rules.leftDown(*tiles, r, c, n);
    case TypeMove::LeftUp:
      return rules.leftUp(*tiles, r, n);
    case TypeMove::Right:
      return rules.right(*tiles, r, n);
    case TypeMove::RightDown:
      return rules.rightDown(*tiles, r, c, n);
    case TypeMove::RightUp:
      return rules.rightUp(*tiles, r, n);
    case TypeMove::Down:
      return rules.down(*tiles, r, c, n);
    case TypeMove::Up:
      return rules.up(*tiles, r, n);
    case TypeMove::None:
      break;
  }
  throw std::out_of_range("direct: " + std::to_string(static_cast<int32_t>(dc.direct)));
}

// Relies on the directions being numbered without gaps from Left (1) to Up (8); None (0) is
// refused.
void State::RequireDirection(TypeMove typeMove, const char* argument) {
  const auto value = static_cast<int32_t>(typeMove);
  if (value < static_cast<int32_t>(TypeMove::Left) || value > static_cast<int32_t>(TypeMove::Up))
    throw std::out_of_range(std::string(argument) + ": " + std::to_string(value));
}

void State::SetBodyStateType(DiboContainer& dc, StateType stateType) {
  if (!dc.animator) throw std::logic_error("the character has no body animator");
  dc.animator->SetInteger(GameDefine::STATE_TYPE, static_cast<int>(stateType));
}

void State::PlaySound(DiboContainer& dc, AudioName audioName) {
  if (!dc.ahc) throw std::logic_error("the character has no AudioHolderComponent");
  dc.ahc->Play(static_cast<uint32_t>(audioName));
}

}  // namespace Script::Dibo
