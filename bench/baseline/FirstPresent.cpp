// Preloaded into the programs the front-end bench measures (LD_PRELOAD), so the game and the
// bare window are timed by the same hook: the wall-clock time of the first SDL_RenderPresent,
// and a count of presents that the bench reads while the program runs.
//   DIBO_BENCH_FIRST_FRAME=FILE   the first present's CLOCK_REALTIME in nanoseconds goes there
//   DIBO_BENCH_PRESENTS=FILE      an 8-byte counter of presents, shared through mmap
//   DIBO_BENCH_EXIT_AT_FIRST_FRAME=1   leave right after the first present (no teardown)
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

namespace {

using Present = void (*)(SDL_Renderer*);

volatile uint64_t* MapCounter() {
  const char* path = std::getenv("DIBO_BENCH_PRESENTS");
  if (!path || !*path) return nullptr;
  int fd = open(path, O_RDWR | O_CREAT, 0644);
  if (fd < 0 || ftruncate(fd, sizeof(uint64_t)) != 0) return nullptr;
  void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<volatile uint64_t*>(p);
}

void NoteFirstFrame() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (const char* path = std::getenv("DIBO_BENCH_FIRST_FRAME"); path && *path) {
    if (std::FILE* f = std::fopen(path, "w")) {
      std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fclose(f);
    }
  }
  if (const char* leave = std::getenv("DIBO_BENCH_EXIT_AT_FIRST_FRAME"); leave && *leave == '1') _exit(0);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static volatile uint64_t* counter = MapCounter();
  static bool first = true;
  real(renderer);
  if (counter) *counter = *counter + 1;
  if (first) {
    first = false;
    NoteFirstFrame();
  }
}
