// The drag copy of the EQ list: a curve dragged onto another channel's curve copies the
// dragged channel's whole EQ there, after the data-copy confirmation.
#include <cstring>

#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/page/page_tab.h"
#include "screens/processing/drag_copy_writes.h"
#include "screens/processing/eq/eq_list_page.h"
#include "screens/processing/eq/eq_parameter_hosts.h"
#include "screens/processing/processing_page.h"

namespace {

// Length in bytes of the block that is read at the first band address and written back in one
// piece.
constexpr int kInputBandBytes = 16;
constexpr int kOutputBandBytes = 24;
constexpr int kInputEqTab = 1;    // EQ PARAMETER of function 18
constexpr int kOutputEqTab = 0;   // and of function 10
constexpr int kCannotDropMessage = 6;
constexpr int kSlopeMask = 3;
// The channel library event that follows a mirrored copy.
constexpr int kInputEqEvent = 6, kInputEqFlags = 1;
constexpr int kOutputEqEvent = 7, kOutputEqFlags = 3;
constexpr int kGateKeyInBit = 4;

// The Scene addresses of an input channel's EQ, as its curve reads them.
struct InputEqAddresses {
  // Byte offsets from the start of m_abyScene, not pointers, so one set serves the reads when a
  // drag starts and the writes when it is applied.
  int bands = 0, hpfOn = 0, hpfOnBit = 0, slope = 0, slopeShift = 0, frequency = 0;
};
// Subtracts the Scene base from each source pointer, which needs every pointer to lie inside
// m_abyScene. On failure *out stays as it was, so callers must test the result.
bool InputEqAddressesOf(int ch, InputEqAddresses* out) {
  const CSystemData* sd = CSystemData::Instance();
  InputEqSource src{};
  if (!sd || ch < 0 || !GetInputEqAddresses(ch, &src)) return false;
  const uint8_t* scene = sd->m_abyScene;
  *out = {static_cast<int>(src.bands - scene), static_cast<int>(src.hpfOn - scene), src.hpfOnBit,
          static_cast<int>(src.hpfSlope - scene), src.hpfSlopeShift, static_cast<int>(src.hpfFrequency - scene)};
  return true;
}

// From OUTPUT_STEREO_FIRST on, two neighbouring channels share a bit: remainders 2 and 3 both give
// bit 1. Below that each channel has its own bit.
int OutputEqOnBit(int ch) { return ch >= OUTPUT_STEREO_FIRST ? (ch % 8) / 2 : ch % 8; }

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

}  // namespace

// Takes a snapshot of the dragged channel's EQ into m_DragRecord. ApplyCopy writes this snapshot,
// so changes made to the source after the drag began are not copied.
void CFEqList::OnDragBegin(ui::UINT id, ui::Point point) {
  if (id == EQ_LIST_DRAG_ID || id < EQ_LIST_FIRST_ID) return;
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  EqDragRecord& d = m_DragRecord;
  d = EqDragRecord{};
  d.source = ChannelOfId(id, CURVE_PAIR_GRAPH_OFFSET);
  if (m_bInput) {
    InputEqAddresses at;
    if (!InputEqAddressesOf(d.source, &at)) return;
    sd->GetSceneStr(at.bands, d.bands.data(), kInputBandBytes);
    d.hpfOn = static_cast<uint8_t>(sd->GetSceneBit(at.hpfOn, at.hpfOnBit));
    // Shifting before masking leaves the slope as 0 to 3: with a shift of 2, byte 0x0C gives 3.
    d.hpfSlope = static_cast<uint8_t>((sd->GetSceneByte(at.slope) >> at.slopeShift) & kSlopeMask);
    d.hpfFrequency = static_cast<uint8_t>(sd->GetSceneByte(at.frequency));
    d.eqOn = static_cast<uint8_t>(GetInputEqOn(d.source) != 0);
    d.sourceLinked = IsInputPairLinked(d.source);
    // The record is a member, so these pointers outlive the handler. The zeros stand for bit and
    // shift, since the record already holds both values moved down to bit 0.
    m_Drag.m_EqGraph.SetBands(d.bands.data(), {&d.hpfOn, 0, &d.hpfSlope, 0, &d.hpfFrequency});
  } else {
    sd->GetSceneStr(OutputEqParamAddress(d.source, 0, 0), d.bands.data(), kOutputBandBytes);
    d.eqOn = static_cast<uint8_t>(GetOutputEqOn(d.source) != 0);
    d.sourceLinked = IsOutputChannelPaired(d.source);
    m_Drag.m_EqGraph.SetMode(d.bands.data(), nullptr);
  }
  m_Drag.ShowAt(point);
  m_Drag.Show(1);
  m_Drag.m_EqGraph.Redraw();
}

// The casts give null when no page is shown or it is of another type, and the drop then counts as
// a miss.
bool CFEqList::DroppedOnParameterPage(ui::Point point) const {
  ui::Window* page = m_pStrip ? m_pStrip->GetCurrentPage() : nullptr;
  if (m_bInput) {
    auto* host = dynamic_cast<CFInEqParameter*>(page);
    return host && host->Section().Graph().HitTest(point);
  }
  auto* host = dynamic_cast<CFOutEqParameter*>(page);
  return host && host->Section().Graph().HitTest(point);
}

