#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DrawList.h"

namespace Frontend {

// The game's one pixel font, read with FreeType and drawn one bit per pixel: every glyph is an
// exact grid of on/off pixels, so texts stay crisp at any whole scale. Line layout (advances,
// word wrap at spaces, alignment of wrapped lines) is done here rather than by a text shaper:
// the game's texts are Japanese kana and kanji, digits and Latin capitals, none of which need one.
class PixelFont {
 public:
  // Throws std::runtime_error naming the file when it cannot be read as a font.
  PixelFont(const std::filesystem::path& file, int pixels);
  ~PixelFont();
  PixelFont(const PixelFont&) = delete;
  PixelFont& operator=(const PixelFont&) = delete;

  int Height() const { return ascent_ - descent_; }
  int LineSkip() const { return lineSkip_; }

  // The lines a text is laid out in: split at '\n', and with `wrapWidth` > 0 broken at spaces so
  // that no line is wider than it (a word wider than the whole width is broken between glyphs).
  std::vector<std::string> Lines(const std::string& text, int wrapWidth);
  int LineWidth(const std::string& line);

  // The text in white on transparent (ARGB8888), lines aligned within the widest one. An empty
  // text still has the font's height and a width of one pixel, so it can become a texture.
  SDL_Surface* Render(const std::string& text, int wrapWidth, Engine::TextAlign align);

 private:
  struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> bits;  // one byte per pixel, rows * width
  };
  const Glyph& GlyphFor(char32_t code);
  void DrawLine(SDL_Surface* s, const std::string& line, int x, int y);

  struct Face;
  std::unique_ptr<Face> face_;
  int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The code points of a UTF-8 text; a malformed byte reads as U+FFFD so a bad text still shows.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace Frontend
