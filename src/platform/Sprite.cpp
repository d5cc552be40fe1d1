#include "platform/Sprite.h"

namespace Engine {

namespace {
// The XPM values line: "width height colours chars-per-pixel". Read on every draw, so by hand.
int HeaderNumber(const char* const* xpm, int index) {
  if (!xpm || !xpm[0]) return 0;
  const char* p = xpm[0];
  for (int i = 0;; ++i) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return 0;
    long v = 0;
    while (*p >= '0' && *p <= '9' && v < 1'000'000) v = v * 10 + (*p++ - '0');
    if (i == index) return static_cast<int>(v);
  }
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
