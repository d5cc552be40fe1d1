// The leaderboard answer is written by hand; whatever text the database hands back, the answer
// must stay one JSON document whose records carry exactly that text.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "http/RecordsService.h"
#include "http/RequestValidator.h"

using DiboRecords::RecordsService;
using DiboRecords::RequestValidator;
using DiboRecords::StoredRecord;

namespace {

// Splits the input into the record fields: texts end at a 0xFF byte, numbers take four bytes.
struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  bool More() const { return p < end; }
  std::string Text() {
    std::string s;
    while (p < end && *p != 0xFF) s += static_cast<char>(*p++);
    if (p < end) ++p;
    return s;
  }
  uint32_t Number() {
    uint32_t v = 0;
    for (int i = 0; i < 4 && p < end; ++i) v = (v << 8) | *p++;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, data + size};
  std::vector<StoredRecord> records;
  bool allUtf8 = true;
  while (in.More() && records.size() < 12) {
    StoredRecord r;
    r.dataId = in.Text();
    r.level = in.Number();
    r.userId = in.Text();
    r.entryName = in.Text();
    r.recordFrame = in.Number();
    r.invadeNum = in.Number();
    r.version = in.Text();
    r.timestamp = in.Number();
    for (const std::string* s : {&r.dataId, &r.userId, &r.entryName, &r.version})
      allUtf8 = allUtf8 && RequestValidator::IsValidUtf8(*s);
    records.push_back(std::move(r));
  }
  const std::string answer = RecordsService::RecordsJson(records);
  // Invalid UTF-8 cannot be carried by any JSON text; everything else must come back as it was.
  if (!allUtf8) return 0;
  const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  FUZZ_CHECK(!parsed.is_discarded(), "the answer is JSON");
  FUZZ_CHECK(parsed.is_object() && parsed.size() == 1 && parsed.contains("result"), "one result key");
  const auto& list = parsed.at("result");
  FUZZ_CHECK(list.is_array() && list.size() == records.size(), "one entry per record");
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& j = list[i];
    const StoredRecord& r = records[i];
    FUZZ_CHECK(j.size() == 8, "eight keys");
    FUZZ_CHECK(j.at("DataId") == r.dataId && j.at("UserId") == r.userId && j.at("EntryName") == r.entryName &&
                   j.at("Version") == r.version,
               "texts come back unchanged");
    FUZZ_CHECK(j.at("Level") == r.level && j.at("RecordFrame") == r.recordFrame && j.at("InvadeNum") == r.invadeNum &&
                   j.at("Timestamp") == r.timestamp,
               "numbers come back unchanged");
  }
  return 0;
}
