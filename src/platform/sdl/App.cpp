#include "platform/sdl/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Time.h"
#include "platform/sdl/FramePacing.h"
#include "platform/sdl/GlProbeCache.h"
#include "platform/sdl/InputMap.h"
#include "platform/sdl/PixelFont.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlAudioDevice.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/sdl/WebHttpClient.h"
#include "platform/sdl/WebPlatform.h"
#else
#include "platform/sdl/SocketHttpClient.h"
#endif

#if defined(__linux__) && !defined(__ANDROID__)
#define DIBO_PROBE_GL_IN_CHILD 1
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifndef DIBO_FONT_PATH
#define DIBO_FONT_PATH ""
#endif

namespace Frontend {

namespace {

constexpr int FONT_PIXELS = 8;
constexpr double DEFAULT_REFRESH = 60.0;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// True when the renderer's OpenGL context is drawn by the CPU (llvmpipe and friends under Xvfb
// or in a VM): SDL's own software renderer is then several times cheaper.
bool OpenGlIsSoftware() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return false;
  constexpr unsigned int GL_VENDOR_ID = 0x1F00, GL_RENDERER_ID = 0x1F01;
  std::string text;
  for (unsigned int id : {GL_VENDOR_ID, GL_RENDERER_ID})
    if (const unsigned char* s = get(id)) text += Lower(reinterpret_cast<const char*>(s)) + " ";
  for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast", "swiftshader"})
    if (text.find(soft) != std::string::npos) return true;
  return false;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // The window surface must not itself go through a GL context, and SDL must not emulate vsync
  // by sleeping inside the present.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Asks a short-lived child process what OpenGL this display has. Loading a CPU OpenGL driver
// costs tens of megabytes that stay mapped even after its context is gone, so the game itself
// only loads OpenGL when it will draw with it. Runs before SDL starts in this process. The answer
// is remembered for this display and these drivers: loading the driver is most of a start's time.
GlKind ProbeOpenGlInChild() {
#ifdef DIBO_PROBE_GL_IN_CHILD
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return GlKind::Unknown;
  if (pid == 0) {
    int kind = static_cast<int>(GlKind::Unknown);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      if (w && SDL_GL_CreateContext(w))
        kind = static_cast<int>(OpenGlIsSoftware() ? GlKind::Software : GlKind::Hardware);
    }
    _exit(kind);  // no atexit handlers, no flushing of the parent's buffers
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return GlKind::Unknown;
  int kind = WEXITSTATUS(status);
  return kind == static_cast<int>(GlKind::Hardware)   ? GlKind::Hardware
         : kind == static_cast<int>(GlKind::Software) ? GlKind::Software
                                                      : GlKind::Unknown;
#else
  return GlKind::Unknown;
#endif
}

GlKind ProbeOpenGl(const std::filesystem::path& cache, const std::string& key) {
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (forced && *forced) return GlKind::Unknown;
  GlKind kind = ReadGlProbe(cache, key);
  if (kind != GlKind::Unknown) return kind;
  kind = ProbeOpenGlInChild();
  WriteGlProbe(cache, key, kind);
  return kind;
}

// Accelerated with vsync, unless the only OpenGL is drawn by the CPU: then SDL's software
// renderer, which costs a fraction of the CPU there. SDL_RENDER_DRIVER still decides when set.
// `softwareGl` is set when the context turned out to be drawn by the CPU after all (a remembered
// answer gone stale), so the caller can remember the right one.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, GlKind gl, bool& softwareGl) {
  softwareGl = false;
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if ((forced && std::strcmp(forced, "software") == 0) || gl == GlKind::Software) return CreateSoftwareRenderer(window);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r && !(forced && *forced)) {
    // The context exists now, so asking it costs nothing.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    if (std::strncmp(info.name, "opengl", 6) == 0 && OpenGlIsSoftware()) {
      SDL_DestroyRenderer(r);
      r = nullptr;
      softwareGl = true;
    }
  }
  if (!r) r = CreateSoftwareRenderer(window);
  if (!r) throw StartupError(std::string("cannot create a renderer: ") + SDL_GetError());
  return r;
}

