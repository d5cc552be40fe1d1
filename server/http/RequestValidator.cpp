/*
 * Checks client input and turns it into values for the storage, throwing BadRequest at the first
 * rule broken. Query parameters go straight to the text parsers. A PUT body first passes
 * ParseObject, which settles size, encoding, syntax and the exact set of keys; the field helpers
 * then rely on every key being present and check only type and range. Text fields of a body end in
 * the same parsers as query parameters, so both ways in obey the same rules.
 */
#include "http/RequestValidator.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace DiboRecords {

namespace {

using Json = nlohmann::json;

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Parses the body as one JSON object whose keys are exactly the expected ones, each once.
Json ParseObject(std::string_view body, const std::set<std::string>& keys) {
  if (body.size() > RequestValidator::MAX_BODY_BYTES) {
    throw BadRequest("body is too large");
  }
  if (!RequestValidator::IsValidUtf8(body)) {
    throw BadRequest("body is not valid UTF-8");
  }
  // The JSON parser takes a NUL byte for the end of its input and would accept whatever came
  // before it; JSON text never holds a raw NUL.
  if (body.find('\0') != std::string_view::npos) {
    throw BadRequest("body is not valid JSON");
  }
  // nlohmann keeps the last of repeated keys; a repeated key is refused instead so that
  // no two readers of the same body can disagree about it.
  std::string duplicate;
  std::set<std::string> seen;
  Json::parser_callback_t callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1) {
      std::string key = parsed.get<std::string>();
      if (!seen.insert(key).second && duplicate.empty()) {
        duplicate = key;
      }
    }
    return true;
  };
  // The false turns off the parser's exceptions; a syntax error gives a discarded value instead,
  // which becomes a BadRequest just below.
  Json json = Json::parse(body.begin(), body.end(), callback, false);
  if (json.is_discarded()) {
    throw BadRequest("body is not valid JSON");
  }
  if (!json.is_object()) {
    throw BadRequest("body is not a JSON object");
  }
  if (!duplicate.empty()) {
    throw BadRequest("key " + duplicate + " appears more than once");
  }
  // This loop refuses extra keys and the next one missing keys; together they leave exactly the
  // expected set.
  for (const auto& item : json.items()) {
    if (keys.count(item.key()) == 0) {
      throw BadRequest("unknown key in body");
    }
  }
  for (const std::string& key : keys) {
    if (!json.contains(key)) {
      throw BadRequest(key + " is missing");
    }
  }
  return json;
}

std::uint32_t CountField(const Json& json, const char* key) {
  const Json& value = json.at(key);
  // Only unsigned integers: no floats ("1.0", "1e3"), no negatives (even "-0"), no strings.
  if (!value.is_number_unsigned()) {
    throw BadRequest(std::string(key) + " must be a non-negative integer");
  }
  auto number = value.get<std::uint64_t>();
  // 4294967295 is the largest value accepted. An integer too big even for 64 bits is parsed as a
  // float, so the type check above has already refused it.
  if (number > std::numeric_limits<std::uint32_t>::max()) {
    throw BadRequest(std::string(key) + " is out of range");
  }
  return static_cast<std::uint32_t>(number);
}

std::string StringField(const Json& json, const char* key) {
  const Json& value = json.at(key);
  if (!value.is_string()) {
    throw BadRequest(std::string(key) + " must be a string");
  }
  return value.get<std::string>();
}

std::uint32_t LevelField(const Json& json) {
  const Json& value = json.at("Level");
  if (!value.is_number_unsigned()) {
    throw BadRequest("Level must be an integer from 1 to 4");
  }
  // Read as 64 bits and narrowed only after the range check; cut to 32 bits first, 4294967297
  // would pass as level 1.
  auto number = value.get<std::uint64_t>();
  if (number < 1 || number > 4) {
    throw BadRequest("Level must be an integer from 1 to 4");
  }
  return static_cast<std::uint32_t>(number);
}

}  // namespace

