/*
 * Converts a frame count, at the game's fixed frame rate, into minute and second text, taking the
 * minutes from the total seconds so that hours never appear.
 */
#include "scenes/RecordTime.h"

#include <cstdio>

#include "core/GameDefine.h"
#include "presentation/Utility.h"

namespace Script {

std::string RecordTime::GetTimeText(uint32_t frameCount) {
  const uint32_t totalSeconds = Utility::GetTotalSecond(GameDefine::FPS, frameCount);
  const uint32_t minutes = totalSeconds / 60;
  const uint32_t seconds = Utility::GetSecondFromFrameCount(GameDefine::FPS, frameCount);
  // Total seconds fit in 32 bits, so minutes reach at most 71582788: eight digits, a colon, ten
  // more digits at the widest and the terminator still fit.
  char text[24];
  std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(minutes), static_cast<unsigned>(seconds));
  return text;
}

}  // namespace Script
