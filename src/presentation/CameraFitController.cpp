/*
 * Chooses the camera's orthographic size and viewport by comparing the screen's height-to-width
 * ratio with the content's.
 */
#include "presentation/CameraFitController.h"

#include <stdexcept>

namespace Script {

AdjustAspectCameraController::AdjustAspectCameraController()
    : contentsWidth(135.0f), contentsHeight(240.0f), pixelPerUnit(1.0f) {}

void AdjustAspectCameraController::OnActivate() {
  auto* camera = gameObject().GetComponent<Engine::Camera>();
  if (!camera) throw std::logic_error("AdjustAspectCameraController needs a Camera on its object");

  const float screenHeight = static_cast<float>(Engine::Screen::height());
  const float screenWidth = static_cast<float>(Engine::Screen::width());
  camera->orthographicSize = contentsHeight * 0.5f / pixelPerUnit;

  const float screenRatio = screenHeight / screenWidth;
  const float contentRatio = contentsHeight / contentsWidth;
  if (screenRatio < contentRatio) {
    // The content's share of the screen width. On a 1080 by 1440 screen with the default content,
    // 135 / ((240 / 1440) * 1080) = 0.75, so each side bar takes 0.125.
    const float w = contentsWidth / ((contentsHeight / screenHeight) * screenWidth);
    camera->viewport = Engine::Rect{(1.0f - w) * 0.5f, 0.0f, w, 1.0f};
  } else {
    // Enlarges the view so that the full content width still fits: 1080 by 2400 gives a factor of
    // 1.25, from 120 to 150.
    camera->orthographicSize = (screenRatio / contentRatio) * camera->orthographicSize;
    camera->viewport = Engine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
  }
}

}  // namespace Script
