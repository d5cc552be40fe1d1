#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace Engine {

struct Animation {
  std::vector<const Image*> frames;  // empty: nothing is drawn in this state
  int stepsPerFrame = 8;             // fixed steps each frame stays
  bool loop = true;
};

// An animator's animations by state value. Templates hand every animator the same table
// (Share), so creating an animated object copies nothing; code that fills a table itself
// (operator[], assignment from a map) gets a private copy on its first change.
class AnimationTable {
 public:
  using Map = std::map<int, Animation>;

  AnimationTable() = default;
  AnimationTable(const Map& table) : table_(std::make_shared<const Map>(table)) {}        // NOLINT: a copy
  AnimationTable(Map&& table) : table_(std::make_shared<const Map>(std::move(table))) {}  // NOLINT
  // Uses `table` without copying it; it must outlive every animator that uses it (a static).
  static AnimationTable Share(const Map& table);
  // Uses a table shared with its other owners.
  static AnimationTable Share(std::shared_ptr<const Map> table);

  Animation& operator[](int value);
  void erase(int value);
  void clear() { table_.reset(); }

  const Map& Get() const;
  Map::const_iterator find(int value) const { return Get().find(value); }
  Map::const_iterator begin() const { return Get().begin(); }
  Map::const_iterator end() const { return Get().end(); }
  size_t size() const { return Get().size(); }
  bool empty() const { return Get().empty(); }
  size_t count(int value) const { return Get().count(value); }
  // True when both use the very same table (nothing was copied).
  bool SharesWith(const AnimationTable& other) const { return table_ && table_ == other.table_; }

 private:
  Map& Mutable();
  std::shared_ptr<const Map> table_;  // null: no animations
  bool own_ = false;                  // table_ was made here, so a sole owner may change it
};

// Drives the Sprite on its own object from an integer parameter ("StateType" by default):
// each value picks an animation; a value with no animation draws nothing. Advances per fixed step.
class Animator : public Component {
 public:
  // Chosen before the first SetInteger (layouts set it when they add the animator).
  std::string parameter = "StateType";
  AnimationTable states;

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Current frame of the current animation (null when nothing is drawn).
  const Image* CurrentImage() const;
  int StepInState() const { return step_; }

  void OnActivate() override;
  void OnFixedStep() override;

 private:
  void Apply(bool force);
  void Write(const Image* image);
  // Values of names other than `parameter`; most animators never have one, so the map (and its
  // allocation) stays empty.
  std::map<std::string, int, std::less<>> values_;
  int step_ = 0;
  int current_ = 0;                 // value of `parameter`
  bool currentSet_ = false;         // `parameter` was set at least once
  const Image* written_ = nullptr;  // what this animator last put on the sprite
  Sprite* sprite_ = nullptr;        // the sprite found at spriteVersion_ of the object's components
  uint32_t spriteVersion_ = UINT32_MAX;
  bool hasWritten_ = false;
};

}  // namespace Engine
