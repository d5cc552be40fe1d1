#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ModeSelect.h"
#include "platform/HttpClient.h"

namespace Script {

// The five requests to the records service, built ready to send with
// Engine::HttpClient::Current().Send(...). Every request has the 10 s time-out; the three GETs
// carry the JSON Content-Type header, the two PUTs none (the client's default).
//
// Values are written so that no value can change the shape of a request: query values are
// percent-encoded and body strings JSON-escaped. For the values that occur in play (levels,
// GUID text, entry names of "A"-"Z" and "_", versions of digits and dots) both leave the text
// exactly as it is. A level outside Easy..Ex raises std::out_of_range naming "level".
struct RecordsRequests {
  // GET isCurrentVersion?Version=<version>
  static Engine::HttpRequest IsCurrentVersion(std::string_view version);
  // PUT putClear {"Level":..,"UserId":"..","EntryName":"..","RecordFrame":..,"InvadeNum":..,"Version":".."}
  static Engine::HttpRequest PutClear(ModeSelect level, std::string_view userId, std::string_view entryName,
                                      uint32_t recordFrame, uint32_t invadeNum, std::string_view version);
  // PUT putGameOver {"Level":..,"RecordFrame":..,"InvadeNum":..,"UserId":"..","Version":".."}
  static Engine::HttpRequest PutGameOver(ModeSelect level, uint32_t recordFrame, uint32_t invadeNum,
                                         std::string_view userId, std::string_view version);
  // GET queryAll?Level=<level>
  static Engine::HttpRequest QueryAll(ModeSelect level);
  // GET queryUser?Level=<level>&UserId=<userId>
  static Engine::HttpRequest QueryUser(ModeSelect level, std::string_view userId);

  // The two records of the current run, read from the value store and the application in the
  // order the senders read them (a missing user id or entry name is created and stored).
  static Engine::HttpRequest PutClearOfThisRun();
  static Engine::HttpRequest PutGameOverOfThisRun();

  // RFC 3986 percent-encoding: unreserved characters stay, every other byte becomes %XX.
  static std::string PercentEncode(std::string_view value);
};

}  // namespace Script
