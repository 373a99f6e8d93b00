// The MONITOR page following the console: what a changed byte or bit of Console Setup, Common
// Setup and the Unit area re-shows.
#include "controls/text/value_texts.h"
#include "data/accessors/delay_accessors.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/monitor/monitor/monitor_page.h"

namespace {

// Ports below this belong to the ten units of 32 ports each; the six two-track pairs follow as 320
// to 331.
constexpr int kMonChangeInternalFirst = 320;
constexpr int kMonCmDelayShown = 28;   // Common Setup byte that re-shows the delay with its scale
constexpr int kMonChangeTwoTrackPairs = 6;
constexpr int kMonChangePortsPerUnit = 32;
constexpr int kMonChangeFlipPairsEnd = 324;   // ports 320-323 take their glyph from 240-241
// Unit area: types, card types, the ten 38-byte unit blocks, glyph bytes and port records.
constexpr int kMonUnitTypesFirst = 4;
constexpr int kMonUnitTypesEnd = 20;
// Eight card bytes for each of the 16 type bytes: 20 + 8 * 16 = 148.
constexpr int kMonUnitCardsEnd = 148;
constexpr int kMonUnitBlocksFirst = 148;
constexpr int kMonUnitBlockSize = 38;
constexpr int kMonUnitBlocks = 10;
// 148 + 38 * 10 = 528, so the glyph bytes start right after the last block.
constexpr int kMonUnitBlocksEnd = kMonUnitBlocksFirst + kMonUnitBlockSize * kMonUnitBlocks;
constexpr int kMonUnitGainFirst = 6;   // bytes 6-37 of a block
constexpr int kMonUnitGlyphFirst = 528;
constexpr int kMonUnitGlyphEnd = 568;
constexpr int kMonUnitGlyphBitEnd = 570;
constexpr int kMonUnitPortRecordsFirst = 912;
constexpr int kMonUnitPortRecordsEnd = 2192;

int MonChangeCommon(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetCommonSetupByte(address) : 0;
}

// The slot of a port in its unit by the unit's type.
int MonPortSlot(int port) {
  // Types 5 to 8 have slots of eight ports, numbered 0 to 3 or 4 to 7; other types have eight
  // slots of four. Port 45 is number 13 of unit 1: slot 1 for type 5, slot 5 for type 6, slot 3
  // otherwise.
  const int type = GetInputUnitType(port / kMonChangePortsPerUnit);
  const int i = port % kMonChangePortsPerUnit;
  if (type == 5 || type == 7) return i / 8;
  if (type == 6 || type == 8) return i / 8 + 4;
  return i / 4;
}

}  // namespace

// The tests are separate, not a chain, because the addresses that matter depend on the tab shown
// and one byte may concern more than one part of the page.
void CFMonitor::OnConsoleSetup(int address) {
  const bool a = TabIsA();
  const int defineBase = DefineBase();
  // The two tabs have neighbouring source bytes, and a change to the hidden tab's byte is passed
  // over.
  if (address == MON_CS_SOURCE + (a ? 0 : 1)) ShowSources();
  // A console that writes these bytes whole (a recall, another editor) sends no bit change.
  ShowSwitchByte(address);
  if (address == MON_CS_DIM_COMM) ShowDimmer(MON_DIM_COMM);
  if (address == MON_CS_DIM_TALKBACK) ShowDimmer(MON_DIM_TALKBACK);
  if (address == MON_CS_DELAY) ShowDelayValue();
  if (address == MON_CS_COMM_LEVEL) ShowLevel();
  if (a && address >= MON_CS_GATE_GRAPH_FIRST && address <= MON_CS_GATE_GRAPH_LAST) m_GateGraph.Invalidate(false);
  if (address >= defineBase && address < defineBase + MON_DEFINE_BYTES) ShowDefineByte(address - defineBase);
  if (address == CS_TWO_TRACK_IN || address == CS_TWO_TRACK_IN + 1) {
    // One byte serves two ports: the second address gives 322 and 323.
    const int first = kMonChangeInternalFirst + 2 * (address - CS_TWO_TRACK_IN);
    ForSelectors([&](int i, int port) {
      if (port == first || port == first + 1) ShowSelectorState(i);
    });
  }
  if (address >= CS_TWO_TRACK_GAINS && address <= CS_TWO_TRACK_GAINS_LAST) {
    // Gains take one byte a port, so the fourth gain byte belongs to port 323.
    const int port = kMonChangeInternalFirst + address - CS_TWO_TRACK_GAINS;
    ForSelectors([&](int i, int p) {
      if (p == port) m_aSel[static_cast<size_t>(i)].ShowGain(p);
    });
  }
}

