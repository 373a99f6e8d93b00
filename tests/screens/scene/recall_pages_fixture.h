#pragma once
// The SCENE function's recall pages (SELECTIVE RECALL, RECALL SAFE, FADE TIME, TRACKING
// RECALL) on the real road: the composition, the store offline with the simulation echoing,
// and the main view. The messages the program sent are read back from the test interface.
#include <string>
#include <vector>

#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "sim/rules/tracking.h"
#include "screens/scene/fade_time.h"
#include "screens/scene/recall_grid.h"
#include "screens/scene/recall_safe.h"
#include "screens/scene/scene_group.h"
#include "screens/scene/selective_recall.h"
#include "screens/scene/tracking_recall.h"
#include "tests/screens/scene/scene_page_fixture.h"

// One message the program sent: area, bit or data write, address and data.
struct SentWrite {
  int area = -1;
  bool bit = false;
  int address = -1;
  std::vector<uint8_t> data;
};

class RecallPagesTest : public ScenePageTest {
 protected:
  void SetUp() override {
    ScenePageTest::SetUp();
    ResetRecallGridPositions();
    TrackingDisplaySelect() = {};
  }

  template <class Page>
  Page* OpenScenePage(int page) {
    Open(FUNCTION_SCENE, page);
    return CurrentPage<Page>();
  }

  size_t SentCount() const { return library->Sent().size(); }
  // The writes on the line since `before`, as the simulation passes them on (each write of
  // the program, then what the simulated console adds: pair partners, tracking references);
  // link-status messages and requests are left out.
  std::vector<SentWrite> WritesSince(size_t before) const {
    std::vector<SentWrite> out;
    const auto sent = library->Sent();
    for (size_t i = before; i < sent.size(); ++i) {
      const uint8_t* m = sent[i].data();
      if (sent[i].size() < LINK_HEADER_SIZE || LinkDataLength(m) < 1) continue;
      const uint8_t op = LinkOperation(m);
      if (op != LINK_OP_DATA && op != LINK_OP_BIT) continue;
      out.push_back({LinkArea(m), op == LINK_OP_BIT, LinkAddress(m),
                     std::vector<uint8_t>(LinkData(m), LinkData(m) + LinkDataLength(m))});
    }
    return out;
  }
  // The same without the simulated console's tracking references (Tracking 768 on).
  std::vector<SentWrite> TrackingWritesSince(size_t before) const {
    std::vector<SentWrite> out;
    for (const SentWrite& w : WritesSince(before))
      if (!(w.area == AREA_TRACKING && w.address >= TRACKING_REFERENCES)) out.push_back(w);
    return out;
  }
  static SentWrite Bit(int area, int address, int bit, int value) {
    return {area, true, address, {MakeBitWriteCode(value, 0, bit)}};
  }
  static SentWrite Data(int area, int address, std::vector<uint8_t> data) { return {area, false, address, std::move(data)}; }
  static std::vector<uint8_t> Filled(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

  // Sends a page a Scene (or other area) byte change of the image, as the console would.
  static void Announce(ui::Window* page, ui::UINT msg, int address, int length = 1) {
    page->SendMessage(msg, static_cast<ui::WPARAM>(address), length);
  }
  static void AnnounceBit(ui::Window* page, ui::UINT msg, int address, int bit) {
    BitChangeInfo info{bit, 1};
    page->SendMessage(msg, static_cast<ui::WPARAM>(address), reinterpret_cast<ui::LPARAM>(&info));
  }
  void Focus(ui::UINT id) { GetSkinHost().SetFocusId(id); }
  static ui::UINT Focused() { return GetSkinHost().GetFocusId(); }
  static void Key(ui::Window* page, ui::WPARAM key, bool shift = false) { page->SendMessage(WMU_KEY, key, shift ? 1 : 0); }
};

inline bool operator==(const SentWrite& a, const SentWrite& b) {
  return a.area == b.area && a.bit == b.bit && a.address == b.address && a.data == b.data;
}
inline std::ostream& operator<<(std::ostream& os, const SentWrite& w) {
  os << "{area " << w.area << (w.bit ? " bit " : " data ") << w.address << ":";
  for (uint8_t b : w.data) os << ' ' << int(b);
  return os << '}';
}
