/*
 * Draws small command lists through the renderer with SDL's software backend and compares the
 * pixels that come out with exact colours. The helpers build a list and its commands in target
 * coordinates, Offscreen draws and presents the list into a memory surface, and Screen reads that
 * surface back. Most tests use a 135 x 240 target, either at scale 1 or blown up by 4 to 540 x
 * 960. The redraw test keeps one renderer alive through a chain of edits and holds its screen
 * against a fresh renderer's, so it depends on the order in which lists are shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "frontend/Pixels.h"
#include "platform/sdl/Renderer.h"

using Engine::Color;
using Engine::DrawCommand;
using Engine::DrawList;
using Engine::Rect;
using Frontend::PlaceTarget;
using Kind = DrawCommand::Kind;

namespace {

constexpr uint32_t BACKGROUND = 0x14101e;
constexpr uint32_t RED = 0xd9482b;
constexpr uint32_t GOLD = 0xffd94a;
constexpr uint32_t INK = 0x0b0910;

// A software renderer drawing into a plain surface of the given screen size.
class Offscreen {
 public:
  // The surface has to exist first because the software renderer draws straight into it. The
  // Renderer under test then receives plain pointers to the SDL renderer and the font, both of
  // which this object owns. SDL_Init(0) starts no subsystem, so no display is needed.
  Offscreen(int w, int h) {
    SDL_Init(0);
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
    font_ = std::make_unique<Frontend::PixelFont>(TestFontPath(), 8);
    draw_ = std::make_unique<Frontend::Renderer>(renderer_, font_.get());
  }
  // Takes everything down in reverse order of creation. The resets are spelled out because members
  // are destroyed only after this body has run, and draw_ would then outlive the SDL renderer it
  // was given.
  ~Offscreen() {
    draw_.reset();
    font_.reset();
    SDL_DestroyRenderer(renderer_);
    surface_.reset();
    // No SDL_Quit: it would end every subsystem, a window another renderer draws into included.
  }
  bool Ready() const { return renderer_ && font_; }
  Frontend::Renderer& Draw() { return *draw_; }
  // Screen reads the surface directly, so a list must be both drawn and presented before its
  // pixels are checked.
  void Show(const DrawList& list, int scale) {
    draw_->Draw(list, scale);
    draw_->Present();
  }
  uint32_t Screen(int x, int y) const { return PixelRgb(surface_.get(), x, y); }

 private:
  Frontend::SurfacePtr surface_;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Frontend::PixelFont> font_;
  std::unique_ptr<Frontend::Renderer> draw_;
};

DrawList List(int w, int h) {
  DrawList l;
  l.targetWidth = w;
  l.targetHeight = h;
  // The viewport covers the whole target by default; the clipping test narrows it afterwards.
  l.viewport = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
  l.background = Color::Hex(BACKGROUND);
  return l;
}

DrawCommand Fill(Rect r, uint32_t rgb) {
  DrawCommand c;
  c.kind = Kind::Rect;
  c.dest = r;
  c.color = Color::Hex(rgb);
  return c;
}

// Only the anchor point goes into dest, with no size: the alignment decides which part of the text
// lies on x, and y is the vertical middle of the line.
DrawCommand Text(std::string s, float x, float y, Engine::TextAlign a) {
  DrawCommand c;
  c.kind = Kind::Text;
  c.text = std::move(s);
  c.dest = Rect{x, y, 0, 0};
  c.align = a;
  c.color = Color::Hex(GOLD);
  return c;
}

}  // namespace

// The target size times the scale gives the wanted size, and half of any space left over becomes
// the offset. For a 600 wide screen that is 135 * 4 = 540 and (600 - 540) / 2 = 30. With a target
// of 138 the result is 552 on a 550 wide screen, and the offset stays 0 instead of turning
// negative.
TEST(PlaceTarget, ScalesByTheWholeFactorCentringARemainderAndCroppingAnOverhang) {
  struct Case {
    int sw, sh, tw, th, scale;
    SDL_Rect want;
  };
  const Case cases[] = {
      {540, 960, 135, 240, 4, {0, 0, 540, 960}},
      {550, 970, 138, 243, 4, {0, 0, 552, 972}},   // rounded-up target: the overhang is cut at right and bottom
      {600, 960, 135, 240, 4, {30, 0, 540, 960}},  // a target smaller than the screen sits in the middle
      {100, 100, 100, 100, 0, {0, 0, 100, 100}},   // a scale below 1 counts as 1
  };
  for (const auto& c : cases) {
    auto p = PlaceTarget(c.sw, c.sh, c.tw, c.th, c.scale);
    EXPECT_EQ(p.dest.x, c.want.x);
    EXPECT_EQ(p.dest.y, c.want.y);
    EXPECT_EQ(p.dest.w, c.want.w);
    EXPECT_EQ(p.dest.h, c.want.h);
  }
}

TEST(Renderer, DrawsAtContentResolutionAndScalesPixelCrisp) {
  Offscreen o(540, 960);
  ASSERT_TRUE(o.Ready());
  auto list = List(135, 240);
  list.commands.push_back(Fill(Rect{10, 20, 2, 1}, RED));
  o.Show(list, 4);
  // Target pixel (10, 20) and (11, 20) become the 8 x 4 block at (40, 80); nothing bleeds.
  for (int y = 80; y < 84; ++y)
    for (int x = 40; x < 48; ++x) ASSERT_EQ(o.Screen(x, y), RED) << x << "," << y;
  // These four points lie one screen pixel outside each edge of the block, so a blurred or shifted
  // edge shows up here.
  EXPECT_EQ(o.Screen(39, 80), BACKGROUND);
  EXPECT_EQ(o.Screen(48, 80), BACKGROUND);
  EXPECT_EQ(o.Screen(40, 79), BACKGROUND);
  EXPECT_EQ(o.Screen(40, 84), BACKGROUND);
}

TEST(Renderer, CommandsAreClippedToTheViewport) {
  Offscreen o(135, 240);
  ASSERT_TRUE(o.Ready());
  auto list = List(135, 240);
  // The viewport spans columns 20 to 114 (20 + 95 - 1), while the fill covers the whole target.
  // Red in column 19 or 115 would therefore mean that the clip was not applied.
  list.viewport = Rect{20, 0, 95, 240};
  list.commands.push_back(Fill(Rect{0, 0, 135, 240}, RED));
  o.Show(list, 1);
  EXPECT_EQ(o.Screen(19, 100), BACKGROUND);
  EXPECT_EQ(o.Screen(20, 100), RED);
  EXPECT_EQ(o.Screen(114, 100), RED);
  EXPECT_EQ(o.Screen(115, 100), BACKGROUND);
}

TEST(Renderer, IrisCoversTheViewportExceptItsCircle) {
  Offscreen o(135, 240);
  ASSERT_TRUE(o.Ready());
  auto list = List(135, 240);
  DrawCommand iris;
  iris.kind = Kind::Iris;
  // An iris reads dest in its own way: x and y are the centre of the hole and width is its radius,
  // here 30.
  iris.dest = Rect{67, 120, 30, 0};
  iris.color = Color::Hex(INK);
  list.commands.push_back(iris);
  o.Show(list, 1);
  EXPECT_EQ(o.Screen(67, 120), BACKGROUND);
  // The probes stay 2 px inside or outside the radius of 30, which leaves the exact rounding of
  // the circle's edge open. The diagonal one further down would fail if the hole were a square.
  EXPECT_EQ(o.Screen(67 + 28, 120), BACKGROUND);
  EXPECT_EQ(o.Screen(67, 120 - 28), BACKGROUND);
  EXPECT_EQ(o.Screen(67 + 32, 120), INK);
  EXPECT_EQ(o.Screen(67 + 22, 120 + 22), INK);  // outside the circle on the diagonal (31 px away)
  EXPECT_EQ(o.Screen(0, 0), INK);
  EXPECT_EQ(o.Screen(134, 239), INK);

  list.commands[0].dest.width = 0;  // closed: nothing of the view shows
  o.Show(list, 1);
  EXPECT_EQ(o.Screen(67, 120), INK);
}

TEST(Renderer, TextSitsOnItsAnchorByAlignmentInItsExactColour) {
  Offscreen o(135, 240);
  ASSERT_TRUE(o.Ready());
  struct Case {
    Engine::TextAlign align;
    float anchorX;
  };
  const Case cases[] = {
      {Engine::TextAlign::Left, 10}, {Engine::TextAlign::Center, 67}, {Engine::TextAlign::Right, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    auto list = List(135, 240);
    list.commands.push_back(Text("DIBO ディボ", c.anchorX, 100, c.align));
    o.Show(list, 1);
    // The search matches the exact colour, so a glyph pixel blended with the background would not
    // count as part of the box.
    Box b = FindColour([&](int x, int y) { return o.Screen(x, y); }, 135, 240, GOLD);
    ASSERT_GT(b.count, 20);
    SDL_Point size = o.Draw().TextSize("DIBO ディボ", 0);
    // The box ends are inclusive, hence the + 1. The font was opened at size 8, so the inked rows
    // may not exceed 8.
    EXPECT_LE(b.y1 - b.y0 + 1, 8);
    EXPECT_NEAR((b.y0 + b.y1) / 2.0, 100, 4);  // vertically centred on the anchor
    if (c.align == Engine::TextAlign::Left) {
      EXPECT_NEAR(b.x0, 10, 1);
    } else if (c.align == Engine::TextAlign::Right) {
      // The right anchor is an exclusive end: text anchored at 120 has its last pixel in column
      // 119.
      EXPECT_NEAR(b.x1, 119, 1);
    } else {
      // Adding 1 turns the inclusive right end into an edge: a box from 40 to 93 has its middle at
      // (40 + 93 + 1) / 2 = 67.
      EXPECT_NEAR((b.x0 + b.x1 + 1) / 2.0, 67, 1.5);
    }
    // The measured size may be wider than the ink but never narrower, so layout code can rely on
    // it as an upper bound.
    EXPECT_LE(b.x1 - b.x0 + 1, size.x);
  }
}

TEST(Renderer, OutlineRingsTheGlyphsAndScaleEnlargesThem) {
  Offscreen o(135, 240);
  ASSERT_TRUE(o.Ready());
  auto list = List(135, 240);
  auto plain = Text("A", 30, 50, Engine::TextAlign::Left);
  auto ringed = Text("A", 30, 150, Engine::TextAlign::Left);
  ringed.outline = true;
  ringed.outlineColor = Color::Hex(INK);
  ringed.scale = 2;
  list.commands = {plain, ringed};
  o.Show(list, 1);
  auto at = [&](int x, int y) { return o.Screen(x, y); };
  // The plain letter sits around row 50 and the ringed one around row 150. Splitting the search at
  // row 100 keeps the two apart although both are gold.
  Box small = FindColour(at, 135, 100, GOLD);
  Box big = FindColour(at, 135, 240, GOLD, 100);
  Box ring = FindColour(at, 135, 240, INK, 100);
  ASSERT_GT(small.count, 0);
  // Scale 2 turns each glyph pixel into a 2 x 2 block. The count being exactly four times as large
  // also shows that the outline covers none of the glyph.
  EXPECT_EQ(big.count, small.count * 4);
  ASSERT_GT(ring.count, 0);
  // The ring is one scaled pixel (2 px) wider than the glyphs on each side.
  EXPECT_EQ(ring.x0, big.x0 - 2);
  EXPECT_EQ(ring.x1, big.x1 + 2);
}

TEST(Renderer, ColourAlphaBlendsOverWhatIsBelow) {
  Offscreen o(135, 240);
  ASSERT_TRUE(o.Ready());
  auto list = List(135, 240);
  list.background = Color{0, 0, 0, 1};
  auto half = Fill(Rect{0, 0, 10, 10}, 0xffffff);
  half.color.a = 0.5f;
  list.commands.push_back(half);
  o.Show(list, 1);
  uint32_t p = o.Screen(5, 5);
  // White at half alpha over black gives about 127.5 in each channel. The result is grey, so
  // looking at the lowest byte is enough, and the tolerance allows for rounding.
  EXPECT_NEAR(static_cast<int>(p & 0xff), 128, 2);
}

TEST(Renderer, CaptureRepeatsEachTargetPixelByTheScale) {
  Offscreen o(540, 960);
  ASSERT_TRUE(o.Ready());
  auto list = List(135, 240);
  list.commands.push_back(Fill(Rect{1, 1, 1, 1}, RED));
  o.Show(list, 4);
  // The capture scale is independent of the scale on screen: the list was shown at 4, yet the shot
  // is 135 * 2 by 240 * 2. Target pixel (1, 1) fills shot pixels 2 to 3 both ways, so (1, 1) and
  // (4, 4) still belong to its neighbours.
  Frontend::SurfacePtr shot = o.Draw().Capture(2);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 270);
  EXPECT_EQ(shot->h, 480);
  EXPECT_EQ(PixelRgb(shot.get(), 1, 1), BACKGROUND);
  EXPECT_EQ(PixelRgb(shot.get(), 2, 2), RED);
  EXPECT_EQ(PixelRgb(shot.get(), 3, 3), RED);
  EXPECT_EQ(PixelRgb(shot.get(), 4, 4), BACKGROUND);
}

TEST(Renderer, TextCacheStaysBoundedWhenTextsKeepChanging) {
  Offscreen o(135, 240);
  ASSERT_TRUE(o.Ready());
  for (int second = 0; second < 1000; ++second) {
    auto list = List(135, 240);
    // Each pass makes a string not seen before, "00:0" to "00:999", so a cache that never dropped
    // anything would end with 1000 entries.
    list.commands.push_back(Text("00:" + std::to_string(second), 60, 10, Engine::TextAlign::Center));
    o.Show(list, 1);
  }
  EXPECT_LE(o.Draw().CachedTexts(), 300u);
}

namespace {

// An XPM picture of 4 x 4 pixels in three colours, one character per pixel. The blank character is
// transparent, which leaves a hole in the middle of the third row for whatever lies below to show
// through.
const char* const kChecker[] = {"4 4 3 1", "  c None", "a c #ffd94a", "b c #2f6fa3", "ab a", "ba b", "a  a", "bbbb"};
const Engine::Image kCheckerImage{"checker", kChecker};

DrawCommand Picture(float x, float y, float alpha = 1) {
  DrawCommand c;
  c.kind = Kind::Image;
  // The command keeps only a pointer, so the image has to outlive every list; it does, having
  // static storage.
  c.image = &kCheckerImage;
  c.dest = Rect{x, y, 8, 8};
  c.color = Color{1, 1, 1, alpha};
  return c;
}

}  // namespace

TEST(Renderer, RedrawingOnlyWhatChangedShowsWhatAFullDrawShows) {
  // Each step changes the last list a little; the screen drawn step by step must equal the
  // screen of the final list drawn from nothing, pixel for pixel.
  auto base = List(135, 240);
  // The steps below address these by index: 0 the band, 1 the sprite that moves, 2 the clock, 3
  // the picture under the veil, 4 the half-transparent veil itself.
  base.commands = {Fill(Rect{0, 0, 135, 40}, INK), Picture(10, 10), Text("12:34", 100, 20, Engine::TextAlign::Right),
                   Picture(60, 100), Fill(Rect{50, 90, 30, 30}, RED)};
  base.commands.back().color.a = 0.5f;
  // The steps add up, so each index refers to the list the previous step left behind. Erasing
  // entry 1 and later inserting another there puts the clock back at index 2 for the outline step.
  // Reordering the steps would make them edit other commands.
  std::vector<std::function<void(DrawList&)>> steps = {
      [](DrawList& l) { l.commands[1].dest.x += 3; },                    // a sprite moves
      [](DrawList& l) { l.commands[2].text = "12:35"; },                 // a clock ticks
      [](DrawList& l) { l.commands[3].color.a = 0.25f; },                // a picture fades under a veil
      [](DrawList& l) { l.commands.erase(l.commands.begin() + 1); },     // one goes away
      [](DrawList& l) { l.commands.insert(l.commands.begin() + 1, Picture(120, 200)); },  // one comes
      [](DrawList& l) { l.commands[2].outline = true; },                 // an outline appears
      [](DrawList& l) { l.commands[0].dest.y = 230; },                   // a band jumps far
      [](DrawList& l) {                                                  // the iris closes in
        DrawCommand iris;
        iris.kind = Kind::Iris;
        iris.dest = Rect{60, 100, 20, 0};
        iris.color = Color::Hex(INK);
        l.commands.push_back(iris);
      },
      [](DrawList& l) { l.commands.back().dest.width = 12; },
      [](DrawList& l) { l.background = Color::Hex(GOLD); },  // everything
  };
  Offscreen stepwise(540, 960);
  ASSERT_TRUE(stepwise.Ready());
  // The same steps drawn into a window's own surface, as the desktop's software path does.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // SDL picks its video driver when the subsystem starts, so the variable has to be set before
  // this call.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 540, 960, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  auto font = std::make_unique<Frontend::PixelFont>(TestFontPath(), 8);
  auto windowed = std::make_unique<Frontend::Renderer>(window, font.get());
  DrawList list = base;
  stepwise.Show(list, 4);
  windowed->Draw(list, 4);
  windowed->Present();
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i](list);
    stepwise.Show(list, 4);
    windowed->Draw(list, 4);
    windowed->Present();
    // A new renderer has no earlier frame to build on, so its screen is the reference for the two
    // that carry their state from step to step.
    Offscreen fresh(540, 960);
    fresh.Show(list, 4);
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    // One target pixel covers 4 x 4 screen pixels, so looking at every second row and column still
    // visits each target pixel, at a quarter of the cost.
    for (int y = 0; y < 960; y += 2)
      for (int x = 0; x < 540; x += 2) {
        ASSERT_EQ(stepwise.Screen(x, y), fresh.Screen(x, y)) << x << "," << y;
        ASSERT_EQ(PixelRgb(shown, x, y), fresh.Screen(x, y)) << "window " << x << "," << y;
      }
  }
  // The renderer draws into the window's surface and goes before the window, and the window goes
  // before the video subsystem.
  windowed.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The setting belongs to the whole process and would otherwise reach tests that run later.
  unsetenv("SDL_VIDEODRIVER");
}
