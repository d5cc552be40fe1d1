/*
 * Turns HTTP requests into storage calls and JSON answers, and serves static files for addresses
 * that no route claims. On each request the pre-routing step stores the start time and refuses
 * some bodies without a length; a route handler then checks its input through RequestValidator,
 * calls the storage and sends JSON. Exceptions become status codes in guarded, and the error
 * handler gives a body to failures that have none. The logger runs last and reads the start time
 * left by the same thread. The handlers capture this, so the service must outlive the server's use
 * of them.
 */
#include "http/RecordsService.h"

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "http/RequestLog.h"
#include "http/RequestValidator.h"
#include "http/StaticFiles.h"

namespace DiboRecords {

namespace {

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";

struct Route {
  const char* path;
  const char* method;
};

// Consulted only by the fallback, to tell a wrong method (405) from an unknown address (404). It
// must stay in step with the routes added in Install: a route left out here would no longer get
// its 405 and Allow header.
constexpr Route ROUTES[] = {
    {"/Prod/isCurrentVersion", "GET"}, {"/Prod/putClear", "PUT"},  {"/Prod/putGameOver", "PUT"},
    {"/Prod/queryAll", "GET"},         {"/Prod/queryUser", "GET"}, {"/healthz", "GET"},
};

const Route* FindRoute(const std::string& path) {
  for (const Route& route : ROUTES) {
    if (path == route.path) {
      return &route;
    }
  }
  return nullptr;
}

void SendJson(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(body, JSON_TYPE);
}

// The reason goes through the JSON library because it can quote client text, such as a repeated
// key with quotes in it. dump throws on invalid UTF-8, which ParseObject has ruled out before it
// quotes a key.
void SendError(httplib::Response& res, int status, const std::string& reason) {
  SendJson(res, status, nlohmann::json{{"error", reason}}.dump());
}

// Used for failures that arrive without a body, such as the 413 the server itself gives for an
// oversized body. Statuses not listed fall back by class: 502 gives "internal error", 431 gives
// "request refused".
const char* DefaultReason(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 413:
      return "body is too large";
    case 414:
      return "address is too long";
    case 416:
      return "range not satisfiable";
    case 503:
      return "service unavailable";
    default:
      return status >= 500 ? "internal error" : "request refused";
  }
}

std::string Param(const httplib::Request& req, const char* name) {
  std::size_t count = req.get_param_value_count(name);
  if (count == 0) {
    throw BadRequest(std::string(name) + " is missing");
  }
  // "?Level=1&Level=2" is refused, since picking either value would be a guess.
  if (count > 1) {
    throw BadRequest(std::string(name) + " is given more than once");
  }
  return req.get_param_value(name);
}

// Stored text is validated ASCII, but escaping keeps the answer JSON whatever the database holds.
void AppendJsonString(std::string& text, const std::string& value) {
  text += '"';
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  text += '"';
}

// Start of the request being handled on this worker thread, for the log line.
thread_local std::chrono::steady_clock::time_point requestStart{};

// Bytes a client chose are shown only as visible ASCII, so the log cannot be forged.
std::string LoggablePath(const std::string& path) {
  std::string text = path.substr(0, 200);
  for (char& c : text) {
    // Holds whether char is signed or not: a byte above 0x7F is either negative, so below 0x21, or
    // greater than 0x7E. Spaces are replaced too, because they separate the fields of a log line:
    // "/a b" is logged as "/a?b".
    if (c < 0x21 || c > 0x7e) {
      c = '?';
    }
  }
  return text.empty() ? "-" : text;
}

void LogRequest(RequestLog& log, const httplib::Request& req, const httplib::Response& res) {
  char when[32];
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  char duration[32] = "-";
  if (requestStart != std::chrono::steady_clock::time_point{}) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
    std::snprintf(duration, sizeof duration, "%.3fms", ms);
  }
  // Worker threads serve many requests. Without this reset, a request that never reached the
  // pre-routing step would be logged with the time of an earlier one instead of "-".
  requestStart = {};
  std::string method = LoggablePath(req.method.empty() ? "-" : req.method).substr(0, 16);
  char line[320];
  int length = std::snprintf(line, sizeof line, "%s %s %s %d %s\n", when, method.c_str(),
                             LoggablePath(req.path).c_str(), res.status, duration);
  if (length > 0) {
    // snprintf returns the length the full text would have had, not what it stored, so the count
    // is capped at the 319 characters that fit before the NUL.
    log.Write(std::string_view(line, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1)));
  }
}

