/*
 * Lets many threads share one writer thread. Submit queues a pointer to its own entry and sleeps;
 * Run takes up to _maxBatch entries, applies them with the lock released, then marks them done and
 * wakes the submitters.
 */
#include "storage/WriteQueue.h"

#include <algorithm>

namespace DiboRecords {

WriteQueue::WriteQueue(ApplyBatch apply, std::size_t maxBatch)
    : _apply(std::move(apply)), _maxBatch(std::max<std::size_t>(1, maxBatch)) {
  _writer = std::thread([this] { Run(); });
}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
  }
  _wakeWriter.notify_all();
  _writer.join();
}

void WriteQueue::Submit(const StoredRecord& record) {
  // The entry lives on the caller's stack and the queue holds only its address, so this call must
  // not return before done is set.
  Pending pending{&record, nullptr, false};
  std::unique_lock<std::mutex> lock(_mutex);
  if (_stopping) {
    throw StorageError("storage is shutting down");
  }
  _queue.push_back(&pending);
  _wakeWriter.notify_one();
  _batchDone.wait(lock, [&] { return pending.done; });
  if (pending.error) {
    std::rethrow_exception(pending.error);
  }
}

void WriteQueue::Run() {
  std::vector<Pending*> batch;
  std::vector<StoredRecord> records;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wakeWriter.wait(lock, [&] { return !_queue.empty() || _stopping; });
      // Stopping alone does not end the loop: entries queued before shutdown are still applied,
      // since their submitters are waiting.
      if (_queue.empty()) {
        return;  // stopping, and every waiter has been answered
      }
      while (!_queue.empty() && batch.size() < _maxBatch) {
        batch.push_back(_queue.front());
        _queue.pop_front();
      }
    }

    records.clear();
    for (Pending* pending : batch) {
      records.push_back(*pending->record);
    }
    try {
      _apply(records);
    } catch (...) {
      if (batch.size() == 1) {
        batch.front()->error = std::current_exception();
      } else {
        for (Pending* pending : batch) {
          try {
            _apply({*pending->record});
          } catch (...) {
            pending->error = std::current_exception();
          }
        }
      }
    }

    {
      // Errors are stored before done is set under the lock, so a woken submitter sees its final
      // result. After this block the entries may already be gone.
      std::lock_guard<std::mutex> lock(_mutex);
      for (Pending* pending : batch) {
        pending->done = true;
      }
    }
    _batchDone.notify_all();
    batch.clear();
  }
}

}  // namespace DiboRecords
