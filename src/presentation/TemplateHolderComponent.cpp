/*
 * Looks up a wired template by index, with at() checking the range before the null test on the
 * slot.
 */
#include "presentation/TemplateHolderComponent.h"

#include <stdexcept>
#include <string>

namespace Script::Common {

const Engine::Template& TemplateHolderComponent::Get(uint32_t index) const {
  const Engine::Template* found = templates.at(index);
  if (!found) throw std::logic_error("template slot " + std::to_string(index) + " is empty");
  return *found;
}

}  // namespace Script::Common
