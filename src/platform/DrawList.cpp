/*
 * Flattens the scene tree into one frame's draw commands and works out the pixel grid they are
 * placed on. BuildDrawList makes a View from the main camera, lets Collect walk the roots and
 * append commands in tree order, then arranges them by order value. TargetToWorld runs the View
 * mapping backwards, so a touch lands on what was drawn only if both calls get the same target
 * size. Positions are rounded to whole pixels after projection, while the iris radius stays
 * fractional.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Scene.h"

namespace Engine {

// The draw walk asks every component of every object what it is, on every frame; the answer
// never changes, so it is found once and kept on the component.
struct ComponentKind {
  enum : uint8_t { Unknown = 0, Other = 1, SpriteKind = 2, TextKind = 3, IrisKind = 4, ButtonKind = 5 };
  // The first matching cast decides. A component that matches none is stored as Other, not left
  // Unknown, or the casts would run again on every frame.
  static uint8_t Of(const Component& c) {
    if (c.kind_ == Unknown) {
      if (dynamic_cast<const Sprite*>(&c))
        c.kind_ = SpriteKind;
      else if (dynamic_cast<const TextLabel*>(&c))
        c.kind_ = TextKind;
      else if (dynamic_cast<const IrisMask*>(&c))
        c.kind_ = IrisKind;
      else if (dynamic_cast<const TouchButton*>(&c))
        c.kind_ = ButtonKind;
      else
        c.kind_ = Other;
    }
    return c.kind_;
  }
};

namespace {

// Halves round upward on both sides of zero (2.5 gives 3, -2.5 gives -2), so something sliding
// across zero moves in even steps.
float Px(float v) { return std::floor(v + 0.5f); }

// How world units land on target pixels for one camera.
struct View {
  Rect vp;
  float ppu = 1;
  float centreX = 0, centreY = 0;  // target pixel under the camera's position
  Vec3 camera;

  View(const Camera& cam, int tw, int th) : vp(ViewportPixels(cam, tw, th)) {
    float size = cam.orthographicSize > 0 ? cam.orthographicSize : 1;
    // The size is half the visible height: a viewport 480 pixels tall with size 120 gives 480 /
    // 240 = 2 pixels per unit.
    ppu = vp.height / (2 * size);
    // The negated test also catches NaN. ToWorld divides by ppu, so it must not stay zero.
    if (!(ppu > 0)) ppu = 1;
    centreX = vp.x + vp.width / 2;
    centreY = vp.y + vp.height / 2;
    camera = cam.gameObject().transform.WorldPosition();
  }
  // World y runs up and pixel y down, hence the minus: with ppu 2 and centreY 240, a point 10
  // units above the camera lands at 220.
  Vec2 ToTarget(Vec3 w) const { return Vec2{centreX + (w.x - camera.x) * ppu, centreY - (w.y - camera.y) * ppu}; }
  Vec2 ToWorld(Vec2 p) const { return Vec2{camera.x + (p.x - centreX) / ppu, camera.y - (p.y - centreY) / ppu}; }
};

// Two parallel arrays: orders[i] belongs to commands[i], so both must grow together.
struct Entries {
  std::vector<int> orders;
  std::vector<DrawCommand> commands;
  void Add(int order, DrawCommand&& d) {
    orders.push_back(order);
    commands.push_back(std::move(d));
  }
};

// An object's own components come before its children, so at equal order children draw over their
// parent. `darken` is passed by value: it reaches descendants but not siblings.
void Collect(const GameObject& o, const View& view, bool darken, Entries& out) {
  if (!o.ActiveInHierarchy()) return;
  // Buttons are looked for in a pass of their own, so a sprite added before its button is darkened
  // too.
  for (auto& c : o.Components())
    if (ComponentKind::Of(*c) == ComponentKind::ButtonKind) {
      auto* b = static_cast<const TouchButton*>(c.get());
      if (b->IsHeld() && b->showPressed) darken = true;
    }
  const Vec3 world = o.transform.WorldPosition();
  const Vec2 at = view.ToTarget(world);
  for (auto& c : o.Components()) {
    if (!c->enabled) continue;
    const uint8_t kind = ComponentKind::Of(*c);
    if (kind == ComponentKind::SpriteKind) {
      auto* s = static_cast<const Sprite*>(c.get());
      if (s->color.a <= 0) continue;
      if (!s->solid && (!s->image || !s->image->xpm)) continue;
      DrawCommand d;
      d.kind = s->solid ? DrawCommand::Kind::Rect : DrawCommand::Kind::Image;
      d.image = s->solid ? nullptr : s->image;
      Vec2 size = s->DrawnSize();
      // The two flips cancel out: flipX on a sprite with negative x scale draws unmirrored.
      d.flipX = s->flipX != (size.x < 0);  // a negative x scale mirrors
      float w = std::fabs(size.x) * view.ppu, h = std::fabs(size.y) * view.ppu;
      if (w <= 0 || h <= 0) continue;
      // The pivot's y counts from the bottom edge but `top` is the upper one. With pivot y 0 the
      // sprite stands on its position, at.y - h; with 0.5 it is centred.
      float left = Px(at.x - s->pivot.x * w), top = Px(at.y - (1 - s->pivot.y) * h);
      d.dest = Rect{left, top, Px(w), Px(h)};
      d.color = s->color;
      if (darken) {
        d.color.r *= 0.75f;
        d.color.g *= 0.75f;
        d.color.b *= 0.75f;
      }
      out.Add(s->order, std::move(d));
    } else if (kind == ComponentKind::TextKind) {
      auto* t = static_cast<const TextLabel*>(c.get());
      if (t->color.a <= 0 || t->text.empty()) continue;
      DrawCommand d;
      d.kind = DrawCommand::Kind::Text;
      d.dest = Rect{Px(at.x), Px(at.y), 0, 0};
      d.color = t->color;
      d.text = t->text;
      d.align = t->align;
      d.wrapWidth = t->wrapWidth;
      d.outline = t->outline;
      d.outlineColor = t->outlineColor;
      // Glyphs scale by whole steps, at least 1: a label of scale 1 gets 1 at ppu 1.4 and 2 at ppu
      // 1.5.
      int glyphScale = static_cast<int>(Px(static_cast<float>(t->scale) * view.ppu));
      d.scale = glyphScale > 0 ? glyphScale : 1;
      out.Add(t->order, std::move(d));
    } else if (kind == ComponentKind::IrisKind) {
      auto* iris = static_cast<const IrisMask*>(c.get());
      if (iris->color.a <= 0) continue;
      DrawCommand d;
      d.kind = DrawCommand::Kind::Iris;
      float radius = iris->radius * o.transform.WorldScale().x * view.ppu;
      // A radius of zero or less still yields a command, with width 0.
      d.dest = Rect{Px(at.x), Px(at.y), radius > 0 ? radius : 0, 0};
      d.color = iris->color;
      out.Add(iris->order, std::move(d));
    }
  }
  for (auto& ch : o.Children()) Collect(*ch, view, darken, out);
}

}  // namespace

RenderTarget ComputeRenderTarget(int screenWidth, int screenHeight, int contentWidth, int contentHeight) {
  if (contentWidth <= 0) contentWidth = 135;
  if (contentHeight <= 0) contentHeight = 240;
  if (screenWidth <= 0) screenWidth = contentWidth;
  if (screenHeight <= 0) screenHeight = contentHeight;
  RenderTarget t;
  // The tighter side decides: 1000 x 1000 gives min(7, 4) = 4. A screen smaller than the content
  // keeps scale 1.
  t.scale = std::max(1, std::min(screenWidth / contentWidth, screenHeight / contentHeight));
  // Rounds up so the target leaves no uncovered strip: 541 pixels at scale 4 need 136, not 135.
  t.width = (screenWidth + t.scale - 1) / t.scale;
  t.height = (screenHeight + t.scale - 1) / t.scale;
  return t;
}

Rect ViewportPixels(const Camera& camera, int targetWidth, int targetHeight) {
  const Rect& v = camera.viewport;
  // Fractions measure from the bottom; target pixels run down from the top.
  float x0 = Px(v.x * targetWidth), x1 = Px((v.x + v.width) * targetWidth);
  // Edges are rounded rather than sizes, so viewports sharing an edge meet exactly: halves of a
  // 135 pixel width become 0 to 68 and 68 to 135.
  float top = Px((1 - v.y - v.height) * targetHeight), bottom = Px((1 - v.y) * targetHeight);
  return Rect{x0, top, x1 - x0, bottom - top};
}

DrawList BuildDrawList(const Scene& scene, int targetWidth, int targetHeight) {
  DrawList list;
  list.targetWidth = targetWidth;
  list.targetHeight = targetHeight;
  list.viewport = Rect{0, 0, static_cast<float>(targetWidth), static_cast<float>(targetHeight)};
  const Camera* cam = scene.MainCamera();
  if (!cam) {
    list.background = Color{0, 0, 0, 1};
    return list;
  }
  View view(*cam, targetWidth, targetHeight);
  list.viewport = view.vp;
  list.background = cam->background;
  Entries entries;
  for (auto& r : scene.Roots()) Collect(*r, view, false, entries);
  // Usually already in order; otherwise a stable sort of indices, not of whole commands.
  if (std::is_sorted(entries.orders.begin(), entries.orders.end())) {
    list.commands = std::move(entries.commands);
    return list;
  }
  std::vector<size_t> index(entries.orders.size());
  for (size_t i = 0; i < index.size(); ++i) index[i] = i;
  // Stability keeps tree order among equals: orders 5, 0, 5 give indices 1, 0, 2.
  std::stable_sort(index.begin(), index.end(),
                   [&](size_t a, size_t b) { return entries.orders[a] < entries.orders[b]; });
  list.commands.reserve(index.size());
  for (size_t i : index) list.commands.push_back(std::move(entries.commands[i]));
  return list;
}

Vec2 TargetToWorld(const Scene& scene, int targetWidth, int targetHeight, Vec2 targetPixel) {
  const Camera* cam = scene.MainCamera();
  // Without a camera the world origin sits at the target's centre, one unit per pixel.
  if (!cam) return Vec2{targetPixel.x - targetWidth / 2.0f, targetHeight / 2.0f - targetPixel.y};
  return View(*cam, targetWidth, targetHeight).ToWorld(targetPixel);
}

}  // namespace Engine
