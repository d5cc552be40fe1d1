// The baseline of the front-end figures: a bare SDL2 window that clears itself every frame at
// the display's rate, as a program with no drawing of its own would. Closes on SDL_QUIT
// (SIGTERM, the window's close button) or after --frames N.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  long frames = 0;  // 0: until asked to quit
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atol(argv[++i]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_DisplayMode mode{};
  int rate = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  const Uint32 interval = 1000 / static_cast<Uint32>(rate);
  bool running = true;
  for (long n = 0; running && (frames == 0 || n < frames); ++n) {
    Uint32 start = SDL_GetTicks();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
    }
    SDL_SetRenderDrawColor(renderer, 20, 16, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // Software renderers do not wait for vsync: keep the display's pace by hand.
    Uint32 spent = SDL_GetTicks() - start;
    if (spent < interval) SDL_Delay(interval - spent);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
