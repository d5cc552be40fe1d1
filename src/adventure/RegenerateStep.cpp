/*
 * Replaces the current floor with the next one: raises the floor number, generates the board, then
 * swaps the character for a new instance. The container's character pointer changes here, so a
 * copy taken earlier must not be used afterwards.
 */
#include "adventure/RegenerateStep.h"

#include "adventure/CameraController.h"
#include "adventure/FloorTrace.h"
#include "adventure/TemplateName.h"
#include "board/TileGenerator.h"
#include "character/DiboController.h"
#include "core/LevelConfigurator.h"
#include "core/ValueManager.h"
#include "presentation/DynamicObjectManager.h"
#include "presentation/TemplateHolderComponent.h"

namespace Script::AdventureScene {

void RegenerateStep::OnStart(EventContainer& ec) {
  // The floor number comes first: the new floor's mine count depends on it.
  ValueManager::IncreaseFloorNum();
  const uint32_t rowTileNum = LevelConfigurator::GetRowTileNum();
  const uint32_t columnTileNum = LevelConfigurator::GetColumnTileNum();
  ec.tileGenerator->Generate(LevelConfigurator::GetMineNum(), rowTileNum, columnTileNum);
  TraceFloor();
  // The character starts in the middle of the last row: with 7 tiles a row and 9 rows, 63 - 3 - 1
  // = 59, halfway between 56 and 62.
  GenerateDiboObject(ec, rowTileNum * columnTileNum - rowTileNum / 2 - 1, rowTileNum, columnTileNum);
}

void RegenerateStep::GenerateDiboObject(EventContainer& ec, uint32_t startIndex, uint32_t rowTileNum,
                                        uint32_t columnTileNum) {
  if (ec.dc) Common::DynamicObjectManager::DynamicDestroy(ec.dc->gameObject());
  ec.dc = nullptr;
  Engine::GameObject& dibo =
      Common::DynamicObjectManager::DynamicInstantiate(ec.thc->Get(static_cast<uint32_t>(TemplateName::Dibo)));
  // For the same 7 by 9 board this gives x = 72 and y = -192.
  dibo.transform.localPosition =
      Engine::Vec3{12.0f * static_cast<float>(rowTileNum - 1), -24.0f * static_cast<float>(columnTileNum - 1), 0};
  ec.dc = dibo.GetComponent<Dibo::DiboController>();
  ec.dc->SetTileMatrix(rowTileNum, columnTileNum);
  ec.dc->SetNowIndex(startIndex);
  ec.cameraController->SetCenteringTarget(&dibo);
}

}  // namespace Script::AdventureScene
