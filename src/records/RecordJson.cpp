/*
 * Turns a JSON object into a record, both for a standalone text and for an element of a
 * leaderboard answer, so the two follow the same field rules.
 */
#include "records/RecordJson.h"

#include "records/RecordsJsonMapping.h"

namespace Script {

namespace {
bool Fill(const nlohmann::json& o, RecordJson& r) {
  using namespace RecordsJsonMapping;
  if (!o.is_object()) return false;
  // The last argument marks a required key. Reading stops at the first failure, leaving a partly
  // filled record that RecordFromValue drops.
  return ReadString(o, "DataId", r.DataId, false) && ReadUInt32(o, "Level", r.Level, false) &&
         ReadString(o, "UserId", r.UserId, false) && ReadString(o, "EntryName", r.EntryName, true) &&
         ReadUInt32(o, "RecordFrame", r.RecordFrame, true) && ReadUInt32(o, "InvadeNum", r.InvadeNum, true) &&
         ReadString(o, "Version", r.Version, false) && ReadUInt32(o, "Timestamp", r.Timestamp, false);
}
}  // namespace

std::optional<RecordJson> RecordsJsonMapping::RecordFromValue(const nlohmann::json& value) {
  RecordJson r;
  if (!Fill(value, r)) return std::nullopt;
  return r;
}

std::optional<RecordJson> RecordJson::CreateFromJson(std::string_view json) {
  return RecordsJsonMapping::RecordFromValue(RecordsJsonMapping::Parse(json));
}

}  // namespace Script
