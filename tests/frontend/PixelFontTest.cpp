#include <gtest/gtest.h>

#include "frontend/Pixels.h"
#include "platform/sdl/PixelFont.h"
#include "platform/sdl/Renderer.h"

using Frontend::DecodeUtf8;
using Frontend::PixelFont;

namespace {

TEST(PixelFont, Utf8DecodesAndMarksBadBytes) {
  EXPECT_EQ(DecodeUtf8("A\xe3\x81\x82!"), std::u32string(U"A\u3042!"));
  EXPECT_EQ(DecodeUtf8("\xf0\x9f\x98\x80"), std::u32string(U"\U0001F600"));
  const std::pair<std::string, std::u32string> bad[] = {
      {"\xe3\x81", U"\ufffd\ufffd"},          // cut short
      {"\xc0\xaf", U"\ufffd\ufffd"},          // overlong
      {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},  // a surrogate
      {"a\xffz", U"a\ufffdz"},
  };
  for (const auto& [in, out] : bad) EXPECT_EQ(DecodeUtf8(in), out) << in;
}

class MisakiFont : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Init(0);
    font = std::make_unique<PixelFont>(TestFontPath(), 8);
  }
  void TearDown() override {
    font.reset();
    SDL_Quit();
  }
  std::unique_ptr<PixelFont> font;
};

TEST_F(MisakiFont, HalfAndFullWidthGlyphsOnAnEightPixelGrid) {
  EXPECT_EQ(font->Height(), 8);
  EXPECT_EQ(font->LineWidth("AB12"), 16);
  EXPECT_EQ(font->LineWidth("\xe3\x81\x82\xe3\x81\x84"), 16);  // あい
  Frontend::SurfacePtr s(font->Render("\xe3\x81\x82", 0, Engine::TextAlign::Left));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 8);
  EXPECT_EQ(s->h, 8);
  int on = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
      EXPECT_TRUE(p == 0 || p == 0xffffffffu) << "a pixel is either on or off";
      on += p != 0;
    }
  EXPECT_GT(on, 10);
}

TEST_F(MisakiFont, WrapsAtSpacesAndBreaksWordsWiderThanTheLine) {
  const struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"AB CD EF", 20, {"AB CD", "EF"}},
      {"AB CD EF", 8, {"AB", "CD", "EF"}},
      {"ABCDEFGH", 12, {"ABC", "DEF", "GH"}},
      {"AB\nCD EF", 100, {"AB", "CD EF"}},
      {"", 40, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(font->Lines(c.text, c.width), c.lines);
  }
}

TEST_F(MisakiFont, WrappedLinesAlignWithinTheWidestLine) {
  for (auto align : {Engine::TextAlign::Left, Engine::TextAlign::Center, Engine::TextAlign::Right}) {
    Frontend::SurfacePtr s(font->Render("ABCD\nAB", 0, align));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 16);
    EXPECT_EQ(s->h, 16);
    // The first column of the short second line that has ink.
    int first = s->w;
    for (int y = 8; y < 16; ++y)
      for (int x = 0; x < s->w; ++x)
        if (reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] != 0)
          first = std::min(first, x);
    int expected = align == Engine::TextAlign::Left ? 0 : align == Engine::TextAlign::Center ? 4 : 8;
    EXPECT_EQ(first, expected);
  }
}

}  // namespace
