#pragma once
// Shared by the answer records: by-name reading of JSON fields that never throws.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "records/RecordJson.h"

namespace Script::RecordsJsonMapping {

// A parsed value, or a discarded one when the text is not JSON (invalid UTF-8 included).
inline nlohmann::json Parse(std::string_view text) {
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

// Each reader leaves `out` unchanged and succeeds when the key is absent and not `required`;
// fails on a present value of the wrong type.
inline bool ReadString(const nlohmann::json& object, const char* key, std::string& out, bool required) {
  auto it = object.find(key);
  if (it == object.end()) return !required;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

inline bool ReadUInt32(const nlohmann::json& object, const char* key, uint32_t& out, bool required) {
  auto it = object.find(key);
  if (it == object.end()) return !required;
  if (!it->is_number_unsigned()) return false;  // negative, fractional or not a number
  const auto value = it->get<uint64_t>();
  if (value > UINT32_MAX) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// One record from an already parsed value (an element of a leaderboard answer).
std::optional<RecordJson> RecordFromValue(const nlohmann::json& value);

}  // namespace Script::RecordsJsonMapping
