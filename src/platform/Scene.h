#pragma once
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace Engine {

class Camera;

// A template builds an object tree under a fresh root; Instantiate then activates it.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();

  const std::string& Name() const { return name_; }

  // A new root object. While the scene is being built (before activation) nothing is activated;
  // afterwards new objects are activated at once.
  GameObject& CreateObject(std::string objectName);
  GameObject* Find(std::string_view objectName) const;
  const ObjectList& Roots() const { return roots_; }

  // Builds the template under a new root object (optionally under `parent`) and activates it.
  GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);
  GameObject& Instantiate(const Template& t, Vec3 position);
  // Removed at the end of the current hook pass, never in the middle of one.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  bool IsActivated() const { return activated_; }
  // The first enabled Camera on an active object.
  Camera* MainCamera() const;

  // --- used by the runtime ---
  void Activate();
  void RunFixedStep();
  void RunFrame();     // OnFrame, then routines
  void RunLateFrame();
  void FlushDestroyed();
  // Every active object's components in depth-first creation order (hook order).
  std::vector<Component*> ActiveComponents() const;
  uint64_t NextSerial() { return ++serial_; }
  bool IsInHookPass() const { return hookDepth_ > 0; }
  // Runs f as one hook pass (touch dispatch): destroys it requests wait until it returns.
  void RunAsPass(const std::function<void()>& f);
  // Deactivates every object for good (the scene is being left); used before it is destroyed.
  void DeactivateAll();

 private:
  friend class GameObject;
  friend class Component;
  // Hooks run inside a scope; when the outermost one ends, the destroys requested inside it
  // happen. Not while unwinding: an error from a hook leaves its requests for the next pass.
  struct PassScope {
    // Only the outermost scope flushes, so only it needs to know what was unwinding at its start.
    explicit PassScope(Scene& s) : scene(s), uncaught(s.hookDepth_ == 0 ? std::uncaught_exceptions() : 0) {
      ++scene.hookDepth_;
    }
    ~PassScope() noexcept(false) {
      if (--scene.hookDepth_ == 0 && std::uncaught_exceptions() == uncaught) scene.FlushDestroyed();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
    Scene& scene;
    int uncaught;
  };
  template <class F>
  void ForEachActive(F&& f);
  const std::vector<Component*>& HookList();
  GameObject& InstantiateAt(const Template& t, GameObject* parent, const Vec3* position);
  void EndScope();
  std::string name_;
  ObjectList roots_;
  std::vector<GameObject*> pendingDestroyObjects_;
  std::vector<Component*> pendingDestroyComponents_;
  // FlushDestroyed's working lists, kept so that destroying an object allocates nothing.
  std::vector<GameObject*> flushObjects_, flushTops_;
  std::vector<Component*> flushComponents_;
  std::vector<std::unique_ptr<GameObject>> flushDoomed_;
  std::vector<ObjectList*> flushLists_;
  bool activated_ = false;
  int hookDepth_ = 0;
  uint64_t serial_ = 0;
  std::vector<Component*> hookList_;  // every component in hook order, rebuilt after structural changes
  bool hookListDirty_ = true;
  bool flushing_ = false;
  uint64_t framePasses_ = 0;  // OnFrame passes begun; a routine started during one waits for the next frame
};

// A held-back load: the scene is built but not switched to until allowActivation is true.
struct AsyncLoad {
  std::string sceneName;
  bool allowActivation = true;
  bool isDone = false;
};

using SceneLayout = std::function<void(Scene&)>;

class SceneManager {
 public:
  void Register(std::string name, SceneLayout layout);
  bool IsRegistered(std::string_view name) const;
  // Switches at the end of the current frame (at once when no frame or hook is running).
  // Only one switch is under way at a time: while one is pending, further Load/LoadAsync calls
  // change nothing and LoadAsync returns the pending handle. An unknown name is a logic_error.
  void Load(std::string name);
  // Begins a load whose switch waits for allowActivation; the old scene keeps running meanwhile.
  // The switch happens at the end of the first frame that ends with allowActivation true.
  std::shared_ptr<AsyncLoad> LoadAsync(std::string name);

  Scene* Active() const { return active_.get(); }

  // --- used by the runtime ---
  // Completes a pending switch; returns true when the scene changed.
  bool CompletePending();
  void SetOnSwitch(std::function<void(const std::string&)> f) { onSwitch_ = std::move(f); }
  void SetFrameRunning(bool running) { frameRunning_ = running; }
  // Leaves and destroys the active scene (the runtime is shutting down).
  void Unload();

 private:
  void SwitchTo(const std::string& name);
  std::map<std::string, SceneLayout, std::less<>> layouts_;
  std::unique_ptr<Scene> active_;
  std::shared_ptr<AsyncLoad> pending_;
  std::function<void(const std::string&)> onSwitch_;
  bool frameRunning_ = false;
  bool switching_ = false;
};

}  // namespace Engine
