#pragma once
#include <vector>

#include "core/TileName.h"
#include "platform/Scene.h"

namespace Content {

// The board tile of one theme: a TileController on the root; child "Mark" whose animator shows
// the six marks (StateType 0..5), child "Num" drawn above it showing the count (0..8, -1 shows
// nothing), and a bobbing recovery item wired to the controller's recoveryItem.
// An unknown theme raises std::out_of_range naming "name".
const Engine::Template& TileTemplate(Script::AdventureScene::TileName name);

// All seven, indexed by TileName: what a TileGenerator's tileTemplates holds.
const std::vector<const Engine::Template*>& TileTemplates();

}  // namespace Content
