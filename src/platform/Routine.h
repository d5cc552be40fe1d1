#pragma once
// Resumable routines: C++20 coroutines started on a component and resumed by the frame loop
// once per rendered frame while their wait condition holds them.
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Coroutine.h"

namespace Engine {

class Routine {
 public:
  struct promise_type {
    // What the routine waits for; empty = resume on the next frame.
    std::function<bool()> ready;
    std::exception_ptr error;
    bool done = false;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(co::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.promise().done; }

  // Resumes once if its wait is over. Rethrows what the routine threw: errors are never swallowed.
  void Step() {
    if (Done()) return;
    auto& p = handle_.promise();
    if (p.ready && !p.ready()) return;
    p.ready = nullptr;
    handle_.resume();
    if (p.error) {
      auto e = p.error;
      p.error = nullptr;
      std::rethrow_exception(e);
    }
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  co::coroutine_handle<promise_type> handle_;
};

// co_await NextFrame{}: resume on the next rendered frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type>) const noexcept {}
  void await_resume() const noexcept {}
};

// co_await WaitUntil{[&]{ return cond; }}: resume on the first frame on which cond holds
// (checked once per frame, starting with the next one).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) { h.promise().ready = condition; }
  void await_resume() const noexcept {}
};

}  // namespace Engine
