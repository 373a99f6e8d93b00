#pragma once
// A sink for the range checks that keeps every report line.
#include <string>
#include <vector>

#include "data/checks/data_check.h"

namespace testsupport {

struct RecordingDataErrors : DataErrorSink {
  std::vector<std::string> lines;
  void Report(const char* line) override { lines.emplace_back(line); }
};

}  // namespace testsupport
