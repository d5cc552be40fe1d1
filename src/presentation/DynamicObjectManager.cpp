/*
 * Passes creation to the active scene and removal to the scene that owns the object, so an object
 * can be destroyed even when its scene is not the active one.
 */
#include "presentation/DynamicObjectManager.h"

#include <stdexcept>

#include "platform/Runtime.h"

namespace Script::Common {

namespace {

Engine::Scene& ActiveScene() {
  // HasCurrent is asked before Current, so a missing runtime and a missing scene end in the same
  // logic_error.
  Engine::Scene* scene = Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().Scenes().Active() : nullptr;
  if (!scene) throw std::logic_error("no scene is running");
  return *scene;
}

}  // namespace

Engine::GameObject& DynamicObjectManager::DynamicInstantiate(const Engine::Template& source) {
  return ActiveScene().Instantiate(source);
}

Engine::GameObject& DynamicObjectManager::DynamicInstantiate(const Engine::Template& source, Engine::Vec3 position,
                                                             float rotationDegrees) {
  // Compared exactly, so 360 is refused too.
  if (rotationDegrees != 0.0f) throw std::logic_error("objects cannot be rotated");
  return ActiveScene().Instantiate(source, position);
}

void DynamicObjectManager::DynamicDestroy(Engine::GameObject& obj) {
  obj.GetScene().Destroy(obj);
}

void DynamicObjectManager::DynamicDestroy(Engine::Component& obj) {
  obj.gameObject().GetScene().Destroy(obj);
}

}  // namespace Script::Common
