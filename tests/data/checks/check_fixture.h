/*
 * Gives the check tests a fixture that runs a range check on a record and keeps the report lines,
 * and a builder for records that should pass. The builder calls the program's own default and
 * library code, so a test can take a valid record, spoil one byte and see what the check reports.
 * The record is passed to the check as writable memory and can come back changed.
 */
#pragma once
// A helper that runs one check and keeps its report lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/checks/record_checks.h"
#include "tests/support/recording_data_errors.h"

namespace checktest {

using Bytes = std::vector<uint8_t>;

class CheckTest : public ::testing::Test {
 protected:
  // Runs the check of `kind` on `record`; the report lines land in `lines`.
  int Check(CheckedRecord kind, Bytes& record, int number = 0) {
    testsupport::RecordingDataErrors sink;
    const int result = CheckRecord(kind, record.data(), number, &sink);
    // The lines are replaced on every call, so a test has to look at them before it runs the next
    // check.
    lines = sink.lines;
    return result;
  }
  std::vector<std::string> lines;
};

}  // namespace checktest

#include "files/defaults/default_contents.h"
#include "files/defaults/library_init.h"

namespace checktest {

// A clean record of `kind`, as the program builds it.
inline Bytes CleanRecord(CheckedRecord kind) {
  // Starts as all zeros, sized for the kind; the builders below write into it without being told
  // its length.
  Bytes r(CheckedRecordSize(kind));
  CLibraryInit init;
  switch (kind) {
    case CheckedRecord::SceneDirectory: init.BlankSceneEntry(r.data()); break;
    case CheckedRecord::InputEq: CLibraryInit::BlankEntry(BuiltInLibrary::InputEq, r.data()); break;
    case CheckedRecord::OutputEq: CLibraryInit::BlankEntry(BuiltInLibrary::OutputEq, r.data()); break;
    case CheckedRecord::InputComp: CLibraryInit::BlankEntry(BuiltInLibrary::InputComp, r.data()); break;
    case CheckedRecord::OutputComp: CLibraryInit::BlankEntry(BuiltInLibrary::OutputComp, r.data()); break;
    case CheckedRecord::Gate: CLibraryInit::BlankEntry(BuiltInLibrary::Gate, r.data()); break;
    case CheckedRecord::Effect: CLibraryInit::BlankEntry(BuiltInLibrary::Effect, r.data()); break;
    case CheckedRecord::Geq: CLibraryInit::BlankEntry(BuiltInLibrary::Geq, r.data()); break;
    case CheckedRecord::InputChannel: CLibraryInit::BlankEntry(BuiltInLibrary::InputView, r.data()); break;
    case CheckedRecord::OutputChannel: CLibraryInit::BlankEntry(BuiltInLibrary::OutputView, r.data()); break;
    // The names lie in the same record as the unit data, so both builders are needed.
    case CheckedRecord::Unit: BuildDefaultUnitRecord(r.data(), 0); BuildDefaultUnitNames(r.data(), 0); break;
    case CheckedRecord::Patch: BuildDefaultPatchRecord(r.data(), 0); break;
    case CheckedRecord::Name: BuildDefaultNameRecord(r.data(), 0); break;
    case CheckedRecord::CommonSetup: BuildDefaultCommonSetup(r.data()); break;
    case CheckedRecord::ConsoleSetup: BuildDefaultConsoleSetup(r.data()); break;
    case CheckedRecord::EngineSetup: BuildDefaultEngineSetup(r.data()); break;
    // The three kinds are sections of one scene, so each gets a complete scene to check.
    case CheckedRecord::SceneSlow:
    case CheckedRecord::SceneQuick:
    case CheckedRecord::SceneNormal: BuildDefaultScene(r.data(), 0); break;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a newly added kind.
    case CheckedRecord::None: break;
  }
  return r;
}

}  // namespace checktest
