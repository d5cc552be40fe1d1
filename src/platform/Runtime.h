#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/DrawList.h"
#include "platform/HttpClient.h"
#include "platform/KeyValueStore.h"
#include "platform/Scene.h"

namespace Engine {

// The frame loop. The front end owns it and calls Frame() once per rendered frame; nothing in a
// frame blocks or sleeps. Order in a frame: (front end pumps events into Input and touches),
// the fixed steps that are due, OnFrame on active components, routines, OnLateFrame, the draw
// list, then a scene switch that is loaded and allowed.
//
// Input edges: the front end pumps events before calling Frame(); Frame() clears the edges as
// its very last act, so a key that went down before a frame reads as down in exactly that
// frame (all its fixed steps and OnFrame). HttpClient::Current().Pump() runs first in a frame.
// Routines are resumed after OnFrame; one started during a frame's OnFrame pass or later is
// first resumed on the next frame, one started in a fixed step already in the same frame.
class Runtime {
 public:
  struct Services {
    KeyValueStore* store = nullptr;
    HttpClient* http = nullptr;
    AudioDevice* audio = nullptr;
  };
  explicit Runtime(Services services);
  ~Runtime();

  static Runtime& Current();
  static bool HasCurrent();

  SceneManager& Scenes() { return scenes_; }
  AudioDevice& Audio() { return *audio_; }

  // Runs one frame after `realSeconds` of wall time: as many fixed steps as are due
  // (at most MAX_STEPS_PER_FRAME, so a stall never spirals).
  static constexpr int MAX_STEPS_PER_FRAME = 5;
  void Frame(double realSeconds);
  // Runs one frame with exactly one fixed step (offscreen automation, tests).
  void FrameOneStep();
  // Runs `frames` frames of one fixed step each.
  void Steps(int frames);

  // Touches in screen pixels; id distinguishes fingers (the mouse is one of them).
  // Screen pixels divide by the integer scale into target pixels (the target is drawn from the
  // screen's top-left corner), then go through the main camera into the world. A press outside
  // the camera's viewport touches nothing; otherwise the topmost enabled collider on an active
  // object under it takes it (and shields what lies below, button or not). A release goes to
  // the button this id pressed, wherever it ends.
  enum class TouchPhase : int32_t { Press = 0, Release = 1 };
  void Touch(int id, TouchPhase phase, Vec2 screenPixel);
  // The same in content pixels of the render target (scripts: x right, y down).
  void TouchTarget(int id, TouchPhase phase, Vec2 targetPixel);

  // The last frame's draw list, and whether it differs from the one before (draw only then).
  const DrawList& LastDrawList() const { return drawList_; }
  bool DrawChanged() const { return drawChanged_; }
  RenderTarget Target() const;

 private:
  void RunFrame(int fixedSteps);
  Services services_;
  std::unique_ptr<RecordingAudioDevice> silentAudio_;
  AudioDevice* audio_;
  SceneManager scenes_;
  double accumulator_ = 0;
  DrawList drawList_;
  bool drawChanged_ = true;
};

}  // namespace Engine
