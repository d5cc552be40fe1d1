/*
 * Keeps the flags in a vector whose length the constructor sets once; SetOn and IsOn pass through
 * CheckIndex before they touch it.
 */
#include "character/TriggerContainer.h"

#include <stdexcept>
#include <string>

namespace Game::MyObject {

namespace {
void CheckIndex(int index, size_t length) {
  if (index < 0 || static_cast<size_t>(index) >= length)
    throw std::out_of_range("index: " + std::to_string(index) + " outside 0.." + std::to_string(length));
}
}  // namespace

TriggerContainer::TriggerContainer(int allTriggerLength) {
  // Tested before the cast, which would turn -1 into an enormous length. Zero is accepted, and
  // then every index is refused.
  if (allTriggerLength < 0) throw std::out_of_range("allTriggerLength: " + std::to_string(allTriggerLength));
  _container.assign(static_cast<size_t>(allTriggerLength), false);
}

void TriggerContainer::ResetAll() {
  // Clears the values but keeps the length.
  _container.assign(_container.size(), false);
}

void TriggerContainer::SetOn(int index) {
  CheckIndex(index, _container.size());
  _container[static_cast<size_t>(index)] = true;
}

bool TriggerContainer::IsOn(int index) const {
  CheckIndex(index, _container.size());
  return _container[static_cast<size_t>(index)];
}

}  // namespace Game::MyObject
