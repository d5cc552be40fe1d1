#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Pool.h"
#include "platform/Routine.h"

namespace Engine {

class GameObject;
class Component;
class Scene;

// An object's children and components (and a scene's roots), kept in pool memory.
using ObjectList = std::vector<std::unique_ptr<GameObject>, PoolAllocator<std::unique_ptr<GameObject>>>;
using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

// Local position and scale; world values add the parents' positions and multiply their scales.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Vec3 localPosition;
  Vec2 localScale{1, 1};

  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  Vec2 WorldScale() const;

 private:
  GameObject& owner_;
};

// Base of every scene component. The engine calls the hooks on active objects' enabled components:
// OnActivate when the object becomes active in the hierarchy (scene load, creation, being shown),
// OnFirstFrame once before the component's first OnFixedStep/OnFrame/OnLateFrame,
// OnFixedStep 50 times per second, OnFrame and OnLateFrame once per rendered frame.
class Component : public Pooled {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  // A disabled component receives no hooks; a disabled renderable is not drawn, a disabled
  // collider receives no touch.
  bool enabled = true;

  virtual void OnActivate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  // Called when the object stops being active in the hierarchy (hidden, destroyed, scene left).
  // It pairs with OnActivate: a component that received OnActivate receives it even if it was
  // disabled since, so a held button or a playing sound never outlives its object's visibility.
  virtual void OnDeactivate() {}

  // Runs the routine at once up to its first wait; the frame loop resumes it afterwards.
  // A routine dies with the component that started it.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  bool HasRunningRoutine() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  friend struct ComponentKind;
  GameObject* owner_ = nullptr;
  bool started_ = false;  // OnFirstFrame has run
  std::vector<Routine> routines_;
  // The scene's frame-pass count when each routine started: one started during a frame's
  // OnFrame pass or later is first resumed on the next frame.
  std::vector<uint64_t> routineFrames_;
  uint64_t stopCount_ = 0;         // bumped by StopAllRoutines, so a stepping routine sees it
  bool activeHooked_ = false;      // OnActivate ran and OnDeactivate has not yet
  bool destroyRequested_ = false;  // waiting for the end of the hook pass
  mutable uint8_t kind_ = 0;       // what the draw walk found this component to be (0: not yet asked)
  void StepRoutines();
};

class GameObject : public Pooled {
 public:
  GameObject(Scene& scene, std::string name, GameObject* parent);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Transform transform{*this};

  Scene& GetScene() const { return scene_; }
  GameObject* Parent() const { return parent_; }
  const ObjectList& Children() const { return children_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Shows or hides the object and its subtree; hooks OnActivate/OnDeactivate run for the
  // components whose hierarchy state changes.
  void SetActive(bool active);

  // A new child object (active, unless the scene is still being built it is activated at once).
  GameObject& CreateChild(std::string childName);

  // Walks a path of child names below this object: "Speech/Num". Null when absent.
  GameObject* FindChild(std::string_view path) const;
  // Scene-wide lookup by name (first match, depth first, active or not).
  GameObject* Find(std::string_view objectName) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    // Whether a cast succeeds depends only on the component's own type, so the last type that
    // was not a T is remembered: a miss on it then costs a pointer compare, not name compares.
    static thread_local const std::type_info* notT = nullptr;
    for (auto& c : components_) {
      Component* p = c.get();
      const std::type_info* type = &typeid(*p);
      if constexpr (requires { static_cast<T*>(p); })
        if (type == &typeid(T)) return static_cast<T*>(p);
      if (type == notT) continue;
      if (auto* t = dynamic_cast<T*>(p)) return t;
      notT = type;
    }
    return nullptr;
  }

  // This object's and its descendants' components of type T, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  const ComponentList& Components() const { return components_; }

  bool IsDestroyed() const { return destroyed_; }
  // Creation order within the scene (newer objects have larger serials).
  uint64_t Serial() const { return serial_; }
  // Changes whenever a component is added or removed, so a component may keep a sibling it looked up.
  uint32_t ComponentsVersion() const { return componentsVersion_; }

 private:
  friend class Scene;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void AttachComponent(std::unique_ptr<Component> c);
  void PropagateActivation(bool nowActive);
  void RefreshHierarchy();  // recomputes activeInHierarchy_ below and including this object
  void MarkDestroyed();

  Scene& scene_;
  GameObject* parent_;
  ObjectList children_;
  ComponentList components_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  uint64_t serial_ = 0;             // creation order, for stable draw and touch order
  bool activeInHierarchy_ = true;   // cached: hooks test it for every component on every pass
  bool held_ = false;               // a template is still being built under this object
  uint32_t componentsVersion_ = 0;  // bumped when a component is added or removed
};

}  // namespace Engine
