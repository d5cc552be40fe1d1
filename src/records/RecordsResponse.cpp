/*
 * Decides whether a request succeeded and maps its text to a result. IsFailure does the logging
 * for failed requests, so Map logs only an answer that arrived but could not be read.
 */
#include "records/RecordsResponse.h"

#include <string>

#include "platform/Application.h"

namespace Script {

namespace {
// The client's own text, or what can be said without it.
std::string ErrorText(const Engine::HttpRequest& request, const char* kind) {
  // The client's text wins. Without it, an HTTP error with code 500 reads "HTTP error 500", and a
  // code of 0 is left out.
  if (!request.error.empty()) return request.error;
  std::string text = kind;
  if (request.responseCode != 0) text += " " + std::to_string(request.responseCode);
  return text;
}

// Record must offer a static CreateFromJson returning an optional Record.
template <class Record>
std::optional<Record> Map(const Engine::HttpRequest& request, const char* recordName) {
  if (RecordsResponse::IsFailure(request)) return std::nullopt;
  auto record = Record::CreateFromJson(request.text);
  if (!record) Engine::Application::Log(std::string("records service answer does not map to ") + recordName);
  return record;
}
}  // namespace

bool RecordsResponse::IsFailure(const Engine::HttpRequest& request) {
  // Tested first, so the error flags are not consulted on an unfinished request.
  if (!request.isDone) {
    Engine::Application::Log("records request read before it finished");
    return true;
  }
  if (request.isHttpError) {
    Engine::Application::Log(ErrorText(request, "HTTP error"));
    return true;
  }
  if (request.isNetworkError) {
    Engine::Application::Log(ErrorText(request, "network error"));
    return true;
  }
  return false;
}

std::optional<IsCurrentVersionResult> RecordsResponse::IsCurrentVersion(const Engine::HttpRequest& request) {
  return Map<IsCurrentVersionResult>(request, "IsCurrentVersionResult");
}

std::optional<QueryResult> RecordsResponse::Query(const Engine::HttpRequest& request) {
  return Map<QueryResult>(request, "QueryResult");
}

// The text is logged as it came and not mapped, so its content cannot make the call fail.
bool RecordsResponse::PutClear(const Engine::HttpRequest& request) {
  if (IsFailure(request)) return false;
  Engine::Application::Log(request.text);
  return true;
}

}  // namespace Script
