#pragma once
#include <cstdint>

namespace Script::AdventureScene {

// Indices into the scene's TemplateHolderComponent.
enum class TemplateName : uint32_t {
  Dibo = 0,
};

}  // namespace Script::AdventureScene
