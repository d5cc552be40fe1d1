#pragma once
#include <map>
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

// Drives the Sprite on its own object from an integer parameter ("StateType" by default):
// each value picks an animation; a value with no animation draws nothing. Advances per fixed step.
class Animator : public Component {
 public:
  std::string parameter = "StateType";
  std::map<int, Animation> states;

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
  std::map<std::string, int, std::less<>> values_;
  int step_ = 0;
  int current_ = 0;                 // value of `parameter`, kept so a step needs no string lookup
  const Image* written_ = nullptr;  // what this animator last put on the sprite
  bool hasWritten_ = false;
};

}  // namespace Engine
