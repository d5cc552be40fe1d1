#pragma once
// Building blocks shared by the scene layouts: panels, framed
// buttons, popups with their dim layer, the fade cover and the drifting background.
#include <functional>
#include <string>

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "presentation/FadeController.h"

namespace Content::LayoutKit {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// The content is 135 x 240; the camera's object is the centre of the view (y up).
constexpr float VIEW_HALF_WIDTH = 67.5f;
constexpr float VIEW_HALF_HEIGHT = 120.0f;
// Larger than any view the camera fit can produce, so taller and wider screens are covered too.
constexpr Vec2 COVER_SIZE{1000, 1000};

// Draw (and touch) orders, back to front.
constexpr int ORDER_BACKGROUND = 0;
constexpr int ORDER_CONTENT = 100;
constexpr int ORDER_BUTTON = 200;
constexpr int ORDER_NOTIFY = 400;
constexpr int ORDER_POPUP_DIM = 500;
constexpr int ORDER_POPUP = 510;
constexpr int ORDER_SHIELD = 900;
constexpr int ORDER_COVER = 3000;

// Palette (art direction).
constexpr Color INK = Color::Hex(0x14101e);
constexpr Color NIGHT = Color::Hex(0x2a2240);
constexpr Color DUSK = Color::Hex(0x45395e);
constexpr Color SLATE = Color::Hex(0x6b6587);
constexpr Color MIST = Color::Hex(0xa7a3bd);
constexpr Color BONE = Color::Hex(0xe8e4f0);
constexpr Color SHADOW = Color::Hex(0x0b0910);
constexpr Color GOLD = Color::Hex(0xffd94a);
constexpr Color AMBER = Color::Hex(0xf29f3c);
constexpr Color LIME = Color::Hex(0x9bd15a);
constexpr Color LEAF = Color::Hex(0x4f8a3a);
constexpr Color MOSS = Color::Hex(0x2f5a2e);
constexpr Color SEA = Color::Hex(0x2f6fa3);
constexpr Color DEEP = Color::Hex(0x1d3557);
constexpr Color SKY = Color::Hex(0x6cb8e6);
constexpr Color RUST = Color::Hex(0x8f2f2a);
constexpr Color EMBER = Color::Hex(0xd9482b);
constexpr Color PLUM = Color::Hex(0x5e2b5c);
constexpr Color CLAY = Color::Hex(0x7a4a32);

using Press = std::function<void(int)>;

GameObject& Child(GameObject& parent, std::string name, Vec3 position);
Engine::Sprite& Solid(GameObject& o, Vec2 size, Color color, int order);
Engine::Sprite& Picture(GameObject& o, const std::string& sprite, int order);
Engine::TextLabel& Text(GameObject& o, std::string text, Engine::TextAlign align, Color color, int order,
                        int scale = 1);

// A framed panel of the nine ui/panel pieces, centred on `o`.
void Panel(GameObject& o, float width, float height, int order);

// A touch area of `size` on `o` that calls `press` with `value` when pressed.
Engine::TouchButton& Tap(GameObject& o, Vec2 size, int order, Press press, int value);

// A wide framed button: "Text", "Area" with "FrameLeft", "FrameCenter", "FrameRight" and "Fill",
// and "Collider" (taking the touch, a little larger than the frame). `icon` (may be empty) sits
// left of the text.
GameObject& FramedButton(GameObject& parent, std::string name, const std::string& text, Vec3 position, float width,
                         Color fill, int order, Press press, int value, const std::string& icon = "");

// The same frame with the text and the collider on the button object itself, for buttons whose
// whole subtree dims and blinks together (ButtonController) and which darken while held.
GameObject& PlainButton(GameObject& parent, std::string name, const std::string& text, Vec3 position, float width,
                        Color fill, int order, Press press, int value);

// A square arrow or icon button at least 22 x 22: a small frame with `icon` in it.
GameObject& IconButton(GameObject& parent, std::string name, const std::string& icon, Vec3 position, Vec2 size,
                       int order, Press press, int value);

// A popup: a dim layer that takes every touch, and a framed panel in the centre with `message`.
// Buttons are added by the caller under the returned popup's child "Panel". Hidden at start.
GameObject& Popup(GameObject& parent, std::string name, const std::string& message, float panelHeight);

// The camera with the aspect fit; its object is named "Camera".
GameObject& CameraObject(Engine::Scene& scene, Color background);

// A full-screen cover on the camera and its fade controller; opaque when `startCovered`.
Script::FadeController& FadeCover(GameObject& camera, bool startCovered);
// The same for a scene whose controller starts no fade of its own: the scene still fades in
// from black (0.05 per fixed step), as every scene the game switches to does.
Script::FadeController& FadeInCover(GameObject& camera);

// The title background tile repeated over more than the view, drifting (TitleBackgroundController).
GameObject& DriftingBackground(Engine::Scene& scene, Color tint);

}  // namespace Content::LayoutKit
