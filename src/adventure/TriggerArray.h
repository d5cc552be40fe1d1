#pragma once
#include <vector>

namespace Script::Common {

// A fixed number of boolean triggers, all off at construction.
class TriggerArray {
 public:
  explicit TriggerArray(int allTriggerLength);

  void OffAll();
  // An index outside the array is a wiring error: std::out_of_range naming "index".
  void On(int index);
  bool IsOn(int index) const;
  int Length() const { return static_cast<int>(_triggers.size()); }

  // Copies flags 0 .. length - 1 of src into dist.
  static void Copy(TriggerArray& dist, const TriggerArray& src, int length);

 private:
  void CheckIndex(int index) const;
  std::vector<bool> _triggers;
};

}  // namespace Script::Common
