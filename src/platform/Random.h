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
  // The sixteen bytes in text order, big-endian: comparing two values orders them exactly as
  // their texts would be ordered.
  uint64_t hi = 0;
  uint64_t lo = 0;

  // A version-4 GUID in the standard 36-character lower-case form.
  static std::string NewGuid();
  // The same GUID source without the text, for code that only compares GUIDs (shuffle keys).
  static Guid NewValue();
  std::string ToString() const;

  friend bool operator==(const Guid& a, const Guid& b) { return a.hi == b.hi && a.lo == b.lo; }
  friend bool operator<(const Guid& a, const Guid& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
};

}  // namespace Engine