// Writes to stderr at once instead of through RequestLog, so a failure can appear ahead of request
// lines still pending there. The line is built first and handed over in a single call.
void LogFailure(const char* what) {
  std::string line = std::string("error: ") + what + "\n";
  ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  (void)written;
}

}  // namespace

RecordsService::RecordsService(Storage& storage, ServiceOptions options)
    : _storage(storage), _options(std::move(options)), _log(std::make_unique<RequestLog>()) {
  if (!_options.webRoot.empty()) {
    // Reads _options, since options has been moved from by now. A folder that does not exist makes
    // StaticFiles throw, and the service is then not constructed.
    _staticFiles = std::make_unique<StaticFiles>(_options.webRoot);
  }
}

// Defined here, where RequestLog and StaticFiles are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
RecordsService::~RecordsService() = default;

std::string RecordsService::RecordsJson(const std::vector<StoredRecord>& records) {
  // Written by hand: this is the hottest answer, and its shape is fixed.
  std::string text;
  text.reserve(32 + records.size() * 220);
  text += "{\"result\":[";
  auto string = [&](const char* key, const std::string& value) {
    text += key;
    AppendJsonString(text, value);
  };
  auto number = [&](const char* key, std::uint32_t value) {
    text += key;
    text += std::to_string(value);
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    const StoredRecord& record = records[i];
    // The comma goes before every record but the first, so no trailing comma can arise, and an
    // empty list gives {"result":[]}.
    text += i == 0 ? "{" : ",{";
    string("\"DataId\":", record.dataId);
    number(",\"Level\":", record.level);
    string(",\"UserId\":", record.userId);
    string(",\"EntryName\":", record.entryName);
    number(",\"RecordFrame\":", record.recordFrame);
    number(",\"InvadeNum\":", record.invadeNum);
    string(",\"Version\":", record.version);
    number(",\"Timestamp\":", record.timestamp);
    text += "}";
  }
  text += "]}";
  return text;
}

