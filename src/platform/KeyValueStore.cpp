/*
 * Keeps named ints and strings in memory and, for the file-backed store, mirrors them to one JSON
 * file. FileKeyValueStore loads the file once in its constructor, then answers reads from the
 * inherited maps. A change updates the maps first and then rewrites the whole file, so after a
 * failed write memory is ahead of the disk until a later write succeeds and carries every value.
 */
#include "platform/KeyValueStore.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/Application.h"

#if __has_include(<unistd.h>) && __has_include(<fcntl.h>)
#include <fcntl.h>
#include <unistd.h>
#define DIBO_HAS_FSYNC 1
#endif

namespace Engine {

namespace fs = std::filesystem;

// --- Current ---

namespace {
// Not owned: a registered store must outlive its registration, or be replaced with null before it
// is destroyed.
KeyValueStore* currentStore = nullptr;
}  // namespace

KeyValueStore& KeyValueStore::Current() {
  // Values written here before a store is registered stay here; SetCurrent does not copy them
  // over.
  static MemoryKeyValueStore fallback;
  return currentStore ? *currentStore : fallback;
}

void KeyValueStore::SetCurrent(KeyValueStore* store) { currentStore = store; }

// --- MemoryKeyValueStore ---

int MemoryKeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}

void MemoryKeyValueStore::SetInt(std::string_view key, int value) {
  auto it = ints_.find(key);
  if (it == ints_.end())
    ints_.emplace(std::string(key), value);
  else
    it->second = value;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? std::string(defaultValue) : it->second;
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
  auto it = strings_.find(key);
  if (it == strings_.end())
    strings_.emplace(std::string(key), std::string(value));
  else
    it->second = std::string(value);
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
  // Ints and strings are separate maps, so one name can hold both; DeleteKey therefore clears
  // both.
  return ints_.find(key) != ints_.end() || strings_.find(key) != strings_.end();
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
  if (auto it = ints_.find(key); it != ints_.end()) ints_.erase(it);
  if (auto it = strings_.find(key); it != strings_.end()) strings_.erase(it);
}

// --- FileKeyValueStore ---

FileKeyValueStore::FileKeyValueStore(fs::path file) : file_(std::move(file)) { Load(); }

namespace {
// The stored shape: {"format":1,"ints":{name:int},"strings":{name:string}}; anything else is damage.
bool ReadShape(const nlohmann::json& j, std::map<std::string, int, std::less<>>& ints,
               std::map<std::string, std::string, std::less<>>& strings) {
  // The output maps may be partly filled when this returns false, so the caller passes scratch
  // maps.
  if (!j.is_object()) return false;
  auto format = j.find("format");
  if (format == j.end() || !format->is_number_integer() || format->get<long long>() != 1) return false;
  // A missing section counts as empty; one of the wrong type is damage.
  if (auto it = j.find("ints"); it != j.end()) {
    if (!it->is_object()) return false;
    for (auto& [k, v] : it->items()) {
      if (!v.is_number_integer()) return false;
      // Read wide before narrowing, so 3000000000 is seen whole and rejected instead of wrapping
      // into an int.
      long long n = v.get<long long>();
      if (n < INT_MIN || n > INT_MAX) return false;
      ints[k] = static_cast<int>(n);
    }
  }
  if (auto it = j.find("strings"); it != j.end()) {
    if (!it->is_object()) return false;
    for (auto& [k, v] : it->items()) {
      if (!v.is_string()) return false;
      strings[k] = v.get<std::string>();
    }
  }
  return true;
}
}  // namespace

