#pragma once

namespace Script::Tile {

// Names of the child objects and the animator parameter a tile looks up.
struct SpecificDefine {
  static constexpr const char* OBJECT_NAME_MARK = "Mark";
  static constexpr const char* OBJECT_NAME_NUM = "Num";
  static constexpr const char* ANIMATOR_PARAM = "StateType";
};

}  // namespace Script::Tile
