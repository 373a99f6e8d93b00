#pragma once
// The real main view over a real data store, with the sections' popups recorded instead of
// opened and helpers that set the pairing and the screen in the store's images.
#include <memory>
#include <vector>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sections/support/screen_side.h"
#include "sections/support/section_popups.h"
#include "tests/app/view_fixture.h"

// What a section asked to open; the popups it gets are plain, never shown.
class RecordingPopups : public SectionPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenNameEditor(ui::Window*, const NameEditRequest& r) override {
    nameRequests.push_back({r.mode, r.channel, r.kind, r.shortName, r.longName});
    return std::make_unique<CPBase>();
  }
  void ReadEditedNames(CPBase&, char* shortName, char* longName) override {
    ++namesRead;
    std::snprintf(shortName, 5, "%s", "KICK");
    std::snprintf(longName, 9, "%s", "KICKDRUM");
  }
  std::unique_ptr<CPBase> OpenChannelSelect(ui::Window*, int mode, int argA, int argB) override {
    selects.push_back({mode, argA, argB});
    return std::make_unique<CPBase>();
  }
  struct Name {
    int mode, channel, kind;
    std::string shortName, longName;
  };
  std::vector<Name> nameRequests;
  int namesRead = 0;
  std::vector<std::array<int, 3>> selects;
};

class SectionTest : public ViewTest {
 protected:
  static constexpr int kPairModeId = 4314;

  void SetUp() override {
    ViewTest::SetUp();
    SectionPopupSlot::Set(&popups);
  }
  void TearDown() override {
    SectionPopupSlot::Set(nullptr);
    ViewTest::TearDown();
  }
  void SetFunction(int f) { store->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(f); }
  // Pairs channel (even) with the next one, in a pair mode (0 linked).
  void PairInputs(int ch, int mode) {
    if (ch < STEREO_HALF_FIRST) store->m_abyScene[QuickInputPairBitAddress(SC_INPUT_PAIR_ON, ch)] |= 1 << ((ch / 2) % 8);
    uint8_t& modes = store->m_abyScene[QuickInputBitAddress(kPairModeId, ch)];
    modes = static_cast<uint8_t>((modes & ~(3 << (ch & 6))) | (mode << (ch & 6)));
  }

  RecordingPopups popups;
};
