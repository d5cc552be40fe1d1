#include "platform/Animator.h"

namespace Engine {

// --- AnimationTable ---

AnimationTable AnimationTable::Share(const Map& table) {
  AnimationTable t;
  // Aliasing an empty owner: no control block, no count to keep, nothing allocated.
  t.table_ = std::shared_ptr<const Map>(std::shared_ptr<const Map>(), &table);
  return t;
}

AnimationTable AnimationTable::Share(std::shared_ptr<const Map> table) {
  AnimationTable t;
  t.table_ = std::move(table);
  return t;
}

const AnimationTable::Map& AnimationTable::Get() const {
  static const Map none;
  return table_ ? *table_ : none;
}

AnimationTable::Map& AnimationTable::Mutable() {
  if (!table_ || !own_ || table_.use_count() != 1) {
    table_ = std::make_shared<const Map>(Get());
    own_ = true;
  }
  // Made by make_shared above (or an earlier call) as this table's private copy.
  return const_cast<Map&>(*table_);
}

Animation& AnimationTable::operator[](int value) { return Mutable()[value]; }

void AnimationTable::erase(int value) { if (Get().count(value)) Mutable().erase(value); }

// --- Animator ---

void Animator::SetInteger(std::string_view name, int value) {
  if (name != parameter) {
    auto it = values_.find(name);
    if (it == values_.end())
      values_.emplace(std::string(name), value);
    else
      it->second = value;
    return;
  }
  // The first value set counts as a change even when it equals the default, as a fresh state.
  const bool changed = !currentSet_ || current_ != value;
  current_ = value;
  currentSet_ = true;
  if (changed) step_ = 0;
  // A disabled animator keeps the sprite as it is; the new state shows once it runs again.
  if (enabled) Apply(true);
}

int Animator::GetInteger(std::string_view name) const {
  if (name == parameter) return current_;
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

void Animator::OnActivate() { Apply(true); }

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
  const GameObject& o = gameObject();
  if (spriteVersion_ != o.ComponentsVersion()) {
    sprite_ = o.GetComponent<Sprite>();
    spriteVersion_ = o.ComponentsVersion();
  }
  if (Sprite* s = sprite_) {
    s->image = image;
    written_ = image;
    hasWritten_ = true;
  }
}

}  // namespace Engine
