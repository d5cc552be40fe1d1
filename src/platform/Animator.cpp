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
  // One lookup per step; the sprite is touched only when the frame changes.
  const Image* image = nullptr;
  auto it = states.find(current_);
  if (it != states.end() && !it->second.frames.empty()) {
    const Animation& a = it->second;
    const int n = static_cast<int>(a.frames.size());
    const int per = a.stepsPerFrame > 0 ? a.stepsPerFrame : 1;
    // Keep the counter bounded on long runs: a loop repeats, a held animation stays on its last frame.
    if (step_ >= per * n) step_ = a.loop ? step_ - per * n : per * n;
    int index = step_ / per;
    image = a.frames[static_cast<size_t>(index < n ? index : n - 1)];
  } else if (step_ > 1'000'000) {
    step_ = 1'000'000;
  }
  if (hasWritten_ && image == written_) return;
  Write(image);
}

void Animator::Apply(bool force) {
  const Image* image = CurrentImage();
  if (force || !hasWritten_ || image != written_) Write(image);
}

void Animator::Write(const Image* image) {
  if (Sprite* s = gameObject().GetComponent<Sprite>()) {
    s->image = image;
    written_ = image;
    hasWritten_ = true;
  }
}

}  // namespace Engine
