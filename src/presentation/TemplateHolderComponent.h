#pragma once
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace Script::Common {

// Object templates by the using scene's template enum.
class TemplateHolderComponent : public Engine::Component {
 public:
  // Wired in the scene.
  std::vector<const Engine::Template*> templates;

  // std::out_of_range for an index outside `templates`, std::logic_error for an empty slot.
  const Engine::Template& Get(uint32_t index) const;
};

}  // namespace Script::Common
