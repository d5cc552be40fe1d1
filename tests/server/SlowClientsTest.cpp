#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RecordsProcess.h"
#include "http/WorkerPool.h"

namespace DiboRecordsTest {
namespace {

using DiboRecords::WorkerPool;
using namespace std::chrono_literals;

// Holds every job it is given until Open().
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::atomic<int> waiting{0};
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    ++waiting;
    opened.wait(lock, [this] { return open; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    opened.notify_all();
  }
};

// Waits for a condition that other threads make true; the limit only keeps a broken pool from
// hanging the suite.
template <class F>
bool Eventually(F condition) {
  for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
    if (condition()) {
      return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

TEST(WorkerPoolTest, JobsThatHoldEveryWorkerDoNotKeepANewOneWaiting) {
  Gate gate;
  WorkerPool pool(2, 8, 50ms);
  for (int i = 0; i < 5; ++i) {
    pool.enqueue([&] { gate.Wait(); });
  }
  std::promise<void> ran;
  pool.enqueue([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(20s), std::future_status::ready);
  EXPECT_TRUE(Eventually([&] { return gate.waiting == 5; }));
  EXPECT_LE(pool.Workers(), 8u);

  // Past the most workers, jobs queue up and run when a worker is free again.
  std::atomic<int> late{0};
  for (int i = 0; i < 10; ++i) {
    pool.enqueue([&] {
      gate.Wait();
      ++late;
    });
  }
  EXPECT_EQ(pool.Workers(), 8u);
  gate.Open();
  EXPECT_TRUE(Eventually([&] { return late == 10; }));
  // The extra workers leave once there is nothing to do; the base ones stay.
  EXPECT_TRUE(Eventually([&] { return pool.Workers() == 2; }));
}

TEST(WorkerPoolTest, ShutdownRunsWhatIsQueuedThenEndsEveryWorker) {
  std::atomic<int> done{0};
  {
    WorkerPool pool(1, 1);
    for (int i = 0; i < 20; ++i) {
      pool.enqueue([&] {
        std::this_thread::sleep_for(1ms);
        ++done;
      });
    }
    pool.shutdown();
    EXPECT_EQ(done, 20);
    EXPECT_EQ(pool.Workers(), 0u);
    pool.enqueue([&] { ++done; });  // after shutdown: dropped, not run on a dead pool
  }
  EXPECT_EQ(done, 20);
}

int Connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Clients that send a request's first bytes and then nothing more (well within the read
// time-out) used to hold every worker, so that nobody else got an answer.
TEST(SlowClientsTest, ClientsHoldingMoreConnectionsThanWorkersDoNotStopTheAnswers) {
  char dir[] = "/tmp/dibo-slow-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  RecordsProcess service;
  ASSERT_TRUE(
      service.Start({"--listen", "127.0.0.1:0", "--db", std::string("sqlite:") + dir + "/r.sqlite", "--threads", "2"}))
      << service.err();
  std::vector<int> slow;
  for (int i = 0; i < 8; ++i) {
    int fd = Connect(service.port());
    ASSERT_GE(fd, 0);
    const std::string start = "GET /Prod/queryAll?Level=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    ASSERT_EQ(send(fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
    slow.push_back(fd);
  }
  std::this_thread::sleep_for(200ms);  // every slow client is taken by a worker first
  for (const char* path : {"/healthz", "/Prod/queryAll?Level=2", "/Prod/isCurrentVersion?Version=1.0.0"}) {
    EXPECT_EQ(RawHttpStatus(service.host(), service.port(),
                            std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"),
              200)
        << path;
  }
  for (int fd : slow) {
    close(fd);
  }
  EXPECT_EQ(service.Terminate(), 0);
  std::error_code error;
  std::filesystem::remove_all(dir, error);
}

}  // namespace
}  // namespace DiboRecordsTest