struct SdlSession {
  explicit SdlSession(Uint32 flags) {
    if (SDL_Init(flags) != 0) throw StartupError(std::string("cannot start SDL: ") + SDL_GetError());
  }
  ~SdlSession() { SDL_Quit(); }
};

// LC_ALL=C while it lives, for the library code that reads the locale from the environment; the
// old value comes back afterwards.
class ScopedCLocale {
 public:
  ScopedCLocale() {
#ifndef __EMSCRIPTEN__
    const char* old = std::getenv("LC_ALL");
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    setenv("LC_ALL", "C", 1);
#endif
  }
  ~ScopedCLocale() {
#ifndef __EMSCRIPTEN__
    if (hadOld_)
      setenv("LC_ALL", old_.c_str(), 1);
    else
      unsetenv("LC_ALL");
#endif
  }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  std::string old_;
  bool hadOld_ = false;
};

std::filesystem::path ResolveFont(const std::filesystem::path& configured) {
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("DIBO_FONT"); env && *env) return env;
  return DIBO_FONT_PATH;
}

// Fixed steps (a second) after which what waits for the first frame starts anyway.
constexpr uint64_t DEFERRED_START_STEPS = 60;

}  // namespace

struct App::Impl {
  AppConfig config;
  std::optional<SdlSession> sdl;
  std::unique_ptr<PixelFont> font;
  SDL_Window* window = nullptr;
  SurfacePtr offscreenSurface;
  SDL_Renderer* renderer = nullptr;
  std::string rendererName;
  bool vsync = false;
  double refreshRate = DEFAULT_REFRESH;
  std::unique_ptr<Renderer> draw;

  std::unique_ptr<Engine::FileKeyValueStore> store;
  std::unique_ptr<Engine::HttpClient> http;
  std::unique_ptr<SdlAudioDevice> audio;
  std::unique_ptr<Engine::Runtime> runtime;

  std::optional<ScriptPlayer> script;
  uint64_t steps = 0;
  uint64_t framesDrawn = 0;
  bool ended = false;
  bool failed = false;
  bool needCompose = false;
  bool needRedraw = false;
  std::chrono::steady_clock::time_point lastFrame;
  bool hasLastFrame = false;

  struct Pad {
    SDL_GameController* controller = nullptr;
    bool left = false, right = false, up = false, down = false;
    bool l2 = false, r2 = false;
  };
  std::map<SDL_JoystickID, Pad> pads;
  std::map<SDL_FingerID, int> fingers;
  bool mouseDown = false;
  bool controllersStarted = false;

  explicit Impl(AppConfig c) : config(std::move(c)) {}
  ~Impl();

  void Start();
  void OpenWindow();
  void FitToDisplay();
  void OpenOffscreen();
  void OpenFont();
  void UpdateScreenSize();
  void OutputSize(int& w, int& h) const {
    SDL_Point out = draw->OutputSize();
    w = out.x;
    h = out.y;
  }
  bool OneStepPerFrame() const { return config.offscreen || script.has_value(); }

  void PumpEvents();
  void OnWindowEvent(const SDL_WindowEvent& e);
  void OnKey(const SDL_KeyboardEvent& e);
  void OnControllerButton(SDL_JoystickID id, Uint8 button, bool down);
  void OnControllerAxis(SDL_JoystickID id, Uint8 axis, Sint16 value);
  void UpdateDpad(const Pad& p);
  void OnMouseButton(const SDL_MouseButtonEvent& e);
  void OnFinger(const SDL_TouchFingerEvent& e);
  void ToggleFullscreen();
  void ReleaseTouches();
  Engine::Vec2 WindowToScreen(float x, float y) const;
  void Touch(int id, Engine::Runtime::TouchPhase phase, Engine::Vec2 screenPixel);

