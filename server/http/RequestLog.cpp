/*
 * Gathers log lines in one string under a mutex, while a background thread swaps the string out
 * and writes it to stderr without holding the lock. Callers thus never wait for the output itself.
 * On destruction the thread empties what is pending before it ends.
 */
#include "http/RequestLog.h"

#include <unistd.h>

namespace DiboRecords {

namespace {

// Beyond this much unwritten text new lines are dropped rather than growing without bound.
constexpr std::size_t MAX_PENDING_BYTES = 8 * 1024 * 1024;

void WriteAll(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (written <= 0) {
      return;
    }
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

// _writer is declared last, so everything Run uses is constructed before the thread starts.
RequestLog::RequestLog() : _writer([this] { Run(); }) {}

RequestLog::~RequestLog() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _writer.join();
}

void RequestLog::Write(std::string_view line) {
  bool wasEmpty;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_pending.size() + line.size() > MAX_PENDING_BYTES) {
      return;
    }
    wasEmpty = _pending.empty();
    _pending.append(line);
  }
  // Run sleeps only while _pending is empty, so later lines need no wake-up.
  if (wasEmpty) {
    _wake.notify_one();
  }
}

void RequestLog::Run() {
  std::string batch;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wake.wait(lock, [&] { return !_pending.empty() || _stopping; });
      if (_pending.empty()) {
        return;
      }
      batch.swap(_pending);
    }
    WriteAll(batch);
    batch.clear();
  }
}

}  // namespace DiboRecords
