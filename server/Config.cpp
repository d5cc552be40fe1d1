/*
 * Turns command-line flags and environment variables into a checked Config, and builds the usage
 * text and the URLs used by default or shown in messages. One table, OPTIONS, drives the flag
 * parsing, the environment lookup and the help. ParseConfig first gathers the flags, then sends
 * the values through Apply, and last fills in settings still empty or zero. Values refused here
 * throw UsageError, which can leave the Config partly filled.
 */
#include "Config.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>
#include <thread>

#include "http/RequestValidator.h"

#ifndef DIBO_VERSION
// Must be a string literal, since the help text in OPTIONS joins it to its neighbours at compile
// time.
#define DIBO_VERSION "0.0.0"
#endif

namespace DiboRecords {

namespace {

struct Option {
  const char* flag;
  const char* env;
  const char* argument;
  const char* help;
};

// The order here is the order of the help text and the order in which ParseConfig applies values.
// A new entry also needs a branch in Apply, or its value is accepted and ignored.
constexpr Option OPTIONS[] = {
    {"--listen", "DIBO_RECORDS_LISTEN", "HOST:PORT",
     "address to serve on (default 127.0.0.1:8765; port 0 picks a free one)"},
    {"--db", "DIBO_RECORDS_DB", "URL", "sqlite:PATH (default in the user's data folder) or postgresql://..."},
    {"--tls-cert", "DIBO_RECORDS_TLS_CERT", "FILE", "PEM certificate chain: serve HTTPS"},
    {"--tls-key", "DIBO_RECORDS_TLS_KEY", "FILE", "PEM private key of the certificate"},
    {"--current-version", "DIBO_RECORDS_CURRENT_VERSION", "V",
     "a version the game may run (repeatable; the variable takes a comma list; default " DIBO_VERSION ")"},
    {"--rows", "DIBO_RECORDS_ROWS", "N", "records per leaderboard answer, 1-100 (default 10)"},
    {"--threads", "DIBO_RECORDS_THREADS", "N",
     "worker threads, each serving one connection at a time (default: 4 per CPU, at least 64)"},
    {"--web-root", "DIBO_RECORDS_WEB_ROOT", "DIR", "also serve the web build from DIR"},
};

// The result points into OPTIONS and stays valid for the whole run; null means an unknown flag.
const Option* FindOption(const std::string& flag) {
  for (const Option& option : OPTIONS) {
    if (flag == option.flag) {
      return &option;
    }
  }
  return nullptr;
}

// The whole text must be digits: from_chars takes no leading space or sign for an unsigned,
// reports overflow as an error, and the end check refuses "80x". Both bounds are allowed values.
unsigned ParseNumber(const std::string& text, const char* what, unsigned low, unsigned high) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                     std::to_string(high));
  }
  return value;
}

void ParseListen(const std::string& text, Config& config) {
  std::string host;
  std::string port;
  if (!text.empty() && text.front() == '[') {
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:8765"
    // gives host "::1" and port "8765".
    std::size_t close = text.find(']');
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      throw UsageError("--listen must be HOST:PORT");
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    // Splits at the last colon, so "::1:8765" without brackets also gives host "::1".
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
      throw UsageError("--listen must be HOST:PORT");
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (host.empty() || host.find_first_of(" /[]") != std::string::npos) {
    throw UsageError("--listen must be HOST:PORT");
  }
  config.host = host;
  config.port = static_cast<int>(ParseNumber(port, "the port", 0, 65535));
}

void AddVersion(const std::string& text, Config& config) {
  try {
    config.currentVersions.push_back(RequestValidator::ParseVersion(text));
  } catch (const BadRequest&) {
    // Rethrown as UsageError so that a bad version is reported like other bad settings.
    throw UsageError("--current-version must be digits separated by dots: " + text);
  }
}

// When a flag is repeated, the last value replaces the earlier ones, except for --current-version,
// which adds to the list.
void Apply(const Option& option, const std::string& value, Config& config, bool fromEnv) {
  std::string flag = option.flag;
  if (flag == "--listen") {
    ParseListen(value, config);
  } else if (flag == "--db") {
    if (value.empty()) {
      throw UsageError("--db must not be empty");
    }
    config.databaseUrl = value;
  } else if (flag == "--tls-cert") {
    config.tlsCert = value;
  } else if (flag == "--tls-key") {
    config.tlsKey = value;
  } else if (flag == "--current-version") {
    // Only the variable is split at commas, as it can be given just once; a flag carries one
    // version and is repeated instead.
    if (fromEnv) {
      std::stringstream list(value);
      std::string item;
      while (std::getline(list, item, ',')) {
        AddVersion(item, config);
      }
    } else {
      AddVersion(value, config);
    }
  } else if (flag == "--rows") {
    config.rows = ParseNumber(value, "--rows", 1, 100);
  } else if (flag == "--threads") {
    config.threads = ParseNumber(value, "--threads", 1, 1024);
  } else if (flag == "--web-root") {
    config.webRoot = value;
  }
}

}  // namespace

