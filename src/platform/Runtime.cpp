#include "platform/Runtime.h"

#include <cmath>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace Engine {

namespace {
Runtime* current = nullptr;

void ForEachObject(GameObject& o, const std::function<void(GameObject&)>& f) {
  f(o);
  for (size_t i = 0; i < o.Children().size(); ++i) ForEachObject(*o.Children()[i], f);
}
}  // namespace

Runtime::Runtime(Services services) : services_(services) {
  if (!services_.audio) silentAudio_ = std::make_unique<RecordingAudioDevice>();
  audio_ = services_.audio ? services_.audio : silentAudio_.get();
  if (services_.store) KeyValueStore::SetCurrent(services_.store);
  if (services_.http) HttpClient::SetCurrent(services_.http);
  Time::Reset();
  scenes_.SetOnSwitch([](const std::string& name) { Application::Trace("scene", name); });
  current = this;
}

Runtime::~Runtime() {
  // The scene goes first, while sources can still stop their voices on this runtime's device.
  try {
    scenes_.Unload();
  } catch (const std::exception& e) {
    Application::Log(std::string("Error while closing the scene: ") + e.what());
  }
  if (current == this) current = nullptr;
  if (services_.store) KeyValueStore::SetCurrent(nullptr);
  if (services_.http) HttpClient::SetCurrent(nullptr);
}

Runtime& Runtime::Current() {
  if (!current) throw std::logic_error("no runtime is running");
  return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

RenderTarget Runtime::Target() const { return ComputeRenderTarget(Screen::width(), Screen::height()); }

void Runtime::Frame(double realSeconds) {
  HttpClient::Current().Pump();
  if (!(realSeconds > 0) || !std::isfinite(realSeconds)) realSeconds = 0;
  const double scaled = realSeconds * Time::timeScale();
  Time::AddScaledTime(scaled);
  accumulator_ += scaled;
  // The tiny allowance keeps 1/60 s frames from losing a step to rounding.
  const double due = std::floor(accumulator_ / Time::FIXED_DELTA + 1e-7);
  int steps = 0;
  if (due > 0) {
    steps = due > MAX_STEPS_PER_FRAME ? MAX_STEPS_PER_FRAME : static_cast<int>(due);
    // Steps beyond the cap are dropped, not owed: after a stall the game resumes, it does not race.
    accumulator_ -= due * Time::FIXED_DELTA;
    if (accumulator_ < 0) accumulator_ = 0;
  }
  RunFrame(steps);
}

void Runtime::FrameOneStep() {
  HttpClient::Current().Pump();
  Time::AddScaledTime(Time::FIXED_DELTA);
  RunFrame(1);
}

void Runtime::Steps(int frames) {
  for (int i = 0; i < frames; ++i) FrameOneStep();
}

void Runtime::RunFrame(int fixedSteps) {
  Time::CountFrame();
  scenes_.SetFrameRunning(true);
  struct Running {
    SceneManager& m;
    ~Running() { m.SetFrameRunning(false); }
  } running{scenes_};
  for (int i = 0; i < fixedSteps; ++i) {
    if (Scene* s = scenes_.Active()) s->RunFixedStep();
    Time::CountFixedStep();
  }
  if (Scene* s = scenes_.Active()) {
    s->RunFrame();
    s->RunLateFrame();
  }
  RenderTarget t = Target();
  DrawList list;
  if (Scene* s = scenes_.Active()) {
    list = BuildDrawList(*s, t.width, t.height);
  } else {
    list.targetWidth = t.width;
    list.targetHeight = t.height;
  }
  drawChanged_ = !(list == drawList_);
  drawList_ = std::move(list);
  scenes_.SetFrameRunning(false);
  scenes_.CompletePending();
  // Edges are cleared last: what the front end pumped before this frame was seen by all of it.
  Input::State().BeginFrame();
}

void Runtime::Touch(int id, TouchPhase phase, Vec2 screenPixel) {
  RenderTarget t = Target();
  TouchTarget(id, phase, Vec2{screenPixel.x / t.scale, screenPixel.y / t.scale});
}

void Runtime::TouchTarget(int id, TouchPhase phase, Vec2 targetPixel) {
  Scene* scene = scenes_.Active();
  if (!scene) return;
  scene->RunAsPass([&] {
    // The release goes to whatever this touch pressed, wherever it ends; a new press of the
    // same id first ends the old one (a release the device never reported).
    std::vector<TouchButton*> held;
    for (auto& r : scene->Roots())
      ForEachObject(*r, [&](GameObject& o) {
        for (auto& c : o.Components())
          if (auto* b = dynamic_cast<TouchButton*>(c.get()); b && b->HeldBy() == id) held.push_back(b);
      });
    for (TouchButton* b : held) b->Release(id);
    if (phase != TouchPhase::Press) return;

    RenderTarget t = Target();
    Camera* cam = scene->MainCamera();
    // A press on the bars outside the camera's viewport touches nothing.
    if (!cam || !ViewportPixels(*cam, t.width, t.height).Contains(targetPixel)) return;
    Vec2 world = TargetToWorld(*scene, t.width, t.height, targetPixel);

    BoxCollider2D* top = nullptr;
    uint64_t topSerial = 0;
    for (auto& r : scene->Roots())
      ForEachObject(*r, [&](GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (auto& c : o.Components()) {
          auto* box = dynamic_cast<BoxCollider2D*>(c.get());
          if (!box || !box->enabled || !box->WorldRect().Contains(world)) continue;
          // Later components of the same object count as newer: >= on an equal serial.
          if (!top || box->order > top->order || (box->order == top->order && o.Serial() >= topSerial)) {
            top = box;
            topSerial = o.Serial();
          }
        }
      });
    if (!top) return;
    // The topmost collider takes the touch even without a button: it shields what lies below.
    if (auto* button = top->gameObject().GetComponent<TouchButton>(); button && button->enabled) button->Press(id);
  });
}

}  // namespace Engine
