#pragma once
// The scene tests look for what a player can see: the first object of a name that is shown
// (active with all its parents), anywhere in the scene. Hidden objects of the same name are
// passed over, unlike Scene::Find.
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"

inline Engine::GameObject* ShownIn(Engine::GameObject& o, const std::string& name) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (o.name == name) return &o;
  for (auto& c : o.Children())
    if (Engine::GameObject* f = ShownIn(*c, name)) return f;
  return nullptr;
}

inline Engine::GameObject* ShownObject(const Engine::Scene& scene, const std::string& name) {
  for (auto& root : scene.Roots())
    if (Engine::GameObject* f = ShownIn(*root, name)) return f;
  return nullptr;
}
