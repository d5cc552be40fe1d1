#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/PixelFont.h"

namespace Frontend {

struct SdlDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// Where the render target lands on the screen: scaled by a whole factor and centred, with the
// remainder left as bars.
struct Placement {
  int scale = 1;
  SDL_Rect dest{0, 0, 0, 0};
};
Placement PlaceTarget(int screenWidth, int screenHeight, int targetWidth, int targetHeight, int scale);

// Draws a frame's DrawList pixel-crisp: into a texture of the render-target size, then scaled
// by the whole factor onto the output. Images and texts become textures once and are reused.
class Renderer {
 public:
  // `targetFormat`: the render target's pixel format. The output's own format lets a software
  // renderer scale the target up with a plain copy instead of converting every pixel.
  Renderer(SDL_Renderer* renderer, PixelFont* font, Uint32 targetFormat = SDL_PIXELFORMAT_ARGB8888);
  // Draws with SDL's software renderer into a surface of the target size and scales the changed
  // parts up into the window's own surface itself: whole-factor scaling is a few row copies, and
  // only the changed parts of the window are sent to the display.
  Renderer(SDL_Window* window, PixelFont* font);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the list into the target texture and composes it onto the output (not presented).
  void Draw(const Engine::DrawList& list, int scale);
  // Composes the last drawn target again (after an expose), without drawing the list.
  void Compose();
  void Present();
  // The target texture's content was lost (SDL_RENDER_TARGETS_RESET): draw everything again.
  void InvalidateTextures();

  bool HasFrame() const { return hasFrame_; }
  // The output's size in pixels (the window's, or the renderer's output).
  SDL_Point OutputSize() const;
  // The last drawn target, each pixel repeated `scale` times in both directions (ARGB8888).
  SurfacePtr Capture(int scale);
  // Capture written as PNG; false with a log line when it cannot be written.
  bool SavePng(const std::filesystem::path& file, int scale);

  // Text size in target pixels at scale 1 (for tests and layout checks).
  SDL_Point TextSize(const std::string& text, int wrapWidth);
  size_t CachedTexts() const { return texts_.size(); }

 private:
  struct ImageEntry {
    TexturePtr texture;
    bool opaque = false;  // no transparent pixel: drawn as a plain copy when not faded
  };
  struct TextEntry {
    TexturePtr fill;
    TexturePtr outline;  // the 1 px ring around the glyphs, made on first use
    SurfacePtr glyphs;   // kept to build the outline
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };
  TextEntry* Text(const std::string& text, int wrapWidth, Engine::TextAlign align);
  const ImageEntry* ImageTexture(const Engine::Image* image);
  SDL_Texture* OutlineTexture(TextEntry& e);
  void DrawCommand(const Engine::DrawCommand& c, const SDL_Rect& viewport);
  void DrawText(const Engine::DrawCommand& c);
  void DrawIris(const Engine::DrawCommand& c, const SDL_Rect& viewport);
  void EnsureTarget(int width, int height);
  // Where a command draws in the target (a pixel wider for rounding), and where a text lands.
  SDL_Rect Bounds(const Engine::DrawCommand& c);
  static SDL_Rect TextRect(const Engine::DrawCommand& c, const TextEntry& e);
  // The parts of the target that differ from the last drawn list (the whole target when unknown).
  std::vector<SDL_Rect> Damage(const Engine::DrawList& list);
  void ComposeParts(const std::vector<SDL_Rect>& parts);

  void TrimTextCache();

  void MakeSurfaceTarget(int width, int height);
  // The window's pixels mapped in on a helper thread, and waiting for it before writing them.
  void WarmOutput();
  void FinishWarming();
  void ScaleUp(const SDL_Rect& part, SDL_Surface* out, const Placement& p);

  SDL_Renderer* renderer_;
  SDL_Window* window_ = nullptr;  // set when drawing into the window's surface ourselves
  SurfacePtr targetSurface_;       // the target then, which renderer_ (ours) draws into
  std::vector<SDL_Rect> updates_;  // parts of the window to send at the next present
  PixelFont* font_;
  TexturePtr target_;
  Uint32 targetFormat_;
  int targetWidth_ = 0, targetHeight_ = 0;
  int scale_ = 1;
  Engine::Color background_;
  bool hasFrame_ = false;
  Engine::DrawList last_;  // what the target shows
  bool hasLast_ = false;
  bool keepsOutput_ = false;
  bool composed_ = false;  // the output shows the whole target as of the last compose
  SDL_Point composedSize_{0, 0};
  uint64_t frame_ = 0;
  std::unordered_map<const Engine::Image*, ImageEntry> images_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::vector<SDL_Rect> scratch_;
  std::thread warming_;
};

}  // namespace Frontend
