/*
 * Writes alpha for sprites and labels through the two SetOpacity overloads, and turns frame counts
 * into clock parts by integer division. The named levels are fixed constants, so the fade tests
 * compare against the same values that the clamps write.
 */
#include "presentation/Utility.h"

namespace Script {

namespace {
constexpr float OPACITY_FULL = 1.0f;
constexpr float OPACITY_HALF = 0.5f;
constexpr float OPACITY_QUARTER = 0.25f;
constexpr float OPACITY_NONE = 0.0f;
constexpr uint32_t SECONDS_PER_MINUTE = 60;
constexpr uint32_t SECONDS_PER_HOUR = 3600;
}  // namespace

void Utility::SetOpacity(Engine::Sprite& sprite, float opacity) {
  sprite.color.a = opacity;
}
void Utility::SetOpacity(Engine::TextLabel& text, float opacity) {
  text.color.a = opacity;
}
void Utility::SetOpacityFull(Engine::Sprite& sprite) {
  SetOpacity(sprite, OPACITY_FULL);
}
void Utility::SetOpacityFull(Engine::TextLabel& text) {
  SetOpacity(text, OPACITY_FULL);
}
void Utility::SetOpacityHalf(Engine::Sprite& sprite) {
  SetOpacity(sprite, OPACITY_HALF);
}
void Utility::SetOpacityHalf(Engine::TextLabel& text) {
  SetOpacity(text, OPACITY_HALF);
}
void Utility::SetOpacityQuarter(Engine::Sprite& sprite) {
  SetOpacity(sprite, OPACITY_QUARTER);
}
void Utility::SetOpacityQuarter(Engine::TextLabel& text) {
  SetOpacity(text, OPACITY_QUARTER);
}
void Utility::SetOpacityNone(Engine::Sprite& sprite) {
  SetOpacity(sprite, OPACITY_NONE);
}
void Utility::SetOpacityNone(Engine::TextLabel& text) {
  SetOpacity(text, OPACITY_NONE);
}

void Utility::IncreaseOpacity(Engine::Sprite& sprite, float value) {
  const float sum = sprite.color.a + value;
  sprite.color.a = sum < OPACITY_FULL ? sum : OPACITY_FULL;
}

// Only the lower bound is checked here: 0.1 minus 0.25 gives 0.
void Utility::DecreaseOpacity(Engine::Sprite& sprite, float value) {
  const float difference = sprite.color.a - value;
  sprite.color.a = difference <= OPACITY_NONE ? OPACITY_NONE : difference;
}

bool Utility::IsOpacityFull(const Engine::Sprite& sprite) {
  return sprite.color.a >= OPACITY_FULL;
}
bool Utility::IsOpacityNone(const Engine::Sprite& sprite) {
  return sprite.color.a <= OPACITY_NONE;
}

// Drops the unfinished second, so 119 frames at 60 fps count as 1. fps must not be zero, since it
// is the divisor for the other clock methods as well.
uint32_t Utility::GetTotalSecond(uint32_t fps, uint32_t frameCount) {
  return frameCount / fps;
}
uint32_t Utility::GetSecondFromFrameCount(uint32_t fps, uint32_t frameCount) {
  return GetTotalSecond(fps, frameCount) % SECONDS_PER_MINUTE;
}
// The remainder by 3600 removes whole hours first. 223260 frames at 60 fps are 3721 seconds: 3721
// % 3600 = 121, and 121 / 60 = 2 minutes, beside 1 hour and 1 second.
uint32_t Utility::GetMinuteFromFrameCount(uint32_t fps, uint32_t frameCount) {
  return GetTotalSecond(fps, frameCount) % SECONDS_PER_HOUR / SECONDS_PER_MINUTE;
}
uint32_t Utility::GetHourFromFrameCount(uint32_t fps, uint32_t frameCount) {
  return GetTotalSecond(fps, frameCount) / SECONDS_PER_HOUR;
}

}  // namespace Script
