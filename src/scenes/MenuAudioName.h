#pragma once
#include <cstdint>
#include <functional>

namespace Script::MenuScene {

// Sounds of the menu, shared by its displays.
enum class AudioName : int32_t {
  Bgm = 0,
  Decide = 1,
};

// A display's navigation button, handed to it by the menu controller.
using OnTouchButtonCallback = std::function<void()>;

}  // namespace Script::MenuScene
