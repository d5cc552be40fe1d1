/*
 * Keeps one flag per index, with the length fixed by the constructor. Reads and writes go through
 * CheckIndex first, since the vector's own operator[] does no checking.
 */
#include "adventure/TriggerArray.h"

#include <stdexcept>

namespace Script::Common {

TriggerArray::TriggerArray(int allTriggerLength) {
  if (allTriggerLength < 0) throw std::out_of_range("allTriggerLength");
  _triggers.assign(static_cast<size_t>(allTriggerLength), false);
}

void TriggerArray::OffAll() {
  // Reassigning with the current size clears the flags but keeps the length.
  _triggers.assign(_triggers.size(), false);
}

void TriggerArray::CheckIndex(int index) const {
  if (index < 0 || index >= Length()) throw std::out_of_range("index");
}

void TriggerArray::On(int index) {
  CheckIndex(index);
  _triggers[static_cast<size_t>(index)] = true;
}

bool TriggerArray::IsOn(int index) const {
  CheckIndex(index);
  return _triggers[static_cast<size_t>(index)];
}

void TriggerArray::Copy(TriggerArray& dist, const TriggerArray& src, int length) {
  // Checked before the loop, so a bad length leaves dist unchanged. Flags of dist from length
  // onwards keep their values.
  if (length < 0 || length > dist.Length() || length > src.Length()) throw std::out_of_range("length");
  for (int i = 0; i < length; ++i) dist._triggers[static_cast<size_t>(i)] = src._triggers[static_cast<size_t>(i)];
}

}  // namespace Script::Common
