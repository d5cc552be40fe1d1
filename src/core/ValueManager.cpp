/*
 * Keeps the state of a run in static members, so it is shared by the whole process and survives
 * scene changes. Init puts the run's counters back to their starting values and drops the board,
 * after which the small add and get methods move them along. The user id and entry name live in
 * the persistent store instead and are created on first request. The board is held as plain
 * pointers to tiles, and ForgetTile drops it when one of those tiles goes away.
 */
#include "core/ValueManager.h"

#include "core/GameDefine.h"
#include "core/SaveKeyDefine.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"

namespace Script {

using Common::Arrow;
using Common::ControllerAxisName;
using Common::ControllerButtonName;
using Engine::Key;

const std::map<ControllerAxisName, std::string> ValueManager::InputAxisDictionary = {
    {ControllerAxisName::DigitalLeftRight, "Horizontal"},
    {ControllerAxisName::DigitalUpDown, "Vertical"},
};

// The numbers 0 to 13 are the same range that the scripted buttondown and buttonup commands
// accept.
const std::map<ControllerButtonName, int> ValueManager::InputButtonDictionary = {
    {ControllerButtonName::Square, 0},   {ControllerButtonName::Cross, 1},     {ControllerButtonName::Circle, 2},
    {ControllerButtonName::Triangle, 3}, {ControllerButtonName::L1, 4},        {ControllerButtonName::R1, 5},
    {ControllerButtonName::L2, 6},       {ControllerButtonName::R2, 7},        {ControllerButtonName::Share, 8},
    {ControllerButtonName::Option, 9},   {ControllerButtonName::L3, 10},       {ControllerButtonName::R3, 11},
    {ControllerButtonName::Ps, 12},      {ControllerButtonName::TouchPad, 13},
};

const std::map<Arrow, Key> ValueManager::InputAxisDictionaryKeyBoard = {
    {Arrow::Left, Key::Left},
    {Arrow::Right, Key::Right},
    {Arrow::Up, Key::Up},
    {Arrow::Down, Key::Down},
};

const std::map<ControllerButtonName, Key> ValueManager::InputButtonDictionaryKeyBoard = {
    {ControllerButtonName::Square, Key::A},        {ControllerButtonName::Cross, Key::S},
    {ControllerButtonName::Circle, Key::D},        {ControllerButtonName::Triangle, Key::W},
    {ControllerButtonName::L1, Key::Digit1},       {ControllerButtonName::R1, Key::Digit0},
    {ControllerButtonName::L2, Key::Digit2},       {ControllerButtonName::R2, Key::Digit9},
    {ControllerButtonName::Share, Key::LeftShift}, {ControllerButtonName::Option, Key::RightShift},
    {ControllerButtonName::L3, Key::Digit3},       {ControllerButtonName::R3, Key::Digit8},
    {ControllerButtonName::Ps, Key::Escape},       {ControllerButtonName::TouchPad, Key::Space},
};

std::optional<ValueManager::TileControllers> ValueManager::_tileControllers;
int32_t ValueManager::_dsv = GameDefine::MAX_DSV;
uint32_t ValueManager::_floorNum = GameDefine::START_FLOOR_NUM;
ModeSelect ValueManager::_modeSelect = ModeSelect::Easy;
uint32_t ValueManager::_recordFrame = 0;
uint32_t ValueManager::_invadeNum = 0;

// The chosen level is left alone, so a restarted run keeps the level picked before it; the saved
// id and name are untouched too.
void ValueManager::Init() {
  _tileControllers.reset();
  _dsv = GameDefine::MAX_DSV;
  _floorNum = GameDefine::START_FLOOR_NUM;
  _recordFrame = 0;
  _invadeNum = 0;
}

std::string ValueManager::GetUserId() {
  auto& store = Engine::KeyValueStore::Current();
  std::string userId = store.GetString(SaveKeyDefine::USER_ID, SaveKeyDefine::GET_STRING_DEFAULT);
  if (!userId.empty()) return userId;
  userId = Engine::Guid::NewGuid();
  // Stored at once so that later calls return this same id rather than making another.
  store.SetString(SaveKeyDefine::USER_ID, userId);
  return userId;
}

std::string ValueManager::GetEntryName() {
  static constexpr const char* DEFAULT_ENTRY_NAME = "AAAA";
  auto& store = Engine::KeyValueStore::Current();
  std::string entryName = store.GetString(SaveKeyDefine::ENTRY_NAME, SaveKeyDefine::GET_STRING_DEFAULT);
  if (!entryName.empty()) return entryName;
  // The default is written back as well, so the store holds a name after the first call.
  store.SetString(SaveKeyDefine::ENTRY_NAME, DEFAULT_ENTRY_NAME);
  return DEFAULT_ENTRY_NAME;
}

void ValueManager::AddDsvByRecoveryItem() {
  _dsv += GameDefine::RECOVERY_ITEM_ADD_DSV_VALUE;
  // Recovery never lifts the value above the maximum; an item picked up at full strength changes
  // nothing.
  if (_dsv > GameDefine::MAX_DSV) _dsv = GameDefine::MAX_DSV;
}

// There is no lower limit here or in DecreaseDsvBySpark: the value is signed and can pass below
// zero, so callers should compare with <= 0 rather than == 0.
void ValueManager::DecreaseDsv() {
  _dsv -= 1;
}
void ValueManager::DecreaseDsvBySpark() {
  _dsv -= GameDefine::SPARK_DECREASE_DSV;
}
int32_t ValueManager::GetDsv() {
  return _dsv;
}

uint32_t ValueManager::GetFloorNum() {
  return _floorNum;
}
void ValueManager::IncreaseFloorNum() {
  _floorNum += 1;
}

void ValueManager::SetModeSelect(ModeSelect modeSelect) {
  _modeSelect = modeSelect;
}
ModeSelect ValueManager::GetModeSelect() {
  return _modeSelect;
}

void ValueManager::IncreaseRecordFrame() {
  _recordFrame += 1;
}
uint32_t ValueManager::GetRecordFrame() {
  return _recordFrame;
}

void ValueManager::IncreaseInvadeNum() {
  _invadeNum += 1;
}
uint32_t ValueManager::GetInvadeNum() {
  return _invadeNum;
}

void ValueManager::SetTileControllers(std::optional<TileControllers> tileControllers) {
  _tileControllers = std::move(tileControllers);
}

const ValueManager::TileControllers* ValueManager::GetTileControllers() {
  // Points into the stored optional, so Init and a ForgetTile that drops the board also end its
  // validity, not just SetTileControllers.
  return _tileControllers ? &*_tileControllers : nullptr;
}

// Compares addresses and never reads through the pointer, so it also works for a tile that is
// being destroyed. With a known index one comparison decides: index 5 drops the board only if
// entry 5 is this very tile.
void ValueManager::ForgetTile(const Tile::TileController* tileController, uint32_t boardIndex) {
  if (!_tileControllers) return;
  if (boardIndex != UINT32_MAX) {
    // A placed tile belongs to one board only: elsewhere it is not on the current one.
    if (boardIndex < _tileControllers->size() && (*_tileControllers)[boardIndex] == tileController)
      _tileControllers.reset();
    return;
  }
  // Unknown position: search every entry. The return after reset is required, because reset
  // destroys the vector this loop is walking.
  for (auto* t : *_tileControllers) {
    if (t == tileController) {
      _tileControllers.reset();
      return;
    }
  }
}

}  // namespace Script
