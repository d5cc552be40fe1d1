/*
 * Checks how a scene becomes a list of draw commands in target pixels. ComputeRenderTarget first
 * turns a screen size into a small target and a whole scale; BuildDrawList then places the scene's
 * sprites, labels and masks in that target as its camera sees them, and TargetToWorld goes back
 * from a target pixel to the world. World y grows upwards from the camera's centre while target y
 * grows downwards from the top. The tests build a fresh scene each, activate it where they draw,
 * and compare exact rectangles, so a change in rounding shows up here.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/DrawList.h"
#include "platform/Scene.h"

using namespace Engine;

namespace {

const char* const TILE_XPM[] = {"24 24 1 1", ". c #ffffff", "........................"};
const Image TILE{"tile", TILE_XPM};

// The expected scale fits the smaller of width / 135 and height / 240, rounded down but at least
// 1. 1440 x 1920 gives 10 and 8, so 8, and the target widens to 1440 / 8 = 180. 100 x 100 would
// give 0 and is held at 1. For 541 x 961 the target size rounds up, 135.25 to 136 and 240.25 to
// 241, so no screen edge stays uncovered.
TEST(RenderTarget, LargestWholeScaleThatFitsAndATargetCoveringTheScreen) {
  struct Case {
    int w, h, scale, tw, th;
  } cases[] = {
      {540, 960, 4, 135, 240},   {1080, 1920, 8, 135, 240}, {1080, 2400, 8, 135, 300},
      {1440, 1920, 8, 180, 240}, {100, 100, 1, 100, 100},   {541, 961, 4, 136, 241},
  };
  for (auto& c : cases) {
    RenderTarget t = ComputeRenderTarget(c.w, c.h);
    EXPECT_EQ(t.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(t.width, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(t.height, c.th) << c.w << "x" << c.h;
  }
}

// The camera set-ups the aspect fitting produces (tall, taller, wide screen), a zoom and a
// viewport that starts above the bottom; a 24 x 24 tile at the world origin.
TEST(Camera, ViewportAndSizeMapWorldToTargetPixelsBothWays) {
  // Size is half the world height shown in the viewport, so 120 over 240 pixels is one pixel per
  // unit. The tile's centre falls on 67.5, its left edge on 55.5, which rounds to 56. In the wider
  // case the viewport starts at 0.125 * 180 = 22.5, rounded to 23, and the tile follows the
  // rounded start: 23 + 67.5 - 12 = 78.5, so 79. The top half squeezes 240 units into 120 pixels,
  // which halves the tile to 12.
  struct Case {
    const char* what;
    int screenW, screenH;
    float size;
    Rect viewport;
    Rect expectViewport;
    Rect expectTile;
    Vec2 cornerWorld;  // world point under the viewport's top-left pixel corner
  } cases[] = {
      {"same shape", 1080, 1920, 120, {0, 0, 1, 1}, {0, 0, 135, 240}, {56, 108, 24, 24}, {-67.5f, 120}},
      {"taller", 1080, 2400, 150, {0, 0, 1, 1}, {0, 0, 135, 300}, {56, 138, 24, 24}, {-67.5f, 150}},
      {"wider", 1440, 1920, 120, {0.125f, 0, 0.75f, 1}, {23, 0, 135, 240}, {79, 108, 24, 24}, {-67.5f, 120}},
      {"zoomed", 1080, 1920, 60, {0, 0, 1, 1}, {0, 0, 135, 240}, {44, 96, 48, 48}, {-33.75f, 60}},
      {"top half", 1080, 1920, 120, {0, 0.5f, 1, 0.5f}, {0, 0, 135, 120}, {62, 54, 12, 12}, {-135, 120}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene("S");
    auto& cam = scene.CreateObject("Camera").AddComponent<Camera>();
    cam.orthographicSize = c.size;
    cam.viewport = c.viewport;
    scene.CreateObject("Tile").AddComponent<Sprite>(&TILE);
    scene.Activate();
    RenderTarget t = ComputeRenderTarget(c.screenW, c.screenH);
    DrawList list = BuildDrawList(scene, t.width, t.height);
    EXPECT_EQ(list.viewport, c.expectViewport);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].dest, c.expectTile);
    Vec2 corner = TargetToWorld(scene, t.width, t.height, Vec2{c.expectViewport.x, c.expectViewport.y});
    EXPECT_NEAR(corner.x, c.cornerWorld.x, 0.51f);  // within the half pixel the viewport was rounded by
    EXPECT_NEAR(corner.y, c.cornerWorld.y, 1e-3f);
  }
}

// Camera and tile share the same x and y, so the tile lands where it does with both at the origin,
// and the target's centre maps back to the camera's position.
TEST(Camera, MovingTheCameraMovesTheWorldTheOtherWay) {
  Scene scene("S");
  scene.CreateObject("Camera").AddComponent<Camera>().transform().localPosition = {12, -24, -10};
  auto& tile = scene.CreateObject("Tile").AddComponent<Sprite>(&TILE);
  tile.transform().localPosition = {12, -24, 0};
  scene.Activate();
  DrawList list = BuildDrawList(scene, 135, 240);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].dest, (Rect{56, 108, 24, 24}));
  Vec2 w = TargetToWorld(scene, 135, 240, Vec2{67.5f, 120});
  EXPECT_EQ(w, (Vec2{12, -24}));
}

TEST(DrawList, SortedStablyByOrderSkippingWhatCannotBeSeen) {
  Scene scene("S");
  auto& cam = scene.CreateObject("Camera").AddComponent<Camera>();
  cam.background = Color::Hex(0x102030);
  GameObject& a = scene.CreateObject("A");
  a.AddComponent<Sprite>(&TILE, 5);
  // Added after the order 5 sprite and without an order of its own, yet expected first in the
  // list: the order decides before the sequence of creation does.
  auto& fill = a.AddComponent<Sprite>();
  fill.solid = true;
  fill.size = {10, 4};
  fill.pivot = {0, 0};  // left-bottom at the object
  a.CreateChild("Label").AddComponent<TextLabel>("Hi", TextAlign::Left, Color{1, 1, 1, 1}, 5);
  // From here to the hidden object come the four that must leave no command: zero alpha, neither
  // image nor solid fill, a disabled component, and an inactive object.
  scene.CreateObject("Clear").AddComponent<Sprite>(&TILE).color.a = 0;
  scene.CreateObject("NoImage").AddComponent<Sprite>();
  scene.CreateObject("Disabled").AddComponent<Sprite>(&TILE).enabled = false;
  GameObject& hidden = scene.CreateObject("Hidden");
  hidden.AddComponent<Sprite>(&TILE);
  hidden.SetActive(false);
  auto& iris = scene.CreateObject("Iris").AddComponent<IrisMask>();
  iris.transform().localScale = {3, 3};
  scene.Activate();

  DrawList list = BuildDrawList(scene, 135, 240);
  EXPECT_EQ(list.background, Color::Hex(0x102030));
  ASSERT_EQ(list.commands.size(), 4u);
  EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Rect);
  EXPECT_EQ(list.commands[0].dest, (Rect{68, 116, 10, 4}));  // 67.5 rounds up; bottom at y 120
  // Image and label share order 5, so they keep tree order, the object's own sprite ahead of its
  // child's label.
  EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Image);
  EXPECT_EQ(list.commands[2].kind, DrawCommand::Kind::Text);
  EXPECT_EQ(list.commands[2].text, "Hi");
  EXPECT_EQ(list.commands[2].align, TextAlign::Left);
  EXPECT_EQ(list.commands[3].kind, DrawCommand::Kind::Iris);
  EXPECT_EQ(list.commands[3].dest.width, 24);  // radius 8 at scale 3
}

TEST(DrawList, HeldButtonDarkensItsSpritesAndItsChildren) {
  Scene scene("S");
  scene.CreateObject("Camera").AddComponent<Camera>();
  GameObject& b = scene.CreateObject("Button");
  b.AddComponent<Sprite>(&TILE).color = Color{1, 0.8f, 0.4f, 0.5f};
  auto& button = b.AddComponent<TouchButton>();
  b.CreateChild("Icon").AddComponent<Sprite>(&TILE);
  scene.Activate();
  button.Press(0);
  DrawList list = BuildDrawList(scene, 135, 240);
  ASSERT_EQ(list.commands.size(), 2u);
  // Holding multiplies red, green and blue by 0.75 and leaves alpha alone: 0.8 becomes 0.6, and
  // 0.5 alpha stays.
  EXPECT_EQ(list.commands[0].color, (Color{0.75f, 0.6f, 0.3f, 0.5f}));
  EXPECT_EQ(list.commands[1].color, (Color{0.75f, 0.75f, 0.75f, 1}));
  // The button is still held here, so the icon's return to white comes from the flag and not from
  // a release.
  button.showPressed = false;
  EXPECT_EQ(BuildDrawList(scene, 135, 240).commands[1].color, (Color{1, 1, 1, 1}));
}

TEST(DrawList, SceneWithoutACameraShowsNothing) {
  Scene scene("S");
  scene.CreateObject("Tile").AddComponent<Sprite>(&TILE);
  scene.Activate();
  EXPECT_TRUE(BuildDrawList(scene, 135, 240).commands.empty());
}

TEST(Camera, MainCameraIsTheFirstEnabledOneOnAnActiveObject) {
  Scene scene("S");
  GameObject& off = scene.CreateObject("Off");
  off.AddComponent<Camera>();
  off.SetActive(false);
  scene.CreateObject("Disabled").AddComponent<Camera>().enabled = false;
  auto& main = scene.CreateObject("Main").AddComponent<Camera>();
  scene.CreateObject("Later").AddComponent<Camera>();
  // The scene is never activated, so the lookup has to work from the enabled and active flags
  // alone.
  EXPECT_EQ(scene.MainCamera(), &main);
}

}  // namespace
