/*
 * Lays out and draws text from one FreeType face at one pixel size. Render splits the text with
 * Lines, measures each line, makes a surface to fit and has DrawLine set the pixels. Measuring and
 * drawing both go through DecodeUtf8 and GlyphFor, so they agree on advances, and GlyphFor keeps
 * each glyph it has rasterised for the life of the font. Since that cache grows even while
 * measuring, the layout methods are not const.
 */
#include "platform/sdl/PixelFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace Frontend {

namespace {

// 26.6 fixed point to whole pixels, rounded up as font metrics are.
int Ceil26(FT_Pos v) {
  // 64 units make a pixel: 64 gives 1 and 65 gives 2.
  return static_cast<int>((v + 63) >> 6);
}
// Rounds towards minus infinity, so a descender of -130 becomes -3 and Height() has room for its
// lowest pixels.
int Floor26(FT_Pos v) {
  return static_cast<int>(v >> 6);
}

// Expects code points as DecodeUtf8 yields them and checks none itself. U+3042 becomes the bytes
// e3 81 82.
std::string EncodeUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
  constexpr char32_t BAD = 0xfffd;
  std::u32string out;
  size_t i = 0, n = text.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes the lead byte announces, or -1 when it cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= n) {
      out += BAD;
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1f, 0x0f or 0x07 for 1, 2 or 3 extra
    // bytes.
    char32_t c = extra == 0 ? b : b & (0x3f >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cont & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (cont & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t MIN[] = {0, 0x80, 0x800, 0x10000};
    // Only one byte is skipped on failure, so reading picks up at the next possible start. The
    // overlong pair c0 80 decodes to 0, below the minimum 0x80, and yields two U+FFFD, one for
    // each byte.
    if (!ok || c < MIN[extra] || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) {
      out += BAD;
      ++i;
      continue;
    }
    out += c;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

struct PixelFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes before the library that owns it. The null checks matter when the PixelFont
  // constructor throws midway: face_ is already built by then and is still destroyed.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

PixelFont::PixelFont(const std::filesystem::path& file, int pixels) : face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) throw std::runtime_error("cannot start FreeType");
  if (FT_New_Face(face_->library, file.string().c_str(), 0, &face_->face) != 0)
    throw std::runtime_error("cannot read the font " + file.string());
  if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixels)) != 0)
    throw std::runtime_error("the font " + file.string() + " has no " + std::to_string(pixels) + " px size");
  const FT_Size_Metrics& m = face_->face->size->metrics;
  ascent_ = Ceil26(m.ascender);
  descent_ = Floor26(m.descender);
  // At least the full height, so that the boxes of neighbouring lines do not overlap.
  lineSkip_ = std::max(Height(), Ceil26(m.height));
}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares that type.
PixelFont::~PixelFont() = default;

// The returned reference stays valid as more glyphs are added, since unordered_map does not move
// its elements. A glyph that fails to load is cached empty with advance 0: it draws nothing and is
// not tried again.
const PixelFont::Glyph& PixelFont::GlyphFor(char32_t code) {
  auto found = glyphs_.find(code);
  if (found != glyphs_.end()) return found->second;
  Glyph g;
  FT_Face f = face_->face;
  FT_UInt index = FT_Get_Char_Index(f, code);
  if (index == 0 && code != 0x3000 && code != ' ') index = FT_Get_Char_Index(f, 0xfffd);
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
    FT_GlyphSlot s = f->glyph;
    const FT_Bitmap& b = s->bitmap;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.rows = static_cast<int>(b.rows);
    // Rounded to the nearest pixel: 544 units, 8.5 pixels, give 9.
    g.advance = static_cast<int>((s->advance.x + 32) >> 6);
    g.bits.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
      for (int x = 0; x < g.width; ++x) {
        // In a mono bitmap the leftmost pixel is the highest bit: x = 10 is byte 1, mask 0x20.
        // Other bitmaps count as on from half coverage.
        bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0 : row[x] >= 128;
        g.bits[static_cast<size_t>(y * g.width + x)] = on ? 1 : 0;
      }
    }
  }
  return glyphs_.emplace(code, std::move(g)).first->second;
}

int PixelFont::LineWidth(const std::string& line) {
  int w = 0;
  for (char32_t c : DecodeUtf8(line)) w += GlyphFor(c).advance;
  return w;
}

