#include "platform/Sprite.h"

#include <cstdlib>

namespace Engine {

namespace {
// The XPM values line: "width height colours chars-per-pixel".
int HeaderNumber(const char* const* xpm, int index) {
  if (!xpm || !xpm[0]) return 0;
  const char* p = xpm[0];
  long v = 0;
  for (int i = 0; i <= index; ++i) {
    char* end = nullptr;
    v = std::strtol(p, &end, 10);
    if (end == p) return 0;
    p = end;
  }
  return v > 0 ? static_cast<int>(v) : 0;
}
}  // namespace

int Image::Width() const { return HeaderNumber(xpm, 0); }
int Image::Height() const { return HeaderNumber(xpm, 1); }

Vec2 Sprite::DrawnSize() const {
  Vec2 s = size;
  if (s.x == 0 && s.y == 0 && image) s = Vec2{static_cast<float>(image->Width()), static_cast<float>(image->Height())};
  Vec2 scale = gameObject().transform.WorldScale();
  return Vec2{s.x * scale.x, s.y * scale.y};
}

}  // namespace Engine
