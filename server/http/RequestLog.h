#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace DiboRecords {

// Lines for stderr, written by one background thread in batches: under load a write per
// request from every worker would contend on the file and cost a system call each.
class RequestLog {
 public:
  RequestLog();
  ~RequestLog();  // writes what is still pending

  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  void Write(std::string_view line);  // line includes its "\n"

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::string _pending;
  bool _stopping = false;
  std::thread _writer;
};

}  // namespace DiboRecords
