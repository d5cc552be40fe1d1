// Request paths of the web build: whatever the path, the file served is one inside the web
// root, never the secret beside it, not even through a link that leads out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "http/StaticFiles.h"

using DiboRecords::StaticFiles;

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A web root with a page, a script in a folder, an empty folder, links in and out, and a
// secret next to the root.
struct Fixture {
  fs::path base;
  std::set<std::string> servable;
  std::unique_ptr<StaticFiles> files;
  Fixture() {
    char pattern[] = "/tmp/dibo-fuzz-static-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    base = pattern;
    Write(base / "secret.txt", "SECRET outside the root");
    Write(base / "rootsibling" / "index.html", "SIBLING outside the root");
    Write(base / "root" / "index.html", "page");
    Write(base / "root" / "game" / "dibo.js", "script");
    Write(base / "root" / "game" / "index.html", "game page");
    fs::create_directories(base / "root" / "empty");
    fs::create_symlink(base / "secret.txt", base / "root" / "out.txt");
    fs::create_directory_symlink(base, base / "root" / "up");
    fs::create_symlink(base / "root" / "game" / "dibo.js", base / "root" / "in.js");
    servable = {"page", "script", "game page"};
    files = std::make_unique<StaticFiles>((base / "root").string());
  }
  ~Fixture() {
    std::error_code e;
    fs::remove_all(base, e);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size > 512) return 0;  // paths longer than a request line carries add nothing
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  if (auto file = fixture.files->Find(path)) {
    FUZZ_CHECK(fixture.servable.count(file->content) == 1, "only files inside the web root are served");
    FUZZ_CHECK(!file->contentType.empty() && !file->etag.empty(), "a served file has its headers");
  }
  return 0;
}