  bool Apply(const ScriptCommand& c);
  void Render();
  Engine::Vec2 ContentToScreen(int x, int y) const;
};

App::Impl::~Impl() {
  // The runtime first: its scene stops voices on the audio device and may still use the store.
  runtime.reset();
  audio.reset();
  http.reset();
  store.reset();
  draw.reset();
  for (auto& [id, p] : pads) SDL_GameControllerClose(p.controller);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  offscreenSurface.reset();
  font.reset();
  sdl.reset();
}

void App::Impl::OpenFont() {
  std::filesystem::path path = ResolveFont(config.font);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec))
    throw StartupError("the misaki gothic font was not found" +
                       (path.empty() ? std::string() : " at " + path.string()) +
                       ": install the Debian package fonts-misaki (scripts/bootstrap does) or point DIBO_FONT "
                       "at misaki_gothic.ttf");
  try {
    font = std::make_unique<PixelFont>(path, FONT_PIXELS);
  } catch (const std::runtime_error& e) {
    throw StartupError(e.what());
  }
}

void App::Impl::OpenOffscreen() {
  // Nothing of the video system is needed: the software renderer draws into a plain surface.
  sdl.emplace(0);
  offscreenSurface.reset(
      SDL_CreateRGBSurfaceWithFormat(0, config.screenWidth, config.screenHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!offscreenSurface) throw StartupError(std::string("cannot create the offscreen surface: ") + SDL_GetError());
  renderer = SDL_CreateSoftwareRenderer(offscreenSurface.get());
  if (!renderer) throw StartupError(std::string("cannot create the offscreen renderer: ") + SDL_GetError());
  rendererName = "software";
}

void App::Impl::OpenWindow() {
  // Touches arrive as finger events; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_APP_NAME, "Dibo");
  const std::filesystem::path probeCache = GlProbeCacheFile();
  const std::string probeKey = GlProbeKey();
  GlKind gl = ProbeOpenGl(probeCache, probeKey);
  {
    // The game reads keys, never typed text, so X's input method is of no use to it; SDL opens
    // one in the user's locale, parsing that locale's whole compose table (about 10 ms of every
    // start). In the C locale there is none to parse.
    ScopedCLocale cLocale;
    sdl.emplace(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  // Opened on a thread of its own once the first frame is out (see Frame); what is played before
  // waits in its mixer.
  audio = SdlAudioDevice::Create();
  if (config.fitToDisplay) FitToDisplay();
  window = SDL_CreateWindow("Dibo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.screenWidth,
                            config.screenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw StartupError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window, Engine::RenderTarget{}.width, Engine::RenderTarget{}.height);

  bool softwareGl = false;
  renderer = CreateWindowRenderer(window, gl, softwareGl);
  if (softwareGl) WriteGlProbe(probeCache, probeKey, GlKind::Software);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  rendererName = info.name ? info.name : "";
  // The software renderer claims vsync but does not wait for it; the caller's pacing does the work.
  vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && rendererName != "software";
  if (rendererName == "software") {
    // Drawn by the CPU anyway: the Renderer draws into the window's surface itself.
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }

  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    refreshRate = mode.refresh_rate;
}

void App::Impl::FitToDisplay() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // Room for the title bar, which the usable bounds do not subtract.
  constexpr int DECORATION = 48;
  int room = usable.h - DECORATION;
  if (config.screenWidth <= usable.w && config.screenHeight <= room) return;
  const Engine::RenderTarget content{};
  int scale = std::max(1, std::min(usable.w / content.width, room / content.height));
  config.screenWidth = content.width * scale;
  config.screenHeight = content.height * scale;
}

void App::Impl::UpdateScreenSize() {
  int w = config.screenWidth, h = config.screenHeight;
  if (draw) {
    SDL_Point out = draw->OutputSize();
    w = out.x;
    h = out.y;
  }
  Engine::Screen::Set(w, h);
}

void App::Impl::Start() {
  if (config.screenWidth <= 0 || config.screenHeight <= 0) throw StartupError("the screen size must be positive");
  if (config.offscreen)
    OpenOffscreen();
  else
    OpenWindow();
  OpenFont();
  // In the window's own format the software renderer scales the target up by plain copies.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (window && rendererName == "software") format = SDL_GetWindowPixelFormat(window);
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
      (SDL_BITSPERPIXEL(format) != 24 && SDL_BITSPERPIXEL(format) != 32))
    format = SDL_PIXELFORMAT_ARGB8888;
  if (window && !renderer)
    draw = std::make_unique<Renderer>(window, font.get());
  else
    draw = std::make_unique<Renderer>(renderer, font.get(), format);
  UpdateScreenSize();

#ifndef __EMSCRIPTEN__
  std::filesystem::path dir = config.dataDir.empty() ? Engine::DefaultDataDir() : config.dataDir;
#else
  // The folder the page keeps in the browser's storage; every write is saved there at once.
  std::filesystem::path dir = config.dataDir.empty() ? Web::DataDir() : config.dataDir;
#endif
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Engine::Application::Log("cannot create the data folder " + dir.string() + ": " + ec.message());
  store = std::make_unique<Engine::FileKeyValueStore>(dir / "store.json");
#ifndef __EMSCRIPTEN__
  http = std::make_unique<SocketHttpClient>();
#else
  store->SetAfterWrite(Web::SaveDataDir);
  http = std::make_unique<WebHttpClient>();
  // A build without a records address talks to the service that served the page.
  if (Engine::Application::RecordsBaseUrl().empty()) Engine::Application::SetRecordsBaseUrl(Web::PageBaseUrl());
#endif
  runtime = std::make_unique<Engine::Runtime>(Engine::Runtime::Services{store.get(), http.get(), audio.get()});
  Engine::Application::Trace("renderer", rendererName,
                             std::string("\"vsync\":") + (vsync ? "true" : "false") +
                                 ",\"width\":" + std::to_string(Engine::Screen::width()) +
                                 ",\"height\":" + std::to_string(Engine::Screen::height()));
  if (config.hasScript) script.emplace(config.script);
}

// --- input ----------------------------------------------------------------------------------

Engine::Vec2 App::Impl::WindowToScreen(float x, float y) const {
  // Mouse positions are in window points; on a high-density display the renderer has more pixels.
  int ww = 1, wh = 1, pw = 1, ph = 1;
  if (window) SDL_GetWindowSize(window, &ww, &wh);
  OutputSize(pw, ph);
  return Engine::Vec2{x * pw / std::max(1, ww), y * ph / std::max(1, wh)};
}

void App::Impl::Touch(int id, Engine::Runtime::TouchPhase phase, Engine::Vec2 screenPixel) {
  // The runtime measures from the render target's corner; the target sits where Compose put it.
  Engine::RenderTarget t = runtime->Target();
  int w = config.screenWidth, h = config.screenHeight;
  OutputSize(w, h);
  Placement p = PlaceTarget(w, h, t.width, t.height, t.scale);
  runtime->Touch(id, phase, Engine::Vec2{screenPixel.x - p.dest.x, screenPixel.y - p.dest.y});
}

void App::Impl::OnMouseButton(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
  auto phase =
      e.type == SDL_MOUSEBUTTONDOWN ? Engine::Runtime::TouchPhase::Press : Engine::Runtime::TouchPhase::Release;
  Touch(MOUSE_TOUCH_ID, phase, WindowToScreen(static_cast<float>(e.x), static_cast<float>(e.y)));
}

void App::Impl::OnFinger(const SDL_TouchFingerEvent& e) {
  int w = 1, h = 1;
  OutputSize(w, h);
  Engine::Vec2 at{e.x * w, e.y * h};
  if (e.type == SDL_FINGERDOWN) {
    auto taken = [&](int n) {
      return std::any_of(fingers.begin(), fingers.end(), [n](const auto& f) { return f.second == n; });
    };
    int id = FIRST_FINGER_TOUCH_ID;
    while (taken(id)) ++id;
    fingers[e.fingerId] = id;
    Touch(id, Engine::Runtime::TouchPhase::Press, at);
  } else if (e.type == SDL_FINGERUP) {
    auto it = fingers.find(e.fingerId);
    if (it == fingers.end()) return;
    Touch(it->second, Engine::Runtime::TouchPhase::Release, at);
    fingers.erase(it);
  }
}

void App::Impl::ReleaseTouches() {
  if (mouseDown) Touch(MOUSE_TOUCH_ID, Engine::Runtime::TouchPhase::Release, Engine::Vec2{});
  mouseDown = false;
  for (auto& [finger, id] : fingers) Touch(id, Engine::Runtime::TouchPhase::Release, Engine::Vec2{});
  fingers.clear();
}

void App::Impl::ToggleFullscreen() {
  if (!window) return;
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needRedraw = true;
}

void App::Impl::OnKey(const SDL_KeyboardEvent& e) {
  bool down = e.type == SDL_KEYDOWN;
  SDL_Keycode sym = e.keysym.sym;
  bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
    if (down && !e.repeat) ToggleFullscreen();
    return;
  }
  if (e.repeat) return;
  Engine::Key k = KeyFromSdl(sym);
  if (k != Engine::Key::Unknown) Engine::Input::State().SetKey(k, down);
}

