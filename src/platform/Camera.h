#pragma once
#include "platform/GameObject.h"

namespace Engine {

// Orthographic camera at its object's world position. `orthographicSize` is half the visible
// height in world units; `viewport` is the part of the screen it draws to, in fractions
// (x, y from the bottom-left, as width and height).
class Camera : public Component {
 public:
  float orthographicSize = 120;
  Rect viewport{0, 0, 1, 1};
  Color background = Color::Hex(0x14101e);
};

// The screen in pixels (the window, or the browser canvas).
struct Screen {
  static int width();
  static int height();
  // --- used by the front end ---
  static void Set(int w, int h);
};

}  // namespace Engine
