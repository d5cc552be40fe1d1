/*
 * Pins down what RequestValidator accepts and refuses, for JSON bodies as well as for single query
 * values. ClearBody and GameOverBody build valid bodies by default, and a test replaces one
 * argument to spoil just that field. Accepted input is compared field by field, while refused
 * input must throw BadRequest. The tests share no changing state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "http/RequestValidator.h"

namespace DiboRecordsTest {
namespace {

using DiboRecords::BadRequest;
using DiboRecords::RecordKind;
using DiboRecords::RequestValidator;

// Kept in lower case, because the folding test expects exactly this text back from an upper-case
// id.
const std::string GUID = "0f8fad5b-d9cb-469f-a165-70867728950e";

// The bodies exactly as the game builds them.
std::string ClearBody(const std::string& level = "3", const std::string& user = "\"" + GUID + "\"",
                      const std::string& name = "\"ABCD\"", const std::string& frame = "900",
                      const std::string& digs = "120", const std::string& version = "\"1.2\"") {
  // Arguments are pasted in as raw JSON, so a string has to bring its own quotes: 3 gives a number
  // and "3" with quotes gives a string. That lets the tests put a value of the wrong type, or
  // broken JSON, in any field.
  return "{\"Level\":" + level + ",\"UserId\":" + user + ",\"EntryName\":" + name + ",\"RecordFrame\":" + frame +
         ",\"InvadeNum\":" + digs + ",\"Version\":" + version + "}";
}

std::string GameOverBody(const std::string& level = "1", const std::string& frame = "77",
                         const std::string& digs = "3") {
  // Here only the numbers can be replaced. There is no EntryName key, and UserId and Version get
  // their quotes from this function.
  return "{\"Level\":" + level + ",\"RecordFrame\":" + frame + ",\"InvadeNum\":" + digs + ",\"UserId\":\"" + GUID +
         "\",\"Version\":\"1.0.0\"}";
}

TEST(RequestValidatorTest, GameBodiesParseToTheirRecords) {
  auto clear = RequestValidator::ParseClearBody(ClearBody());
  EXPECT_EQ(clear.kind, RecordKind::Clear);
  EXPECT_EQ(clear.level, 3u);
  EXPECT_EQ(clear.userId, GUID);
  EXPECT_EQ(clear.entryName, "ABCD");
  EXPECT_EQ(clear.recordFrame, 900u);
  EXPECT_EQ(clear.invadeNum, 120u);
  EXPECT_EQ(clear.version, "1.2");

  auto gameOver = RequestValidator::ParseGameOverBody(GameOverBody());
  EXPECT_EQ(gameOver.kind, RecordKind::GameOver);
  EXPECT_EQ(gameOver.level, 1u);
  EXPECT_EQ(gameOver.recordFrame, 77u);
  EXPECT_EQ(gameOver.invadeNum, 3u);
  EXPECT_EQ(gameOver.userId, GUID);
  // The body has no such key, so the field must stay empty.
  EXPECT_EQ(gameOver.entryName, "");
}

// Covers the outer values that must still pass: level 4, frame 0 and 4294967295, the largest
// uint32. Level 1 is covered by the second body, whose name of four underscores is valid too.
TEST(RequestValidatorTest, LimitsOfTheRangesAreAccepted) {
  auto record = RequestValidator::ParseClearBody(
      ClearBody("4", "\"" + GUID + "\"", "\"Z__A\"", "0", "4294967295", "\"10.20.30\""));
  EXPECT_EQ(record.level, 4u);
  EXPECT_EQ(record.recordFrame, 0u);
  EXPECT_EQ(record.invadeNum, 4294967295u);
  // Spacing and key order are the client's business as long as the JSON is the same.
  EXPECT_NO_THROW(RequestValidator::ParseClearBody(
      " { \"Version\" : \"1\", \"InvadeNum\":1,\"RecordFrame\":1,\"EntryName\":\"____\","
      "\"UserId\":\"" +
      GUID + "\",\"Level\":1 }\n"));
}

TEST(RequestValidatorTest, UpperCaseUserIdIsFoldedToLowerCase) {
  EXPECT_EQ(RequestValidator::ParseUserId("0F8FAD5B-D9CB-469F-A165-70867728950E"), GUID);
}

// The name only labels a failure. The body is a std::string because some cases contain NUL bytes,
// where a C string would end.
struct BadBody {
  const char* name;
  std::string body;
};

TEST(RequestValidatorTest, MalformedClearBodiesAreRefused) {
  const std::string guid = "\"" + GUID + "\"";
  // Each case starts from a valid body and breaks it. "\0x" is given a length of 2, or the NUL
  // would end it at once. Cutting off the last character removes the closing brace so that another
  // key can be added, and substr(1) removes the opening brace so that Level appears twice. The
  // non-ASCII name is split into two literals because D is a hex digit and would otherwise join
  // the \x89 escape. 4294967296 is one more than a uint32 can hold.
  const BadBody cases[] = {
      {"empty", ""},
      {"not json", "Level=3"},
      {"array", "[" + ClearBody() + "]"},
      {"truncated", ClearBody().substr(0, 40)},
      {"trailing garbage", ClearBody() + "x"},
      // A NUL byte is never JSON; the parser used to stop there and take the body before it.
      {"NUL then garbage", ClearBody() + std::string("\0x", 2)},
      {"NUL then another body", ClearBody() + std::string(1, '\0') + ClearBody("4")},
      {"NUL inside a string", ClearBody("3", "\"" + GUID + std::string(1, '\0') + "\"")},
      {"level zero", ClearBody("0")},
      {"level five", ClearBody("5")},
      {"level negative", ClearBody("-1")},
      {"level float", ClearBody("3.0")},
      {"level string", ClearBody("\"3\"")},
      {"level null", ClearBody("null")},
      {"frame negative", ClearBody("3", guid, "\"ABCD\"", "-5")},
      {"frame minus zero", ClearBody("3", guid, "\"ABCD\"", "-0")},
      {"frame float", ClearBody("3", guid, "\"ABCD\"", "900.5")},
      {"frame exponent", ClearBody("3", guid, "\"ABCD\"", "9e2")},
      {"frame string", ClearBody("3", guid, "\"ABCD\"", "\"900\"")},
      {"frame leading zero", ClearBody("3", guid, "\"ABCD\"", "0900")},
      {"frame above uint32", ClearBody("3", guid, "\"ABCD\"", "4294967296")},
      {"frame huge", ClearBody("3", guid, "\"ABCD\"", "123456789012345678901234567890")},
      {"frame bool", ClearBody("3", guid, "\"ABCD\"", "true")},
      {"digs object", ClearBody("3", guid, "\"ABCD\"", "900", "{}")},
      {"name short", ClearBody("3", guid, "\"ABC\"")},
      {"name long", ClearBody("3", guid, "\"ABCDE\"")},
      {"name lower case", ClearBody("3", guid, "\"abcd\"")},
      {"name digit", ClearBody("3", guid, "\"AB1D\"")},
      {"name non-ASCII", ClearBody("3", guid,
                                   "\"AB\xC3\x89"
                                   "D\"")},
      {"name escaped NUL", ClearBody("3", guid, "\"AB\\u0000D\"")},
      {"name number", ClearBody("3", guid, "1234")},
      {"user id not a guid", ClearBody("3", "\"player-1\"")},
      {"user id braces", ClearBody("3", "\"{" + GUID + "}\"")},
      {"user id no hyphens", ClearBody("3", "\"0f8fad5bd9cb469fa16570867728950e\"")},
      {"user id non-hex", ClearBody("3", "\"0f8fad5b-d9cb-469f-a165-70867728950g\"")},
      {"user id injection", ClearBody("3", "\"' OR 1=1; DROP TABLE records; --\"")},
      {"version letters", ClearBody("3", guid, "\"ABCD\"", "900", "120", "\"1.2-beta\"")},
      {"version empty", ClearBody("3", guid, "\"ABCD\"", "900", "120", "\"\"")},
      {"version double dot", ClearBody("3", guid, "\"ABCD\"", "900", "120", "\"1..2\"")},
      {"version trailing dot", ClearBody("3", guid, "\"ABCD\"", "900", "120", "\"1.\"")},
      {"version too long", ClearBody("3", guid, "\"ABCD\"", "900", "120", "\"" + std::string(33, '1') + "\"")},
      {"version number", ClearBody("3", guid, "\"ABCD\"", "900", "120", "1.2")},
      {"missing key",
       "{\"Level\":3,\"UserId\":" + guid + ",\"EntryName\":\"ABCD\",\"RecordFrame\":900,\"Version\":\"1.2\"}"},
      {"unknown key", ClearBody().substr(0, ClearBody().size() - 1) + ",\"Cheat\":1}"},
      {"repeated key", "{\"Level\":3," + ClearBody().substr(1)},
      {"invalid UTF-8", ClearBody("3", guid, "\"AB\xFF\xFE\"")},
      {"overlong UTF-8", ClearBody("3", guid, "\"AB\xC0\xAF\"")},
      {"too large", ClearBody().substr(0, ClearBody().size() - 1) + ",\"Pad\":\"" + std::string(5000, 'x') + "\"}"},
  };
  // EXPECT_THROW does not end the test, so one run reports every body that was wrongly accepted.
  for (const BadBody& bad : cases) {
    EXPECT_THROW(RequestValidator::ParseClearBody(bad.body), BadRequest) << bad.name;
  }
}

// The two kinds of body are not interchangeable: an extra EntryName is refused in one and a
// missing EntryName in the other. The last three checks show that level and number rules hold for
// game-over bodies as well.
TEST(RequestValidatorTest, GameOverBodyNeedsItsOwnKeysOnly) {
  EXPECT_THROW(RequestValidator::ParseGameOverBody(ClearBody()), BadRequest);  // EntryName
  EXPECT_THROW(RequestValidator::ParseClearBody(GameOverBody()), BadRequest);  // no EntryName
  EXPECT_THROW(RequestValidator::ParseGameOverBody(GameOverBody("9")), BadRequest);
  EXPECT_THROW(RequestValidator::ParseGameOverBody(GameOverBody("1", "1.5")), BadRequest);
  EXPECT_THROW(RequestValidator::ParseGameOverBody(GameOverBody("1", "7", "-1")), BadRequest);
}

TEST(RequestValidatorTest, QueryValuesAreCheckedStrictly) {
  EXPECT_EQ(RequestValidator::ParseLevel("1"), 1u);
  EXPECT_EQ(RequestValidator::ParseLevel("4"), 4u);
  // Query values arrive as text, so forms that a lenient number conversion would take, such as
  // "01", "+1" or "1 ", must be refused too.
  for (const char* level : {"", "0", "5", "01", "+1", "1 ", "one", "3.0", "-2"}) {
    EXPECT_THROW(RequestValidator::ParseLevel(level), BadRequest) << level;
  }
  EXPECT_EQ(RequestValidator::ParseVersion("1.0.0"), "1.0.0");
  EXPECT_EQ(RequestValidator::ParseVersion("2"), "2");
  // A dot needs digits on both sides, and nothing may follow the last number, not even a space.
  for (const char* version : {"", ".1", "1.", "1..0", "v1", "1.0 ", "1,0", "1.0.0'--"}) {
    EXPECT_THROW(RequestValidator::ParseVersion(version), BadRequest) << version;
  }
  // In order: empty, one digit short, underscores for hyphens, and a space in place of the first
  // digit. The last two keep the right length of 36, so a length check alone would let them
  // through.
  for (const char* user : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b_d9cb_469f_a165_70867728950e",
                           " f8fad5b-d9cb-469f-a165-70867728950e"}) {
    EXPECT_THROW(RequestValidator::ParseUserId(user), BadRequest) << user;
  }
}

TEST(RequestValidatorTest, Utf8CheckFollowsTheStandard) {
  EXPECT_TRUE(RequestValidator::IsValidUtf8("plain"));
  // One character each of two, three and four bytes.
  EXPECT_TRUE(RequestValidator::IsValidUtf8("\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"));
  // In order: a continuation byte alone, a lead byte without its continuation, overlong forms of
  // two and three bytes, the surrogate U+D800, U+110000 just past the last code point, a five-byte
  // form, and a three-byte character cut after two.
  for (const char* bad : {"\x80", "\xC3", "\xC0\x80", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xF8\x88\x80\x80\x80", "\xE3\x81"}) {
    // PrintToString escapes the bytes, so a failure message stays readable although the input is
    // not valid text.
    EXPECT_FALSE(RequestValidator::IsValidUtf8(bad)) << testing::PrintToString(bad);
  }
}

}  // namespace
}  // namespace DiboRecordsTest
