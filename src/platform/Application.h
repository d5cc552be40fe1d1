#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

struct Application {
  // The installed build's version text.
  static std::string Version();
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuit();
  // A plain log line (stderr, and to a sink tests can set).
  static void Log(std::string_view line);
  static void SetLogSink(std::function<void(std::string_view)> sink);
  // JSON trace lines for --trace (one object per line on stdout); off unless enabled.
  static bool TraceEnabled();
  static void EnableTrace(std::function<void(std::string_view)> sink);
  // Writes {"step":N,"event":event,"name":name, ...extra} where extra is a JSON fragment
  // like "\"index\":67,\"dsv\":48" (may be empty).
  static void Trace(std::string_view event, std::string_view name, std::string_view extra = "");
  // The base URL of the records service (build setting, overridden by --records-url).
  static std::string RecordsBaseUrl();
  static void SetRecordsBaseUrl(std::string url);
};

}  // namespace Engine
