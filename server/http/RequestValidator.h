#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "storage/Storage.h"

namespace DiboRecords {

// A request the service refuses; the text is safe to send back to the client.
class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Strict checks of everything a client sends. Each Parse function either returns a value
// the storage can keep as it is, or throws BadRequest with the reason.
class RequestValidator {
 public:
  static constexpr std::size_t MAX_BODY_BYTES = 4096;
  static constexpr std::size_t MAX_VERSION_LENGTH = 32;

  static bool IsValidUtf8(std::string_view text);

  // 1 (Easy) to 4 (Ex), plain decimal without sign or leading zeros.
  static std::uint32_t ParseLevel(std::string_view text);

  // 8-4-4-4-12 hexadecimal digits; upper case is accepted and folded to lower case so
  // that a player has one id whichever way the device writes it.
  static std::string ParseUserId(std::string_view text);

  // Digits separated by single dots ("1.0.0"), at most MAX_VERSION_LENGTH characters.
  static std::string ParseVersion(std::string_view text);

  // Four characters of "A"-"Z" or "_".
  static std::string ParseEntryName(std::string_view text);

  // Bodies of putClear and putGameOver: one JSON object holding exactly their keys.
  static NewRecord ParseClearBody(std::string_view body);
  static NewRecord ParseGameOverBody(std::string_view body);
};

}  // namespace DiboRecords
