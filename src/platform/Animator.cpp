#include "platform/Animator.h"

namespace Engine {

void Animator::SetInteger(std::string_view name, int value) {
  auto it = values_.find(name);
  bool changed = it == values_.end() || it->second != value;
  if (it == values_.end())
    values_.emplace(std::string(name), value);
  else
    it->second = value;
  if (name != parameter) return;
  current_ = value;
  if (changed) step_ = 0;
  // A disabled animator keeps the sprite as it is; the new state shows once it runs again.
  if (enabled) Apply(true);
}

int Animator::GetInteger(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0 : it->second;
}

const Image* Animator::CurrentImage() const {
  auto it = states.find(current_);
  if (it == states.end() || it->second.frames.empty()) return nullptr;
  const Animation& a = it->second;
  const int n = static_cast<int>(a.frames.size());
  const int per = a.stepsPerFrame > 0 ? a.stepsPerFrame : 1;
  int index = step_ / per;
  index = a.loop ? index % n : (index < n ? index : n - 1);
  return a.frames[static_cast<size_t>(index)];
}

void Animator::OnActivate() {
  current_ = GetInteger(parameter);
  Apply(true);
}

void Animator::OnFixedStep() {
  ++step_;
  // Keep the counter bounded on long runs: a loop repeats, a held animation stays on its last frame.
  auto it = states.find(current_);
  if (it != states.end() && !it->second.frames.empty()) {
    const int per = it->second.stepsPerFrame > 0 ? it->second.stepsPerFrame : 1;
    const int length = per * static_cast<int>(it->second.frames.size());
    if (step_ >= length) step_ = it->second.loop ? step_ - length : length;
  } else if (step_ > 1'000'000) {
    step_ = 1'000'000;
  }
  Apply(false);
}

// Writes the current frame onto the object's sprite; between frame changes nothing is written,
// so a step costs no component lookup.
void Animator::Apply(bool force) {
  const Image* image = CurrentImage();
  if (!force && hasWritten_ && image == written_) return;
  if (Sprite* s = gameObject().GetComponent<Sprite>()) {
    s->image = image;
    written_ = image;
    hasWritten_ = true;
  }
}

}  // namespace Engine