void App::Impl::UpdateDpad(const Pad& p) {
  auto& in = Engine::Input::State();
  in.SetAxis("Horizontal", p.left == p.right ? 0.0f : (p.right ? 1.0f : -1.0f));
  in.SetAxis("Vertical", p.up == p.down ? 0.0f : (p.up ? 1.0f : -1.0f));
}

void App::Impl::OnControllerButton(SDL_JoystickID id, Uint8 button, bool down) {
  auto it = pads.find(id);
  if (it == pads.end()) return;
  Pad& p = it->second;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      p.left = down;
      return UpdateDpad(p);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      p.right = down;
      return UpdateDpad(p);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      p.up = down;
      return UpdateDpad(p);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      p.down = down;
      return UpdateDpad(p);
    default:
      break;
  }
  int b = ButtonFromSdl(static_cast<SDL_GameControllerButton>(button));
  if (b >= 0) Engine::Input::State().SetButton(b, down);
}

void App::Impl::OnControllerAxis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  auto it = pads.find(id);
  if (it == pads.end()) return;
  Pad& p = it->second;
  bool pressed = value > TRIGGER_THRESHOLD;
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT && pressed != p.l2) {
    p.l2 = pressed;
    Engine::Input::State().SetButton(BUTTON_L2, pressed);
  } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT && pressed != p.r2) {
    p.r2 = pressed;
    Engine::Input::State().SetButton(BUTTON_R2, pressed);
  }
}

