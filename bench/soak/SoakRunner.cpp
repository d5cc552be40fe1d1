// A million fixed steps of the whole game by the automatic player (tests/soak): a quarter at
// random, the rest along the hidden route, and what they reached. Usage:
//   bench_soak [steps] [seed]      (defaults 1000000 and 1)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak/Soak.h"

int main(int argc, char** argv) {
  const unsigned long long steps = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000ull;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1ull;
  unsigned long long failures = 0;
  for (const bool route : {false, true}) {
    const unsigned long long share = route ? steps - steps / 4 : steps / 4;
    const auto start = std::chrono::steady_clock::now();
    Soak::Player player(seed + (route ? 1 : 0), route);
    player.Run(share);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Soak::Report& r = player.Result();
    std::printf("%s player: %s (%.1f s, %.0f steps/s)\n", route ? "route " : "random", r.Summary().c_str(), seconds,
                static_cast<double>(r.steps) / seconds);
    for (const std::string& f : r.failures) std::printf("  failure: %s\n", f.c_str());
    failures += r.failureCount;
  }
  return failures == 0 ? 0 : 1;
}
