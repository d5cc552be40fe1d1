#include "platform/Scene.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/Camera.h"

namespace Engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  pendingDestroyObjects_.clear();
  pendingDestroyComponents_.clear();
  while (!roots_.empty()) {
    auto r = std::move(roots_.back());
    roots_.pop_back();
    r.reset();
  }
}

GameObject& Scene::CreateObject(std::string objectName) {
  roots_.push_back(std::make_unique<GameObject>(*this, std::move(objectName), nullptr));
  hookListDirty_ = true;
  return *roots_.back();
}

namespace {
GameObject* FindIn(const ObjectList& list, std::string_view name) {
  for (auto& o : list) {
    if (o->IsDestroyed()) continue;
    if (o->name == name) return o.get();
    if (GameObject* f = FindIn(o->Children(), name)) return f;
  }
  return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view objectName) const { return FindIn(roots_, objectName); }

GameObject& Scene::Instantiate(const Template& t, GameObject* parent) { return InstantiateAt(t, parent, nullptr); }

GameObject& Scene::Instantiate(const Template& t, Vec3 position) { return InstantiateAt(t, nullptr, &position); }

GameObject& Scene::InstantiateAt(const Template& t, GameObject* parent, const Vec3* position) {
  GameObject& root = parent ? parent->CreateChild(t.name) : CreateObject(t.name);
  root.held_ = true;
  root.RefreshHierarchy();
  try {
    // Placed before the build, so the template's own code sees where the object stands.
    if (position) root.transform.localPosition = *position;
    if (t.build) t.build(root);
  } catch (...) {
    // A half-built object would be live with missing parts: take it away again.
    root.held_ = false;
    Destroy(root);
    throw;
  }
  root.held_ = false;
  root.RefreshHierarchy();
  if (activated_ && root.activeInHierarchy_) {
    PassScope scope(*this);
    root.PropagateActivation(true);
  }
  return root;
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  object.MarkDestroyed();
  object.RefreshHierarchy();
  pendingDestroyObjects_.push_back(&object);
  if (!IsInHookPass()) FlushDestroyed();
}

void Scene::Destroy(Component& component) {
  if (component.destroyRequested_ || component.gameObject().destroyed_) return;
  component.destroyRequested_ = true;
  pendingDestroyComponents_.push_back(&component);
  if (!IsInHookPass()) FlushDestroyed();
}

void Scene::FlushDestroyed() {
  if (IsInHookPass() || flushing_) return;  // the loop below picks up what hooks request meanwhile
  flushing_ = true;
  struct Reset {
    bool& f;
    ~Reset() { f = false; }
  } reset{flushing_};
  PassScope scope(*this);  // hooks run below; their destroys join this loop
  while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
    // Swapped, not moved: both lists keep their capacity for the next destroy.
    std::vector<Component*>& comps = flushComponents_;
    comps.swap(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (Component* c : comps) {
      GameObject& owner = c->gameObject();
      if (owner.destroyed_) continue;  // goes with its object below
      if (c->activeHooked_) {
        c->activeHooked_ = false;
        c->OnDeactivate();
      }
      c->StopAllRoutines();
      auto& list = owner.components_;
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
          auto doomed = std::move(list[i]);
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          ++owner.componentsVersion_;
          hookListDirty_ = true;
          doomed.reset();
          break;
        }
    }
    comps.clear();
    std::vector<GameObject*>& objs = flushObjects_;
    objs.swap(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    // Only the topmost of each destroyed subtree is removed; the rest goes with it.
    std::vector<GameObject*>& tops = flushTops_;
    tops.clear();
    for (GameObject* o : objs)
      if (!o->parent_ || !o->parent_->destroyed_) tops.push_back(o);
    objs.clear();
    for (size_t k = 0; k < tops.size(); ++k) tops[k]->PropagateActivation(false);
    // Taken out of their lists first (the slots go empty), each list is closed up once however
    // many of its objects go (a floor's tiles leave together), and then the objects are
    // destroyed in the order they were asked for. No hook runs while a list has empty slots.
    std::vector<std::unique_ptr<GameObject>>& doomed = flushDoomed_;
    std::vector<ObjectList*>& touched = flushLists_;
    doomed.resize(tops.size());
    ObjectList* last = nullptr;
    size_t hint = 0;
    for (size_t k = 0; k < tops.size(); ++k) {
      GameObject* o = tops[k];
      ObjectList& list = o->parent_ ? o->parent_->children_ : roots_;
      if (&list != last) {
        hint = 0;
        last = &list;
        if (std::find(touched.begin(), touched.end(), &list) == touched.end()) touched.push_back(&list);
      }
      // Searched from where the previous one was: objects are usually removed in list order.
      const size_t n = list.size();
      size_t i = hint < n ? hint : 0;
      for (size_t seen = 0; seen < n && list[i].get() != o; ++seen) i = i + 1 < n ? i + 1 : 0;
      if (n && list[i].get() == o) {
        doomed[k] = std::move(list[i]);
        hint = i + 1;
      }
    }
    for (ObjectList* list : touched) list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    if (!touched.empty()) hookListDirty_ = true;
    touched.clear();
    for (auto& d : doomed) d.reset();
    doomed.clear();
    tops.clear();
  }
}

Camera* Scene::MainCamera() const {
  Camera* found = nullptr;
  std::function<bool(const GameObject&)> walk = [&](const GameObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    for (auto& c : o.Components())
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled) {
        found = cam;
        return true;
      }
    for (auto& ch : o.Children())
      if (walk(*ch)) return true;
    return false;
  };
  for (auto& r : roots_)
    if (walk(*r)) break;
  return found;
}

