// Fixed-step throughput of a 300-object scene (a Sprite, an Animator and a small component on
// each) with no front end, against a baseline of the same work as plain virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace Engine;

namespace {

constexpr int OBJECTS = 300;

const char* const XPM_A[] = {"24 24 1 1", ". c #ffffff", "........................"};
const char* const XPM_B[] = {"24 24 1 1", ". c #000000", "........................"};
const Image FRAME_A{"a", XPM_A}, FRAME_B{"b", XPM_B};

// A tile's worth of per-step game logic: count steps, nudge the object now and then.
class Bob : public Component {
 public:
  void OnFixedStep() override {
    if (++steps_ % 25 == 0) transform().localPosition.y += (steps_ / 25) % 2 ? 1.0f : -1.0f;
  }

 private:
  int steps_ = 0;
};

void Layout(Scene& scene) {
  scene.CreateObject("Camera").AddComponent<Camera>();
  GameObject& board = scene.CreateObject("Board");
  for (int i = 0; i < OBJECTS; ++i) {
    GameObject& o = board.CreateChild("Tile");
    o.transform.localPosition = {static_cast<float>(i % 15 * 9 - 63), static_cast<float>(i / 15 * 12 - 114), 0};
    o.AddComponent<Sprite>(&FRAME_A);
    auto& anim = o.AddComponent<Animator>();
    anim.states[0] = Animation{{&FRAME_A, &FRAME_B}, 8, true};
    anim.states[1] = Animation{{&FRAME_B}, 8, false};
    o.AddComponent<Bob>();
  }
}

void BM_SceneFixedStep(benchmark::State& state) {
  Scene scene("Bench");
  Layout(scene);
  scene.Activate();
  for (auto _ : state) scene.RunFixedStep();
  state.SetItemsProcessed(state.iterations());  // items = fixed steps of the whole scene
  state.counters["objectSteps/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * OBJECTS, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFixedStep);

// A whole frame with one fixed step: frame hooks, routines, late hooks and the draw list.
void BM_RuntimeFrameOneStep(benchmark::State& state) {
  Screen::Set(540, 960);
  Runtime rt(Runtime::Services{});
  rt.Scenes().Register("Bench", Layout);
  rt.Scenes().Load("Bench");
  for (auto _ : state) rt.FrameOneStep();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuntimeFrameOneStep);

// Baseline: the same per-step work as 900 plain virtual calls over a flat array.
struct Plain {
  virtual ~Plain() = default;
  virtual void Step() = 0;
};
struct PlainSprite : Plain {
  void Step() override {}
};
struct PlainAnimator : Plain {
  int step = 0;
  const Image* image = nullptr;
  void Step() override {
    ++step;
    image = (step / 8) % 2 ? &FRAME_B : &FRAME_A;
  }
};
struct PlainBob : Plain {
  int steps = 0;
  float y = 0;
  void Step() override {
    if (++steps % 25 == 0) y += (steps / 25) % 2 ? 1.0f : -1.0f;
  }
};

void BM_BaselinePlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> all;
  for (int i = 0; i < OBJECTS; ++i) {
    all.push_back(std::make_unique<PlainSprite>());
    all.push_back(std::make_unique<PlainAnimator>());
    all.push_back(std::make_unique<PlainBob>());
  }
  for (auto _ : state)
    for (auto& p : all) p->Step();
  benchmark::ClobberMemory();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaselinePlainVirtualCalls);

}  // namespace

BENCHMARK_MAIN();
