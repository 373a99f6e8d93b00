#pragma once
// The parameter accessors against a store online on a recording line: every write they send
// is decoded into area, kind, address and data; the image is written by the test itself
// where a write would have come back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/store/system_data_view_requests.h"
#include "platform/sys/message.h"
#include "tests/support/recording_view.h"

#include "data/accessors/library_edit_record.h"
#include "data/accessors/pending_bytes.h"
#include "tests/data/store_fixture.h"

namespace datatest {

// A view that keeps the console message codes the store asks it to show.
class MessagePaneView : public testsupport::RecordingView {
 public:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == WMU_VIEW_REQUEST) {
      const auto* request = reinterpret_cast<const ViewRequest*>(lParam);
      if (request->op == ViewOp::ShowConsoleMessage) shown.push_back(request->a);
    }
    return RecordingView::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> shown;
};

struct Write {
  int area;
  bool bit;
  int address;
  Bytes data;   // a bit write: {bit, value}
  bool operator==(const Write&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Write& w) {
  os << "{area " << w.area << (w.bit ? " bit " : " data ") << w.address << ":";
  for (uint8_t b : w.data) os << ' ' << int(b);
  return os << '}';
}

inline Write BitAt(int area, int address, int bit, int value) { return {area, true, address, {uint8_t(bit), uint8_t(value)}}; }
inline Write DataAt(int area, int address, Bytes data) { return {area, false, address, std::move(data)}; }
inline Write SceneBit(int address, int bit, int value) { return BitAt(AREA_SCENE, address, bit, value); }
inline Write SceneData(int address, Bytes data) { return DataAt(AREA_SCENE, address, std::move(data)); }

class AccessorTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetPendingBytes();
    ResetLibraryEditRecord();
    sd = &Start();
  }
  void TearDown() override {
    if (pane) sd->SetView(nullptr, nullptr);
    ResetPendingBytes();
    StoreTest::TearDown();
  }

  // The writes sent since the last call, decoded (a bit write's offset folded into its address).
  std::vector<Write> Sent() {
    std::vector<Write> out;
    for (const Bytes& m : LineRecorder::sent) {
      int area = m[LINK_OFS_TYPE] & LINK_AREA_MASK;
      int address = LinkAddress(m.data());
      if ((m[LINK_OFS_TYPE] & LINK_OP_MASK) == LINK_OP_BIT) {
        for (size_t i = LINK_OFS_DATA; i < m.size(); ++i) {
          BitWriteCode code = SplitBitWriteCode(m[i]);
          out.push_back(BitAt(area, address + code.offset, code.bit, code.value));
        }
      } else {
        out.push_back(DataAt(area, address, Bytes(m.begin() + LINK_OFS_DATA, m.end())));
      }
    }
    LineRecorder::sent.clear();
    return out;
  }

  // From now on the store's view keeps the console messages it is asked to show.
  std::vector<int>& WatchMessages() {
    pane = std::make_unique<MessagePaneView>();
    sd->SetView(nullptr, pane.get());
    return pane->shown;
  }

  CSystemData* sd = nullptr;
  plat::QueuePump pump;
  std::unique_ptr<MessagePaneView> pane;
};

}  // namespace datatest
