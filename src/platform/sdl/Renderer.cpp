#include "platform/sdl/Renderer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Application.h"
#include "platform/sdl/ImageFiles.h"

namespace Frontend {

namespace {

// Texts not drawn in the last frame are dropped once the cache holds more than this many,
// so a clock that changes every second cannot grow it without bound.
constexpr size_t TEXT_CACHE_LIMIT = 256;

// Changed areas drawn one by one; more than this and the whole target is drawn again.
constexpr size_t MAX_DAMAGE_RECTS = 8;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void SetDrawColor(SDL_Renderer* r, const Engine::Color& c) {
  SDL_SetRenderDrawColor(r, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
}

void Modulate(SDL_Texture* t, const Engine::Color& c) {
  SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(t, Channel(c.a));
}

int Round(float v) {
  return static_cast<int>(std::lround(v));
}

SDL_Rect ToRect(const Engine::Rect& r) {
  int x0 = Round(r.x), y0 = Round(r.y);
  return SDL_Rect{x0, y0, Round(r.x + r.width) - x0, Round(r.y + r.height) - y0};
}

}  // namespace

Placement PlaceTarget(int screenWidth, int screenHeight, int targetWidth, int targetHeight, int scale) {
  Placement p;
  p.scale = std::max(1, scale);
  int w = targetWidth * p.scale, h = targetHeight * p.scale;
  // A target larger than the screen (it is rounded up to whole content pixels) is cropped at the
  // right and bottom, where the runtime's touch mapping expects it; a smaller one is centred.
  p.dest = SDL_Rect{std::max(0, (screenWidth - w) / 2), std::max(0, (screenHeight - h) / 2), w, h};
  return p;
}

Renderer::Renderer(SDL_Renderer* renderer, PixelFont* font, Uint32 targetFormat)
    : renderer_(renderer), font_(font), targetFormat_(targetFormat) {
  // SDL's software renderer draws into a surface that keeps its pixels after a present; a GPU's
  // back buffer does not, and is composed whole every time.
  SDL_RendererInfo info{};
  keepsOutput_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string(info.name) == "software";
}

Renderer::Renderer(SDL_Window* window, PixelFont* font)
    : renderer_(nullptr), window_(window), font_(font), keepsOutput_(true) {
  const Engine::RenderTarget content{};
  MakeSurfaceTarget(content.width, content.height);
  WarmOutput();
}

namespace {
// Has the kernel map in every page of [begin, begin + size) for writing, keeping what they hold.
void MapInPages(char* begin, size_t size) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  uintptr_t last = (reinterpret_cast<uintptr_t>(begin) + size) / page * page;
#ifdef MADV_POPULATE_WRITE
  if (last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0) return;
#endif
  // An older kernel: one write per page, of the byte already there.
  for (size_t i = 0; i < size; i += page) {
    volatile char* c = begin + i;
    *c = *c;
  }
}
}  // namespace

void Renderer::WarmOutput() {
#ifndef __EMSCRIPTEN__
  // The window's pixels are fresh shared memory: writing the first frame into them would take a
  // page fault every 4 KB, about 2 ms for 540 x 960. A helper maps them in while the rest of the
  // start runs; nothing writes them before FinishWarming().
  SDL_Surface* out = SDL_GetWindowSurface(window_);
  if (!out || !out->pixels || out->pitch <= 0) return;
  char* begin = static_cast<char*>(out->pixels);
  size_t size = static_cast<size_t>(out->pitch) * static_cast<size_t>(out->h);
  try {
    warming_ = std::thread([begin, size] { MapInPages(begin, size); });
  } catch (const std::system_error&) {
    // No thread to spare: the first frame takes the faults itself.
  }
#endif
}

void Renderer::FinishWarming() {
  if (warming_.joinable()) warming_.join();
}

Renderer::~Renderer() {
  FinishWarming();
  if (!window_) return;
  // Our renderer goes last: the pictures and texts are its textures.
  images_.clear();
  texts_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void Renderer::MakeSurfaceTarget(int width, int height) {
  FinishWarming();
  SDL_Surface* windowSurface = SDL_GetWindowSurface(window_);
  if (!windowSurface) throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
  // The window's format when it is a plain 32-bit one, so that scaling up is copying.
  Uint32 format = windowSurface->format->format;
  if (SDL_BITSPERPIXEL(format) != 24 && SDL_BITSPERPIXEL(format) != 32) format = SDL_PIXELFORMAT_ARGB8888;
  if (windowSurface->format->BytesPerPixel != 4) format = SDL_PIXELFORMAT_ARGB8888;
  images_.clear();
  texts_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  targetSurface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  if (targetSurface_) renderer_ = SDL_CreateSoftwareRenderer(targetSurface_.get());
  if (!renderer_) throw std::runtime_error(std::string("cannot create the render target: ") + SDL_GetError());
  targetFormat_ = format;
  targetWidth_ = width;
  targetHeight_ = height;
  hasFrame_ = false;
  composed_ = false;
}

void Renderer::EnsureTarget(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (window_) {
    if (width != targetWidth_ || height != targetHeight_) MakeSurfaceTarget(width, height);
    return;
  }
  if (target_ && width == targetWidth_ && height == targetHeight_) return;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  target_.reset(SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!target_) throw std::runtime_error(std::string("cannot create the render target: ") + SDL_GetError());
  SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeNearest);
  targetWidth_ = width;
  targetHeight_ = height;
  hasFrame_ = false;
}

SDL_Rect Renderer::Bounds(const Engine::DrawCommand& c) {
  using Kind = Engine::DrawCommand::Kind;
  SDL_Rect r{0, 0, targetWidth_, targetHeight_};
  switch (c.kind) {
    case Kind::Image:
    case Kind::Rect:
      r = ToRect(c.dest);
      break;
    case Kind::Text: {
      TextEntry* e = c.text.empty() ? nullptr : Text(c.text, c.wrapWidth, c.align);
      if (!e) return SDL_Rect{0, 0, 0, 0};
      r = TextRect(c, *e);
      if (c.outline) {
        int s = std::max(1, c.scale);
        r = SDL_Rect{r.x - s, r.y - s, r.w + 2 * s, r.h + 2 * s};
      }
      break;
    }
    case Kind::Iris:
      break;  // it covers the viewport
    default:
      throw std::out_of_range("kind");
  }
  // A pixel of room for rounding.
  return SDL_Rect{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
}

namespace {

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Adds a rectangle to a short list, joining those it touches, so that no area is drawn twice.
void AddDamage(std::vector<SDL_Rect>& damage, SDL_Rect r, const SDL_Rect& area) {
  SDL_Rect clipped;
  if (!SDL_IntersectRect(&r, &area, &clipped)) return;
  r = clipped;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < damage.size(); ++i) {
      if (!Overlaps(damage[i], r)) continue;
      SDL_UnionRect(&damage[i], &r, &r);
      damage.erase(damage.begin() + static_cast<ptrdiff_t>(i));
      merged = true;
      break;
    }
  }
  damage.push_back(r);
}

}  // namespace

