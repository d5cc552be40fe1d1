#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "records/RecordJson.h"

namespace Script {

// A leaderboard answer: {"result":[records...]}, in the order the board shows them.
struct QueryResult {
  std::vector<RecordJson> result;

  // Empty when the text does not map: not an object, "result" missing or not an array, or any
  // element not mapping to a RecordJson. Never throws on any input.
  static std::optional<QueryResult> CreateFromJson(std::string_view json);
};

}  // namespace Script
