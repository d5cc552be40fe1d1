/*
 * Runs queued jobs on detached threads that share one queue and its counters under a single mutex,
 * released only while a job runs. enqueue adds a thread when waiting jobs outnumber idle workers;
 * an extra worker leaves once its wait times out with nothing queued. After shutdown begins, new
 * jobs are dropped, but queued ones still run.
 */
#include "http/WorkerPool.h"

#include <algorithm>
#include <thread>

namespace DiboRecords {

WorkerPool::WorkerPool(std::size_t base, std::size_t most, std::chrono::milliseconds linger)
    : _most(std::max<std::size_t>({base, most, 1})), _linger(linger) {
  std::lock_guard<std::mutex> lock(_mutex);
  for (std::size_t i = 0; i < std::max<std::size_t>(base, 1); ++i) {
    StartWorker(false);
  }
}

WorkerPool::~WorkerPool() {
  shutdown();
}

void WorkerPool::StartWorker(bool extra) {
  ++_workers;
  // Detached: a worker that leaves early has nobody to join it; shutdown waits for the count.
  std::thread([this, extra] { Run(extra); }).detach();
}

void WorkerPool::enqueue(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_stopping) {
    return;
  }
  _jobs.push_back(std::move(job));
  // A woken worker counts as idle until it holds the lock again, so jobs already queued must be
  // counted against it: with one idle worker, a second waiting job starts a thread.
  if (_jobs.size() > _idle && _workers < _most) {
    StartWorker(true);
  }
  _work.notify_one();
}

void WorkerPool::shutdown() {
  std::unique_lock<std::mutex> lock(_mutex);
  _stopping = true;
  _work.notify_all();
  _ended.wait(lock, [this] { return _workers == 0; });
}

std::size_t WorkerPool::Workers() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _workers;
}

void WorkerPool::Run(bool extra) {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    ++_idle;
    bool woken = true;
    if (extra) {
      woken = _work.wait_for(lock, _linger, [this] { return _stopping || !_jobs.empty(); });
    } else {
      _work.wait(lock, [this] { return _stopping || !_jobs.empty(); });
    }
    --_idle;
    if (_jobs.empty() && (_stopping || !woken)) {
      break;
    }
    std::function<void()> job = std::move(_jobs.front());
    _jobs.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
  --_workers;
  // Notified under the lock, so shutdown cannot return, and the pool be destroyed, before this
  // call is done.
  _ended.notify_all();
}

}  // namespace DiboRecords
