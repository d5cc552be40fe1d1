/*
 * Checks the compiled-in pictures against a list of name patterns and against the XPM format. Each
 * pattern is expanded into full names, and every name must exist at the listed size. The collected
 * names are then compared with the library's own list, whose pictures are each parsed line by line
 * and held to a fixed palette. A second test makes sure that names without a picture all share one
 * small placeholder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Sprites.h"

namespace {

// The pictures the scenes ask for, as listed in docs/sprites.md: a pattern may hold <theme>,
// <mark>, <dir8>, <dir4>, or <n0-8> style ranges, each expanded below.
struct Expected {
  // Every name the pattern expands to must have the same width and height, in pixels.
  const char* pattern;
  int width;
  int height;
};

// A pattern with several keys stands for every combination: "tile/<theme>/<mark>" gives 7 x 6 = 42
// names.
const Expected kExpected[] = {
    {"tile/<theme>/<mark>", 24, 24},
    {"tile/num/<0-8>", 24, 24},
    {"tile/item/recovery_<0-1>", 24, 24},
    {"dibo/wait_<0-1>", 24, 24},
    {"dibo/fall_<0-3>", 24, 24},
    {"dibo/hungry_<0-2>", 24, 24},
    {"dibo/spark_<0-1>", 24, 24},
    {"dibo/arrow/<dir8>", 8, 8},
    {"dibo/arrow/<dir8>_select", 8, 8},
    {"dibo/speech", 14, 14},
    {"dibo/speech_num/<0-8>", 14, 14},
    {"dibo/dsv_alert", 8, 8},
    {"dibo/recover_<0-2>", 24, 24},
    {"effect/spark_<0-1>", 24, 24},
    {"ui/button/round", 30, 30},
    {"ui/button/round_pressed", 30, 30},
    {"ui/icon/arrow_<dir4>", 16, 16},
    {"ui/icon/arrow_<dir4>_go", 16, 16},
    {"ui/icon/ng", 16, 16},
    {"ui/icon/spark", 16, 16},
    {"ui/icon/retire", 16, 16},
    {"ui/icon/eye", 16, 16},
    {"ui/stamina_frame", 52, 8},
    {"ui/gameover_retire", 40, 16},
    {"ui/panel/<piece>", 4, 4},
    {"ui/select/frame_left", 4, 22},
    {"ui/select/frame_center", 1, 22},
    {"ui/select/frame_right", 4, 22},
    {"ui/icon/lock", 12, 12},
    {"ui/icon/cleared", 12, 12},
    {"ui/icon/prev", 12, 12},
    {"ui/icon/next", 12, 12},
    {"ui/icon/play", 16, 16},
    {"ui/icon/records", 16, 16},
    {"ui/icon/settings", 16, 16},
    {"ui/icon/back", 16, 16},
    {"ui/icon/letter_up", 12, 8},
    {"ui/icon/letter_down", 12, 8},
    {"ui/icon/check_on", 12, 12},
    {"ui/icon/check_off", 12, 12},
    {"treasure/<rank>", 32, 32},
    {"treasure/<rank>_1", 32, 32},
    {"title/logo", 112, 40},
    {"title/background", 23, 23},
    {"tutorial/hand", 12, 12},
};

// Named keys are tried first, and anything else is read as a range with both ends included, so
// "0-8" gives nine choices. An unknown key records a failure and returns nothing, which makes its
// pattern expand to no names.
std::vector<std::string> Choices(const std::string& key) {
  if (key == "theme") return {"grassland", "snow", "ice", "sea", "sand", "iron", "dark"};
  if (key == "mark") return {"none", "dug", "ng", "mine", "exposed", "stairs"};
  if (key == "dir8") return {"left", "left_down", "left_up", "right", "right_down", "right_up", "down", "up"};
  if (key == "dir4") return {"left", "right", "up", "down"};
  if (key == "piece") return {"tl", "t", "tr", "l", "c", "r", "bl", "b", "br"};
  if (key == "rank") return {"easy", "normal", "hard", "ex"};
  int lo = 0, hi = 0;
  if (std::sscanf(key.c_str(), "%d-%d", &lo, &hi) == 2) {
    std::vector<std::string> out;
    for (int i = lo; i <= hi; ++i) out.push_back(std::to_string(i));
    return out;
  }
  ADD_FAILURE() << "unknown pattern key " << key;
  return {};
}

// Replaces the leftmost key and calls itself for the text after it. For "dibo/arrow/<dir8>_select"
// the head is "dibo/arrow/", a choice is "left" and the rest is "_select", giving
// "dibo/arrow/left_select". Each '<' needs its '>'.
std::vector<std::string> Expand(const std::string& pattern) {
  auto open = pattern.find('<');
  // Text without a key yields itself, even when empty. A pattern that ends in a key relies on
  // this: an empty list here would drop all its names.
  if (open == std::string::npos) return {pattern};
  auto close = pattern.find('>', open);
  std::vector<std::string> out;
  for (const std::string& choice : Choices(pattern.substr(open + 1, close - open - 1))) {
    for (const std::string& rest : Expand(pattern.substr(close + 1))) {
      out.push_back(pattern.substr(0, open) + choice + rest);
    }
  }
  return out;
}

// Colours are compared as text, so a picture must write them in lower case with six digits.
// "None", for transparent pixels, is let through separately.
const std::set<std::string> kPalette = {
    "#14101e", "#2a2240", "#45395e", "#6b6587", "#a7a3bd", "#e8e4f0", "#ffffff", "#0b0910", "#4a2f26", "#7a4a32",
    "#c29a5b", "#e8cf8f", "#2f5a2e", "#4f8a3a", "#9bd15a", "#d6f5a8", "#1d3557", "#2f6fa3", "#6cb8e6", "#c8f0ff",
    "#8f2f2a", "#d9482b", "#f29f3c", "#ffd94a", "#5e2b5c", "#c2546e", "#59616e", "#8f98a6",
};

// Reads an XPM array as SDL_image would: header, one colour line per key, then the rows. Returns
// what is wrong with it, or an empty string.
std::string XpmProblem(const Engine::Image& img, bool paletteOnly) {
  std::istringstream header(img.xpm[0]);
  int w = 0, h = 0, colours = 0, perPixel = 0;
  // Only one character per pixel is accepted, because the code below takes the first character of
  // a colour line as the whole key.
  if (!(header >> w >> h >> colours >> perPixel) || perPixel != 1) return "bad header";
  if (w != img.Width() || h != img.Height()) return "Width()/Height() disagree with the header";
  std::set<char> keys;
  for (int i = 1; i <= colours; ++i) {
    std::string line = img.xpm[i];
    // In "a c #14101e" the key is character 0, " c " fills 1 to 3 and the value starts at 4. The
    // length test comes first so that the value has at least one character.
    if (line.size() < 5 || line.substr(1, 3) != " c ") return "bad colour line: " + line;
    std::string value = line.substr(4);
    if (paletteOnly && value != "None" && !kPalette.count(value)) return "off-palette " + value;
    keys.insert(line[0]);
  }
  for (int y = 0; y < h; ++y) {
    // The rows follow the header and the colour lines: with 3 colours, row 0 is entry 4.
    std::string row = img.xpm[1 + colours + y];
    if (static_cast<int>(row.size()) != w) return "row " + std::to_string(y) + " has the wrong width";
    for (char ch : row) {
      if (!keys.count(ch)) return std::string("undefined pixel key '") + ch + "'";
    }
  }
  return "";
}

TEST(Sprites, EveryDocumentedSpriteExistsAtItsSizeInThePalette) {
  std::set<std::string> expected;
  for (const Expected& e : kExpected) {
    for (const std::string& name : Expand(e.pattern)) {
      SCOPED_TRACE(name);
      // Added before the existence check, so a picture that is not drawn is also reported against
      // SpriteNames at the end.
      expected.insert(name);
      if (!Content::HasSprite(name)) {
        ADD_FAILURE() << "not drawn";
        // Goes on with the next name, so one run reports every missing picture and no size is
        // checked on the placeholder.
        continue;
      }
      const Engine::Image* img = Content::SpriteImage(name);
      EXPECT_EQ(std::string(img->name), name);
      EXPECT_EQ(img->Width(), e.width);
      EXPECT_EQ(img->Height(), e.height);
    }
  }
  // Every compiled-in picture, listed or extra, is well-formed and drawn in the palette.
  std::set<std::string> seen;
  for (std::string_view name : Content::SpriteNames()) {
    SCOPED_TRACE(std::string(name));
    // insert reports false for a name already in the set, which is how a duplicate shows up.
    EXPECT_TRUE(seen.insert(std::string(name)).second) << "listed twice";
    EXPECT_EQ(XpmProblem(*Content::SpriteImage(name), true), "");
  }
  for (const std::string& name : expected) EXPECT_TRUE(seen.count(name)) << name << " missing from SpriteNames()";
}

TEST(Sprites, UnknownNameGivesThePlaceholder) {
  // Lookup is by the exact name: an empty name, a bare prefix, a trailing slash, an index one past
  // the last frame and a wrong capital must all miss.
  for (std::string_view name : {"", "tile/grassland", "tile/grassland/none/", "dibo/wait_2", "Tile/sea/dug"}) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(Content::HasSprite(name));
    const Engine::Image* img = Content::SpriteImage(name);
    ASSERT_NE(img, nullptr);
    // The same pointer, not just an equal picture: all misses share one image.
    EXPECT_EQ(img, Content::SpriteImage("no/such/sprite"));
    EXPECT_EQ(img->Width(), 8);
    EXPECT_EQ(img->Height(), 8);
    // The placeholder must be well-formed, but its colours may lie outside the palette.
    EXPECT_EQ(XpmProblem(*img, false), "");
  }
}

}  // namespace
