// The bodies of putClear and putGameOver: any bytes are either refused with BadRequest or
// become a record that holds only values the service may store, and the record says the same
// when written back as JSON and read again.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "http/RequestValidator.h"

using DiboRecords::BadRequest;
using DiboRecords::NewRecord;
using DiboRecords::RecordKind;
using DiboRecords::RequestValidator;

namespace {

bool IsLowerGuid(const std::string& id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsVersion(const std::string& v) {
  if (v.empty() || v.size() > RequestValidator::MAX_VERSION_LENGTH || v.front() == '.' || v.back() == '.') return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!((v[i] >= '0' && v[i] <= '9') || (v[i] == '.' && v[i - 1] != '.'))) return false;
  return true;
}

bool IsEntryName(const std::string& n) {
  if (n.size() != 4) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || c == '_')) return false;
  return true;
}

void CheckRecord(const NewRecord& r, bool clear) {
  FUZZ_CHECK(r.kind == (clear ? RecordKind::Clear : RecordKind::GameOver), "kind");
  FUZZ_CHECK(r.level >= 1 && r.level <= 4, "level in 1-4");
  FUZZ_CHECK(IsLowerGuid(r.userId), "user id is a lower-case GUID");
  FUZZ_CHECK(IsVersion(r.version), "version of digits and single dots");
  FUZZ_CHECK(clear ? IsEntryName(r.entryName) : r.entryName.empty(), "entry name");
}

std::string Canonical(const NewRecord& r, bool clear) {
  nlohmann::ordered_json j;
  j["Level"] = r.level;
  j["UserId"] = r.userId;
  if (clear) j["EntryName"] = r.entryName;
  j["RecordFrame"] = r.recordFrame;
  j["InvadeNum"] = r.invadeNum;
  j["Version"] = r.version;
  return j.dump();
}

void Try(std::string_view body, bool clear) {
  NewRecord record;
  try {
    record = clear ? RequestValidator::ParseClearBody(body) : RequestValidator::ParseGameOverBody(body);
  } catch (const BadRequest& refused) {
    FUZZ_CHECK(refused.what()[0] != '\0', "a refusal says why");
    return;
  }
  // Only BadRequest may leave the parser: anything else would be a 500 for bad input.
  FUZZ_CHECK(body.size() <= RequestValidator::MAX_BODY_BYTES, "oversized body accepted");
  // JSON text never holds a raw NUL (control characters are escaped inside strings, and none is
  // whitespace): a body with one was taken only up to it.
  FUZZ_CHECK(body.find('\0') == std::string_view::npos, "a body with a NUL byte accepted");
  CheckRecord(record, clear);
  const std::string again = Canonical(record, clear);
  const NewRecord back = clear ? RequestValidator::ParseClearBody(again) : RequestValidator::ParseGameOverBody(again);
  FUZZ_CHECK(back.level == record.level && back.userId == record.userId && back.entryName == record.entryName &&
                 back.recordFrame == record.recordFrame && back.invadeNum == record.invadeNum &&
                 back.version == record.version,
             "the record reads the same after a round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  Try(body, true);
  Try(body, false);
  return 0;
}
