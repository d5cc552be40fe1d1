#pragma once
#include <cstdint>

#include "adventure/Step.h"

namespace Script::AdventureScene {

// Waits: ends when frameCount > n, so it lasts n + 1 fixed steps.
class WaitStep : public Step {
 public:
  explicit WaitStep(uint32_t waitFrameNum) : _waitFrameCount(waitFrameNum) {}
  bool IsEnd(const EventContainer& ec) const override;

  uint32_t _waitFrameCount;
};

}  // namespace Script::AdventureScene
