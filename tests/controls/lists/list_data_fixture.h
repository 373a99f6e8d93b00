/*
 * An in-memory host that answers the lists' reads from plain arrays and logs most of their writes
 * and messages in vectors and counters, without acting on them. A test fills the arrays through
 * the setters at the end of the host class, drives a list, and then compares the logs. Because a
 * logged write does not reach the arrays, a list that reads back what it wrote still gets the old
 * value. The fixture installs the host for the length of one test and removes it before the base
 * fixture is torn down.
 */
#pragma once
// A data store for the scene and event lists: a scene directory, the unit, patch and name
// index titles, the TC Event image and the Common Setup words, with the calls the lists make.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/lists/list_data_host.h"
#include "data/records/library_layout.h"
#include "tests/controls/skin_fixture.h"

class FakeListData : public ListDataHost {
 public:
  FakeListData() {
    tc.fill(0);
    // Marks the first byte of all 1000 four-byte triggers; the last lands at index 4006, just
    // below the actions that start at 4010. SetTrigger overwrites the mark.
    for (int n = 0; n < 1000; ++n) tc[static_cast<size_t>(10 + 4 * n)] = 255;
  }
  uint8_t* SceneDirectoryRecord(int scene) override { return directory[static_cast<size_t>(scene)].data(); }
  bool GetLibraryIndexEntry(uint8_t* out, int kind, int number) override {
    if (number < 0 || number >= 100) return false;
    // The caller's buffer must hold 21 bytes. The title is padded with spaces and gets no
    // terminator.
    std::memset(out, ' ', 21);
    const std::string title = std::string(kind == 0 ? "UNIT " : kind == 1 ? "PATCH " : "NAME ") + std::to_string(number);
    std::memcpy(out, title.data(), title.size());
    return true;
  }
  int SaveSceneDirectoryEntry(int scene) override {
    saved.push_back(scene);
    return 0;
  }
  void ResetGlobalPasteUndo() override { ++pasteUndoResets; }
  void MarkRemoteSceneDirty(int scene) override { remoteMarked.push_back(scene); }
  int GetCommonSetupByte(int address) const override { return commonSetup[static_cast<size_t>(address)]; }
  int GetCommonSetupWord(int address) const override {
    // High byte first: bytes 1 and 2 give 258. The address must stay below 127 because the second
    // byte is read unchecked.
    return commonSetup[static_cast<size_t>(address)] << 8 | commonSetup[static_cast<size_t>(address + 1)];
  }
  void SetCommonSetupWord(int address, int value) override { wordWrites.push_back({address, value}); }
  void ResendCommonSetup(int address, int length) override { resent.push_back({address, length}); }
  int GetConsoleSetupWord(int) const override { return currentScene; }
  void MarkCurrentSceneModified() override { ++sceneModified; }
  void SendEventWord(int event, int value) override { events.push_back({event, value}); }
  const uint8_t* TcEventImage() const override { return tc.data(); }

  void SetWord(int address, int value) {
    commonSetup[static_cast<size_t>(address)] = static_cast<uint8_t>(value >> 8);
    commonSetup[static_cast<size_t>(address + 1)] = static_cast<uint8_t>(value);
  }
  void StoreScene(int scene, const char* title, int attribute, int unit = 1, int patch = 2, int name = 3) {
    auto& r = directory[static_cast<size_t>(scene)];
    std::memset(r.data() + kSceneDirTitleAt, ' ', kTitleSize);
    // The title must not be longer than kTitleSize, or the copy runs on into the bytes after the
    // title field.
    std::memcpy(r.data() + kSceneDirTitleAt, title, std::strlen(title));
    r[kSceneDirStatusAt] = static_cast<uint8_t>(attribute);
    r[kSceneDirUnitLinkAt] = static_cast<uint8_t>(unit);
    r[kSceneDirUnitLinkAt + 1] = static_cast<uint8_t>(patch);
    r[kSceneDirUnitLinkAt + 2] = static_cast<uint8_t>(name);
  }
  void SetTrigger(int n, std::array<uint8_t, 4> bytes) { std::memcpy(&tc[static_cast<size_t>(10 + 4 * n)], bytes.data(), 4); }
  void SetAction(int n, int word) {
    // Actions sit four bytes apart, but only the first two bytes are written, high byte first:
    // 0x400C for event 0 puts 0x40 at 4010 and 0x0C at 4011.
    tc[static_cast<size_t>(4010 + 4 * n)] = static_cast<uint8_t>(word >> 8);
    tc[static_cast<size_t>(4011 + 4 * n)] = static_cast<uint8_t>(word);
  }

  std::array<std::array<uint8_t, kSceneDirRecordSize>, kSceneSlotCount> directory{};
  std::array<uint8_t, 8016> tc{};
  std::array<uint8_t, 128> commonSetup{};
  int currentScene = 0xFFFF;
  std::vector<int> saved;
  int pasteUndoResets = 0;
  std::vector<int> remoteMarked;
  std::vector<std::pair<int, int>> wordWrites;
  std::vector<std::pair<int, int>> resent;
  int sceneModified = 0;
  std::vector<std::pair<int, int>> events;
};

// A skin test with the fake data installed for the lists.
class ListDataTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    ListDataHostSlot::Set(&data);
  }
  void TearDown() override {
    ListDataHostSlot::Set(nullptr);
    SkinTest::TearDown();
  }
  std::vector<ui::LPARAM> Requests() const {
    std::vector<ui::LPARAM> out;
    for (const Notice& n : page_.Of(WMU_LIST_SELECT)) out.push_back(n.lParam);
    return out;
  }

  FakeListData data;
};