std::vector<SDL_Rect> Renderer::Damage(const Engine::DrawList& list) {
  const SDL_Rect all{0, 0, targetWidth_, targetHeight_};
  if (!hasFrame_ || !hasLast_ || list.targetWidth != last_.targetWidth || list.targetHeight != last_.targetHeight ||
      !(list.viewport == last_.viewport) || !(list.background == last_.background))
    return {all};
  std::vector<SDL_Rect> damage;
  const auto& a = last_.commands;
  const auto& b = list.commands;
  auto add = [&](const Engine::DrawCommand& c) { AddDamage(damage, Bounds(c), all); };
  if (a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) {
        add(a[i]);
        add(b[i]);
      }
  } else {
    // What lies between the common start and the common end was added, removed or changed.
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
      ++tail;
    for (size_t i = head; i < a.size() - tail; ++i) add(a[i]);
    for (size_t i = head; i < b.size() - tail; ++i) add(b[i]);
  }
  // Past a few pieces, or most of the screen, one whole redraw is cheaper than many partial ones.
  long area = 0;
  for (const SDL_Rect& r : damage) area += static_cast<long>(r.w) * r.h;
  if (damage.size() > MAX_DAMAGE_RECTS || area * 2 > static_cast<long>(all.w) * all.h) return {all};
  return damage;
}

