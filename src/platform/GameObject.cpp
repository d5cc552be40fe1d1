#include "platform/GameObject.h"

#include <stdexcept>

#include "platform/Scene.h"

namespace Engine {

// --- Transform ---

Vec3 Transform::WorldPosition() const {
  Vec3 p = localPosition;
  for (const GameObject* o = owner_.Parent(); o; o = o->Parent()) {
    p.x += o->transform.localPosition.x;
    p.y += o->transform.localPosition.y;
    p.z += o->transform.localPosition.z;
  }
  return p;
}

void Transform::SetWorldPosition(Vec3 p) {
  Vec3 base = owner_.Parent() ? owner_.Parent()->transform.WorldPosition() : Vec3{};
  localPosition = Vec3{p.x - base.x, p.y - base.y, p.z - base.z};
}

Vec2 Transform::WorldScale() const {
  Vec2 s = localScale;
  for (const GameObject* o = owner_.Parent(); o; o = o->Parent()) {
    s.x *= o->transform.localScale.x;
    s.y *= o->transform.localScale.y;
  }
  return s;
}

// --- Component ---

Component::~Component() {
  // Routine frames may hold references into the component: end them while it is still whole.
  routines_.clear();
}

Transform& Component::transform() const { return owner_->transform; }

void Component::StartRoutine(Routine routine) {
  if (!routine.Valid()) return;
  routine.Step();
  if (routine.Done()) return;
  routines_.push_back(std::move(routine));
  routineFrames_.push_back(owner_ ? owner_->GetScene().framePasses_ : 0);
}

void Component::StopAllRoutines() {
  ++stopCount_;
  // A routine being resumed right now was moved out by StepRoutines and is dropped there.
  std::vector<Routine> doomed = std::move(routines_);
  routines_.clear();
  routineFrames_.clear();
}

bool Component::HasRunningRoutine() const {
  for (auto& r : routines_)
    if (!r.Done()) return true;
  return false;
}

void Component::StepRoutines() {
  const uint64_t frame = owner_->GetScene().framePasses_;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (routineFrames_[i] >= frame) continue;  // started during this frame's OnFrame pass or later
    // Moved out while it runs, so a StopAllRoutines from inside it never destroys a running frame.
    Routine r = std::move(routines_[i]);
    const uint64_t stops = stopCount_;
    r.Step();
    if (stopCount_ != stops) return;  // everything was stopped; r dies here, suspended
    routines_[i] = std::move(r);
  }
  size_t w = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].Done()) continue;
    if (w != i) {
      routines_[w] = std::move(routines_[i]);
      routineFrames_[w] = routineFrames_[i];
    }
    ++w;
  }
  routines_.resize(w);
  routineFrames_.resize(w);
}

// --- GameObject ---

GameObject::GameObject(Scene& scene, std::string objectName, GameObject* parent)
    : name(std::move(objectName)), scene_(scene), parent_(parent), serial_(scene.NextSerial()) {
  activeInHierarchy_ = !parent || parent->activeInHierarchy_;
}

GameObject::~GameObject() {
  // Children first, then components newest first; each destructor still sees a consistent object.
  while (!children_.empty()) {
    auto child = std::move(children_.back());
    children_.pop_back();
    child.reset();
  }
  for (auto& c : components_) c->StopAllRoutines();
  while (!components_.empty()) {
    auto c = std::move(components_.back());
    components_.pop_back();
    c.reset();
  }
}

bool GameObject::ActiveInHierarchy() const { return activeInHierarchy_; }

void GameObject::RefreshHierarchy() {
  activeInHierarchy_ = activeSelf_ && !held_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
  for (auto& c : children_) c->RefreshHierarchy();
}

void GameObject::MarkDestroyed() {
  destroyed_ = true;
  for (auto& c : children_) c->MarkDestroyed();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool was = activeInHierarchy_;
  RefreshHierarchy();
  if (!scene_.IsActivated()) return;  // the layout is still building: Activate() runs the hooks
  // Still inactive (a hidden parent, a template being built): no component here was hooked.
  if (!was && !activeInHierarchy_) return;
  Scene::PassScope scope(scene_);
  PropagateActivation(activeInHierarchy_);
}

// Brings hook state in line with the hierarchy: components of a now active object that are
// enabled and not yet activated get OnActivate; activated ones of an inactive object get
// OnDeactivate. Indices, not iterators: hooks may add components and children.
void GameObject::PropagateActivation(bool nowActive) {
  for (size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_ != nowActive) break;  // a hook changed our state; that change did its own hooks
    Component* c = components_[i].get();
    if (nowActive) {
      if (c->enabled && !c->activeHooked_ && !c->destroyRequested_) {
        c->activeHooked_ = true;
        c->OnActivate();
      }
    } else if (c->activeHooked_) {
      c->activeHooked_ = false;
      c->OnDeactivate();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    if (!nowActive || child->activeInHierarchy_) child->PropagateActivation(nowActive);
  }
}

GameObject& GameObject::CreateChild(std::string childName) {
  // Room for a few at once: most objects have none or a handful.
  if (children_.empty()) children_.reserve(4);
  children_.push_back(std::make_unique<GameObject>(scene_, std::move(childName), this));
  scene_.hookListDirty_ = true;
  return *children_.back();
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (!c->destroyed_ && c->name == part) {
        next = c.get();
        break;
      }
    if (!next || slash == std::string_view::npos) return const_cast<GameObject*>(next);
    at = next;
    path = path.substr(slash + 1);
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view objectName) const { return scene_.Find(objectName); }

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(c));
  ++componentsVersion_;
  scene_.hookListDirty_ = true;
  if (scene_.IsActivated() && activeInHierarchy_ && raw->enabled) {
    Scene::PassScope scope(scene_);
    raw->activeHooked_ = true;
    raw->OnActivate();
  }
}

}  // namespace Engine
