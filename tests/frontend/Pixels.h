#pragma once
// Small helpers for reading what the front end drew.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef DIBO_FONT_PATH
#define DIBO_FONT_PATH ""
#endif

inline std::string TestFontPath() {
  const char* env = std::getenv("DIBO_FONT");
  return env && *env ? env : DIBO_FONT_PATH;
}

// 0xRRGGBB of a pixel of a 32-bit surface in any format.
inline uint32_t PixelRgb(SDL_Surface* s, int x, int y) {
  SDL_LockSurface(s);
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 raw = 0;
  std::memcpy(&raw, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(raw, s->format, &r, &g, &b);
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// Where pixels of one colour are: their count and bounding box.
struct Box {
  int count = 0;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
};

template <class Pixel>
Box FindColour(Pixel pixel, int w, int h, uint32_t rgb, int yStart = 0) {
  Box b;
  for (int y = yStart; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixel(x, y) == rgb) {
        ++b.count;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}
