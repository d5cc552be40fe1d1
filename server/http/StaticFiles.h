#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace DiboRecords {

// Serves the web build from one folder. Every path is resolved and checked to stay
// inside the folder (also through symbolic links), so no request can read elsewhere.
class StaticFiles {
 public:
  struct File {
    std::string content;
    std::string contentType;
    std::string cacheControl;
    std::string lastModified;  // HTTP date
    std::string etag;
    std::string contentEncoding;  // "gzip" when a stored compressed copy is served
  };

  // Throws std::runtime_error when the folder does not exist.
  explicit StaticFiles(const std::string& root);

  // The file a request path names ("/" and folders mean their index.html), or none.
  // `versioned`: the address carries a build id (?v=...), so it may be cached for good.
  // `acceptsGzip`: a stored "<file>.gz" beside the file is served instead, when there is one.
  std::optional<File> Find(std::string_view requestPath, bool versioned = false, bool acceptsGzip = false) const;

  static std::string ContentType(std::string_view fileName);
  static std::string CacheControl(std::string_view fileName, bool versioned);

 private:
  std::string _root;  // canonical, without a trailing "/"
};

}  // namespace DiboRecords
