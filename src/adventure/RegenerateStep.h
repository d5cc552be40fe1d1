#pragma once
#include <cstdint>

#include "adventure/Step.h"

namespace Script::AdventureScene {

// Builds the next floor: floor number + 1, a new board, a new character the camera aims at.
// Lasts one fixed step.
class RegenerateStep : public Step {
 public:
  void OnStart(EventContainer& ec) override;
  bool IsEnd(const EventContainer&) const override { return true; }
  void GenerateDiboObject(EventContainer& ec, uint32_t startIndex, uint32_t rowTileNum, uint32_t columnTileNum);
};

}  // namespace Script::AdventureScene