void Renderer::Draw(const Engine::DrawList& list, int scale) {
  ++frame_;
  EnsureTarget(list.targetWidth, list.targetHeight);
  bool rescaled = scale != scale_;
  scale_ = scale;
  background_ = list.background;
  std::vector<SDL_Rect> damage = Damage(list);
  // Asked to draw though nothing differs from the last frame: the target was lost.
  if (damage.empty()) damage.push_back(SDL_Rect{0, 0, targetWidth_, targetHeight_});

  SDL_SetRenderTarget(renderer_, target_.get());
  SDL_Rect viewport = ToRect(list.viewport);
  if (viewport.w <= 0 || viewport.h <= 0) viewport = SDL_Rect{0, 0, targetWidth_, targetHeight_};
  for (const SDL_Rect& area : damage) {
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColor(renderer_, Engine::Color{background_.r, background_.g, background_.b, 1});
    SDL_RenderFillRect(renderer_, &area);
    SDL_Rect clip;
    if (!SDL_IntersectRect(&area, &viewport, &clip)) continue;
    SDL_RenderSetClipRect(renderer_, &clip);
    bool whole = damage.size() == 1 && area.w == targetWidth_ && area.h == targetHeight_;
    for (const auto& c : list.commands) {
      if (!whole) {
        SDL_Rect b = Bounds(c);
        if (!Overlaps(b, clip)) continue;
      }
      DrawCommand(c, viewport);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  hasFrame_ = true;
  last_ = list;
  hasLast_ = true;
  TrimTextCache();
  // An output that keeps its pixels between presents needs only the changed parts copied again.
  SDL_Point out = OutputSize();
  if (keepsOutput_ && composed_ && !rescaled && out.x == composedSize_.x && out.y == composedSize_.y) {
    ComposeParts(damage);
  } else {
    Compose();
  }
}

SDL_Point Renderer::OutputSize() const {
  SDL_Point size{0, 0};
  if (window_) {
    if (SDL_Surface* out = SDL_GetWindowSurface(window_)) size = SDL_Point{out->w, out->h};
    return size;
  }
  SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
  return size;
}

void Renderer::ScaleUp(const SDL_Rect& part, SDL_Surface* out, const Placement& p) {
  SDL_Rect d{p.dest.x + part.x * p.scale, p.dest.y + part.y * p.scale, part.w * p.scale, part.h * p.scale};
  SDL_Rect bounds{0, 0, out->w, out->h}, visible;
  if (!SDL_IntersectRect(&d, &bounds, &visible)) return;
  SDL_Surface* in = targetSurface_.get();
  if (in->format->format != out->format->format || in->format->BytesPerPixel != 4) {
    SDL_Rect src = part;
    SDL_BlitScaled(in, &src, out, &d);
  } else {
    SDL_LockSurface(out);
    const int s = p.scale;
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
      int ty = (y - p.dest.y) / s;
      // The first of each run of `s` equal rows is built; the others copy it.
      if (y > visible.y && (y - p.dest.y) % s != 0) {
        const auto* above = reinterpret_cast<const Uint8*>(row) - out->pitch;
        std::memcpy(row + visible.x, reinterpret_cast<const Uint32*>(above) + visible.x,
                    static_cast<size_t>(visible.w) * 4);
        continue;
      }
      const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) + ty * in->pitch);
      // Each target pixel becomes `s` window pixels; the first may be cut by the left edge.
      int x = visible.x, end = visible.x + visible.w;
      int sx = (x - p.dest.x) / s, run = s - (x - p.dest.x) % s;
      Uint32* o = row + x;
      while (x < end) {
        const Uint32 v = src[sx++];
        const int n = std::min(run, end - x);
        for (int k = 0; k < n; ++k) o[k] = v;
        o += n;
        x += n;
        run = s;
      }
    }
    SDL_UnlockSurface(out);
  }
  updates_.push_back(visible);
}

