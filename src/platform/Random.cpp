#include "platform/Random.h"

#include <limits>

namespace Engine {

namespace {
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

struct ProcessSeeds {
  bool seeded = false;
  uint64_t state = 0;
  std::mt19937_64 guid;
  bool guidReady = false;
};
ProcessSeeds& Seeds() {
  static ProcessSeeds s;
  return s;
}

uint64_t DeviceSeed() {
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) ^ static_cast<uint64_t>(rd());
}

// Unseeded default seeds: one device read per process, then a fast mix. Asking the device for
// every new source cost more than the shuffles it seeded.
uint64_t UnseededDefault() {
  static uint64_t state = DeviceSeed();
  return SplitMix(state);
}

std::mt19937_64& GuidEngine() {
  ProcessSeeds& s = Seeds();
  if (!s.guidReady) {
    s.guid.seed(DeviceSeed());
    s.guidReady = true;
  }
  return s.guid;
}

// Uniform in [0, bound) without modulo bias; the same numbers on every standard library.
uint64_t Below(std::mt19937_64& e, uint64_t bound) {
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % bound;
  uint64_t x = e();
  while (x >= limit) x = e();
  return x % bound;
}
}  // namespace

Random::Random() : engine_(NextDefaultSeed()) {}
Random::Random(uint64_t seed) : engine_(seed) {}

int Random::Next(int maxExclusive) {
  if (maxExclusive <= 0) return 0;
  return static_cast<int>(Below(engine_, static_cast<uint64_t>(maxExclusive)));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Below(engine_, span)));
}

uint64_t Random::NextU64() { return engine_(); }

void Random::SeedProcess(uint64_t seed) {
  ProcessSeeds& s = Seeds();
  s.seeded = true;
  s.state = seed;
  // GUIDs follow their own stream, so making a GUID never shifts the seeds of Random objects.
  uint64_t g = seed ^ 0x6a09e667f3bcc909ull;
  s.guid.seed(SplitMix(g));
  s.guidReady = true;
}

void Random::UnseedProcess() {
  ProcessSeeds& s = Seeds();
  s.seeded = false;
  s.guidReady = false;
}

uint64_t Random::NextDefaultSeed() {
  ProcessSeeds& s = Seeds();
  return s.seeded ? SplitMix(s.state) : UnseededDefault();
}

Guid Guid::NewValue() {
  std::mt19937_64& e = GuidEngine();
  // Bytes 0-7 from the first draw and 8-15 from the second, each least significant byte first.
  unsigned char b[16];
  for (int i = 0; i < 16; i += 8) {
    uint64_t v = e();
    for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  Guid g;
  for (int i = 0; i < 8; ++i) {
    g.hi = (g.hi << 8) | b[i];
    g.lo = (g.lo << 8) | b[8 + i];
  }
  return g;
}

std::string Guid::ToString() const {
  // Written into a fixed buffer and copied once: shuffles make hundreds of these per floor.
  static constexpr char HEX[] = "0123456789abcdef";
  char text[36];
  char* w = text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *w++ = '-';
    const unsigned byte = static_cast<unsigned>(((i < 8 ? hi : lo) >> (8 * (7 - i % 8))) & 0xff);
    *w++ = HEX[byte >> 4];
    *w++ = HEX[byte & 0x0f];
  }
  return std::string(text, sizeof text);
}

std::string Guid::NewGuid() { return NewValue().ToString(); }

}  // namespace Engine
