#include "http/StaticFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace DiboRecords {

namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string HttpDate(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return buffer;
}

}  // namespace

StaticFiles::StaticFiles(const std::string& root) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(root, error);
  if (error || !std::filesystem::is_directory(canonical, error)) {
    throw std::runtime_error("web root " + root + " is not a folder");
  }
  _root = canonical.string();
  while (_root.size() > 1 && _root.back() == '/') {
    _root.pop_back();
  }
}

std::optional<StaticFiles::File> StaticFiles::Find(std::string_view requestPath, bool versioned,
                                                   bool acceptsGzip) const {
  if (requestPath.empty() || requestPath.front() != '/') {
    return std::nullopt;
  }
  // Refuse rather than normalise: "..", empty or odd segments never name a file we serve.
  std::string relative;
  std::size_t start = 1;
  while (start <= requestPath.size()) {
    std::size_t end = requestPath.find('/', start);
    if (end == std::string_view::npos) {
      end = requestPath.size();
    }
    std::string_view segment = requestPath.substr(start, end - start);
    if (segment == ".." || segment == "." ||
        segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
      return std::nullopt;
    }
    if (!segment.empty()) {
      if (!relative.empty()) {
        relative += '/';
      }
      relative += segment;
    }
    start = end + 1;
  }

  std::error_code error;
  std::filesystem::path path =
      relative.empty() ? std::filesystem::path(_root) : std::filesystem::path(_root) / relative;
  std::filesystem::path resolved = std::filesystem::canonical(path, error);
  if (error) {
    return std::nullopt;
  }
  if (std::filesystem::is_directory(resolved, error)) {
    resolved = std::filesystem::canonical(resolved / "index.html", error);
    if (error) {
      return std::nullopt;
    }
  }
  std::string resolvedText = resolved.string();
  if (resolvedText.rfind(_root + "/", 0) != 0) {
    return std::nullopt;  // a link that leads out of the web root
  }
  struct stat info {};
  if (::stat(resolvedText.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  std::string name = resolved.filename().string();
  std::string encoding;
  // Text types are compressed on the fly by the HTTP layer; a stored copy is for the rest
  // (the wasm and the data file), so no answer is ever compressed twice.
  const std::string type = ContentType(name);
  const bool compressedOnTheFly = type.rfind("text/", 0) == 0 || type.rfind("application/json", 0) == 0 ||
                                  type == "image/svg+xml";
  if (acceptsGzip && !compressedOnTheFly) {
    // The compressed copy must itself be a regular file inside the root, like the original.
    std::filesystem::path gz = std::filesystem::canonical(resolvedText + ".gz", error);
    struct stat gzInfo {};
    if (!error && gz.string().rfind(_root + "/", 0) == 0 && ::stat(gz.c_str(), &gzInfo) == 0 &&
        S_ISREG(gzInfo.st_mode)) {
      resolvedText = gz.string();
      info = gzInfo;
      encoding = "gzip";
    }
  }
  std::ifstream in(resolvedText, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();

  File file;
  file.content = content.str();
  file.contentType = type;
  file.cacheControl = CacheControl(name, versioned);
  file.contentEncoding = encoding;
  file.lastModified = HttpDate(info.st_mtime);
  char etag[64];
  std::snprintf(etag, sizeof etag, "\"%llx-%llx%s\"", static_cast<unsigned long long>(info.st_size),
                static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(info.st_mtim.tv_nsec),
                encoding.empty() ? "" : "-gz");
  file.etag = etag;
  return file;
}

std::string StaticFiles::ContentType(std::string_view fileName) {
  struct Type {
    std::string_view extension;
    std::string_view contentType;
  };
  static constexpr Type TYPES[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json; charset=utf-8"},
      {".webmanifest", "application/manifest+json; charset=utf-8"},
      {".png", "image/png"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  for (const Type& type : TYPES) {
    if (EndsWith(fileName, type.extension)) {
      return std::string(type.contentType);
    }
  }
  return "application/octet-stream";
}

std::string StaticFiles::CacheControl(std::string_view fileName, bool versioned) {
  // The page and the service worker decide which build runs, so they are always revalidated;
  // anything else is kept for good only under an address that names its build.
  if (EndsWith(fileName, ".html") || fileName == "sw.js" || !versioned) {
    return "no-cache";
  }
  return "public, max-age=31536000, immutable";
}

}  // namespace DiboRecords