void Renderer::ComposeParts(const std::vector<SDL_Rect>& parts) {
  FinishWarming();
  SDL_Point out = OutputSize();
  Placement p = PlaceTarget(out.x, out.y, targetWidth_, targetHeight_, scale_);
  if (window_) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    for (const SDL_Rect& r : parts) ScaleUp(r, surface, p);
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
  for (const SDL_Rect& r : parts) {
    SDL_Rect d{p.dest.x + r.x * p.scale, p.dest.y + r.y * p.scale, r.w * p.scale, r.h * p.scale};
    SDL_RenderCopy(renderer_, target_.get(), &r, &d);
  }
}

void Renderer::Compose() {
  FinishWarming();
  if (window_) {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out) return;
    composedSize_ = SDL_Point{out->w, out->h};
    composed_ = hasFrame_;
    Placement p = PlaceTarget(out->w, out->h, targetWidth_, targetHeight_, scale_);
    Uint32 bar = SDL_MapRGB(out->format, Channel(background_.r), Channel(background_.g), Channel(background_.b));
    if (!hasFrame_) {
      SDL_FillRect(out, nullptr, bar);
    } else {
      const SDL_Rect& d = p.dest;
      SDL_Rect bars[4] = {{0, 0, out->w, d.y},
                          {0, d.y + d.h, out->w, out->h - (d.y + d.h)},
                          {0, d.y, d.x, d.h},
                          {d.x + d.w, d.y, out->w - (d.x + d.w), d.h}};
      for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_FillRect(out, &b, bar);
      ScaleUp(SDL_Rect{0, 0, targetWidth_, targetHeight_}, out, p);
    }
    updates_.assign(1, SDL_Rect{0, 0, out->w, out->h});
    return;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SetDrawColor(renderer_, Engine::Color{background_.r, background_.g, background_.b, 1});
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Placement p = PlaceTarget(w, h, targetWidth_, targetHeight_, scale_);
  composedSize_ = SDL_Point{w, h};
  composed_ = target_ && hasFrame_;
  if (!target_ || !hasFrame_) {
    SDL_RenderClear(renderer_);
    return;
  }
  // Only the bars around the target: the target covers the rest, and clearing a whole window
  // before covering it costs as much as the copy itself.
  SDL_Rect d = p.dest;
  SDL_Rect bars[4] = {{0, 0, w, d.y},
                      {0, d.y + d.h, w, h - (d.y + d.h)},
                      {0, d.y, d.x, d.h},
                      {d.x + d.w, d.y, w - (d.x + d.w), d.h}};
  for (const SDL_Rect& b : bars)
    if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
  SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, target_.get(), nullptr, &p.dest);
}

void Renderer::Present() {
  if (window_ && !updates_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size()));
    updates_.clear();
  }
  // Without a renderer (drawing into the window's surface) this does nothing but is still called
  // once per frame shown, after the frame went out, so a present hook counts and times every path.
  SDL_RenderPresent(renderer_);
}

void Renderer::InvalidateTextures() {
  // Images and texts are static textures and survive a target reset; only the target's pixels go.
  hasFrame_ = false;
  composed_ = false;
}

