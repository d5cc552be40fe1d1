#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Arrow.h"
#include "core/ControllerAxisName.h"
#include "core/ControllerButtonName.h"
#include "core/ModeSelect.h"
#include "platform/Input.h"

namespace Script::Tile {
class TileController;
}

namespace Script {

// The process-wide store of a run: it outlives every scene and carries the chosen level, the
// floor, stamina, recorded frames, dig count and the current board from scene to scene.
//
// The board operations are defined in board/ValueManagerBoard.cpp (library dibo_board), so
// that this folder needs nothing from the board's.
class ValueManager {
 public:
  using TileControllers = std::vector<Tile::TileController*>;

  // Input maps, built at program start and never changed.
  static const std::map<Common::ControllerAxisName, std::string> InputAxisDictionary;
  static const std::map<Common::ControllerButtonName, int> InputButtonDictionary;
  static const std::map<Common::Arrow, Engine::Key> InputAxisDictionaryKeyBoard;
  static const std::map<Common::ControllerButtonName, Engine::Key> InputButtonDictionaryKeyBoard;

  static void Init();

  static std::string GetUserId();
  static std::string GetEntryName();

  static void AddDsvByRecoveryItem();
  static void DecreaseDsv();
  static void DecreaseDsvBySpark();
  static int32_t GetDsv();

  static uint32_t GetFloorNum();
  static void IncreaseFloorNum();

  static void SetModeSelect(ModeSelect modeSelect);
  static ModeSelect GetModeSelect();

  static void IncreaseRecordFrame();
  static uint32_t GetRecordFrame();

  static void IncreaseInvadeNum();
  static uint32_t GetInvadeNum();

  // --- the current board ---
  // std::nullopt clears the board.
  static void SetTileControllers(std::optional<TileControllers> tileControllers);
  // The current board, or null when there is none. Valid until the board is next set.
  static const TileControllers* GetTileControllers();
  static void DigTiles(uint32_t index);
  static bool NgToggleTile(uint32_t index);
  static void ExposeHale(uint32_t index);
  static bool CanMove(uint32_t index);
  static bool IsFall(uint32_t index);
  static bool HasRecoveryItem(uint32_t index);
  static void SetHasRecoveryItem(uint32_t index, bool value);
  static int32_t GetAroundMineNum(uint32_t index);

  // A tile component going away drops a board that still holds it, so the store never keeps
  // pointers into a scene that has been unloaded. `boardIndex` is where the tile was placed,
  // or UINT32_MAX when unknown (then the whole board is searched).
  static void ForgetTile(const Tile::TileController* tileController, uint32_t boardIndex);

 private:
  static Tile::TileController& TileAt(uint32_t index);

  static std::optional<TileControllers> _tileControllers;
  static int32_t _dsv;
  static uint32_t _floorNum;
  static ModeSelect _modeSelect;
  static uint32_t _recordFrame;
  static uint32_t _invadeNum;
};

}  // namespace Script
