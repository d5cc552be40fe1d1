/*
 * Formats the scaled game time into a text label on each frame. Pausing only sets the global time
 * scale, so it affects whatever else runs on scaled time too.
 */
#include "adventure/TimerController.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/Time.h"

namespace Script::AdventureScene {

std::string TimerController::ClockText(double seconds) {
  // Written as a negated test so that NaN, which fails the comparison, also becomes 0.
  if (!(seconds > 0)) seconds = 0;
  const double hours = std::floor(seconds / 3600);
  // With 3725.9 seconds, hours is 1, rest is 125.9, minutes is 2 and secs is 5, giving "01:02:05".
  // The floors matter because the format would round.
  const double rest = std::fmod(seconds, 3600);
  const double minutes = std::floor(rest / 60);
  const double secs = std::floor(std::fmod(seconds, 60));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02.0f:%02.0f:%02.0f", hours, minutes, secs);
  return buf;
}

void TimerController::OnActivate() {
  _text = gameObject().GetComponent<Engine::TextLabel>();
  if (!_text) throw std::logic_error("clock has no text");
}

void TimerController::OnFrame() {
  _text->text = ClockText(Engine::Time::TimeSinceStart());
}

void TimerController::Pause() {
  Engine::Time::SetTimeScale(0);
}

void TimerController::Resume() {
  Engine::Time::SetTimeScale(1);
}

}  // namespace Script::AdventureScene