// Finds the curve under the drop point and asks for confirmation; nothing is written here.
// ApplyCopy does that once OnPopupResult receives a yes.
void CFEqList::OnDragDrop(ui::Point point) {
  m_Drag.Show(0);
  CSystemData* sd = CSystemData::Instance();
  if (!sd || m_DragRecord.source < 0 || m_pPopup) return;
  // The drag may have switched to the function's EQ PARAMETER tab on the way.
  const int tab = sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunction, 0);
  // On the EQ PARAMETER tab a drop never copies; it only brings a message when it lands on the
  // graph.
  if (tab == (m_bInput ? kInputEqTab : kOutputEqTab)) {
    if (DroppedOnParameterPage(point)) sd->ShowViewMessage(kCannotDropMessage);
    return;
  }
  int destination = -1;
  for (int p = 0; p < ShownPanels() && destination < 0; ++p)
    for (int side = 0; side < 2 && destination < 0; ++side)
      if (Panel(p).Graph(side).HitTest(point)) destination = m_nFirst + 2 * p + side;
  EqDragRecord& d = m_DragRecord;
  if (destination < 0 || destination == d.source) return;
  d.destination = destination;
  d.destinationLinked = m_bInput ? IsInputPairLinked(destination) : IsOutputChannelPaired(destination);
  // A linked channel is replaced by the even one of its pair, 13 becoming 12, so that source + 1
  // and destination + 1 name the partner. The band data stays that of the dragged channel.
  if (d.sourceLinked) d.source &= ~1;
  if (d.destinationLinked) d.destination &= ~1;
  const std::string source = ChannelName(m_bInput, d.source);
  const std::string sourcePartner = d.sourceLinked ? ChannelName(m_bInput, d.source + 1) : "";
  const std::string target = ChannelName(m_bInput, d.destination);
  const std::string targetPartner = d.destinationLinked ? ChannelName(m_bInput, d.destination + 1) : "";
  auto popup = std::make_unique<CPDataCopy>(this, DATA_COPY_EQ, source.c_str(),
                                            d.sourceLinked ? sourcePartner.c_str() : nullptr, target.c_str(),
                                            d.destinationLinked ? targetPartner.c_str() : nullptr);
  if (!popup->IsCreated()) return;
  // The popup becomes the page's own only after it was created, and before Run, so that OnKey and
  // OnPopupResult already find it and its kind.
  m_pPopup = std::move(popup);
  m_nPopupKind = EQ_POPUP_COPY;
  m_pPopup->Run();
}

// Writes the snapshot to the destination and, when that is linked, to its partner: destination 12
// gives passes for 12 and 13. Channel and link state are those found at the drop.
void CFEqList::ApplyCopy() {
  const EqDragRecord& d = m_DragRecord;
  if (d.destination < 0) return;
  const DragCopyWrites writes;
  const CSystemData* sd = CSystemData::Instance();
  const int last = d.destination + (d.destinationLinked ? 1 : 0);
  for (int c = d.destination; c <= last; ++c) {
    if (m_bInput) {
      InputEqAddresses at;
      if (!sd || !InputEqAddressesOf(c, &at)) continue;
      writes.Str(at.bands, d.bands.data(), kInputBandBytes);
      writes.Bit(at.hpfOn, at.hpfOnBit, d.hpfOn);
      if (c == d.destination) {
        const int mask = kSlopeMask << at.slopeShift;
        // Replaces only this channel's two bits and keeps the rest of the byte: with shift 2,
        // slope 1 and byte 0xFF, the mask is 0x0C and the result 0xF7.
        writes.Byte(at.slope, (sd->GetSceneByte(at.slope) & ~mask) | ((d.hpfSlope << at.slopeShift) & mask));
      }
      writes.Byte(at.frequency, d.hpfFrequency);
      writes.Bit(NormalInputBitAddress(SC_INPUT_EQ_ON, c), c % 8, d.eqOn);
    } else {
      writes.Str(OutputEqParamAddress(c, 0, 0), d.bands.data(), kOutputBandBytes);
      writes.Bit(NormalOutputBitAddress(SC_OUTPUT_EQ_ON, c), OutputEqOnBit(c), d.eqOn);
    }
    RedrawCurve(c);
  }
  if (m_bInput) {
    // The gate bit and compressor type are read from the destination, since the copy leaves its
    // dynamics untouched.
    writes.Finish(kInputEqEvent, kInputEqFlags, d.destination, (GetInputGateParam(d.destination, 0) >> kGateKeyInBit) & 1,
                  (GetInputCompParam(d.destination, 0) >> DYN_TYPE_SHIFT) & 3);
  } else {
    writes.Finish(kOutputEqEvent, kOutputEqFlags, d.destination, 0,
                  (GetOutputCompParam(d.destination, 0) >> DYN_TYPE_SHIFT) & 3);
  }
}
