#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace DiboRecords {

// A flag or environment value that cannot be used; main prints usage and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Config {
  std::string host = "127.0.0.1";
  int port = 8765;  // 0: any free port
  std::string databaseUrl;
  std::string tlsCert;
  std::string tlsKey;
  std::vector<std::string> currentVersions;
  std::uint32_t rows = 10;
  unsigned threads = 0;
  std::string webRoot;

  bool Tls() const { return !tlsCert.empty(); }
  // "http://127.0.0.1:8765/" with the port actually bound.
  std::string BaseUrl(int boundPort) const;
};

enum class ConfigAction { Run, Help, Version };

using GetEnv = std::function<const char*(const char*)>;

// Flags win over their environment variables, which win over the defaults.
ConfigAction ParseConfig(int argc, const char* const* argv, const GetEnv& getEnv, Config& config);

std::string UsageText();

// sqlite:$XDG_DATA_HOME/dibo/records.sqlite, else under ~/.local/share.
std::string DefaultDatabaseUrl(const GetEnv& getEnv);

// The database URL without a password, for messages.
std::string RedactUrl(const std::string& url);

}  // namespace DiboRecords
