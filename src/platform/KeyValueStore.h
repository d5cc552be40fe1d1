#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Ints and strings kept on the device. Reads of absent keys give 0 and "".
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;

  // The store the game uses (set by the front end; an in-memory one until then).
  static KeyValueStore& Current();
  static void SetCurrent(KeyValueStore* store);
};

class MemoryKeyValueStore : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;

 protected:
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, std::string, std::less<>> strings_;
};

// One JSON file, rewritten atomically after every change (temporary file, flush, rename).
// A damaged file is set aside (renamed with a ".damaged" suffix) with a log line and the
// store starts from defaults. A failed write keeps the old file and the values in memory; the
// log hears of it once, until a write succeeds again.
class FileKeyValueStore : public MemoryKeyValueStore {
 public:
  explicit FileKeyValueStore(std::filesystem::path file);
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  const std::filesystem::path& Path() const { return file_; }
  // Called after each successful write (the browser build syncs its storage there).
  void SetAfterWrite(std::function<void()> f) { afterWrite_ = std::move(f); }
  bool LastWriteFailed() const { return lastWriteFailed_; }

 private:
  void Load();
  void Write();
  std::filesystem::path file_;
  std::function<void()> afterWrite_;
  bool lastWriteFailed_ = false;
};

// The user's data folder: $DIBO_DATA_DIR, else $XDG_DATA_HOME/dibo, else ~/.local/share/dibo.
std::filesystem::path DefaultDataDir();

}  // namespace Engine
