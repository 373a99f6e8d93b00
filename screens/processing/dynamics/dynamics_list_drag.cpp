// The drag copy of the DYNAMICS list: a gate or compressor curve dragged onto another
// channel's curve of the same kind copies its eight bytes and ON switch there, after the
// data-copy confirmation.
#include <string>

#include "data/accessors/dynamics_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/page/page_tab.h"
#include "screens/processing/drag_copy_writes.h"
#include "screens/processing/dynamics/dynamics_list_page.h"
#include "screens/processing/dynamics/dynamics_prm_pages.h"
#include "screens/processing/processing_page.h"

namespace {

// Must match the size of the byte array in DynaDragRecord: GetSceneStr fills that array and Str
// writes it out whole.
constexpr int kRecordBytes = 8;
constexpr int kCannotDropMessage = 6;
// The parameter tabs: GATE PRM and COMP PRM of function 19, COMP PRM of function 11.
constexpr int kGatePrmTab = 0, kInputCompPrmTab = 1, kOutputCompPrmTab = 0;
// A key-in from the left channel means nothing on a channel without one.
constexpr int kKeyInLeftChannel = 2, kKeyInSelfPreEq = 0;
constexpr int kGateKeyInBit = 4;
constexpr int kCompModeMask = 3;
// The channel library events of a mirrored copy: kind and flags.
constexpr int kGateEvent = 8, kInputCompEvent = 9, kOutputCompEvent = 10;
constexpr int kInputFlags = 1, kOutputFlags = 3;

// The two halves of a stereo output share one bit, so channel 75 gives (75 & 7) >> 1 = 1, the same
// as channel 74. Below the stereo channels the bit is the channel's place within its group of
// eight.
int OutputCompOnBit(int ch) { return ch >= OUTPUT_STEREO_FIRST ? (ch & 7) >> 1 : ch & 7; }

std::string ChannelName(bool input, int ch) {
  char name[DISPLAY_NAME_SIZE] = "";
  if (const CSystemData* sd = CSystemData::Instance()) {
    if (input) {
      sd->GetInputChannelName(ch, name, nullptr, 0);
    } else {
      sd->GetOutputChannelName(ch, name, 0);
    }
  }
  return name;
}

int CompMode(int byte0) { return (byte0 >> DYN_TYPE_SHIFT) & kCompModeMask; }

}  // namespace

// Takes a snapshot of the curve when the drag starts. ApplyCopy later writes from m_Drag, so an
// edit to the source made between drag and confirmation does not change what is copied.
void CFDynamicsList::OnDragBegin(ui::UINT id, ui::Point point) {
  const CSystemData* sd = CSystemData::Instance();
  const bool gate = id >= DYNA_LIST_GATE_GRAPH_ID && id < DYNA_LIST_GATE_GRAPH_ID + DYNA_LIST_STRIPS;
  const bool comp = id >= DYNA_LIST_COMP_GRAPH_ID && id < DYNA_LIST_COMP_GRAPH_ID + DYNA_LIST_STRIPS;
  if (!sd || (!gate && !comp)) return;
  DynaDragRecord& d = m_Drag;
  // Clears what an earlier drag left, the destination above all, since ApplyCopy takes a
  // destination of 0 or more as a real one.
  d = DynaDragRecord{};
  d.kind = gate ? DYNA_DRAG_GATE : DYNA_DRAG_COMP;
  // The control id counts strips from its base and m_nFirst turns that into a channel: strip 3 on
  // a tab that starts at 24 is channel 27.
  d.source = m_nFirst + static_cast<int>(id - (gate ? DYNA_LIST_GATE_GRAPH_ID : DYNA_LIST_COMP_GRAPH_ID));
  const int c = d.source;
  if (gate) {
    d.on = static_cast<uint8_t>(GetInputGateOn(c) != 0);
    sd->GetSceneStr(InputGateParamAddress(c, 0), d.bytes.data(), kRecordBytes);
  } else if (m_bInput) {
    d.on = static_cast<uint8_t>(GetInputCompOn(c) != 0);
    sd->GetSceneStr(InputCompParamAddress(c, 0), d.bytes.data(), kRecordBytes);
  } else {
    d.on = static_cast<uint8_t>(GetOutputCompOn(c) != 0);
    sd->GetSceneStr(OutputCompParamAddress(c, 0), d.bytes.data(), kRecordBytes);
  }
  d.sourcePaired = IsPaired(c);
  m_DragImage.m_DynaGraph.SetMode(d.bytes.data(), gate ? 0 : DYNA_COMP_SMALL);
  m_DragImage.ShowAt(point);
  m_DragImage.Show(1);
  m_DragImage.m_DynaGraph.Invalidate(true);
}

// The type of the current page decides which graph is tested. With no strip, or a page of another
// type, the drop counts as a miss.
bool CFDynamicsList::DroppedOnParameterPage(ui::Point point) const {
  ui::Window* page = m_pStrip ? m_pStrip->GetCurrentPage() : nullptr;
  if (auto* comp = dynamic_cast<CFCompPrm*>(page)) return comp->Section().Graph().HitTest(point);
  if (auto* gate = dynamic_cast<CFGatePrm*>(page)) return gate->Section().Graph().HitTest(point);
  return false;
}