void Scene::Activate() {
  if (activated_) return;
  activated_ = true;
  PassScope scope(*this);
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]->activeInHierarchy_) roots_[i]->PropagateActivation(true);
}

void Scene::DeactivateAll() {
  // The scene is going away: everything counts as destroyed, so hooks see it inactive and
  // whatever they request of it is ignored.
  PassScope scope(*this);
  for (auto& r : roots_) {
    r->MarkDestroyed();
    r->RefreshHierarchy();
  }
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->PropagateActivation(false);
  pendingDestroyObjects_.clear();
  pendingDestroyComponents_.clear();
}

void Scene::RunAsPass(const std::function<void()>& f) {
  PassScope scope(*this);
  f();
}

namespace {
void Collect(const GameObject& o, std::vector<Component*>& out, bool activeOnly) {
  if (activeOnly && !o.ActiveInHierarchy()) return;
  for (auto& c : o.Components()) out.push_back(c.get());
  for (auto& ch : o.Children()) Collect(*ch, out, activeOnly);
}
}  // namespace

std::vector<Component*> Scene::ActiveComponents() const {
  std::vector<Component*> out;
  for (auto& r : roots_) Collect(*r, out, true);
  return out;
}

const std::vector<Component*>& Scene::HookList() {
  // Never rebuilt inside a pass: the list then stays what the outer pass iterates.
  if (hookListDirty_ && !IsInHookPass()) {
    hookList_.clear();
    for (auto& r : roots_) Collect(*r, hookList_, false);
    hookListDirty_ = false;
  }
  return hookList_;
}

// One hook pass over the components that exist when it starts (those created during it get
// their first hook in the next pass), skipping inactive objects and disabled components.
template <class F>
void Scene::ForEachActive(F&& f) {
  const std::vector<Component*>& list = HookList();
  PassScope scope(*this);
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->enabled || c->destroyRequested_ || !c->owner_->activeInHierarchy_) continue;
    if (!c->started_) {
      c->started_ = true;
      c->OnFirstFrame();
      if (!c->enabled || c->destroyRequested_ || !c->owner_->activeInHierarchy_) continue;
    }
    f(c);
  }
}

void Scene::RunFixedStep() { ForEachActive([](Component* c) { c->OnFixedStep(); }); }

void Scene::RunFrame() {
  ++framePasses_;
  ForEachActive([](Component* c) { c->OnFrame(); });
  // Routines: of every component of an active object, enabled or not (a routine belongs to its
  // object's life, not to the component's hooks).
  const std::vector<Component*>& list = HookList();
  PassScope scope(*this);
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->routines_.empty() || c->destroyRequested_ || !c->owner_->activeInHierarchy_) continue;
    c->StepRoutines();
  }
}

void Scene::RunLateFrame() { ForEachActive([](Component* c) { c->OnLateFrame(); }); }

// --- SceneManager ---

void SceneManager::Register(std::string name, SceneLayout layout) { layouts_[std::move(name)] = std::move(layout); }

bool SceneManager::IsRegistered(std::string_view name) const { return layouts_.find(name) != layouts_.end(); }

void SceneManager::Load(std::string name) {
  LoadAsync(std::move(name));
  // No frame to wait for: switch now, unless hooks of the current scene are running (then the
  // end of the next frame does it, so nothing is destroyed under a running hook).
  bool busy = frameRunning_ || switching_ || (active_ && active_->IsInHookPass());
  if (!busy) CompletePending();
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string name) {
  if (!IsRegistered(name)) throw std::logic_error("scene \"" + name + "\" is not registered");
  // A switch under way wins: later requests get its handle and change nothing.
  if (pending_) return pending_;
  pending_ = std::make_shared<AsyncLoad>();
  pending_->sceneName = std::move(name);
  return pending_;
}

bool SceneManager::CompletePending() {
  if (!pending_ || !pending_->allowActivation || switching_) return false;
  auto op = std::move(pending_);
  pending_.reset();
  SwitchTo(op->sceneName);
  op->isDone = true;
  return true;
}

void SceneManager::SwitchTo(const std::string& name) {
  auto it = layouts_.find(name);
  if (it == layouts_.end()) throw std::logic_error("scene \"" + name + "\" is not registered");
  switching_ = true;
  struct Reset {
    bool& f;
    ~Reset() { f = false; }
  } reset{switching_};
  auto next = std::make_unique<Scene>(name);
  it->second(*next);
  if (active_) {
    active_->DeactivateAll();
    active_.reset();
  }
  active_ = std::move(next);
  active_->Activate();
  if (onSwitch_) onSwitch_(name);
}

void SceneManager::Unload() {
  pending_.reset();
  if (!active_) return;
  active_->DeactivateAll();
  active_.reset();
}

}  // namespace Engine
