#pragma once
// The card model table the checks consult, and a helper that runs one check and keeps its
// report lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accessors/io_model_seam.h"
#include "data/checks/record_checks.h"
#include "tests/support/recording_data_errors.h"

namespace checktest {

using Bytes = std::vector<uint8_t>;

// The console's card models: id and flags.
inline std::vector<CardModelRow> ConsoleCardModels() {
  return {{5, 0x06B},   {1, 0x06B},   {2, 0x06B},   {3, 0x026},   {4, 0x029},  {6, 0x025},
          {9, 0x02A},   {18, 0x029},  {19, 0x02A},  {125, 0x095}, {126, 0x015}, {127, 0x016},
          {112, 0x095}, {118, 0x115}, {255, 0x000}, {254, 0x000}};
}

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override { CurrentIoModel().cardModels = ConsoleCardModels(); }
  void TearDown() override { ResetIoModel(); }

  // Runs the check of `kind` on `record`; the report lines land in `lines`.
  int Check(CheckedRecord kind, Bytes& record, int number = 0) {
    testsupport::RecordingDataErrors sink;
    const int result = CheckRecord(kind, record.data(), number, &sink);
    lines = sink.lines;
    return result;
  }
  std::vector<std::string> lines;
};

}  // namespace checktest
