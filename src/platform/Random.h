#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace Engine {

// Pseudo-random integers. A default-constructed source takes its seed from the process's seed
// sequence, which is nondeterministic unless a run is seeded (tests, --seed).
class Random {
 public:
  Random();
  explicit Random(uint64_t seed);
  // Uniform in [0, maxExclusive); 0 when maxExclusive <= 0.
  int Next(int maxExclusive);
  // Uniform in [minInclusive, maxExclusive).
  int Range(int minInclusive, int maxExclusive);
  uint64_t NextU64();

  // Makes every later default seed (and GUID) follow from `seed`.
  static void SeedProcess(uint64_t seed);
  static void UnseedProcess();
  static uint64_t NextDefaultSeed();

 private:
  std::mt19937_64 engine_;
};

struct Guid {
  // A version-4 GUID in the standard 36-character lower-case form.
  static std::string NewGuid();
};

}  // namespace Engine