void RecordsService::Install(httplib::Server& server) {
  // Turns the outcome of a handler into an answer: bad input is the client's 400,
  // a database that fails is 503 (the game offers to try again), anything else 500.
  auto guarded = [](auto handler) {
    return [handler](const httplib::Request& req, httplib::Response& res) {
      try {
        handler(req, res);
      } catch (const BadRequest& error) {
        SendError(res, 400, error.what());
      } catch (const StorageError& error) {
        LogFailure(error.what());
        SendError(res, 503, "storage unavailable");
      } catch (const std::exception& error) {
        LogFailure(error.what());
        SendError(res, 500, "internal error");
      }
    };
  };

  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    requestStart = std::chrono::steady_clock::now();
    // Without a length the body would be read until the client hangs up; refuse instead.
    bool bodyMethod = req.method == "PUT" || req.method == "POST" || req.method == "PATCH";
    if (bodyMethod && !req.has_header("Content-Length") && !req.has_header("Transfer-Encoding")) {
      // The refused body has not been read and may still be on its way, so the client is told not
      // to reuse this connection.
      res.set_header("Connection", "close");
      SendError(res, 411, "Content-Length is required");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_logger([this](const httplib::Request& req, const httplib::Response& res) { LogRequest(*_log, req, res); });
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    // An answer that already has a body keeps it, so the specific reasons sent by the handlers are
    // not replaced by the general ones.
    if (!res.body.empty()) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    SendError(res, res.status, DefaultReason(res.status));
    return httplib::Server::HandlerResponse::Handled;
  }));
  // Catches what guarded does not: exceptions from the fallback, which is not wrapped in it, and
  // those not derived from std::exception.
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    SendError(res, 500, "internal error");
  });
  server.set_payload_max_length(RequestValidator::MAX_BODY_BYTES);

  server.Get("/healthz", guarded([this](const httplib::Request&, httplib::Response& res) {
               _storage.Ping();
               SendJson(res, 200, R"({"result":true})");
             }));

  server.Get("/Prod/isCurrentVersion", guarded([this](const httplib::Request& req, httplib::Response& res) {
               std::string version = RequestValidator::ParseVersion(Param(req, "Version"));
               // Versions are compared as text, so "1.0" does not match a listed "1.0.0".
               bool current = std::find(_options.currentVersions.begin(), _options.currentVersions.end(), version) !=
                              _options.currentVersions.end();
               SendJson(res, 200, current ? R"({"result":true})" : R"({"result":false})");
             }));

  auto put = [this](bool clear) {
    // clear is captured by value because the returned handler lives on in the server after put has
    // returned.
    return [this, clear](const httplib::Request& req, httplib::Response& res) {
      NewRecord record =
          clear ? RequestValidator::ParseClearBody(req.body) : RequestValidator::ParseGameOverBody(req.body);
      StoredRecord stored = _storage.Put(record);  // returns once committed
      // ordered_json keeps "result" ahead of "DataId"; the plain json type would sort the keys and
      // swap them.
      nlohmann::ordered_json answer;
      answer["result"] = true;
      answer["DataId"] = stored.dataId;
      SendJson(res, 200, answer.dump());
    };
  };
  server.Put("/Prod/putClear", guarded(put(true)));
  server.Put("/Prod/putGameOver", guarded(put(false)));

  server.Get("/Prod/queryAll", guarded([this](const httplib::Request& req, httplib::Response& res) {
               std::uint32_t level = RequestValidator::ParseLevel(Param(req, "Level"));
               SendJson(res, 200, RecordsJson(_storage.QueryAll(level, _options.rows)));
             }));

  server.Get("/Prod/queryUser", guarded([this](const httplib::Request& req, httplib::Response& res) {
               std::uint32_t level = RequestValidator::ParseLevel(Param(req, "Level"));
               // Stored records pass through ParseUserId as well, so an id sent in capitals is
               // looked up in the same lower-case form.
               std::string userId = RequestValidator::ParseUserId(Param(req, "UserId"));
               SendJson(res, 200, RecordsJson(_storage.QueryUser(level, userId, _options.rows)));
             }));

  // Everything else: a known address with the wrong method, a static file, or nothing.
  auto fallback = [this](const httplib::Request& req, httplib::Response& res) {
    // Reached for a known path only when no route took the method: POST /Prod/queryAll gets 405
    // with "Allow: GET".
    if (const Route* route = FindRoute(req.path)) {
      res.set_header("Allow", route->method);
      SendError(res, 405, std::string("use ") + route->method);
      return;
    }
    if (_staticFiles && (req.method == "GET" || req.method == "HEAD")) {
      const bool acceptsGzip = req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
      if (auto file = _staticFiles->Find(req.path, req.has_param("v"), acceptsGzip)) {
        res.set_header("Cache-Control", file->cacheControl);
        // Sent with the uncompressed file too, so that a shared cache keeps the two forms apart.
        res.set_header("Vary", "Accept-Encoding");
        if (!file->contentEncoding.empty()) res.set_header("Content-Encoding", file->contentEncoding);
        res.set_header("Last-Modified", file->lastModified);
        res.set_header("ETag", file->etag);
        res.set_header("X-Content-Type-Options", "nosniff");
        // Checked after the headers are set, so that the 304 carries the ETag and caching rules as
        // well; it has no body.
        if (req.get_header_value("If-None-Match") == file->etag) {
          res.status = 304;
          return;
        }
        res.status = 200;
        res.set_content(std::move(file->content), file->contentType.c_str());
        return;
      }
    }
    SendError(res, 404, "not found");
  };
  // These must be registered after the routes above: the server takes the first pattern that
  // matches, and ".*" would swallow them all. HEAD needs no line of its own, as the library sends
  // it to the Get handlers.
  server.Get(".*", fallback);
  server.Put(".*", fallback);
  server.Post(".*", fallback);
  server.Delete(".*", fallback);
  server.Patch(".*", fallback);
  server.Options(".*", fallback);
}

}  // namespace DiboRecords
