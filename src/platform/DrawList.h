#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"

namespace Engine {

class Scene;
class Camera;

// What one frame shows, in render-target pixels (x right, y down), back to front.
struct DrawCommand {
  enum class Kind : int32_t { Image = 0, Rect = 1, Text = 2, Iris = 3 };
  Kind kind = Kind::Rect;
  const Image* image = nullptr;  // Image
  Rect dest;                     // Image, Rect: the area; Text: x,y is the anchor;
                                 // Iris: x,y the centre, width the radius in target pixels
  Color color;
  bool flipX = false;
  std::string text;  // Text
  TextAlign align = TextAlign::Center;
  int wrapWidth = 0;
  bool outline = false;
  Color outlineColor;
  int scale = 1;
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

struct DrawList {
  int targetWidth = 0, targetHeight = 0;
  Rect viewport;  // in target pixels; outside it the screen is bare
  Color background;
  std::vector<DrawCommand> commands;
  friend bool operator==(const DrawList&, const DrawList&) = default;
};

// The integer scale and render-target size for a screen: the content (135 x 240) fits whole
// at the largest integer scale, and the target covers the whole screen at that scale.
struct RenderTarget {
  int scale = 1;
  int width = 135, height = 240;
};
RenderTarget ComputeRenderTarget(int screenWidth, int screenHeight, int contentWidth = 135, int contentHeight = 240);

// Builds the draw list of the scene as its main camera sees it.
DrawList BuildDrawList(const Scene& scene, int targetWidth, int targetHeight);

// World point under a render-target pixel, through the scene's main camera.
Vec2 TargetToWorld(const Scene& scene, int targetWidth, int targetHeight, Vec2 targetPixel);

// The camera's viewport in render-target pixels (x right, y down), on whole pixels.
Rect ViewportPixels(const Camera& camera, int targetWidth, int targetHeight);

}  // namespace Engine
