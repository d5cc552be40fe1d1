/*
 * Exercises the file-backed key-value store on a real disk, then the process-wide current store
 * and the choice of data folder. Where persistence matters, a test writes through one store object
 * and checks through a second one or the raw bytes, because a store also answers from memory and
 * would hide a lost write. The file tests' fixture supplies a temporary folder and gathers log
 * lines, whose number shows whether trouble was reported. The last two tests change global state
 * and reset it before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Application.h"
#include "platform/KeyValueStore.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dibo-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left behind by an earlier run could hold a store.json that the new store would
    // load.
    fs::remove_all(dir);
    file = dir / "sub" / "store.json";
    // The sink holds this, so TearDown has to unset it before the fixture is destroyed.
    Application::SetLogSink([this](std::string_view l) { logs.emplace_back(l); });
  }
  void TearDown() override {
    Application::SetLogSink(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void WriteRaw(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is in the file when the
    // caller goes on.
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string ReadRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, file;
  std::vector<std::string> logs;
};

TEST_F(FileStoreTest, ValuesSurviveARestartInTheDocumentedShape) {
  {
    FileKeyValueStore store(file);  // the folder does not exist yet
    EXPECT_FALSE(store.HasKey("UserId"));
    store.SetString("UserId", "0f8e2a9c-3b1d-4c55-9a77-1e2d3c4b5a69");
    store.SetInt("ClearEasy", 1);
    store.SetInt("Gone", 5);
    store.DeleteKey("Gone");
    EXPECT_FALSE(store.LastWriteFailed());
  }
  FileKeyValueStore again(file);
  EXPECT_EQ(again.GetString("UserId"), "0f8e2a9c-3b1d-4c55-9a77-1e2d3c4b5a69");
  EXPECT_EQ(again.GetInt("ClearEasy"), 1);
  EXPECT_FALSE(again.HasKey("Gone"));
  EXPECT_EQ(again.GetInt("Missing", 7), 7);
  EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));
  std::string text = ReadRaw(file);
  EXPECT_NE(text.find("\"format\": 1"), std::string::npos) << text;
  EXPECT_TRUE(logs.empty());
}

TEST_F(FileStoreTest, DamagedFileIsSetAsideAndTheStoreStartsFromDefaults) {
  // The damage differs: broken JSON twice, a format number other than 1, a string where an int
  // belongs, and a top level that is no object.
  const std::string damaged[] = {
      R"({"format":1,"ints":{"ClearEasy":1},"strin)",  // cut short
      "\x01\x02 not json",
      R"({"format":2,"ints":{},"strings":{}})",
      R"({"format":1,"ints":{"ClearEasy":"1"},"strings":{}})",
      R"([1,2,3])",
  };
  for (auto& text : damaged) {
    SCOPED_TRACE(text);
    logs.clear();
    WriteRaw(file, text);
    // A .damaged file that already exists must be replaced, not block the move.
    WriteRaw(fs::path(file.string() + ".damaged"), "an older one");
    FileKeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("ClearEasy"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadRaw(fs::path(file.string() + ".damaged")), text);
    EXPECT_EQ(logs.size(), 1u);
    store.SetInt("ClearEasy", 2);  // and it works from there
    // A second store reads the file while the first is still alive, so SetInt must have written at
    // once.
    EXPECT_EQ(FileKeyValueStore(file).GetInt("ClearEasy"), 2);
    fs::remove(file);
  }
}

TEST_F(FileStoreTest, FailedWriteKeepsTheOldFileAndTheNewValueInMemory) {
  // A parent that is a regular file fails even for root.
  WriteRaw(dir / "blocker", "");
  FileKeyValueStore blocked(dir / "blocker" / "store.json");
  blocked.SetInt("ClearHard", 1);
  EXPECT_TRUE(blocked.LastWriteFailed());
  EXPECT_EQ(blocked.GetInt("ClearHard"), 1);
  EXPECT_EQ(logs.size(), 1u);

  // The rename fails when a directory sits where the file goes: the old file is that directory.
  fs::path target = dir / "store.json";
  fs::create_directories(target / "inside");
  FileKeyValueStore store(target);
  // Opening a directory as a store may log too; clearing here leaves the count below to the failed
  // write alone.
  logs.clear();
  store.SetString("EntryName", "ABCD");
  EXPECT_TRUE(store.LastWriteFailed());
  EXPECT_EQ(store.GetString("EntryName"), "ABCD");
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_FALSE(fs::exists(fs::path(target.string() + ".tmp")));
  EXPECT_EQ(logs.size(), 1u);
}

TEST_F(FileStoreTest, AfterWriteRunsOnlyWhenSomethingWasWritten) {
  FileKeyValueStore store(file);
  int writes = 0;
  store.SetAfterWrite([&] { ++writes; });
  store.SetInt("A", 1);
  store.SetInt("A", 1);  // no change, no write
  store.DeleteKey("Nothing");
  store.SetString("S", "x");
  // The first SetInt and the SetString count; the repeated value and the deletion of an absent key
  // do not.
  EXPECT_EQ(writes, 2);
}

TEST(KeyValueStore, CurrentFallsBackToMemoryAndFollowsSetCurrent) {
  MemoryKeyValueStore mine;
  KeyValueStore::SetCurrent(&mine);
  KeyValueStore::Current().SetInt("X", 3);
  EXPECT_EQ(mine.GetInt("X"), 3);
  KeyValueStore::SetCurrent(nullptr);
  EXPECT_NE(&KeyValueStore::Current(), &mine);
  EXPECT_EQ(KeyValueStore::Current().GetString("Nope"), "");
}

TEST(KeyValueStore, DataDirFollowsTheEnvironment) {
  // Copies the value, since the pointer from getenv may not survive the setenv calls below, and
  // keeps unset (nullopt) apart from empty.
  auto keep = [](const char* n) {
    const char* v = std::getenv(n);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto dibo = keep("DIBO_DATA_DIR"), xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
  setenv("DIBO_DATA_DIR", "/d", 1);
  setenv("XDG_DATA_HOME", "/x", 1);
  setenv("HOME", "/h", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/d"));
  unsetenv("DIBO_DATA_DIR");
  EXPECT_EQ(DefaultDataDir(), fs::path("/x/dibo"));
  // An empty XDG_DATA_HOME counts as unset, so the path is built from HOME.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultDataDir(), fs::path("/h/.local/share/dibo"));
  auto restore = [](const char* n, const std::optional<std::string>& v) {
    if (v)
      setenv(n, v->c_str(), 1);
    else
      unsetenv(n);
  };
  restore("DIBO_DATA_DIR", dibo);
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
