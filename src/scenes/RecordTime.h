#pragma once
#include <cstdint>
#include <string>

namespace Script {

// The time of a record as the records board and the clear screen show it: total minutes and
// seconds, each at least two digits ("00:59", "59:59", "60:00", "61:05"). Runs of an hour or more
// keep counting minutes rather than wrapping back to "00:00".
struct RecordTime {
  static std::string GetTimeText(uint32_t frameCount);
};

}  // namespace Script
