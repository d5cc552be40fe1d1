#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace DiboRecords {

// The workers that serve connections, one connection each. A fixed pool lets as many slow
// clients as it has workers (one header byte every few seconds never trips a read time-out)
// hold every worker, and then nobody else is answered. This pool keeps `base` workers and adds
// one for a connection that would otherwise wait, up to `most`; the extra ones leave again
// after `linger` without work.
class WorkerPool : public httplib::TaskQueue {
 public:
  WorkerPool(std::size_t base, std::size_t most, std::chrono::milliseconds linger = std::chrono::seconds(10));
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void enqueue(std::function<void()> job) override;
  // Runs what is queued, then waits for every worker to end.
  void shutdown() override;

  std::size_t Workers() const;

 private:
  void StartWorker(bool extra);  // with _mutex held
  void Run(bool extra);

  mutable std::mutex _mutex;
  std::condition_variable _work;
  std::condition_variable _ended;
  std::deque<std::function<void()>> _jobs;
  std::size_t _workers = 0;
  std::size_t _idle = 0;
  const std::size_t _most;
  const std::chrono::milliseconds _linger;
  bool _stopping = false;
};

}  // namespace DiboRecords
