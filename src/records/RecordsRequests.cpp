/*
 * Builds the GET and PUT requests for the records service without sending them. Query values go
 * into the URL and record values into a JSON body, while the Get and Put helpers add the shared
 * settings. The two methods for the current run collect their values from the value store and hand
 * them to the general builders.
 */
#include "records/RecordsRequests.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/GameDefine.h"
#include "core/ValueManager.h"
#include "platform/Application.h"

namespace Script {

namespace {

// Checks the level before its number goes into a request. The switch lists the accepted modes, so
// a new mode is refused until it is added here.
uint32_t LevelValue(ModeSelect level) {
  switch (level) {
    case ModeSelect::Easy:
    case ModeSelect::Normal:
    case ModeSelect::Hard:
    case ModeSelect::Ex:
      return static_cast<uint32_t>(level);
  }
  throw std::out_of_range("level: " + std::to_string(static_cast<int32_t>(level)));
}

Engine::HttpRequest Get(std::string url) {
  Engine::HttpRequest r;
  r.method = Engine::HttpRequest::Method::Get;
  r.url = std::move(url);
  r.SetRequestHeader(GameDefine::HEADER_NAME, GameDefine::HEADER_VALUE);
  r.timeoutSeconds = GameDefine::TIMEOUT_SECOND;
  return r;
}

// Takes ordered_json because the plain json type would sort the keys by name, and the body would
// then lose the order in which the callers add them.
Engine::HttpRequest Put(std::string url, const nlohmann::ordered_json& body) {
  Engine::HttpRequest r;
  r.method = Engine::HttpRequest::Method::Put;
  r.url = std::move(url);
  // Compact, keys in insertion order; a byte that is not UTF-8 becomes U+FFFD instead of throwing.
  r.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  r.timeoutSeconds = GameDefine::TIMEOUT_SECOND;
  return r;
}

}  // namespace

// Works on bytes, not characters, so a UTF-8 letter of three bytes becomes three %XX groups.
std::string RecordsRequests::PercentEncode(std::string_view value) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // The unsigned type matters: a signed byte of 0x80 or more would be negative, and the shift
  // below would index outside HEX.
  for (unsigned char c : value) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: 0xE3 gives 14 and 3, written as %E3.
      out += HEX[c >> 4];
      out += HEX[c & 0x0f];
    }
  }
  return out;
}

Engine::HttpRequest RecordsRequests::IsCurrentVersion(std::string_view version) {
  return Get(GameDefine::URL_IS_CURRENT_VERSION() + "?Version=" + PercentEncode(version));
}

Engine::HttpRequest RecordsRequests::PutClear(ModeSelect level, std::string_view userId, std::string_view entryName,
                                              uint32_t recordFrame, uint32_t invadeNum, std::string_view version) {
  // Keys are written in the order of these assignments.
  nlohmann::ordered_json body;
  body["Level"] = LevelValue(level);
  body["UserId"] = std::string(userId);
  body["EntryName"] = std::string(entryName);
  body["RecordFrame"] = recordFrame;
  body["InvadeNum"] = invadeNum;
  body["Version"] = std::string(version);
  return Put(GameDefine::URL_PUT_CLEAR_RECORD(), body);
}

Engine::HttpRequest RecordsRequests::PutGameOver(ModeSelect level, uint32_t recordFrame, uint32_t invadeNum,
                                                 std::string_view userId, std::string_view version) {
  nlohmann::ordered_json body;
  body["Level"] = LevelValue(level);
  body["RecordFrame"] = recordFrame;
  body["InvadeNum"] = invadeNum;
  body["UserId"] = std::string(userId);
  body["Version"] = std::string(version);
  return Put(GameDefine::URL_PUT_GAME_OVER_RECORD(), body);
}

Engine::HttpRequest RecordsRequests::QueryAll(ModeSelect level) {
  // The level is plain decimal digits, so it needs no percent-encoding.
  return Get(GameDefine::URL_QUERY_ALL() + "?Level=" + std::to_string(LevelValue(level)));
}

Engine::HttpRequest RecordsRequests::QueryUser(ModeSelect level, std::string_view userId) {
  return Get(GameDefine::URL_QUERY_USER() + "?Level=" + std::to_string(LevelValue(level)) +
             "&UserId=" + PercentEncode(userId));
}

// Each value is read in its own statement because C++ does not fix the order in which call
// arguments are evaluated, and some reads may store a new value.
Engine::HttpRequest RecordsRequests::PutClearOfThisRun() {
  const ModeSelect level = ValueManager::GetModeSelect();
  const std::string userId = ValueManager::GetUserId();
  const std::string entryName = ValueManager::GetEntryName();
  const uint32_t recordFrame = ValueManager::GetRecordFrame();
  const uint32_t invadeNum = ValueManager::GetInvadeNum();
  return PutClear(level, userId, entryName, recordFrame, invadeNum, Engine::Application::Version());
}

// Here the user id is read last, and the entry name is not read at all.
Engine::HttpRequest RecordsRequests::PutGameOverOfThisRun() {
  const ModeSelect level = ValueManager::GetModeSelect();
  const uint32_t recordFrame = ValueManager::GetRecordFrame();
  const uint32_t invadeNum = ValueManager::GetInvadeNum();
  const std::string userId = ValueManager::GetUserId();
  return PutGameOver(level, recordFrame, invadeNum, userId, Engine::Application::Version());
}

}  // namespace Script
