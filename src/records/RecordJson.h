#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Script {

// One leaderboard record as the records service sends it; the fields carry the JSON keys' names.
struct RecordJson {
  std::string DataId;
  uint32_t Level = 0;
  std::string UserId;
  std::string EntryName;
  uint32_t RecordFrame = 0;
  uint32_t InvadeNum = 0;
  std::string Version;
  uint32_t Timestamp = 0;

  // Fills the fields by key name. Empty when the text does not map: not a JSON object, a key
  // present with the wrong type (numbers must be whole, 0 to 2^32-1), or one of the fields the
  // game shows (EntryName, RecordFrame, InvadeNum) missing. Other missing keys keep their
  // defaults and unknown keys are ignored. Never throws on any input.
  static std::optional<RecordJson> CreateFromJson(std::string_view json);
};

}  // namespace Script
