#pragma once
#include <vector>

namespace Game::MyObject {

// A fixed set of boolean flags: producers raise them, the owner reads them in its next step and
// clears them all at its end.
class TriggerContainer {
 public:
  explicit TriggerContainer(int allTriggerLength);

  void ResetAll();
  // An index outside the set raises std::out_of_range.
  void SetOn(int index);
  bool IsOn(int index) const;
  int Length() const { return static_cast<int>(_container.size()); }

 private:
  std::vector<bool> _container;
};

}  // namespace Game::MyObject
