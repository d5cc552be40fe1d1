/*
 * Maps a leaderboard answer record by record, keeping the array's order. An empty array is a valid
 * answer with no records.
 */
#include "records/QueryResult.h"

#include "records/RecordsJsonMapping.h"

namespace Script {

std::optional<QueryResult> QueryResult::CreateFromJson(std::string_view json) {
  const nlohmann::json parsed = RecordsJsonMapping::Parse(json);
  if (!parsed.is_object()) return std::nullopt;
  auto it = parsed.find("result");
  if (it == parsed.end() || !it->is_array()) return std::nullopt;
  QueryResult q;
  q.result.reserve(it->size());
  for (const auto& element : *it) {
    auto record = RecordsJsonMapping::RecordFromValue(element);
    // One bad element rejects the whole answer, so callers never get a partial board.
    if (!record) return std::nullopt;
    q.result.push_back(std::move(*record));
  }
  return q;
}

}  // namespace Script
