#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "storage/Storage.h"

namespace DiboRecords {

// Group commit: callers hand in records and wait; one writer thread commits whatever has
// queued up in a single transaction, so many concurrent writes share one commit.
// A batch that fails is retried record by record, so one bad record fails alone.
class WriteQueue {
 public:
  using ApplyBatch = std::function<void(const std::vector<StoredRecord>&)>;

  WriteQueue(ApplyBatch apply, std::size_t maxBatch);
  ~WriteQueue();

  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  // Blocks until the record is committed; rethrows the commit's failure.
  void Submit(const StoredRecord& record);

 private:
  struct Pending {
    const StoredRecord* record;
    std::exception_ptr error;
    bool done = false;
  };

  void Run();

  ApplyBatch _apply;
  std::size_t _maxBatch;
  std::mutex _mutex;
  std::condition_variable _wakeWriter;
  std::condition_variable _batchDone;
  std::deque<Pending*> _queue;
  bool _stopping = false;
  std::thread _writer;
};

}  // namespace DiboRecords
