/*
 * Small value types for positions, colours and rectangles, whose equality compares floats exactly,
 * with no tolerance.
 */
#pragma once
#include <cstdint>

namespace Engine {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// RGBA, each 0..1. Opacity is `a`.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  // From 0xRRGGBB (palette hex) with an alpha.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    // 0xFF8000 gives r = 1, g = 128/255 (about 0.502) and b = 0.
    return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  // Right and bottom-most limits are excluded: x = 0 with width 10 contains 0 but not 10, so
  // touching rectangles never share a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace Engine
