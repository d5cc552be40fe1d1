/*
 * Gives tests a component that appends its tag, a colon and the hook's name to a log for each hook
 * it overrides, so the order of calls across components can be compared as plain text. The line
 * goes in before the optional callback runs, so whatever a callback logs comes after it.
 */
#pragma once
// Test components that write every hook they receive into a shared log.
#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace EngineTest {

struct Log {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
  // Lines for one hook, in order: Only("fixed") -> {"a", "b"}.
  std::vector<std::string> Only(const std::string& hook) const {
    std::vector<std::string> out;
    // The size test keeps the unsigned subtraction from wrapping. With hook "fixed", the last 6 of
    // the 7 characters in "a:fixed" match and "a" is left.
    for (auto& l : lines)
      if (l.size() > hook.size() && l.compare(l.size() - hook.size() - 1, std::string::npos, ":" + hook) == 0)
        out.push_back(l.substr(0, l.size() - hook.size() - 1));
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
};

class Recorder : public Engine::Component {
 public:
  Recorder(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  std::function<void(Recorder&)> onFixed, onFrame, onActivate;
  void OnActivate() override {
    log_.Add(tag_ + ":activate");
    if (onActivate) onActivate(*this);
  }
  void OnDeactivate() override { log_.Add(tag_ + ":deactivate"); }
  void OnFirstFrame() override { log_.Add(tag_ + ":first"); }
  void OnFixedStep() override {
    log_.Add(tag_ + ":fixed");
    if (onFixed) onFixed(*this);
  }
  void OnFrame() override {
    log_.Add(tag_ + ":frame");
    if (onFrame) onFrame(*this);
  }
  void OnLateFrame() override { log_.Add(tag_ + ":late"); }

 private:
  // Must outlive the component, which still logs its deactivation.
  Log& log_;
  std::string tag_;
};

}  // namespace EngineTest