std::string Config::BaseUrl(int boundPort) const {
  std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return std::string(Tls() ? "https" : "http") + "://" + shownHost + ":" + std::to_string(boundPort) + "/";
}

std::string UsageText() {
  std::ostringstream text;
  text << "Usage: dibo-records [OPTION]...\n"
          "Records service of Dibo: version check, clear and game-over records, leaderboards.\n\n";
  for (const Option& option : OPTIONS) {
    std::string left = std::string("  ") + option.flag + " " + option.argument;
    // Pads the left column to 28 characters: "  --rows N" has 10 and gets 18 spaces. A longer one
    // still gets one space.
    text << left << std::string(left.size() < 28 ? 28 - left.size() : 1, ' ') << option.help << "\n"
         << std::string(28, ' ') << "(environment: " << option.env << ")\n";
  }
  text << "  --help                    show this text\n"
          "  --version                 show the version\n";
  return text.str();
}

std::string DefaultDatabaseUrl(const GetEnv& getEnv) {
  std::string base;
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks, and the
  // home folder is used.
  if (const char* xdg = getEnv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = getEnv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
      // With HOME unset or empty, the home folder comes from the user database entry of the real
      // user id.
      if (passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        homeDir = entry->pw_dir;
      }
    }
    if (homeDir.empty()) {
      throw UsageError("no home folder for the default database; give --db");
    }
    base = homeDir + "/.local/share";
  }
  return "sqlite:" + base + "/dibo/records.sqlite";
}

std::string RedactUrl(const std::string& url) {
  std::size_t scheme = url.find("://");
  std::size_t at = url.find('@');
  if (scheme == std::string::npos || at == std::string::npos) {
    return url.substr(0, url.find("password="));
  }
  std::size_t colon = url.find(':', scheme + 3);
  if (colon != std::string::npos && colon < at) {
    return url.substr(0, colon) + ":***" + url.substr(at);
  }
  return url.substr(0, url.find("password="));
}

// Works in two passes. The first leaves config untouched, so "--rows 0 --help" returns Help before
// the 0 is checked, though an unknown option ahead of --help still throws.
ConfigAction ParseConfig(int argc, const char* const* argv, const GetEnv& getEnv, Config& config) {
  std::map<std::string, std::vector<std::string>> given;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      return ConfigAction::Help;
    }
    if (arg == "--version") {
      return ConfigAction::Version;
    }
    std::string value;
    bool inlineValue = false;
    // Splits at the first equals sign, so later ones stay in the value, as in a URL with
    // parameters. The bool tells "--web-root=" with an empty value from a flag whose value is the
    // next argument.
    if (std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      inlineValue = true;
    }
    const Option* option = FindOption(arg);
    if (!option) {
      throw UsageError("unknown option " + arg);
    }
    if (!inlineValue) {
      if (i + 1 >= argc) {
        throw UsageError(arg + " needs a value");
      }
      value = argv[++i];
    }
    given[option->flag].push_back(value);
  }

  for (const Option& option : OPTIONS) {
    auto found = given.find(option.flag);
    if (found != given.end()) {
      for (const std::string& value : found->second) {
        Apply(option, value, config, false);
      }
    } else if (const char* env = getEnv(option.env); env && *env) {
      // Reached only when the flag was not given, so versions from flags replace the variable's
      // list rather than extend it. An empty variable counts as unset.
      Apply(option, env, config, true);
    }
  }

  if (config.tlsCert.empty() != config.tlsKey.empty()) {
    throw UsageError("--tls-cert and --tls-key go together");
  }
  if (config.currentVersions.empty()) {
    config.currentVersions.push_back(DIBO_VERSION);
  }
  // Zero can only mean unset, as --threads starts at 1. hardware_concurrency may return 0 when
  // unknown; 8 CPUs give 64 threads and 32 give 128.
  if (config.threads == 0) {
    config.threads = std::max(64u, 4 * std::max(1u, std::thread::hardware_concurrency()));
  }
  // Worked out only when needed, so a user without a home folder can still run with --db.
  if (config.databaseUrl.empty()) {
    config.databaseUrl = DefaultDatabaseUrl(getEnv);
  }
  return ConfigAction::Run;
}

}  // namespace DiboRecords