void App::Impl::OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateScreenSize();
      needRedraw = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      needCompose = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys, buttons and touches let go while another window has the focus would stay held.
      Engine::Input::State().ReleaseAll();
      ReleaseTouches();
      break;
    default:
      break;
  }
}

void App::Impl::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        ended = true;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        OnKey(e.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        OnMouseButton(e.button);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        OnFinger(e.tfinger);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
          SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
          if (pads.count(id))
            SDL_GameControllerClose(c);  // already open (SDL reports some twice)
          else
            pads[id].controller = c;
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
          SDL_GameControllerClose(it->second.controller);
          pads.erase(it);
          // What the controller held must not stay held.
          Engine::Input::State().ReleaseAll();
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        OnControllerButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        OnControllerAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        draw->InvalidateTextures();
        needRedraw = true;
        break;
      default:
        break;
    }
  }
}

// --- script ---------------------------------------------------------------------------------

Engine::Vec2 App::Impl::ContentToScreen(int x, int y) const {
  // Content pixels sit in the middle of the render target, which may be a little larger.
  Engine::RenderTarget t = runtime->Target();
  float tx = x + (t.width - ScriptCommand::CONTENT_WIDTH) / 2 + 0.5f;
  float ty = y + (t.height - ScriptCommand::CONTENT_HEIGHT) / 2 + 0.5f;
  int w = config.screenWidth, h = config.screenHeight;
  OutputSize(w, h);
  Placement p = PlaceTarget(w, h, t.width, t.height, t.scale);
  return Engine::Vec2{p.dest.x + tx * t.scale, p.dest.y + ty * t.scale};
}

