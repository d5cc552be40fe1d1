#pragma once
// A tile template as the scenes build it, without the art: a TileController with "Mark" and
// "Num" child animators and a recovery item object.
#include <vector>

#include "board/TileController.h"
#include "board/TileUtility.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

namespace TestTiles {

inline void BuildTile(Engine::GameObject& root) {
  auto& tile = root.AddComponent<Script::Tile::TileController>();
  for (const char* name : {"Mark", "Num"}) {
    auto& child = root.CreateChild(name);
    child.AddComponent<Engine::Sprite>();
    child.AddComponent<Engine::Animator>();
  }
  auto& item = root.CreateChild("RecoveryItem");
  item.AddComponent<Engine::Sprite>();
  tile.recoveryItem = &item;
}

inline const Engine::Template& TileTemplate() {
  static const Engine::Template t{"Tile", BuildTile};
  return t;
}

// One template per theme, all alike.
inline std::vector<const Engine::Template*> AllThemes() {
  return std::vector<const Engine::Template*>(7, &TileTemplate());
}

// Tile components outside any scene, for the rules and the store's board operations.
struct LooseBoard {
  explicit LooseBoard(size_t n) : owned(n) {
    for (auto& t : owned) pointers.push_back(&t);
  }
  std::vector<Script::Tile::TileController> owned;
  std::vector<Script::Tile::TileController*> pointers;
};

}  // namespace TestTiles
