/*
 * Builds the recurring pieces of a scene as small trees of child objects carrying sprites, labels
 * and touch areas. Child, Solid, Picture, Text and Tap do the single steps, and the panel, button
 * and popup builders combine them. The composite buttons take a base order and stack their layers
 * by adding small offsets to it, so neighbouring orders should be left free. The camera object has
 * to exist before a fade cover, which hangs on it, while the background is a scene object of its
 * own. Nothing is remembered between calls; callers keep the returned references to wire things
 * up.
 */
#include "content/scenes/LayoutKit.h"

#include "content/Sprites.h"
#include "platform/Camera.h"
#include "presentation/CameraFitController.h"
#include "presentation/TitleBackgroundController.h"

namespace Content::LayoutKit {

namespace {
constexpr float FRAME_HEIGHT = 22;
// Width of each end piece; the centre piece is stretched over the rest.
constexpr float FRAME_SIDE = 4;
// The touch area reaches 1 px beyond the frame on every side: 24 px tall.
constexpr float TOUCH_MARGIN = 2;
constexpr int BACKGROUND_TILE = 23;
// A fade from fully opaque takes 1 / 0.05 = 20 steps.
constexpr float FADE_IN_AMOUNT = 0.05f;

// Sits on the same object as the fade controller it refers to, and starts the fade on activation
// instead of during layout.
class FadeInOnActivate : public Engine::Component {
 public:
  explicit FadeInOnActivate(Script::FadeController& fc) : fc_(fc) {}
  void OnActivate() override { fc_.StartFadeIn(FADE_IN_AMOUNT); }