bool App::Impl::Apply(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  auto& in = Engine::Input::State();
  switch (c.kind) {
    case Kind::Tap:  // the player expands taps; a bare one presses
    case Kind::Press:
      Touch(SCRIPT_TOUCH_ID, Engine::Runtime::TouchPhase::Press, ContentToScreen(c.x, c.y));
      return true;
    case Kind::Release:
      Touch(SCRIPT_TOUCH_ID, Engine::Runtime::TouchPhase::Release, ContentToScreen(c.x, c.y));
      return true;
    case Kind::KeyDown:
      in.SetKey(c.key, true);
      return true;
    case Kind::KeyUp:
      in.SetKey(c.key, false);
      return true;
    case Kind::ButtonDown:
      in.SetButton(c.button, true);
      return true;
    case Kind::ButtonUp:
      in.SetButton(c.button, false);
      return true;
    case Kind::Axis:
      in.SetAxis(c.axis, c.value);
      return true;
    case Kind::Screenshot:
      if (!draw->HasFrame()) {
        Engine::Application::Log("screenshot " + c.file + " at step 0: nothing has been drawn yet");
        failed = true;
      } else if (!draw->SavePng(c.file, c.scale)) {
        failed = true;
      }
      return true;
    case Kind::Quit:
      return false;
    default:
      throw std::out_of_range("kind");
  }
}

// --- frame ----------------------------------------------------------------------------------

void App::Impl::Render() {
  if (runtime->DrawChanged() || needRedraw || !draw->HasFrame()) {
    draw->Draw(runtime->LastDrawList(), runtime->Target().scale);
  } else if (needCompose) {
    draw->Compose();
  } else {
    return;  // nothing visible changed: no drawing, no present
  }
  needRedraw = needCompose = false;
  draw->Present();
  ++framesDrawn;
}

App::App(AppConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
  impl_->Start();
}

App::~App() = default;

Engine::Runtime& App::Runtime() {
  return *impl_->runtime;
}

bool App::Frame() {
  Impl& m = *impl_;
  if (m.ended) return false;
  if (!m.config.offscreen) m.PumpEvents();
  if (m.script) {
    for (const auto& c : m.script->Take(m.steps))
      if (!m.Apply(c)) m.ended = true;
    if (m.steps >= m.script->EndStep()) m.ended = true;
  }
  if (m.config.maxSteps > 0 && m.steps >= m.config.maxSteps) m.ended = true;
  if (m.ended) return false;

  auto now = std::chrono::steady_clock::now();
  if (m.OneStepPerFrame()) {
    m.runtime->FrameOneStep();
    ++m.steps;
  } else {
    double dt = m.hasLastFrame ? std::chrono::duration<double>(now - m.lastFrame).count() : 0.0;
    uint64_t before = Engine::Time::FixedStepCount();
    m.runtime->Frame(dt);
    m.steps += Engine::Time::FixedStepCount() - before;
  }
  m.lastFrame = now;
  m.hasLastFrame = true;
  m.Render();
  // What the first frame need not wait for comes after it: the sound device, then the input
  // devices (SDL starts one subsystem at a time). A window that shows nothing yet (minimised at
  // start) gets them after a second.
  const bool afterFirstFrame = m.framesDrawn > 0 || m.steps >= DEFERRED_START_STEPS;
  if (m.audio && afterFirstFrame) m.audio->StartOpening();
  const bool audioUp = !m.audio || (afterFirstFrame && !m.audio->Opening());
  if (m.audio && audioUp) m.audio->FinishOpening();  // reports a failure once, then returns at once
  if (m.window && !m.controllersStarted && afterFirstFrame && audioUp) {
    // Controllers present already arrive as "added" events like any plugged in later.
    m.controllersStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Engine::Application::Log(std::string("no game controllers: ") + SDL_GetError());
  }
  if (Engine::Application::IsQuitRequested()) m.ended = true;
  return !m.ended;
}