// The switches of a byte of bits: the same whether a bit or the whole byte changed.
void CFMonitor::ShowSwitchByte(int address) {
  const bool a = TabIsA();
  // Each tab has its own output byte, while the mode, interruption and COMM switches below are
  // re-shown only on tab A.
  if (address == (a ? MON_CS_OUTPUT_A : MON_CS_OUTPUT_B)) ShowOutputAndDelayOn();
  if (a && address == MON_CS_MODE) ShowMode();
  if (a && address == MON_CS_CUE_INTERRUPTION) {
    const CSystemData* sd = CSystemData::Instance();
    ShowSwitch(m_CueInterruption, sd ? sd->GetConsoleSetupBit(MON_CS_CUE_INTERRUPTION, 0, 0) : 0);
  }
  if (a && address == MON_CS_COMM) {
    const CSystemData* sd = CSystemData::Instance();
    const int gate = sd ? sd->GetConsoleSetupBit(MON_CS_COMM, 0, 0) : 0;
    m_Gate.SetText(gate ? "GATE ON" : "GATE OFF");
    m_Gate.SetState(gate, false);
    ShowSwitch(m_CommOn, sd ? sd->GetConsoleSetupBit(MON_CS_COMM, 1, 0) : 0);
  }
}

void CFMonitor::OnConsoleSetupBit(int address, int bit) {
  const int defineBase = DefineBase();
  ShowSwitchByte(address);
  // A glyph bit: every selector set to that bit's port.
  int glyphPort = -1;
  // Bits 2 and 3 stand for the first and second port of the byte's pair: bit 3 of the second byte
  // gives 320 + 2 + 3 - 2 = 323.
  if ((address == CS_TWO_TRACK_IN || address == CS_TWO_TRACK_IN + 1) && (bit == 2 || bit == 3))
    glyphPort = kMonChangeInternalFirst + 2 * (address - CS_TWO_TRACK_IN) + bit - 2;
  // Here one byte holds the remaining eight ports, bit 0 for port 324 up to bit 7 for port 331.
  if (address == CS_TWO_TRACK_SWITCHES && bit >= 0 && bit < 8) glyphPort = kMonChangeFlipPairsEnd + bit;
  if (glyphPort >= 0) {
    ForSelectors([&](int i, int port) {
      if (port == glyphPort) m_aSel[static_cast<size_t>(i)].ShowGlyphSwitch(port);
    });
  }
  if (address >= defineBase && address < defineBase + MON_DEFINE_BYTES) ShowDefineByte(address - defineBase);
}

void CFMonitor::OnCommonSetup(int address) {
  // The scale decides which other settings matter: a new tempo changes the delay's text only while
  // the delay is shown in beats, and likewise for frames and samples.
  const int scale = MonChangeCommon(CM_DELAY_SCALE);
  if (address == kMonCmDelayShown || address == CM_DELAY_SCALE) {
    ShowScale();
  } else if ((address == CM_FRAME_RATE && scale == SCALE_FRAME) || (address == CM_TEMPO && scale == SCALE_BEAT) ||
             (address == CM_SAMPLING_MODE && scale == SCALE_SAMPLE)) {
    ShowDelayValue();
  } else if (address == MON_CM_TWO_TRACK_CONSOLE) {
    // Re-shows the pairs starting at ports 320, 322 and so on up to 330.
    for (int k = 0; k < kMonChangeTwoTrackPairs; ++k) ReshowPair(kMonChangeInternalFirst + 2 * k);
  }
}

