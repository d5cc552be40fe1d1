/*
 * Makes one board-tile template per theme and keeps them for the life of the program. A theme
 * changes only the template's name and the mark images; number and recovery item look alike on all
 * tiles. All() owns the templates, while TileTemplate and TileTemplates give out references and
 * pointers into that same array. ThemeName serves both to form sprite paths and to reject bad
 * values before they are used as an index.
 */
#include "content/templates/TileTemplates.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>

#include "board/TileController.h"
#include "content/Sprites.h"
#include "platform/Animator.h"
#include "platform/Sprite.h"

namespace Content {

namespace {

using Script::AdventureScene::TILE_NAME_COUNT;
using Script::AdventureScene::TileName;

// The board lies under everything else on screen.
constexpr int ORDER_MARK = 0;
constexpr int ORDER_NUM = 1;
constexpr int ORDER_ITEM = 2;
constexpr int ITEM_STEPS_PER_FRAME = 16;
constexpr const char* OBJECT_NAME_RECOVERY_ITEM = "RecoveryItem";

const char* ThemeName(TileName name) {
  switch (name) {
    case TileName::Grassland:
      return "grassland";
    case TileName::Snow:
      return "snow";
    case TileName::Ice:
      return "ice";
    case TileName::Sea:
      return "sea";
    case TileName::Sand:
      return "sand";
    case TileName::Iron:
      return "iron";
    case TileName::Dark:
      return "dark";
  }
  // Reached only by a value cast from outside the enumeration. There is no default case, so a
  // compiler can warn when a new theme is left out.
  throw std::out_of_range("name");
}

using States = std::map<int, Engine::Animation>;

Engine::Animation Still(const char* sprite) {
  return Engine::Animation{{SpriteImage(sprite)}, 8, true};
}

// Animation tables are made once; every tile's animators share them.
const States& NumStates() {
  static const States states = [] {
    States s;
    // The temporary string lives until the whole statement ends, so the pointer from c_str() stays
    // valid during the call to Still.
    for (int n = 0; n <= 8; ++n) s[n] = Still(("tile/num/" + std::to_string(n)).c_str());
    return s;
  }();
  return states;
}

const States& ItemStates() {
  static const States states = {
      {0, Engine::Animation{
              {SpriteImage("tile/item/recovery_0"), SpriteImage("tile/item/recovery_1")}, ITEM_STEPS_PER_FRAME, true}}};
  return states;
}

// The first call, for whichever theme, fills the tables of all themes at once.
const States& MarkStates(TileName name) {
  static const std::array<States, TILE_NAME_COUNT> all = [] {
    static constexpr const char* MARKS[] = {"none", "dug", "ng", "mine", "exposed", "stairs"};
    std::array<States, TILE_NAME_COUNT> a;
    for (int t = 0; t < TILE_NAME_COUNT; ++t) {
      const std::string prefix = std::string("tile/") + ThemeName(static_cast<TileName>(t)) + "/";
      // `m` is the StateType key, so the order of MARKS fixes which state shows which image: Snow
      // with m = 1 loads "tile/snow/dug". The bound 6 has to follow the length of MARKS.
      for (int m = 0; m < 6; ++m) a[static_cast<size_t>(t)][m] = Still((prefix + MARKS[m]).c_str());
    }
    return a;
  }();
  ThemeName(name);  // rejects a value outside the enumeration
  return all[static_cast<size_t>(name)];
}

// The sprite starts with no image and gets one from the animator. `states` is shared rather than
// made per tile, so pass one of the static tables above, not a temporary.
Engine::GameObject& AnimatedChild(Engine::GameObject& root, const char* childName, int order, const States& states) {
  auto& child = root.CreateChild(childName);
  child.AddComponent<Engine::Sprite>(nullptr, order);
  child.AddComponent<Engine::Animator>().states = Engine::AnimationTable::Share(states);
  return child;
}

void BuildTile(TileName name, Engine::GameObject& root) {
  auto& tile = root.AddComponent<Script::Tile::TileController>();
  AnimatedChild(root, "Mark", ORDER_MARK, MarkStates(name));
  AnimatedChild(root, "Num", ORDER_NUM, NumStates());
  auto& item = AnimatedChild(root, OBJECT_NAME_RECOVERY_ITEM, ORDER_ITEM, ItemStates());
  // Hidden until the tile says it holds one, so no item flashes on the first frame.
  item.SetActive(false);
  // The controller gets the item's address because it has to reveal an object that starts
  // inactive.
  tile.recoveryItem = &item;
}

const std::array<Engine::Template, TILE_NAME_COUNT>& All() {
  static const std::array<Engine::Template, TILE_NAME_COUNT> templates = [] {
    std::array<Engine::Template, TILE_NAME_COUNT> a;
    for (int t = 0; t < TILE_NAME_COUNT; ++t) {
      const auto name = static_cast<TileName>(t);
      a[static_cast<size_t>(t)] = Engine::Template{std::string("Tile_") + ThemeName(name),
                                                   [name](Engine::GameObject& root) { BuildTile(name, root); }};
    }
    return a;
  }();
  return templates;
}

}  // namespace

const Engine::Template& TileTemplate(TileName name) {
  // Called only for its exception, which has to come before the unchecked array index below.
  ThemeName(name);
  return All()[static_cast<size_t>(name)];
}

const std::vector<const Engine::Template*>& TileTemplates() {
  static const std::vector<const Engine::Template*> list = [] {
    std::vector<const Engine::Template*> v;
    // Must loop by reference; a copy would leave the list with pointers to a dead loop variable.
    for (const auto& t : All()) v.push_back(&t);
    return v;
  }();
  return list;
}

}  // namespace Content
