/*
 * Reads one boolean from the version answer; text that is not JSON parses to a discarded value,
 * which the object test turns away.
 */
#include "records/IsCurrentVersionResult.h"

#include "records/RecordsJsonMapping.h"

namespace Script {

std::optional<IsCurrentVersionResult> IsCurrentVersionResult::CreateFromJson(std::string_view json) {
  const nlohmann::json parsed = RecordsJsonMapping::Parse(json);
  if (!parsed.is_object()) return std::nullopt;
  auto it = parsed.find("result");
  if (it == parsed.end() || !it->is_boolean()) return std::nullopt;
  return IsCurrentVersionResult{it->get<bool>()};
}

}  // namespace Script