// Returns the strip under the point or -1. Outputs have no gate graphs, so a gate test there ends
// before GateGraph is touched.
int CFDynamicsList::HitStrip(bool gate, ui::Point point) {
  if (gate && !m_bInput) return -1;
  for (int s = 0; s < m_nStrips; ++s)
    if ((gate ? GateGraph(s) : CompGraph(s)).HitTest(point)) return s;
  return -1;
}

// Checks the drop and asks for confirmation; nothing is written to the scene here. The write waits
// in ApplyCopy until OnPopupResult gets a result of 1.
void CFDynamicsList::OnDragDrop(ui::Point point) {
  m_DragImage.Show(0);
  CSystemData* sd = CSystemData::Instance();
  DynaDragRecord& d = m_Drag;
  if (!sd || d.source < 0 || Popup()) return;
  // The tab is read from the console setup, because the drag may have moved to a parameter tab
  // since it began on the list.
  const int tab = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunction, 0);
  const bool onPrmTab = m_bInput ? tab == kGatePrmTab || tab == kInputCompPrmTab : tab == kOutputCompPrmTab;
  if (onPrmTab) {
    if (DroppedOnParameterPage(point)) sd->ShowViewMessage(kCannotDropMessage);
    return;
  }
  const bool gate = d.kind == DYNA_DRAG_GATE;
  const int s = HitStrip(gate, point);
  if (s < 0) {
    // A curve of the other kind refuses the drop.
    if (HitStrip(!gate, point) >= 0) sd->ShowViewMessage(kCannotDropMessage);
    return;
  }
  int destination = m_nFirst + s;
  if (destination == d.source) return;
  d.destinationPaired = IsPaired(destination);
  // A pair is addressed by its even channel: 7 becomes 6, and the partner's name is then read from
  // 6 + 1.
  if (d.sourcePaired) d.source &= ~1;
  if (d.destinationPaired) destination &= ~1;
  d.destination = destination;
  const std::string source = ChannelName(m_bInput, d.source);
  const std::string sourcePartner = ChannelName(m_bInput, d.source + 1);
  const std::string target = ChannelName(m_bInput, d.destination);
  const std::string targetPartner = ChannelName(m_bInput, d.destination + 1);
  auto popup = std::make_unique<CPDataCopy>(this, gate ? DATA_COPY_GATE : DATA_COPY_COMP, source.c_str(),
                                            d.sourcePaired ? sourcePartner.c_str() : nullptr, target.c_str(),
                                            d.destinationPaired ? targetPartner.c_str() : nullptr);
  if (!popup->IsCreated()) return;
  // The popup and its kind are stored before Run, so that Popup and OnPopupResult can already find
  // them.
  m_pCopy = std::move(popup);
  m_nPopupKind = DYNA_LIST_COPY;
  m_pCopy->Run();
}

void CFDynamicsList::ApplyCopy() {
  DynaDragRecord& d = m_Drag;
  const int c = d.destination;
  if (c < 0) return;
  const bool gate = d.kind == DYNA_DRAG_GATE;
  // Only a single channel that has a left neighbour keeps a LEFT CH key-in.
  const bool firstOfSide = m_bInput ? c == 0 || c == STEREO_HALF_FIRST : c == 0 || c == OUTPUT_MATRIX_FIRST || c == OUTPUT_STEREO_FIRST;
  // A paired destination loses the left key-in too, even where a channel stands to its left.
  const bool keepKeyIn = !firstOfSide && !d.destinationPaired;
  std::array<uint8_t, 8> bytes = d.bytes;
  // Alters the local copy and just the key source bits: a source value of 2 copied to channel 0
  // becomes 0, while the type bits of the same byte stay.
  if (!keepKeyIn && (bytes[0] & DYN_KEY_SOURCE_MASK) == kKeyInLeftChannel)
    bytes[0] = static_cast<uint8_t>((bytes[0] & ~DYN_KEY_SOURCE_MASK) | kKeyInSelfPreEq);
  const DragCopyWrites writes;
  if (gate) {
    // The eight bytes and the ON bit go out before Finish, which closes the copy with the
    // destination's key-in bit and compressor mode. The half that was not copied is read from the
    // destination itself: here the compressor mode, in the next branch the gate's key-in bit.
    writes.Str(InputGateParamAddress(c, 0), bytes.data(), kRecordBytes);
    writes.Bit(NormalInputBitAddress(SC_INPUT_GATE_ON, c), c & 7, d.on);
    writes.Finish(kGateEvent, kInputFlags, c, (bytes[0] >> kGateKeyInBit) & 1, CompMode(GetInputCompParam(c, 0)));
  } else if (m_bInput) {
    writes.Str(InputCompParamAddress(c, 0), bytes.data(), kRecordBytes);
    writes.Bit(NormalInputBitAddress(SC_INPUT_COMP_ON, c), c & 7, d.on);
    writes.Finish(kInputCompEvent, kInputFlags, c, (GetInputGateParam(c, 0) >> kGateKeyInBit) & 1, CompMode(bytes[0]));
  } else {
    writes.Str(OutputCompParamAddress(c, 0), bytes.data(), kRecordBytes);
    writes.Bit(NormalOutputBitAddress(SC_OUTPUT_COMP_ON, c), OutputCompOnBit(c), d.on);
    // An output has no gate, so its key-in argument is 0.
    writes.Finish(kOutputCompEvent, kOutputFlags, c, 0, CompMode(bytes[0]));
  }
}
