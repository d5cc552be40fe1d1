#pragma once
// The desktop and offscreen front end. This header stays free of SDL so main() sees only the
// engine; everything SDL lives behind App::Impl.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/sdl/Script.h"

namespace Frontend {

// Start-up failed (no font, no window, no renderer): the message says what to do.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AppConfig {
  // No window and no audio: SDL's software renderer draws into memory (tests, screenshots).
  bool offscreen = false;
  int screenWidth = 540;
  int screenHeight = 960;
  // Shrink the window to the largest whole multiple of the content that fits the display when
  // the default size does not (a laptop screen shorter than 960 pixels). Off for an explicit size.
  bool fitToDisplay = true;
  // Where store.json lives; empty: Engine::DefaultDataDir().
  std::filesystem::path dataDir;
  // The TTF font; empty: $DIBO_FONT, else the font found when the project was configured.
  std::filesystem::path font;
  // Scripted input; with a script every frame runs exactly one fixed step.
  bool hasScript = false;
  std::vector<ScriptCommand> script;
  // Stop after this many fixed steps (0: no limit).
  uint64_t maxSteps = 0;
};

// Touch ids the front end gives the runtime: the mouse (and script touches, which stand in for
// it) is 0; fingers get 1, 2, ... in the order they go down, the smallest free number first.
constexpr int MOUSE_TOUCH_ID = 0;
constexpr int SCRIPT_TOUCH_ID = MOUSE_TOUCH_ID;
constexpr int FIRST_FINGER_TOUCH_ID = 1;

class App {
 public:
  explicit App(AppConfig config);  // throws StartupError
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Engine::Runtime& Runtime();

  // One frame: events, due script commands, the fixed steps, drawing when something changed.
  // Never sleeps (a browser calls it once per animation frame). False once the game is over.
  bool Frame();
  // How long the desktop caller should leave between the starts of two frames.
  double FrameInterval() const;
  // 0, or 1 when something the run was asked to do failed (a screenshot could not be written).
  int ExitCode() const;
  uint64_t StepsRun() const;
  // Frames actually drawn and presented (frames in which nothing changed are skipped).
  uint64_t FramesDrawn() const;

  // The last drawn frame as PNG, each render-target pixel `scale` times (see ScriptCommand).
  bool SaveScreenshot(const std::filesystem::path& file, int scale);
  // The render target's size and scale on this screen.
  Engine::RenderTarget Target() const;
  // Where a content pixel (0..134, 0..239) lies on the screen, at the centre of its block.
  Engine::Vec2 ContentToScreen(int x, int y) const;
  // Which renderer draws ("software", "opengl", ...) and whether it waits for vsync.
  std::string RendererName() const;
  bool HasVsync() const;
#ifndef __EMSCRIPTEN__
  // Sleeps up to `milliseconds`, or until an input event arrives (then true).
  bool WaitForInput(int milliseconds);
#endif

 private:
  friend int RunMainLoop(std::unique_ptr<App> app);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs frames until the game is over and returns the exit code. On the desktop it sleeps
// between frames to keep the display's rate; in a browser each animation frame runs one frame.
int RunMainLoop(std::unique_ptr<App> app);

}  // namespace Frontend
