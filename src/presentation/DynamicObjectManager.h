#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace Script::Common {

// Creating and destroying scene objects at run time, in the running scene.
struct DynamicObjectManager {
  // A new object built from the template in the active scene.
  static Engine::GameObject& DynamicInstantiate(const Engine::Template& source);
  // The same, placed at `position`. The engine draws no rotation, so only a rotation of 0
  // degrees is accepted; anything else raises std::logic_error rather than being ignored.
  static Engine::GameObject& DynamicInstantiate(const Engine::Template& source, Engine::Vec3 position,
                                                float rotationDegrees);
  // Removed at the end of the current hook pass.
  static void DynamicDestroy(Engine::GameObject& obj);
  // Removes only the component, as the engine's Destroy does.
  static void DynamicDestroy(Engine::Component& obj);
};

}  // namespace Script::Common