double App::FrameInterval() const {
  if (impl_->config.offscreen) return 0;
  // A scripted window shows its steps in real time; otherwise frames follow the display.
  if (impl_->script) return Engine::Time::FIXED_DELTA;
  return 1.0 / impl_->refreshRate;
}

int App::ExitCode() const {
  return impl_->failed ? 1 : 0;
}
uint64_t App::StepsRun() const {
  return impl_->steps;
}
uint64_t App::FramesDrawn() const {
  return impl_->framesDrawn;
}

bool App::SaveScreenshot(const std::filesystem::path& file, int scale) {
  return impl_->draw->SavePng(file, scale);
}

Engine::RenderTarget App::Target() const {
  return impl_->runtime->Target();
}

Engine::Vec2 App::ContentToScreen(int x, int y) const {
  return impl_->ContentToScreen(x, y);
}

std::string App::RendererName() const {
  return impl_->rendererName;
}
bool App::HasVsync() const {
  return impl_->vsync;
}

#ifdef __EMSCRIPTEN__
int RunMainLoop(std::unique_ptr<App> app) {
  // The browser owns the loop: one frame per animation frame, and the page lives on after main.
  static std::unique_ptr<App> running;
  running = std::move(app);
  emscripten_set_main_loop_arg(
      [](void*) {
        if (!running) return;
        bool failed = false;
        std::string why;
        try {
          if (running->Frame()) return;
          failed = running->ExitCode() != 0;
        } catch (const std::exception& e) {
          // What main() says on the desktop; the page shows it, as a tab cannot close itself.
          failed = true;
          why = std::string("stopped by an error: ") + e.what();
          Engine::Application::Log("dibo: " + why);
        }
        emscripten_cancel_main_loop();
        running.reset();
        Web::ReportEnded(failed, why);
      },
      nullptr, 0, 0);
  return 0;
}
#else
bool App::WaitForInput(int milliseconds) {
  if (milliseconds <= 0) return false;
  // With a controller open SDL can only wait by polling every millisecond; a plain sleep is
  // cheaper then, and a press waits for the next frame at most.
  if (!impl_->pads.empty() || impl_->config.offscreen) {
    SDL_Delay(static_cast<Uint32>(milliseconds));
    return false;
  }
  return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

int RunMainLoop(std::unique_ptr<App> app) {
  using Clock = std::chrono::steady_clock;
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(app->FrameInterval()));
  const bool mayRest = !app->impl_->script && interval.count() > 0;
  auto next = Clock::now();
  uint64_t drawn = app->FramesDrawn();
  FramePacing pacing;
  while (app->Frame()) {
    if (interval.count() <= 0) continue;
    auto now = Clock::now();
    bool presented = app->FramesDrawn() != drawn;
    drawn = app->FramesDrawn();
    int intervals = pacing.AfterFrame(presented);
    if (presented && app->HasVsync() && !app->impl_->script && !pacing.Resting()) {
      next = now;  // the present waited for the display already
      continue;
    }
    next += mayRest ? interval * intervals : interval;
    if (next < now) next = now;  // behind after a stall: start again from now rather than race
    int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count());
    if (mayRest ? app->WaitForInput(wait) : (SDL_Delay(static_cast<Uint32>(std::max(0, wait))), false)) {
      next = Clock::now();  // answer the input now, and run at the full rate again
      pacing.OnInput();
    }
  }
  return app->ExitCode();
}
#endif

}  // namespace Frontend
