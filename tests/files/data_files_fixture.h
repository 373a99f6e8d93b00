/*
 * Runs real CDataFiles code against a temporary folder and in-memory buffers. A test sets the
 * public switches of the environment, calls into CDataFiles, then inspects the lists that the
 * overrides have filled, each in call order. The file helpers go through the same path and file
 * functions as the code under test, so tests name their files by the relative paths that the
 * program uses.
 */
#pragma once
// A data store stand-in for the data-file tests: every image and the library memory block as
// plain buffers, an environment that records what the data files send and ask, and a
// CDataFiles over them in a fresh program folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/checks/record_checks.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/defaults/default_contents.h"
#include "tests/support/recording_data_errors.h"
#include "tests/files/image_buffers.h"
#include "tests/support/temp_program_folder.h"

// One recorded send. The area is a tag set by the override (midi, scene, common or store), and the
// bytes are a copy, so a test can compare them after the sender's buffer has changed.
struct RecordedWrite {
  std::string area;
  int address;
  std::vector<uint8_t> bytes;
};

class RecordingEnvironment : public DataStoreEnvironment {
 public:
  bool simulationActive = true;
  int selectedEngine = 0;
  int interfaceType = 1;
  int debugLevel = 0;
  std::string expectedVersion = "V1.00";
  std::vector<RecordedWrite> writes;
  std::vector<int> pageNotices;
  std::vector<std::pair<int, bool>> modified;
  std::vector<std::string> problems;
  std::vector<std::string> messages;
  std::vector<std::string> reports;   // the range checks' report lines
  int viewStores = 0;
  uint8_t loadedBlocks = 0;
  int pasteUndoResets = 0;
  // Each check asked for; with `repair` a check marks byte 19 of the record as its repair.
  std::vector<std::pair<CheckedRecord, int>> checks;
  bool repair = false;

  bool IsVirtualCmuActive() const override { return simulationActive; }
  int GetSelectedEngine() const override { return selectedEngine; }
  void SetMidiByte(int address, int value) override { writes.push_back({"midi", address, {uint8_t(value)}}); }
  void SetSceneStr(int address, const void* data, int length) override { Record("scene", address, data, length); }
  void SetCommonSetupStr(int address, const void* data, int length) override { Record("common", address, data, length); }
  // A scene store arrives without an address, so it is filed under the fixed address 514.
  void SendSceneStore(const uint8_t* message, int length) override { Record("store", 514, message, length); }
  void SetCurrentDataModified(int kind, bool on) override { modified.emplace_back(kind, on); }
  void NotifyScenePage(int slot) override { pageNotices.push_back(slot); }
  void RunViewSceneStore() override { ++viewStores; }
  void ResetGlobalPasteUndo() override { ++pasteUndoResets; }
  uint8_t LoadedBlockMarks() const override { return loadedBlocks; }
  void SetLoadedBlockMarks(uint8_t marks) override { loadedBlocks = marks; }
  std::string ExpectedProgramVersion() const override { return expectedVersion; }
  std::string InterfaceLibraryVersion() const override { return "1, 0, 0, 1"; }
  std::string InterfaceLibraryPath() const override { return "/opt/vx4e/libzep.so"; }
  int InterfaceType() const override { return interfaceType; }
  int DebugLevel() const override { return debugLevel; }
  void LogDataFileProblem(const std::string& text) override { problems.push_back(text); }
  void ShowDataFileMessage(const std::string& text) override { messages.push_back(text); }
  // The real range checks, their reports kept.
  void CheckRecord(CheckedRecord kind, uint8_t* record, int number) override {
    checks.emplace_back(kind, number);
    testsupport::RecordingDataErrors sink;
    ::CheckRecord(kind, record, number, &sink);
    reports.insert(reports.end(), sink.lines.begin(), sink.lines.end());
    // Set after the real checks have run, so they do not see the mark. The record must then hold
    // at least 20 bytes.
    if (repair) record[kRepairedByte] = kRepairMark;
  }
  static constexpr size_t kRepairedByte = 19;
  static constexpr uint8_t kRepairMark = 0xC7;

 private:
  // The length must not be negative, since the bytes run from p to p + length; zero gives an entry
  // with no bytes.
  void Record(const char* area, int address, const void* data, int length) {
    const auto* p = static_cast<const uint8_t*>(data);
    writes.push_back({area, address, std::vector<uint8_t>(p, p + length)});
  }
};

class DataFilesTest : public ::testing::Test {
 protected:
  testsupport::TempProgramFolder folder;
  ImageBuffers images;
  RecordingEnvironment env;
  // MakeFiles uses folder, images and env, so this member must stay declared below them.
  // Destruction runs in reverse and releases the data files first.
  std::unique_ptr<CDataFiles> files = MakeFiles();

  std::unique_ptr<CDataFiles> MakeFiles() {
    return std::make_unique<CDataFiles>(folder.Path().string() + "/", images.View(), env);
  }
  std::filesystem::path PathOf(const std::string& relative) const {
    return DataFilePath(folder.Path().string() + "/", relative);
  }
  long long SizeOf(const std::string& relative) const { return DataFileSize(folder.Path().string() + "/", relative); }
  // A failed read is a non-fatal failure, and the buffer still comes back at the requested size,
  // so callers can index it.
  std::vector<uint8_t> Read(const std::string& relative, size_t size) {
    std::vector<uint8_t> bytes(size);
    EXPECT_EQ(files->ReadDataFile(bytes.data(), size, relative), 1) << relative;
    return bytes;
  }
  // ASSERT_EQ leaves only this helper on failure; the calling test carries on.
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(files->WriteDataFile(bytes.data(), bytes.size(), relative), 1) << relative;
  }
};