// Walks the changed range byte by byte and picks the selectors by what each byte describes. An
// empty range does nothing.
void CFMonitor::OnUnitData(int first, int length) {
  for (int x = first; x < first + length; ++x) {
    if (x >= kMonUnitTypesFirst && x < kMonUnitTypesEnd) {
      const int unit = x - kMonUnitTypesFirst;
      ForSelectors([&](int i, int port) {
        if (port / kMonChangePortsPerUnit == unit) RefreshSelector(i);
      });
    } else if (x >= kMonUnitTypesEnd && x < kMonUnitCardsEnd) {
      // Byte 45 is 25 past the start of the cards: unit 3, slot 1. With four ports to a slot,
      // selectors on ports 100 to 103 are refreshed.
      const int unit = (x - kMonUnitTypesEnd) / 8;
      const int slot = (x - kMonUnitTypesEnd) % 8;
      ForSelectors([&](int i, int port) {
        // The first test keeps the two-track ports out, since they belong to no unit and have no
        // card slot.
        if (port < kMonChangeInternalFirst && port / kMonChangePortsPerUnit == unit && MonPortSlot(port) == slot)
          RefreshSelector(i);
      });
    } else if (x >= kMonUnitBlocksFirst && x < kMonUnitBlocksEnd) {
      // The position within a block tells the kind of data: byte 186 is offset 0 of the second
      // block, and byte 192 is its offset 6, the first gain.
      const int offset = (x - kMonUnitBlocksFirst) % kMonUnitBlockSize;
      if (offset == 0) {
        ForSelectors([&](int i, int) { ShowSelectorState(i); });
        return;
      }
      if (offset >= kMonUnitGainFirst) {
        ForSelectors([&](int i, int port) { m_aSel[static_cast<size_t>(i)].ShowGain(port); });
        return;
      }
    } else if (x >= kMonUnitGlyphFirst && x < kMonUnitGlyphEnd) {
      ForSelectors([&](int i, int port) { m_aSel[static_cast<size_t>(i)].ShowGlyphSwitch(port); });
    } else if (x >= kMonUnitPortRecordsFirst && x < kMonUnitPortRecordsEnd) {
      ForSelectors([&](int i, int port) { m_aSel[static_cast<size_t>(i)].SetPort(port); });
    }
  }
}

// Glyph bits re-show the glyph of every selector. Bits within a unit's block are sorted by their
// offset, and other addresses are ignored.
void CFMonitor::OnUnitBit(int address, int bit) {
  if (address >= kMonUnitGlyphFirst && address < kMonUnitGlyphBitEnd) {
    ForSelectors([&](int i, int port) { m_aSel[static_cast<size_t>(i)].ShowGlyphSwitch(port); });
    return;
  }
  if (address < kMonUnitBlocksFirst || address >= kMonUnitBlocksEnd) return;
  const int unit = (address - kMonUnitBlocksFirst) / kMonUnitBlockSize;
  const int offset = address - (kMonUnitBlocksFirst + kMonUnitBlockSize * unit);
  if (offset >= 2 && offset <= 5) {
    ForSelectors([&](int i, int port) { m_aSel[static_cast<size_t>(i)].Show48V(port); });
  } else if (offset <= 1) {
    // Two bits serve each group of four ports and stand for its first two. Unit 1, offset 1, bit 5
    // gives 32 + 16 + 8 + 1 = port 57.
    const int target = kMonChangePortsPerUnit * unit + 16 * offset + 4 * (bit / 2) + bit % 2;
    ForSelectors([&](int i, int port) {
      if (port == target) ShowSelectorState(i);
    });
  }
}
