/*
 * Builds 36-character UUID version 7 strings by joining a time-and-counter word, kept increasing
 * across threads by a mutex, to a random word from a generator private to each thread.
 */
#include "storage/DataId.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>

namespace DiboRecords {

namespace {

std::uint64_t RandomBits() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return engine();
}

// Milliseconds in the top 48 bits and a 12-bit counter below, never repeating in this process.
std::uint64_t NextTimeAndCounter() {
  static std::mutex mutex;
  static std::uint64_t last = 0;
  auto ms = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  std::uint64_t value = (ms & 0xFFFFFFFFFFFFull) << 12;
  std::lock_guard<std::mutex> lock(mutex);
  // A second id in the same millisecond, or a clock set back, continues from last: with last =
  // 0x5003, a new 0x5000 becomes 0x5004. After 0x5FFF the count carries into the time bits, giving
  // 0x6000.
  if (value <= last) {
    value = last + 1;
  }
  last = value;
  return value;
}

}  // namespace

std::string NewDataId() {
  static const char* HEX = "0123456789abcdef";
  std::uint64_t timeAndCounter = NextTimeAndCounter();
  std::uint64_t high = ((timeAndCounter >> 12) << 16) | 0x7000u | (timeAndCounter & 0xFFFu);
  // Keeping 62 random bits and setting the top one gives the variant prefix, binary 10, so the
  // fourth group starts with 8, 9, a or b.
  std::uint64_t low = (RandomBits() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;

  std::string text;
  text.reserve(36);
  auto put = [&](std::uint64_t word, int fromNibble, int toNibble) {
    for (int i = fromNibble; i < toNibble; ++i) {
      text.push_back(HEX[(word >> (60 - 4 * i)) & 0xF]);
    }
  };
  put(high, 0, 8);
  text.push_back('-');
  put(high, 8, 12);
  text.push_back('-');
  put(high, 12, 16);
  text.push_back('-');
  put(low, 0, 4);
  text.push_back('-');
  put(low, 4, 16);
  return text;
}

}  // namespace DiboRecords
