/*
 * Checks that RecordsJson gives parseable JSON with a fixed key order, even for awkward stored
 * text, and an empty list for no records.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "http/RecordsService.h"

namespace DiboRecordsTest {
namespace {

TEST(RecordsJsonTest, AnswerIsJsonWithTheEightKeysInOrderWhateverTheStoredText) {
  DiboRecords::StoredRecord odd;
  // Quotes, backslashes, line breaks and control bytes must be escaped, or the parse below throws.
  odd.dataId = "id\"with\\quotes";
  odd.level = 4;
  odd.userId = "line\nbreak\x01";
  odd.entryName = "A_B_";
  // The largest uint32 would come out as -1 if it passed through a signed 32-bit integer.
  odd.recordFrame = 4294967295u;
  odd.invadeNum = 0;
  odd.version = "1.0";
  odd.timestamp = 1700000000;

  std::string text = DiboRecords::RecordsService::RecordsJson({odd, odd});
  auto answer = nlohmann::ordered_json::parse(text);
  // An ASSERT, because indexing element 1 below needs two records.
  ASSERT_EQ(answer["result"].size(), 2u);
  const auto& record = answer["result"][1];
  std::vector<std::string> keys;
  for (const auto& item : record.items()) {
    keys.push_back(item.key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"DataId", "Level", "UserId", "EntryName", "RecordFrame", "InvadeNum",
                                            "Version", "Timestamp"}));
  EXPECT_EQ(record["DataId"], odd.dataId);
  EXPECT_EQ(record["UserId"], odd.userId);
  EXPECT_EQ(record["RecordFrame"], 4294967295u);
  EXPECT_EQ(record["Timestamp"], 1700000000u);
  EXPECT_EQ(DiboRecords::RecordsService::RecordsJson({}), R"({"result":[]})");
}

}  // namespace
}  // namespace DiboRecordsTest