// Decodes each character to its code point, because the lead byte alone does not reveal every bad
// form. For E2 82 AC, code goes 0x2, 0x82, 0x20AC, which is valid for three bytes. Empty text is
// valid.
bool RequestValidator::IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t code;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;  // continuation byte, overlong lead (C0, C1) or beyond F4
    }
    // A character cut off at the end is refused here, before the loop below could read past the
    // text.
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 has a valid lead and valid continuation bytes but decodes to 0, which fits in one
    // byte, so it is refused as overlong.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;  // overlong, out of range, or a UTF-16 surrogate
    }
    i += length;
  }
  return true;
}

std::uint32_t RequestValidator::ParseLevel(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '4') {
    throw BadRequest("Level must be an integer from 1 to 4");
  }
  return static_cast<std::uint32_t>(text[0] - '0');
}

std::string RequestValidator::ParseUserId(std::string_view text) {
  // Positions that follow from the group lengths: 8, then 8+1+4 = 13, 18 and 23; the last 12
  // digits bring the length to 36.
  static constexpr std::array<std::size_t, 4> HYPHENS = {8, 13, 18, 23};
  bool valid = text.size() == 36;
  for (std::size_t i = 0; valid && i < text.size(); ++i) {
    bool hyphen = i == HYPHENS[0] || i == HYPHENS[1] || i == HYPHENS[2] || i == HYPHENS[3];
    valid = hyphen ? text[i] == '-' : IsHex(text[i]);
  }
  if (!valid) {
    throw BadRequest("UserId must be a GUID (8-4-4-4-12 hexadecimal digits)");
  }
  std::string id(text);
  for (char& c : id) {
    if (c >= 'A' && c <= 'F') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return id;
}

std::string RequestValidator::ParseVersion(std::string_view text) {
  bool valid = !text.empty() && text.size() <= MAX_VERSION_LENGTH && text.front() != '.' && text.back() != '.';
  for (std::size_t i = 0; valid && i < text.size(); ++i) {
    char c = text[i];
    // text[i - 1] is never read at i = 0: a leading dot has already made valid false, which keeps
    // the loop from starting. "1..0" fails at the second dot.
    valid = (c >= '0' && c <= '9') || (c == '.' && text[i - 1] != '.');
  }
  if (!valid) {
    throw BadRequest("Version must be digits separated by dots");
  }
  return std::string(text);
}

std::string RequestValidator::ParseEntryName(std::string_view text) {
  bool valid = text.size() == 4;
  for (char c : text) {
    valid = valid && ((c >= 'A' && c <= 'Z') || c == '_');
  }
  if (!valid) {
    throw BadRequest("EntryName must be four characters of A-Z or _");
  }
  return std::string(text);
}

// Fields are checked in the order written here, so a body with several bad values is answered with
// the reason for the first.
NewRecord RequestValidator::ParseClearBody(std::string_view body) {
  Json json = ParseObject(body, {"Level", "UserId", "EntryName", "RecordFrame", "InvadeNum", "Version"});
  NewRecord record;
  record.kind = RecordKind::Clear;
  record.level = LevelField(json);
  record.userId = ParseUserId(StringField(json, "UserId"));
  record.entryName = ParseEntryName(StringField(json, "EntryName"));
  record.recordFrame = CountField(json, "RecordFrame");
  record.invadeNum = CountField(json, "InvadeNum");
  record.version = ParseVersion(StringField(json, "Version"));
  return record;
}

// There is no EntryName here: a body that includes it is refused as having an unknown key, and
// record.entryName keeps its initial value.
NewRecord RequestValidator::ParseGameOverBody(std::string_view body) {
  Json json = ParseObject(body, {"Level", "RecordFrame", "InvadeNum", "UserId", "Version"});
  NewRecord record;
  record.kind = RecordKind::GameOver;
  record.level = LevelField(json);
  record.recordFrame = CountField(json, "RecordFrame");
  record.invadeNum = CountField(json, "InvadeNum");
  record.userId = ParseUserId(StringField(json, "UserId"));
  record.version = ParseVersion(StringField(json, "Version"));
  return record;
}

}  // namespace DiboRecords
