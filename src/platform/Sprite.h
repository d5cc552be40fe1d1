#pragma once
#include <string>

#include "platform/GameObject.h"

namespace Engine {

// Pixel art compiled in as an XPM array. Width and height are read from its header line.
struct Image {
  const char* name;
  const char* const* xpm;
  int Width() const;
  int Height() const;
};

// Draws an image (or, with `solid`, a filled rectangle of `size`) centred on its object's world
// position (pivot 0.5, 0.5), multiplied by `color`. Hidden when disabled.
class Sprite : public Component {
 public:
  Sprite() = default;
  explicit Sprite(const Image* img, int sortingOrder = 0) : image(img), order(sortingOrder) {}

  const Image* image = nullptr;
  Color color{1, 1, 1, 1};
  // Drawn size in world units; {0,0} means the image's own size.
  Vec2 size{0, 0};
  // Fill `size` with `color` instead of an image (fades, bars, dimmers).
  bool solid = false;
  // Higher orders are drawn on top; equal orders keep creation order.
  int order = 0;
  // Where on the sprite its position sits: (0,0) left-bottom, (0.5,0.5) centre, (1,1) right-top.
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;

  Vec2 DrawnSize() const;  // size, or the image size, times the world scale
};

// An iris: covers the whole view with `color` except a circle of `radius` world units times the
// object's world x scale around the object's position. At scale 0 the view is hidden.
class IrisMask : public Component {
 public:
  float radius = 8;
  Color color = Color::Hex(0x0b0910);
  int order = 1000;
};

}  // namespace Engine
