#pragma once
// A data store whose start-up loads the test interface library from a temporary program
// folder, opens the line and starts the data-receive thread, with a view that records what
// it gets and acts on WMU_LINK_STATE as the main view does. The device list is fixed, so no
// machine port is touched.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/link/interface_entry_points.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/store/program_flags.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/view_messages.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/message.h"
#include "platform/sys/tick.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

namespace linktest {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWaitMs = 3000;

// Builds a link message: count, type, destination, source, address, data.
inline Bytes Message(uint8_t type, int address, Bytes data, uint8_t dest = 2, uint8_t source = 15) {
  Bytes m = {static_cast<uint8_t>(data.size() + 5), type, dest, source, static_cast<uint8_t>(address >> 8),
             static_cast<uint8_t>(address & 0xFF)};
  m.insert(m.end(), data.begin(), data.end());
  return m;
}

// The main view's part: WMU_LINK_STATE sets the line-alive flag; bit-change records are
// copied while the pointer is valid.
class LinkView : public testsupport::RecordingView {
 public:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == WMU_LINK_STATE && CSystemData::Instance()) CSystemData::Instance()->m_bLineAlive = static_cast<int32_t>(wParam);
    if (msg == WMU_VIEW_REQUEST) {
      const auto* request = reinterpret_cast<const ViewRequest*>(lParam);
      std::lock_guard lock(m);
      if (request->op == ViewOp::ShowConsoleMessage && request->text) paneTexts.push_back(request->text);
    }
    if (msg == WMU_AREA_UNIT_BIT || msg == WMU_AREA_SCENE_BIT) {
      std::lock_guard lock(m);
      bits.push_back(*reinterpret_cast<const BitChangeInfo*>(lParam));
    }
    return RecordingView::WindowProc(msg, wParam, lParam);
  }
  std::vector<BitChangeInfo> Bits() {
    std::lock_guard lock(m);
    return bits;
  }
  std::vector<std::string> PaneTexts() {
    std::lock_guard lock(m);
    return paneTexts;
  }
  size_t Count(plat::UINT msg) const { return MessagesOf(msg).size(); }

 private:
  std::mutex m;
  std::vector<BitChangeInfo> bits;
  std::vector<std::string> paneTexts;
};

// The real load and open over a fixed device list.
struct FixedDeviceLine : LinkLineHooks {
  std::vector<std::string> serial = {"/dev/ttyS0"};
  std::vector<std::string> midi;
  void EnumDevices(CSystemData& sd) override {
    sd.FillSerialPortList(serial);
    sd.FillMidiOutList(midi);
  }
  bool LoadInterfaceLibrary(CSystemData& sd) override { return sd.LoadInterfaceLibrary() != 0; }
  bool OpenInterface(CSystemData& sd) override { return sd.OpenInterface() != 0; }
  void FreeInterfaceLibrary(CSystemData& sd) override { sd.FreeInterfaceLibrary(); }
};

// What the receive path hands to the rest of the program.
struct RecordingEndpoint : LinkEndpointHooks {
  std::mutex m;
  std::vector<std::string> boxes;
  int meterLamp = 0;
  // The real check lists the machine's MIDI devices; the tests keep off them.
  void CheckUsbConnection(CSystemData&) override {}
  void RefreshMeterLamp(CSystemData&) override {
    std::lock_guard lock(m);
    ++meterLamp;
  }
  void ShowMessageBox(CSystemData&, const std::string& text, const std::string&, LinkBoxIcon) override {
    std::lock_guard lock(m);
    boxes.push_back(text);
  }
};

struct MarkRecorder : StoreStateHooks {
  std::mutex m;
  std::vector<int> marks;
  void SetCurrentDataModified(CSystemData&, int kind) override {
    std::lock_guard lock(m);
    marks.push_back(kind);
  }
  std::vector<int> Marks() {
    std::lock_guard lock(m);
    return marks;
  }
};

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gInterfaceEntryPoints = {};
    LinkLineSlot::Set(&line);
    LinkEndpointSlot::Set(&endpoint);
    StoreStateSlot::Set(&marks);
  }
  void TearDown() override {
    store.reset();
    LinkLineSlot::Set(nullptr);
    LinkEndpointSlot::Set(nullptr);
    StoreStateSlot::Set(nullptr);
    gInterfaceEntryPoints = {};
    gbStartAllowed = 1;
  }

  void SetSetting(const char* section, const char* key, const std::string& value) {
    plat::IniWriteString(folder / "VX4E.ini", section, key, value);
  }

  // Installs the test library as `file`, starts the store and registers the view.
  CSystemData& Start(const std::string& file = "libzep.so") {
    iface = std::make_unique<testsupport::TestInterface>(folder.Path(), file);
    store = std::make_unique<CSystemData>();
    store->SetView(nullptr, &view);
    return *store;
  }

  bool WaitFor(const std::function<bool()>& condition, uint32_t ms = kWaitMs) { return pump.RunUntil(condition, ms); }

  testsupport::TempProgramFolder folder;
  plat::QueuePump pump;
  LinkView view;
  FixedDeviceLine line;
  RecordingEndpoint endpoint;
  MarkRecorder marks;
  std::unique_ptr<testsupport::TestInterface> iface;
  std::unique_ptr<CSystemData> store;
};

}  // namespace linktest