 private:
  Script::FadeController& fc_;
};

// Places the end pieces so their outer edges meet the given width. For width 52 the left piece is
// centred at -24 and covers -26 to -22, and the 44-wide centre covers -22 to 22. The fill uses the
// lowest order and spans -9 to 10 of the frame's -11 to 11, which leaves one unit at the top and
// two at the bottom.
void Frame(GameObject& area, float width, Color fill, int order) {
  const float half = width / 2;
  auto& left = Picture(Child(area, "FrameLeft", Vec3{-half + FRAME_SIDE / 2, 0, 0}), "ui/select/frame_left", order + 1);
  (void)left;
  auto& center = Picture(Child(area, "FrameCenter", Vec3{0, 0, 0}), "ui/select/frame_center", order + 1);
  center.size = Vec2{width - 2 * FRAME_SIDE, FRAME_HEIGHT};
  Picture(Child(area, "FrameRight", Vec3{half - FRAME_SIDE / 2, 0, 0}), "ui/select/frame_right", order + 1);
  // The frame's inside is open; the fill shows through it, a pixel up from the drop shadow.
  Solid(Child(area, "Fill", Vec3{0, 0.5f, 0}), Vec2{width - 2, FRAME_HEIGHT - 3}, fill, order);
}

}  // namespace

GameObject& Child(GameObject& parent, std::string name, Vec3 position) {
  GameObject& o = parent.CreateChild(std::move(name));
  o.transform.localPosition = position;
  return o;
}

Engine::Sprite& Solid(GameObject& o, Vec2 size, Color color, int order) {
  auto& s = o.AddComponent<Engine::Sprite>();
  s.solid = true;
  s.size = size;
  s.color = color;
  s.order = order;
  return s;
}

// Sets no size; Panel and Frame set one afterwards on the returned sprite where a piece has to
// stretch.
Engine::Sprite& Picture(GameObject& o, const std::string& sprite, int order) {
  return o.AddComponent<Engine::Sprite>(SpriteImage(sprite), order);
}

Engine::TextLabel& Text(GameObject& o, std::string text, Engine::TextAlign align, Color color, int order, int scale) {
  auto& t = o.AddComponent<Engine::TextLabel>(std::move(text), align, color, order);
  t.outline = true;
  t.scale = scale;
  return t;
}

void Panel(GameObject& o, float width, float height, int order) {
  // Centre lines of the 4-unit border strips. A 112 x 50 panel gives w = 54 and h = 23, so the
  // right strip covers 52 to 56 and the middle piece is 104 x 42. Width and height must be above
  // 8, or the stretched pieces get no size.
  const float w = width / 2 - 2, h = height / 2 - 2;
  struct Piece {
    const char* name;
    float x, y, sx, sy;
  } pieces[] = {
      {"ui/panel/c", 0, 0, width - 8, height - 8},
      {"ui/panel/t", 0, h, width - 8, 4},
      {"ui/panel/b", 0, -h, width - 8, 4},
      {"ui/panel/l", -w, 0, 4, height - 8},
      {"ui/panel/r", w, 0, 4, height - 8},
      {"ui/panel/tl", -w, h, 4, 4},
      {"ui/panel/tr", w, h, 4, 4},
      {"ui/panel/bl", -w, -h, 4, 4},
      {"ui/panel/br", w, -h, 4, 4},
  };
  // The nine pieces meet without overlapping, so they can all share one order. The sprite path
  // also serves as the child's name.
  for (const Piece& p : pieces) {
    auto& s = Picture(Child(o, p.name, Vec3{p.x, p.y, 0}), p.name, order);
    s.size = Vec2{p.sx, p.sy};
  }
}

Engine::TouchButton& Tap(GameObject& o, Vec2 size, int order, Press press, int value) {
  // The order goes to the collider as well, so that where areas overlap, as with a full-screen
  // area under a button, touch follows the same layering as drawing.
  o.AddComponent<Engine::BoxCollider2D>(size, order);
  auto& b = o.AddComponent<Engine::TouchButton>();
  b.onPress = std::move(press);
  b.pressValue = value;
  return b;
}

GameObject& FramedButton(GameObject& parent, std::string name, const std::string& text, Vec3 position, float width,
                         Color fill, int order, Press press, int value, const std::string& icon) {
  GameObject& o = Child(parent, std::move(name), position);
  GameObject& area = Child(o, "Area", Vec3{});
  Frame(area, width, fill, order);
  // With an icon the text moves 8 units right to make room at the left end.
  const float textX = icon.empty() ? 0.0f : 8.0f;
  Text(Child(o, "Text", Vec3{textX, 1, 0}), text, Engine::TextAlign::Center, BONE, order + 3);
  if (!icon.empty()) {
    // The icon stands at the left end, clear of the centred text.
    Picture(Child(o, "Icon", Vec3{-width / 2 + 14, 1, 0}), icon, order + 2);
  }
  Tap(Child(o, "Collider", Vec3{}), Vec2{width + TOUCH_MARGIN, FRAME_HEIGHT + TOUCH_MARGIN}, order, std::move(press),
      value);
  return o;
}

GameObject& PlainButton(GameObject& parent, std::string name, const std::string& text, Vec3 position, float width,
                        Color fill, int order, Press press, int value) {
  GameObject& o = Child(parent, std::move(name), position);
  Frame(Child(o, "Area", Vec3{}), width, fill, order);
  Text(Child(o, "Text", Vec3{0, 1, 0}), text, Engine::TextAlign::Center, BONE, order + 3);
  Tap(o, Vec2{width + TOUCH_MARGIN, FRAME_HEIGHT + TOUCH_MARGIN}, order, std::move(press), value);
  return o;
}

GameObject& IconButton(GameObject& parent, std::string name, const std::string& icon, Vec3 position, Vec2 size,
                       int order, Press press, int value) {
  GameObject& o = Child(parent, std::move(name), position);
  Solid(Child(o, "Edge", Vec3{}), size, INK, order);
  // The face is inset by one unit at the sides and top and two at the bottom. For a 22 x 22 button
  // it spans -9 to 10 vertically, and the light strip below covers 9 to 10, its topmost row.
  Solid(Child(o, "Face", Vec3{0, 0.5f, 0}), Vec2{size.x - 2, size.y - 3}, DUSK, order + 1);
  Solid(Child(o, "Light", Vec3{0, size.y / 2 - 1.5f, 0}), Vec2{size.x - 4, 1}, SLATE, order + 2);
  Picture(Child(o, "Icon", Vec3{0, 0.5f, 0}), icon, order + 3);
  // No margin is added here, unlike the framed buttons, so the given size is also the touch size.
  Tap(o, size, order, std::move(press), value);
  return o;
}

GameObject& Popup(GameObject& parent, std::string name, const std::string& message, float panelHeight) {
  GameObject& popup = Child(parent, std::move(name), Vec3{});
  // The dim layer takes every touch, so nothing under the popup reacts.
  GameObject& dim = Child(popup, "Dim", Vec3{});
  Solid(dim, COVER_SIZE, Color::Hex(0x0b0910, 0.65f), ORDER_POPUP_DIM);
  // A collider without a TouchButton: it catches the touch but triggers nothing.
  dim.AddComponent<Engine::BoxCollider2D>(COVER_SIZE, ORDER_POPUP_DIM);
  GameObject& panel = Child(popup, "Panel", Vec3{0.5f, 0, 0});
  Panel(panel, 124, panelHeight, ORDER_POPUP);
  auto& text = Text(Child(panel, "Message", Vec3{0, panelHeight / 2 - 22, 0}), message, Engine::TextAlign::Center, BONE,
                    ORDER_POPUP + 3);
  // Leaves 6 units free on each side of the 124-wide panel.
  text.wrapWidth = 112;
  // Deactivating the root hides the dim layer and panel together, including buttons the caller
  // adds later.
  popup.SetActive(false);
  return popup;
}

GameObject& CameraObject(Engine::Scene& scene, Color background) {
  GameObject& camera = scene.CreateObject("Camera");
  camera.AddComponent<Engine::Camera>().background = background;
  camera.AddComponent<Script::AdjustAspectCameraController>();
  return camera;
}

// Starts no fade itself: with startCovered the screen stays black until someone starts one on the
// returned controller. It has no collider, so it takes no touches.
Script::FadeController& FadeCover(GameObject& camera, bool startCovered) {
  GameObject& cover = Child(camera, "FadeCover", Vec3{});
  auto& sprite = Solid(cover, COVER_SIZE, Color{0, 0, 0, startCovered ? 1.0f : 0.0f}, ORDER_COVER);
  auto& fc = cover.AddComponent<Script::FadeController>();
  fc.fadeSprite = &sprite;
  return fc;
}

Script::FadeController& FadeInCover(GameObject& camera) {
  auto& fc = FadeCover(camera, true);
  // Added after FadeCover has set fadeSprite, so the controller is complete before a fade can
  // start.
  fc.gameObject().AddComponent<FadeInOnActivate>(fc);
  return fc;
}

GameObject& DriftingBackground(Engine::Scene& scene, Color tint) {
  GameObject& background = scene.CreateObject("Background");
  // One tile beyond the view on every side, plus the 23 units it drifts up and left, and the
  // extra height a tall phone shows.
  const int columns = 9, rows = 17;
  // The tile subtracted here is added back in the loop: left is -79, the first column is centred
  // at -56 with its edge at -67.5, and the ninth ends at 139.5.
  const float left = -VIEW_HALF_WIDTH + BACKGROUND_TILE / 2.0f - BACKGROUND_TILE;
  // Seventeen rows run from 190 down to -178, so the tiles cover 201.5 to -189.5 against a view of
  // 120 to -120.
  const float top = 190;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      GameObject& tile =
          Child(background, "Tile", Vec3{left + c * BACKGROUND_TILE + BACKGROUND_TILE, top - r * BACKGROUND_TILE, 0});
      auto& s = Picture(tile, "title/background", ORDER_BACKGROUND);
      s.color = tint;
    }
  // Placed on the tiles' parent, so that moving this one object moves the whole grid.
  background.AddComponent<Script::TitleBackgroundController>();
  return background;
}

}  // namespace Content::LayoutKit
