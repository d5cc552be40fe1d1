#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"

namespace Script {

// Opacity of sprites and text labels (the colour's alpha only), frame counts as clock time, and
// shuffling. Opacity arithmetic is 32-bit float on purpose: fade lengths depend on it.
struct Utility {
  static void SetOpacity(Engine::Sprite& sprite, float opacity);
  static void SetOpacity(Engine::TextLabel& text, float opacity);
  static void SetOpacityFull(Engine::Sprite& sprite);
  static void SetOpacityFull(Engine::TextLabel& text);
  static void SetOpacityHalf(Engine::Sprite& sprite);
  static void SetOpacityHalf(Engine::TextLabel& text);
  static void SetOpacityQuarter(Engine::Sprite& sprite);
  static void SetOpacityQuarter(Engine::TextLabel& text);
  static void SetOpacityNone(Engine::Sprite& sprite);
  static void SetOpacityNone(Engine::TextLabel& text);

  // Clamped at 1.
  static void IncreaseOpacity(Engine::Sprite& sprite, float value);
  // Clamped at 0.
  static void DecreaseOpacity(Engine::Sprite& sprite, float value);
  static bool IsOpacityFull(const Engine::Sprite& sprite);
  static bool IsOpacityNone(const Engine::Sprite& sprite);

  // Whole seconds, then the clock's parts; the hour is not wrapped at 24.
  static uint32_t GetTotalSecond(uint32_t fps, uint32_t frameCount);
  static uint32_t GetSecondFromFrameCount(uint32_t fps, uint32_t frameCount);
  static uint32_t GetMinuteFromFrameCount(uint32_t fps, uint32_t frameCount);
  static uint32_t GetHourFromFrameCount(uint32_t fps, uint32_t frameCount);

  // A Fisher-Yates shuffled copy, drawn from a new random source with the platform's default
  // seed; the argument is unchanged.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& array) {
    std::vector<T> copy(array);
    Engine::Random random;
    for (size_t k = copy.size(); k-- > 1;) {
      const size_t r = static_cast<size_t>(random.Next(static_cast<int>(k + 1)));
      std::swap(copy[r], copy[k]);
    }
    return copy;
  }
};

}  // namespace Script
