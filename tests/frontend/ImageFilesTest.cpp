#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/Pixels.h"
#include "platform/sdl/ImageFiles.h"
#include "platform/sdl/Renderer.h"

namespace fs = std::filesystem;
using Frontend::DecodeXpm;
using Frontend::SurfacePtr;

namespace {

uint32_t Argb(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

TEST(ImageFiles, XpmDecodesEveryColourFormAndTransparency) {
  static const char* const xpm[] = {
      "3 2 4 1", "  c None", "a c #d9482b", "b c #fff", "c s name c #00008000FFFF", "ab ", "cba",
  };
  std::string why;
  SurfacePtr s(DecodeXpm(xpm, why));
  ASSERT_TRUE(s) << why;
  EXPECT_EQ(s->w, 3);
  EXPECT_EQ(s->h, 2);
  EXPECT_EQ(Argb(s.get(), 0, 0), 0xffd9482bu);
  EXPECT_EQ(Argb(s.get(), 1, 0), 0xffffffffu);
  EXPECT_EQ(Argb(s.get(), 2, 0) >> 24, 0u);
  EXPECT_EQ(Argb(s.get(), 0, 1), 0xff0080ffu);
}

TEST(ImageFiles, XpmWithTwoCharactersPerPixel) {
  static const char* const xpm[] = {"2 1 2 2", "..  c None", "ab c #102030", "ab.."};
  std::string why;
  SurfacePtr s(DecodeXpm(xpm, why));
  ASSERT_TRUE(s) << why;
  EXPECT_EQ(Argb(s.get(), 0, 0), 0xff102030u);
  EXPECT_EQ(Argb(s.get(), 1, 0) >> 24, 0u);
}

TEST(ImageFiles, MalformedXpmIsRefusedWithAReason) {
  static const char* const badHeader[] = {"2 x 1 1", "a c #000000", "aa"};
  static const char* const namedColour[] = {"1 1 1 1", "a c red", "a"};
  static const char* const shortRow[] = {"2 1 1 1", "a c #000000", "a"};
  static const char* const unknownKey[] = {"2 1 1 1", "a c #000000", "ab"};
  static const char* const badHex[] = {"1 1 1 1", "a c #12345g", "a"};
  const struct {
    const char* const* xpm;
    const char* says;
  } cases[] = {
      {badHeader, "header"}, {namedColour, "colour"}, {shortRow, "row 0"}, {unknownKey, "undefined"}, {badHex, "colour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xpm[0]);
    std::string why;
    SurfacePtr s(DecodeXpm(c.xpm, why));
    EXPECT_FALSE(s);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

TEST(ImageFiles, PngReadsBackPixelForPixel) {
  // Tall enough that the pixel data spans several stored blocks of the zlib stream.
  const int w = 97, h = 300;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_TRUE(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
          0xff000000u | static_cast<uint32_t>((x * 7) & 0xff) << 16 | static_cast<uint32_t>((y * 3) & 0xff) << 8 |
          static_cast<uint32_t>((x ^ y) & 0xff);
  fs::path file = fs::temp_directory_path() / ("dibo-png-" + std::to_string(::getpid()) + ".png");
  std::string why;
  ASSERT_TRUE(Frontend::WritePng(s.get(), file, why)) << why;
  SurfacePtr back(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(back) << IMG_GetError();
  ASSERT_EQ(back->w, w);
  ASSERT_EQ(back->h, h);
  for (int y = 0; y < h; y += 13)
    for (int x = 0; x < w; x += 5) ASSERT_EQ(PixelRgb(back.get(), x, y), Argb(s.get(), x, y) & 0xffffffu) << x << "," << y;
  fs::remove(file);

  EXPECT_FALSE(Frontend::WritePng(s.get(), fs::path("/nonexistent-dir") / "x.png", why));
  EXPECT_NE(why.find("cannot"), std::string::npos);
}

}  // namespace