void Renderer::DrawCommand(const Engine::DrawCommand& c, const SDL_Rect& viewport) {
  using Kind = Engine::DrawCommand::Kind;
  switch (c.kind) {
    case Kind::Image: {
      SDL_Rect d = ToRect(c.dest);
      if (d.w <= 0 || d.h <= 0 || c.color.a <= 0) return;
      const ImageEntry* image = ImageTexture(c.image);
      SDL_Texture* t = image ? image->texture.get() : nullptr;
      if (!t) {
        // An image that cannot be decoded shows as a loud square rather than vanishing.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 255, 0, 255, 255);
        SDL_RenderFillRect(renderer_, &d);
        return;
      }
      Modulate(t, c.color);
      // Blending an opaque picture gives the same pixels as copying it, at several times the cost.
      SDL_SetTextureBlendMode(t, image->opaque && c.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopyEx(renderer_, t, nullptr, &d, 0, nullptr, c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      return;
    }
    case Kind::Rect: {
      SDL_Rect d = ToRect(c.dest);
      if (d.w <= 0 || d.h <= 0 || c.color.a <= 0) return;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SetDrawColor(renderer_, c.color);
      SDL_RenderFillRect(renderer_, &d);
      return;
    }
    case Kind::Text:
      DrawText(c);
      return;
    case Kind::Iris:
      DrawIris(c, viewport);
      return;
    default:
      throw std::out_of_range("kind");
  }
}

const Renderer::ImageEntry* Renderer::ImageTexture(const Engine::Image* image) {
  if (!image) return nullptr;
  auto it = images_.find(image);
  if (it != images_.end()) return &it->second;
  std::string why;
  SurfacePtr s(DecodeXpm(image->xpm, why));
  ImageEntry e;
  if (s) {
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!e.texture) why = SDL_GetError();
    e.opaque = true;
    for (int y = 0; y < s->h && e.opaque; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w && e.opaque; ++x) e.opaque = (row[x] >> 24) == 0xff;
    }
  }
  if (e.texture) {
    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeNearest);
  } else {
    Engine::Application::Log(std::string("cannot decode image ") + (image->name ? image->name : "?") + ": " + why);
  }
  // A failure is cached too, so the log line appears once.
  return &images_.emplace(image, std::move(e)).first->second;
}

Renderer::TextEntry* Renderer::Text(const std::string& text, int wrapWidth, Engine::TextAlign align) {
  bool wrapped = wrapWidth > 0 || text.find('\n') != std::string::npos;
  // Alignment shapes only wrapped blocks (each line within the block).
  std::string key = text;
  key += '\x1f';
  key += std::to_string(wrapWidth);
  if (wrapped) key += static_cast<char>('0' + static_cast<int>(align));
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Rendered once in white; colours come from the texture's colour modulation.
  if (!font_) return nullptr;
  SurfacePtr s(font_->Render(text, wrapped ? std::max(0, wrapWidth) : 0, align));
  if (!s) return nullptr;
  TextEntry e;
  e.width = s->w;
  e.height = s->h;
  e.fill.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
  if (!e.fill) return nullptr;
  SDL_SetTextureBlendMode(e.fill.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.fill.get(), SDL_ScaleModeNearest);
  e.glyphs = std::move(s);
  e.lastUsed = frame_;
  return &texts_.emplace(std::move(key), std::move(e)).first->second;
}

SDL_Texture* Renderer::OutlineTexture(TextEntry& e) {
  if (e.outline || !e.glyphs) return e.outline.get();
  // The ring of pixels next to a glyph pixel (8 neighbours) that are not glyph pixels themselves:
  // one texture, so a fading outlined text fades evenly instead of darkening where copies overlap.
  SurfacePtr src(SDL_ConvertSurfaceFormat(e.glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!src) return nullptr;
  int w = src->w, h = src->h;
  SurfacePtr ring(SDL_CreateRGBSurfaceWithFormat(0, w + 2, h + 2, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!ring) return nullptr;
  SDL_LockSurface(src.get());
  SDL_LockSurface(ring.get());
  auto on = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
    return (row[x] >> 24) != 0;
  };
  for (int y = 0; y < h + 2; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(ring->pixels) + y * ring->pitch);
    for (int x = 0; x < w + 2; ++x) {
      int gx = x - 1, gy = y - 1;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = (dx || dy) && on(gx + dx, gy + dy);
      out[x] = near && !on(gx, gy) ? 0xffffffffu : 0u;
    }
  }
  SDL_UnlockSurface(ring.get());
  SDL_UnlockSurface(src.get());
  e.outline.reset(SDL_CreateTextureFromSurface(renderer_, ring.get()));
  if (e.outline) {
    SDL_SetTextureBlendMode(e.outline.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.outline.get(), SDL_ScaleModeNearest);
  }
  return e.outline.get();
}

SDL_Rect Renderer::TextRect(const Engine::DrawCommand& c, const TextEntry& e) {
  int s = std::max(1, c.scale);
  int w = e.width * s, h = e.height * s;
  float left = c.dest.x;
  if (c.align == Engine::TextAlign::Center) left -= w / 2.0f;
  if (c.align == Engine::TextAlign::Right) left -= static_cast<float>(w);
  return SDL_Rect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(c.dest.y - h / 2.0f)), w, h};
}

