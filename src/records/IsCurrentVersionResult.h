#pragma once
#include <optional>
#include <string_view>

namespace Script {

// The version check's answer: {"result":true} when the version sent is current.
struct IsCurrentVersionResult {
  bool result = false;

  // Empty when the text does not map: not an object, or "result" missing or not a boolean.
  // Never throws on any input.
  static std::optional<IsCurrentVersionResult> CreateFromJson(std::string_view json);
};

}  // namespace Script
