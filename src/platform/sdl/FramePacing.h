#pragma once
#include <algorithm>

namespace Frontend {

// When the desktop loop may rest. A screen that has not changed for a few frames is resting (a
// clock, a slow idle animation): frames then come at a third of the rate, each running the fixed
// steps that are due, so the game keeps its time while the loop wakes less often. A lone change
// shown while resting keeps the rest; two frames in a row that show one are motion and bring back
// the full rate, as input does at once.
class FramePacing {
 public:
  static constexpr int RESTING_AFTER_FRAMES = 4;
  static constexpr int RESTING_FRAME_FACTOR = 3;

  // After each frame: whether it presented a change. Returns how many frame intervals to wait.
  int AfterFrame(bool presented) {
    still_ = presented ? 0 : std::min(still_ + 1, RESTING_AFTER_FRAMES);
    if (still_ >= RESTING_AFTER_FRAMES) resting_ = true;
    if (presented && presentedBefore_) resting_ = false;
    presentedBefore_ = presented;
    return resting_ ? RESTING_FRAME_FACTOR : 1;
  }
  // Input came: answer it at the full rate.
  void OnInput() {
    still_ = 0;
    resting_ = false;
  }
  bool Resting() const { return resting_; }

 private:
  int still_ = 0;
  bool resting_ = false;
  bool presentedBefore_ = false;
};

}  // namespace Frontend
