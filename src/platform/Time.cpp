/*
 * Keeps one process-wide clock, without locking, that the counting calls advance and the getters
 * read.
 */
#include "platform/Time.h"

namespace Engine {

namespace {
struct Clock {
  double sinceStart = 0;
  float scale = 1;
  uint64_t fixedSteps = 0;
  uint64_t frames = 0;
};
Clock& TheClock() {
  static Clock c;
  return c;
}
}  // namespace

double Time::TimeSinceStart() { return TheClock().sinceStart; }
float Time::timeScale() { return TheClock().scale; }
// Negative and NaN scales fail the comparison and store 0, so -2 becomes 0.
void Time::SetTimeScale(float scale) { TheClock().scale = scale > 0 ? scale : 0; }
uint64_t Time::FixedStepCount() { return TheClock().fixedSteps; }
uint64_t Time::FrameCount() { return TheClock().frames; }

void Time::Reset() { TheClock() = Clock{}; }
void Time::CountFixedStep() { ++TheClock().fixedSteps; }
void Time::CountFrame() { ++TheClock().frames; }
// Adds the seconds as given: the time scale is not applied here.
void Time::AddScaledTime(double seconds) { TheClock().sinceStart += seconds; }

}  // namespace Engine
