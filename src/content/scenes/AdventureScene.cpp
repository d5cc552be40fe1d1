#include "content/Content.h"
#include "platform/TextLabel.h"

namespace Content {

// Placeholder until the scene is laid out.
void LayoutAdventure(Engine::Scene& scene) {
  auto& camera = scene.CreateObject("Camera");
  (void)camera;
  scene.CreateObject("Text").AddComponent<Engine::TextLabel>("Adventure");
}

}  // namespace Content