void Renderer::DrawText(const Engine::DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0) return;
  TextEntry* e = Text(c.text, c.wrapWidth, c.align);
  if (!e) return;
  int s = std::max(1, c.scale);
  SDL_Rect d = TextRect(c, *e);
  int w = d.w, h = d.h;
  if (c.outline) {
    if (SDL_Texture* ring = OutlineTexture(*e)) {
      Engine::Color oc = c.outlineColor;
      oc.a *= c.color.a;
      Modulate(ring, oc);
      SDL_Rect o{d.x - s, d.y - s, w + 2 * s, h + 2 * s};
      SDL_RenderCopy(renderer_, ring, nullptr, &o);
    }
  }
  Modulate(e->fill.get(), c.color);
  SDL_RenderCopy(renderer_, e->fill.get(), nullptr, &d);
}

void Renderer::DrawIris(const Engine::DrawCommand& c, const SDL_Rect& vp) {
  if (c.color.a <= 0) return;
  float cx = c.dest.x, cy = c.dest.y, r = std::max(0.0f, c.dest.width);
  scratch_.clear();
  for (int y = vp.y; y < vp.y + vp.h; ++y) {
    float dy = y + 0.5f - cy;
    if (std::fabs(dy) >= r) {
      scratch_.push_back(SDL_Rect{vp.x, y, vp.w, 1});
      continue;
    }
    float dx = std::sqrt(r * r - dy * dy);
    int l = std::clamp(Round(cx - dx), vp.x, vp.x + vp.w);
    int rr = std::clamp(Round(cx + dx), vp.x, vp.x + vp.w);
    if (l > vp.x) scratch_.push_back(SDL_Rect{vp.x, y, l - vp.x, 1});
    if (rr < vp.x + vp.w) scratch_.push_back(SDL_Rect{rr, y, vp.x + vp.w - rr, 1});
  }
  SDL_SetRenderDrawBlendMode(renderer_, c.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SetDrawColor(renderer_, c.color);
  SDL_RenderFillRects(renderer_, scratch_.data(), static_cast<int>(scratch_.size()));
}

void Renderer::TrimTextCache() {
  if (texts_.size() <= TEXT_CACHE_LIMIT) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed != frame_)
      it = texts_.erase(it);
    else
      ++it;
  }
}

SDL_Point Renderer::TextSize(const std::string& text, int wrapWidth) {
  TextEntry* e = Text(text, wrapWidth, Engine::TextAlign::Left);
  return e ? SDL_Point{e->width, e->height} : SDL_Point{0, 0};
}

SurfacePtr Renderer::Capture(int scale) {
  if (!target_ && !targetSurface_) return nullptr;
  scale = std::max(1, scale);
  SurfacePtr one(SDL_CreateRGBSurfaceWithFormat(0, targetWidth_, targetHeight_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!one) return nullptr;
  SDL_SetRenderTarget(renderer_, target_.get());
  int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, one->pixels, one->pitch);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return nullptr;
  SurfacePtr big(
      SDL_CreateRGBSurfaceWithFormat(0, targetWidth_ * scale, targetHeight_ * scale, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!big) return nullptr;
  for (int y = 0; y < big->h; ++y) {
    auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(one->pixels) + (y / scale) * one->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(big->pixels) + y * big->pitch);
    for (int x = 0; x < big->w; ++x) out[x] = in[x / scale] | 0xff000000u;  // a screen is opaque
  }
  return big;
}

bool Renderer::SavePng(const std::filesystem::path& file, int scale) {
  SurfacePtr s = Capture(scale);
  if (!s) {
    Engine::Application::Log("cannot capture the screen: " + std::string(SDL_GetError()));
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string why;
  if (!WritePng(s.get(), file, why)) {
    Engine::Application::Log("cannot write " + file.string() + ": " + why);
    return false;
  }
  return true;
}

}  // namespace Frontend
