/*
 * Holds the process-wide application state: the quit flag, the log and trace sinks and the records
 * URL. Quit only raises a flag, which other code has to poll through IsQuitRequested. Tracing is
 * on exactly while a trace sink is set.
 */
#include "platform/Application.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Time.h"

#ifndef DIBO_VERSION
#define DIBO_VERSION "0.0.0"
#endif
#ifndef DIBO_RECORDS_URL
#define DIBO_RECORDS_URL "http://127.0.0.1:8765/"
#endif

namespace Engine {

namespace {
struct AppState {
  bool quit = false;
  std::function<void(std::string_view)> logSink;
  std::function<void(std::string_view)> traceSink;
  std::string recordsUrl = DIBO_RECORDS_URL;
};
// Built on first use, so it is ready even when called during another file's static initialisation.
AppState& State() {
  static AppState s;
  return s;
}

// Returns the text with its quotes and escapes. Invalid UTF-8 is replaced, where the default
// handler would throw.
std::string Quoted(std::string_view s) {
  return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string Application::Version() { return DIBO_VERSION; }
void Application::Quit() { State().quit = true; }
bool Application::IsQuitRequested() { return State().quit; }
void Application::ClearQuit() { State().quit = false; }

void Application::Log(std::string_view line) {
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (State().logSink) State().logSink(line);
}

void Application::SetLogSink(std::function<void(std::string_view)> sink) { State().logSink = std::move(sink); }

bool Application::TraceEnabled() { return static_cast<bool>(State().traceSink); }

void Application::EnableTrace(std::function<void(std::string_view)> sink) { State().traceSink = std::move(sink); }

void Application::Trace(std::string_view event, std::string_view name, std::string_view extra) {
  if (!State().traceSink) return;
  std::string line = "{\"step\":" + std::to_string(Time::FixedStepCount()) + ",\"event\":" + Quoted(event) +
                     ",\"name\":" + Quoted(name);
  if (!extra.empty()) {
    line += ',';
    // Pasted in unescaped, so extra must already be valid JSON members without a leading comma.
    line += extra;
  }
  line += '}';
  State().traceSink(line);
}

std::string Application::RecordsBaseUrl() { return State().recordsUrl; }
void Application::SetRecordsBaseUrl(std::string url) { State().recordsUrl = std::move(url); }

}  // namespace Engine
