/*
 * Ends the wait by count; a negative frameCount, huge once cast, is excluded first.
 */
#include "adventure/WaitStep.h"

namespace Script::AdventureScene {

bool WaitStep::IsEnd(const EventContainer&) const {
  return frameCount >= 0 && static_cast<uint32_t>(frameCount) > _waitFrameCount;
}

}  // namespace Script::AdventureScene
