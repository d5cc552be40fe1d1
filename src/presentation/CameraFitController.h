#pragma once
#include "platform/Camera.h"
#include "platform/GameObject.h"

namespace Script {

// Fits the designed content into any screen once, on activation: a wider screen gets bars left
// and right; a taller one shows more of the world above and below.
class AdjustAspectCameraController : public Engine::Component {
 public:
  AdjustAspectCameraController();

  float contentsWidth;
  float contentsHeight;
  float pixelPerUnit;

  // Needs an Engine::Camera on the same object (std::logic_error otherwise).
  void OnActivate() override;
};

}  // namespace Script
