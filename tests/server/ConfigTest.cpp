#include <gtest/gtest.h>

#include <map>

#include "Config.h"

namespace DiboRecordsTest {
namespace {

using DiboRecords::Config;
using DiboRecords::ConfigAction;
using DiboRecords::ParseConfig;
using DiboRecords::UsageError;

Config Parse(std::vector<const char*> args, std::map<std::string, std::string> env = {}) {
  args.insert(args.begin(), "dibo-records");
  env.emplace("HOME", "/home/player");
  Config config;
  auto getEnv = [&env](const char* name) -> const char* {
    auto found = env.find(name);
    return found == env.end() ? nullptr : found->second.c_str();
  };
  EXPECT_EQ(ParseConfig(static_cast<int>(args.size()), args.data(), getEnv, config), ConfigAction::Run);
  return config;
}

TEST(ConfigTest, DefaultsServeLoopbackWithTheDatabaseInTheUsersDataFolder) {
  Config config = Parse({});
  EXPECT_EQ(config.host, "127.0.0.1");
  EXPECT_EQ(config.port, 8765);
  EXPECT_EQ(config.databaseUrl, "sqlite:/home/player/.local/share/dibo/records.sqlite");
  EXPECT_EQ(config.currentVersions, std::vector<std::string>{DIBO_VERSION});
  EXPECT_EQ(config.rows, 10u);
  EXPECT_GE(config.threads, 64u);
  EXPECT_FALSE(config.Tls());
  EXPECT_EQ(config.BaseUrl(8765), "http://127.0.0.1:8765/");
  EXPECT_EQ(Parse({}, {{"XDG_DATA_HOME", "/data"}}).databaseUrl, "sqlite:/data/dibo/records.sqlite");
}

TEST(ConfigTest, FlagsWinOverEnvironmentAndVersionsAccumulate) {
  Config config = Parse(
      {"--listen=[::1]:0", "--current-version", "1.0", "--current-version=1.1", "--tls-cert", "c.pem", "--tls-key",
       "k.pem"},
      {{"DIBO_RECORDS_LISTEN", "0.0.0.0:9"}, {"DIBO_RECORDS_CURRENT_VERSION", "9.9"}, {"DIBO_RECORDS_ROWS", "3"}});
  EXPECT_EQ(config.host, "::1");
  EXPECT_EQ(config.port, 0);
  EXPECT_EQ(config.currentVersions, (std::vector<std::string>{"1.0", "1.1"}));
  EXPECT_EQ(config.rows, 3u);
  EXPECT_EQ(config.BaseUrl(4430), "https://[::1]:4430/");
  EXPECT_EQ(Parse({}, {{"DIBO_RECORDS_CURRENT_VERSION", "2.0,2.1"}}).currentVersions,
            (std::vector<std::string>{"2.0", "2.1"}));
}

TEST(ConfigTest, UnusableValuesAreUsageErrors) {
  const std::vector<std::vector<const char*>> cases = {
      {"--listen", ":80"},
      {"--listen", "host:"},
      {"--listen", "host:-1"},
      {"--listen", "[::1]80"},
      {"--rows", "101"},
      {"--threads", "1025"},
      {"--db", ""},
      {"--tls-key", "k.pem"},
      {"--current-version", ""},
      {"-x"},
      {"--listen"},
  };
  for (auto args : cases) {
    args.insert(args.begin(), "dibo-records");
    Config config;
    EXPECT_THROW(
        ParseConfig(
            static_cast<int>(args.size()), args.data(), [](const char*) -> const char* { return nullptr; }, config),
        UsageError)
        << args[1];
  }
}

TEST(ConfigTest, PasswordsAreKeptOutOfMessages) {
  EXPECT_EQ(DiboRecords::RedactUrl("postgresql://dibo:s3cret@db.example/records"),
            "postgresql://dibo:***@db.example/records");
  EXPECT_EQ(DiboRecords::RedactUrl("postgresql://db/records?user=dibo&password=s3cret"),
            "postgresql://db/records?user=dibo&");
  EXPECT_EQ(DiboRecords::RedactUrl("sqlite:/var/lib/dibo/records.sqlite"), "sqlite:/var/lib/dibo/records.sqlite");
}

}  // namespace
}  // namespace DiboRecordsTest
