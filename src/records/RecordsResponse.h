#pragma once
#include <optional>

#include "platform/HttpClient.h"
#include "records/IsCurrentVersionResult.h"
#include "records/QueryResult.h"

namespace Script {

// What a waiting sender makes of a finished request:
//
//   auto request = Engine::HttpClient::Current().Send(RecordsRequests::QueryAll(level));
//   co_await Engine::WaitFor(request);
//   if (auto board = RecordsResponse::Query(*request)) { ...fill the rows... } else { ...popup... }
//
// A request has failed when its HTTP-error flag is set, else when its network-error flag is set
// (a time-out is a network error); the client's error text then goes to the log. A successful
// answer whose text does not map to the expected record also counts as a failure (logged), so a
// scene shows its try-again popup instead of an empty or broken board.
struct RecordsResponse {
  // True for a failed request (logged). Call once the request is done.
  static bool IsFailure(const Engine::HttpRequest& request);
  // The version answer, or empty on failure.
  static std::optional<IsCurrentVersionResult> IsCurrentVersion(const Engine::HttpRequest& request);
  // The leaderboard answer, or empty on failure.
  static std::optional<QueryResult> Query(const Engine::HttpRequest& request);
  // The clear record: true on success, and then the answer's text goes to the log.
  static bool PutClear(const Engine::HttpRequest& request);
};

}  // namespace Script