void FileKeyValueStore::Load() {
  std::error_code ec;
  // The error_code form does not throw; a failed check also returns false and is treated as a
  // first run.
  if (!fs::exists(file_, ec)) return;  // first run
  std::ifstream in(file_, std::ios::binary);
  // Opening a directory as a stream can succeed on some systems, hence the separate test.
  if (!in || fs::is_directory(file_, ec)) {
    Application::Log("Key-value store: cannot read " + file_.string() + "; starting from defaults");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Closed before the rename below, which some systems refuse while the file is open.
  in.close();
  // The false turns off exceptions: broken or empty text yields a discarded value, tested below.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, std::string, std::less<>> strings;
  if (!j.is_discarded() && ReadShape(j, ints, strings)) {
    // The members change only once the whole file has passed, so damage never leaves half-loaded
    // values.
    ints_ = std::move(ints);
    strings_ = std::move(strings);
    return;
  }
  // Set the damaged file aside (it may still help someone) and start clean rather than crash.
  fs::path aside = file_;
  aside += ".damaged";
  // Clears an earlier damaged copy out of the way, so only the latest is kept. The rename then
  // overwrites ec, so the test below judges the rename alone.
  fs::remove(aside, ec);
  fs::rename(file_, aside, ec);
  if (ec)
    Application::Log("Key-value store: " + file_.string() + " is damaged and could not be set aside (" + ec.message() +
                     "); starting from defaults");
  else
    Application::Log("Key-value store: " + file_.string() + " is damaged; set aside as " + aside.string() +
                     "; starting from defaults");
}

// Builds the full document from both maps, writes it to a temporary file and renames that over the
// real one. With a single int gold = 5 the content is {"format":1,"ints":{"gold":5},"strings":{}},
// indented by two spaces.
void FileKeyValueStore::Write() {
  nlohmann::ordered_json j;
  j["format"] = 1;
  j["ints"] = nlohmann::ordered_json::object();
  j["strings"] = nlohmann::ordered_json::object();
  for (auto& [k, v] : ints_) j["ints"][k] = v;
  for (auto& [k, v] : strings_) j["strings"][k] = v;
  // Invalid UTF-8 is replaced rather than failing the whole write.
  const std::string text = j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

  // Beside the target, so the rename stays within one directory and need not cross file systems.
  fs::path tmp = file_;
  tmp += ".tmp";
  // Shared exit for failures: removes the temporary file and leaves the real one as it was.
  auto fail = [&](const std::string& what) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    // A full disk stays full for a while: one line when writing starts to fail, not one per change.
    if (!lastWriteFailed_)
      Application::Log("Key-value store: cannot write " + file_.string() + " (" + what + "); keeping the old file");
    lastWriteFailed_ = true;
  };

  std::error_code ec;
  if (file_.has_parent_path()) {
    fs::create_directories(file_.parent_path(), ec);
    if (ec) return fail(ec.message());
  }
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The call stands before "&& ok" here and below so that it runs even after an earlier step
  // failed; fclose in particular must run to release the file.
  ok = std::fflush(f) == 0 && ok;
#ifdef DIBO_HAS_FSYNC
  ok = ::fsync(::fileno(f)) == 0 && ok;  // the data is on the disk before the rename makes it the file
#endif
  // Saved now because fclose may change errno.
  int err = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return fail(std::strerror(err ? err : errno));
  // Until this point the old file is untouched, so an interruption before it loses only the newest
  // change.
  fs::rename(tmp, file_, ec);
  if (ec) return fail(ec.message());
#ifdef DIBO_HAS_FSYNC
  // Make the rename itself durable.
  fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  int d = ::open(dir.c_str(), O_RDONLY);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
#endif
  // Reset before the callback, which thus sees LastWriteFailed() as false, and so that the next
  // failure is logged again.
  lastWriteFailed_ = false;
  if (afterWrite_) afterWrite_();
}

void FileKeyValueStore::SetInt(std::string_view key, int value) {
  // An unchanged value costs no disk write. An absent key is still stored even when the value is
  // 0, since HasKey must then report it.
  if (auto it = ints_.find(key); it != ints_.end() && it->second == value) return;
  MemoryKeyValueStore::SetInt(key, value);
  Write();
}

void FileKeyValueStore::SetString(std::string_view key, std::string_view value) {
  if (auto it = strings_.find(key); it != strings_.end() && it->second == value) return;
  MemoryKeyValueStore::SetString(key, value);
  Write();
}

void FileKeyValueStore::DeleteKey(std::string_view key) {
  if (!HasKey(key)) return;
  MemoryKeyValueStore::DeleteKey(key);
  Write();
}

fs::path DefaultDataDir() {
  // Maps an unset variable to "", so unset and set-but-empty both fall through to the next choice.
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  if (auto d = env("DIBO_DATA_DIR"); !d.empty()) return fs::path(d);
  if (auto x = env("XDG_DATA_HOME"); !x.empty()) return fs::path(x) / "dibo";
  if (auto h = env("HOME"); !h.empty()) return fs::path(h) / ".local" / "share" / "dibo";
  // Last resort without any of the variables: a folder relative to the working directory.
  return fs::path(".") / "dibo-data";
}

}  // namespace Engine