// Returns at least one line, which Render's height relies on. An empty paragraph gives an empty
// line, so "A\n" yields "A" and "".
std::vector<std::string> PixelFont::Lines(const std::string& text, int wrapWidth) {
  std::vector<std::string> lines;
  std::u32string all = DecodeUtf8(text);
  auto width = [&](const std::u32string& s) {
    int w = 0;
    for (char32_t c : s) w += GlyphFor(c).advance;
    return w;
  };
  size_t start = 0;
  while (true) {
    size_t end = all.find(U'\n', start);
    std::u32string paragraph = all.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    if (wrapWidth <= 0) {
      lines.push_back(EncodeUtf8(paragraph));
    } else {
      // Greedy: as many words on a line as fit; the space where a line breaks is dropped.
      std::u32string line;
      size_t at = 0;
      // Tells a paragraph's first word from a line that is empty because the text began with a
      // space; that space is kept.
      bool any = false;
      while (at <= paragraph.size()) {
        size_t space = paragraph.find(U' ', at);
        std::u32string word =
            paragraph.substr(at, space == std::u32string::npos ? std::u32string::npos : space - at);
        std::u32string joined = line.empty() && !any ? word : line + U' ' + word;
        // With glyphs 8 wide and a width of 24, "AB CD" measures 40, so "AB" is pushed and "CD"
        // starts the next line.
        if (width(joined) <= wrapWidth || (line.empty() && !any && word.empty())) {
          line = std::move(joined);
        } else {
          if (any || !line.empty()) lines.push_back(EncodeUtf8(line));
          line.clear();
          // A word wider than the whole line is broken between its glyphs.
          while (width(word) > wrapWidth && word.size() > 1) {
            // Taking at least one glyph guarantees progress, so a single glyph wider than the line
            // stands alone. At 8 per glyph and a width of 24, "ABCDE" gives "ABC", and "DE" stays
            // open for the words that follow.
            size_t fit = 1;
            while (fit < word.size() && width(word.substr(0, fit + 1)) <= wrapWidth) ++fit;
            lines.push_back(EncodeUtf8(word.substr(0, fit)));
            word.erase(0, fit);
          }
          line = std::move(word);
        }
        any = true;
        if (space == std::u32string::npos) break;
        at = space + 1;
      }
      lines.push_back(EncodeUtf8(line));
    }
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return lines;
}

void PixelFont::DrawLine(SDL_Surface* s, const std::string& line, int x, int y) {
  for (char32_t c : DecodeUtf8(line)) {
    const Glyph& g = GlyphFor(c);
    // `y` is the top of the line and ascent_ leads down to the baseline, from which g.top counts
    // up: with ascent 10 and top 8 the glyph starts at row y + 2.
    int gx = x + g.left, gy = y + ascent_ - g.top;
    for (int row = 0; row < g.rows; ++row) {
      int py = gy + row;
      if (py < 0 || py >= s->h) continue;
      auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + py * s->pitch);
      for (int col = 0; col < g.width; ++col) {
        int px = gx + col;
        // Only "on" pixels are written, so a glyph reaching into its neighbour's box erases
        // nothing there.
        if (px >= 0 && px < s->w && g.bits[static_cast<size_t>(row * g.width + col)]) out[px] = 0xffffffffu;
      }
    }
    x += g.advance;
  }
}

// The caller owns the surface; null means SDL could not create it.
SDL_Surface* PixelFont::Render(const std::string& text, int wrapWidth, Engine::TextAlign align) {
  std::vector<std::string> lines = Lines(text, wrapWidth);
  std::vector<int> widths;
  int w = 1;
  for (const std::string& l : lines) {
    widths.push_back(LineWidth(l));
    w = std::max(w, widths.back());
  }
  int n = static_cast<int>(lines.size());
  // The last line needs only its own height: three lines with a skip of 12 and a height of 10 take
  // 34.
  int h = (n - 1) * lineSkip_ + Height();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, 0);
  for (int i = 0; i < n; ++i) {
    int x = 0;
    if (align == Engine::TextAlign::Center) x = (w - widths[static_cast<size_t>(i)]) / 2;
    if (align == Engine::TextAlign::Right) x = w - widths[static_cast<size_t>(i)];
    DrawLine(s, lines[static_cast<size_t>(i)], x, i * lineSkip_);
  }
  return s;
}

}  // namespace Frontend
