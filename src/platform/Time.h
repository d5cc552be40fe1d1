#pragma once
#include <cstdint>

namespace Engine {

// Scaled game time. The game counts fixed steps itself; these exist for what the engine offers.
struct Time {
  static constexpr int FIXED_STEPS_PER_SECOND = 50;
  static constexpr double FIXED_DELTA = 1.0 / FIXED_STEPS_PER_SECOND;
  static double TimeSinceStart();  // scaled seconds
  static float timeScale();
  static void SetTimeScale(float scale);
  static uint64_t FixedStepCount();  // fixed steps run since start
  static uint64_t FrameCount();      // rendered frames since start

  // --- used by the runtime ---
  static void Reset();  // a new run starts: counters and clock at 0, time scale 1
  static void CountFixedStep();
  static void CountFrame();
  static void AddScaledTime(double seconds);
};

}  // namespace Engine
