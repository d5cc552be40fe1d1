/*
 * Forwards each question about the level to the class of the chosen difficulty. The stored mode is
 * read anew on every call, so a changed mode shows in the next answer without any refresh.
 */
#include "core/LevelConfigurator.h"

#include <stdexcept>

#include "core/LevelEasy.h"
#include "core/LevelEx.h"
#include "core/LevelHard.h"
#include "core/LevelNormal.h"
#include "core/ValueManager.h"

namespace Script::AdventureScene {

namespace {

// Calls the same static operation on the class of the stored level.
template <class Easy, class Normal, class Hard, class Ex>
auto Dispatch(Easy easy, Normal normal, Hard hard, Ex ex) {
  // The return type is deduced, so the four functions must return exactly the same type. A new
  // difficulty needs a parameter and a case here and an entry in the macro below.
  const ModeSelect modeSelect = ValueManager::GetModeSelect();
  switch (modeSelect) {
    case ModeSelect::Easy:
      return easy();
    case ModeSelect::Normal:
      return normal();
    case ModeSelect::Hard:
      return hard();
    case ModeSelect::Ex:
      return ex();
  }
  throw std::out_of_range("modeSelect");
}

// A macro because the operation's name has to be joined to four different class names.
#define DIBO_LEVEL_DISPATCH(op) \
  Dispatch(Level::LevelEasy::op, Level::LevelNormal::op, Level::LevelHard::op, Level::LevelEx::op)

}  // namespace

uint32_t LevelConfigurator::GetMineNum() {
  return DIBO_LEVEL_DISPATCH(GetMineNum);
}
uint32_t LevelConfigurator::GetRowTileNum() {
  return DIBO_LEVEL_DISPATCH(GetRowTileNum);
}
uint32_t LevelConfigurator::GetColumnTileNum() {
  return DIBO_LEVEL_DISPATCH(GetColumnTileNum);
}
uint32_t LevelConfigurator::GetClearFloorNum() {
  return DIBO_LEVEL_DISPATCH(GetClearFloorNum);
}
TileName LevelConfigurator::GetTileName() {
  return DIBO_LEVEL_DISPATCH(GetTileName);
}
uint32_t LevelConfigurator::GetRecoveryItemNum() {
  return DIBO_LEVEL_DISPATCH(GetRecoveryItemNum);
}
std::string LevelConfigurator::GetLabel() {
  return DIBO_LEVEL_DISPATCH(GetLabel);
}

#undef DIBO_LEVEL_DISPATCH

}  // namespace Script::AdventureScene
