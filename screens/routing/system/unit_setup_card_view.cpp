// The card view of the unit page: the unit parameter panels, RECALL SAFE switches and TDIF
// bit length of an input card; the GAIN SW read-out of an output card.
#include <cstdio>

#include "controls/base/skin_host.h"
#include "data/io/card_models.h"
#include "data/io/card_settings.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/routing/system/unit_setup_page.h"

namespace {

constexpr int kMeterSource = 2076;        // + port mod 32
constexpr int kOtherConsoleMeters = 2108; // + port mod 32, when this is console 2
constexpr int kPanelTop = 5;
constexpr int kPanelHeight = 185;
constexpr int kSwitchTop = 411;
constexpr int kSwitchHeight = 16;
constexpr int kTdifBits = 2;
constexpr int kPortSettingsEnd = UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * INPUT_UNIT_SLOTS;   // 528
constexpr int kGlyphEnd = UNIT_GLYPH_FIRST + UNIT_GLYPH_SIZE * INPUT_UNIT_SLOTS;
// 338 is 190 bytes below kPortSettingsEnd (528), the same distance as kSplitFirstLength.
// OnPortSettings lets a first write of 190 bytes pass without a full redraw and redraws when the
// write at 338 arrives.
constexpr int kSplitSecondHalf = 338;      // the second write of a port-settings block sent in two
constexpr int kSplitFirstLength = 190;
// 742 - 718 = 24 bytes, which OnUnitBitChanged reads as six groups of four, one byte per card slot
// in a group.
constexpr int kDeEmphasisFirst = 718;
constexpr int kDeEmphasisEnd = 742;
constexpr int kDeEmphasisBit = 1;
constexpr int kBitLengthEnd = 767;
constexpr int kPortNamesFirst = 912;
// 2192 - 912 = 1280 bytes, which is 128 bytes for each of ten units.
constexpr int kPortNamesEnd = 2192;
constexpr int kPortNamesPerUnit = 128;
constexpr int kRecallSafeEnd = ES_HEAD_AMP_RECALL_SAFE + HEAD_AMP_RECALL_SAFE_BYTES * INPUT_UNIT_SLOTS;
// The last address that still counts, tested with >. kRecallSafeEnd is one past its last byte and
// is tested with >=, so the two bounds must not be swapped.
constexpr int kRecallSafeBitsEnd = 669;
constexpr int kOutputStatusWord = STATUS_SLOT_RECORD + 16;   // + 160 unit slot + 2 card slot
constexpr const char* kDeEmphasisText = "De-\nEMP";

// Panel layouts of CCUnitParm::SetSlot, by card.
constexpr int kLayoutTwoInput = 1;
constexpr int kLayoutFourChannel = 5;
constexpr int kLayoutOther = 6;
constexpr int kLayoutMicLine = 8;

CSystemData* Store() { return CSystemData::Instance(); }
int Engine() {
  const CSystemData* sd = Store();
  return sd ? sd->GetSelectedEngine() : 0;
}
// Recall safe takes one bit per port, eight ports to a byte; callers pass n & 7 as the bit. Port
// 37 is bit 5 of the byte 4 after the first.
int RecallSafeByte(int n) { return ES_HEAD_AMP_RECALL_SAFE + (n >> 3); }
// Undoes the panel numbering: each panel owns a run of 1000 ids, the first starting 1000 above
// UNIT_PARM_ID_STEP. An id 2013 above that step gives panel 1 here and 13 in RelativeOf. Check
// IsPanelId first, as other ids give a meaningless panel index.
int PanelOf(ui::UINT id) { return (static_cast<int>(id) - UNIT_PARM_ID_STEP) / 1000 - 1; }
int RelativeOf(ui::UINT id) { return (static_cast<int>(id) - UNIT_PARM_ID_STEP) % 1000; }
bool IsPanelId(ui::UINT id) {
  return id >= UnitSetupPanelId(0) && id < UnitSetupPanelId(UNIT_SETUP_PANELS);
}

}  // namespace

// Indexed by the four-bit code read from the output card. Codes without a gain text show "Er" and
// their hex digit, so code 12 reads "ErC". Entry 0 also stands in for the read-out of a virtual
// unit.
const char* const GainSwitchTextTable[16] = {"---", "+24", "+18", "Er3", "+15", "Er5", "Er6", "Er7",
                                             "Er8", "Er9", "ErA", "ErB", "ErC", "ErD", "ErE", "ErF"};
const char* const UnitSetupOnOffText[2] = {"OFF", "ON"};

// Turns a panel side into a port number: p is the panel, q its side, u the unit from 0 and s the
// card slot from 1. A unit has 32 ports, shared out as 4 for each of eight slots or 8 for each of
// four.
int CFUnitSetup::GetPanelPort(int card, int p, int q, int u, int s) {
  switch (card) {
    case CARD_VNR2_MLAB:
    // q is left out because both sides of the panel are the A and B inputs of one port. Unit 1,
    // slot 3, panel 1 gives 32 + 8 + 1 = 41 for either side.
    case CARD_VNR2_ML: return PORTS_PER_UNIT * u + 4 * (s - 1) + p;
    case CARD_VNR4_MLF:
    // Here each side is a port of its own: unit 1, slot 3, panel 1, side 1 gives 32 + 8 + 2 + 1 =
    // 43.
    case CARD_VNR4_AD: return PORTS_PER_UNIT * u + 4 * (s - 1) + 2 * p + q;
    case CARD_VNR4_DA:
    // The first port of unit 0 is also 0, so this result alone does not tell a caller that the
    // card has no input panel.
    case CARD_NONE: return 0;
    default: {
      // With eight ports per card, slots 5-8 use the same port numbers as slots 1-4. Slot 6
      // becomes k = 2, so panel 3, side 1 of unit 0 is port 8 + 6 + 1 = 15.
      const int k = s <= 4 ? s : s - 4;
      return PORTS_PER_UNIT * u + 8 * (k - 1) + 2 * p + q;
    }
  }
}

// Connects one side's meter to its port, or disconnects it for UNIT_PARM_NO_PORT. Port 41 is meter
// 9 of its unit, so the source is 2076 + 9 = 2085, or 2108 + 9 = 2117 on the second console.
void CFUnitSetup::SetPanelMeter(int p, int q, int port) {
  const CSystemData* sd = Store();
  uint32_t source = METER_NO_SOURCE;
  if (port != UNIT_PARM_NO_PORT) {
    const bool second = sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
    source = static_cast<uint32_t>((second ? kOtherConsoleMeters : kMeterSource) + port % PORTS_PER_UNIT);
  }
  m_aPanel[At(p)].SetMeterSource(q, source);
}

void CFUnitSetup::ShowPortName(int port, int side, int panel) {
  const CSystemData* sd = Store();
  // The text is put in a member buffer, one per panel side, so the pointer handed to SetNameText
  // remains valid after this method returns. Without a data store the name is shown empty.
  auto& buffer = m_aszPortName[At(panel)][At(side)];
  buffer.fill('\0');
  int unassigned = 0;
  if (sd) {
    char text[DISPLAY_NAME_SIZE] = "";
    if (m_nSide) sd->GetOutputPortName(port, text, &unassigned);
    else sd->GetInputPortName(port, text, &unassigned);
    std::snprintf(buffer.data(), buffer.size(), "%s", text);
  }
  m_aPanel[At(panel)].SetNameText(side, buffer.data());
}

// Hides every card control and drops all meter sources and recall ports first, then lets
// ShowInputCard or ShowOutputCard bring back what the card needs. Those two can therefore return
// early at any point and leave a blank view. s0 counts slots from 0.
void CFUnitSetup::ShowSlotView(int s0) {
  // A card without a view uses no panel: the keys must not lead into hidden ones.
  m_nPanelCount = 0;
  for (CCUnitParm& panel : m_aPanel) panel.ShowPanel(false);
  m_lblGainSw.Show(false);
  for (int k = 0; k < 4; ++k) {
    m_aChannel[At(k)].Show(false);
    m_aGainValue[At(k)].Show(false);
    m_aDb[At(k)].Show(false);
  }
  m_lblTdif.Show(false);
  for (CCButton& b : m_aTdif) b.Show(false);
  for (CCButton& b : m_aRecallSafe) b.Show(false);
  // -1 marks a switch without a port. SetRecallSafeSwitch, the click handler and the data-change
  // handlers all skip such a switch, so ports of the previous card cannot be changed through it.
  m_anRecallPort.fill(-1);
  for (int p = 0; p < UNIT_SETUP_PANELS; ++p) {
    for (int q = 0; q < 2; ++q) SetPanelMeter(p, q, UNIT_PARM_NO_PORT);
  }
  // The card returned may differ from the one ShownCard gives: it is CARD_UNKNOWN on a type
  // mismatch and can be CARD_NONE in the unused half of a split unit. The title follows this
  // result.
  const int c = m_nSide ? ShowOutputCard(s0) : ShowInputCard(s0);
  m_nShownCard = c;
  char title[GROUP_PANEL_TITLE_MAX];
  std::snprintf(title, sizeof title, " SLOT%d : %s", s0 + 1, CardModelTable[FindCardModel(c)].name);
  m_grpSlot.SetTitle(title);
  m_grpSlot.Invalidate(true);
}

void CFUnitSetup::SetRecallSafeSwitch(int b) {
  const CSystemData* sd = Store();
  const int n = m_anRecallPort[At(b)];
  if (n < 0) return;
  const int on = sd ? sd->GetEngineSetupBit(RecallSafeByte(n), n & 7, Engine()) : 0;
  CCButton& button = m_aRecallSafe[At(b)];
  button.SetState(on ? 1 : 0, false);
  button.SetText(UnitSetupOnOffText[on ? 1 : 0]);
}

void CFUnitSetup::SetAutoDelaySwitch() {
  const CSystemData* sd = Store();
  // The stored bit has the opposite sense to the switch: 0 shows ON and 1 shows OFF.
  // OnCardViewClick inverts it again when writing, so both places must change together. Without a
  // data store the switch shows OFF.
  const int state = sd ? (sd->GetCommonSetupByte(CM_AUTO_DELAY_CORRECTION) ^ 1) & 1 : 0;
  m_btnAutoDelay.SetState(state, false);
  m_btnAutoDelay.SetText(UnitSetupOnOffText[state]);
}

void CFUnitSetup::RefreshTdifButtons() {
  const CSystemData* sd = Store();
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  const int s = UnitSetupState().gnUnitSetupSlot[At(m_nSide)];
  const int t = ShownType();
  // The range test relies on the four RXZ3 unit types being numbered in a row, from
  // UNIT_RXZ3_OUT_LOW to UNIT_RXZ3_IN_HIGH.
  const bool enable = t >= UNIT_RXZ3_OUT_LOW && t <= UNIT_RXZ3_IN_HIGH && IsInputUnitControllable(u, Engine());
  // One byte per unit holds four two-bit fields, and slots 5-8 share the fields of slots 1-4. For
  // slot 6 the shift is 2 * (5 % 4) = 2, so a byte of 0x08 selects button 2.
  const int bits = sd ? (sd->GetUnitByte(UNIT_BIT_LENGTH_FIRST + u) >> (kTdifBits * ((s - 1) % 4))) & 3 : 0;
  for (int i = 0; i < UNIT_SETUP_TDIF_LENGTHS; ++i) {
    CCButton& b = m_aTdif[At(i)];
    b.SetEnable(enable);
    if (bits == i) b.SetState(1, false);
    b.Show(true);
  }
}

// Sets up the panels of an input card and returns the card to name in the title. The checks run
// from the broadest to the narrowest: card side, unit family, type mismatch, half of a split unit.
// Only a card that passes them all gets panels.
int CFUnitSetup::ShowInputCard(int s0) {
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  const int s = s0 + 1;
  const int engine = Engine();
  int mismatch = 0;
  const int t = GetShownInputUnitType(u, &mismatch);
  int c = ShownCard(s0);
  // x marks a card that cannot work here, either made for the other side or of the wrong family
  // for the unit. It is still returned, so the title names it while no panel appears.
  int x = IsCardWrongSide(c, SIDE_INPUT);
  const int flags = CardFlags(c);
  if (c != CARD_NONE && !x) {
    if ((t >= UNIT_RQ3 && t < UNIT_RW3 && !(flags & CARD_FLAG_ANALOG_UNIT)) ||
        ((t == UNIT_RXZ3_IN_LOW || t == UNIT_RXZ3_IN_HIGH) && !(flags & CARD_FLAG_DIGITAL_UNIT)))
      x = 1;
  }
  // This comes after the fit checks because they need the real card and its flags. CARD_UNKNOWN
  // then gets no panels.
  if (mismatch) c = CARD_UNKNOWN;
  const bool firstHalf = t == UNIT_RXZ3_OUT_LOW || t == UNIT_RXZ3_IN_LOW;
  const bool secondHalf = t == UNIT_RXZ3_OUT_HIGH || t == UNIT_RXZ3_IN_HIGH;
  // A LOW unit type covers slots 1-4 and a HIGH type slots 5-8. A slot in the other half gets a
  // title only, and no card is named when GetUnitSlotInfo finds none although GetInputUnitCardType
  // gives one.
  if ((firstHalf && s0 >= 4) || (secondHalf && s0 < 4)) {
    if (GetUnitSlotInfo(u, s0, engine) == CARD_NONE && GetInputUnitCardType(u, s0) != CARD_NONE) return CARD_NONE;
    return c;
  }
  if (x) return c;
  int layout = kLayoutOther;
  switch (c) {
    case CARD_UNKNOWN:
    case CARD_NONE: m_nPanelCount = 0; break;
    case CARD_VNR2_MLAB:
    case CARD_VNR2_ML:
      m_nPanelCount = 2;
      layout = kLayoutTwoInput;
      break;
    case CARD_VNR4_MLF:
    case CARD_VNR4_AD:
      m_nPanelCount = 2;
      layout = c == CARD_VNR4_MLF ? kLayoutMicLine : kLayoutFourChannel;
      break;
    default:
      // Each panel has two sides, so two panels carry four channels and four panels carry eight.
      m_nPanelCount = (flags & CARD_FLAG_FOUR_CHANNELS) ? 2 : 4;
      break;
  }
  const bool dual = IsDualInputCard(c);
  const bool lineLocked = GetUnitSlotLineFlag(engine, u, SIDE_INPUT) != 0;
  const bool controllable = IsInputUnitControllable(u, engine) != 0;
  for (int p = 0; p < m_nPanelCount; ++p) {
    CCUnitParm& panel = m_aPanel[At(p)];
    for (int q = 0; q < 2; ++q) {
      // Only a starting state: the branch on lineLocked below decides whether the side can be
      // used.
      panel.EnableSide(q, true);
      const int port = GetPanelPort(c, p, q, u, s);
      // Clicks, knob moves and data changes later read the port back from the panel, so this must
      // be the port the side really shows.
      panel.port[At(q)] = static_cast<uint16_t>(port);
      panel.SetSlot(layout, q, c);
      if (lineLocked) {
        panel.EnableSide(q, false);
        panel.EnableGlyphButton(q, false);
      } else {
        panel.EnableSide(q, controllable);
        panel.EnableGlyphButton(q, true);
      }
      ShowPortName(port, q, p);
      if (dual) {
        const int ab = CCUnitParm::GetPortSwitch(port);
        // Remembers which input the meters are arranged for. OnPortSettings and OnUnitBitChanged
        // compare against it and swap the meters only when the choice has changed.
        m_abyAB[At(p)] = static_cast<uint8_t>(ab);
        panel.ShowAB(q, ab);
        panel.SwapMeters(ab != 0);
        panel.Show48V(q, q);
      } else if (c == CARD_VNR4_MLF) {
        panel.Show48V(q, q);
      }
      panel.ShowGlyphSwitch(q, q);
      panel.ShowGain(q, q);
      panel.ShowPortShortName(q, q);
      SetPanelMeter(p, q, port);
      if (layout == kLayoutOther) panel.ShowDeEmphasis(q);
      // Both sides of a dual-input panel share one port and so one switch, which is set up on the
      // second pass. Other cards have a switch per side: panel 1, side 1 uses switch 3.
      if (dual && q == 0) continue;
      const int b = dual ? p : 2 * p + q;
      m_anRecallPort[At(b)] = port;
      SetRecallSafeSwitch(b);
      CCButton& sw = m_aRecallSafe[At(b)];
      sw.Show(true);
      if (dual) {
        // One wide switch under each panel: for panel 0 it runs from x = 141 to 266, below a panel
        // placed at 130.
        sw.SetRect({(p + 1) * 130 + 11, kSwitchTop, (p + 1) * 130 + 136, kSwitchTop + kSwitchHeight}, true);
      } else if (m_nPanelCount == 2) {
        // Two narrow switches under each panel, moved right by two steps of 65 to match the
        // panels. Switch 0 runs from 141 to 201 and switch 3 from 336 to 396.
        sw.SetRect({(b + 2) * 65 + 11, kSwitchTop, (b + 2) * 65 + 71, kSwitchTop + kSwitchHeight}, true);
      } else {
        sw.SetRect({65 * b + 11, kSwitchTop, 65 * b + 71, kSwitchTop + kSwitchHeight}, true);
      }
    }
    // Two panels start at 130 and 260, the middle two of the four positions 0, 130, 260 and 390,
    // so they appear centred.
    const int x0 = m_nPanelCount == 2 ? (p + 1) * 130 : 130 * p;
    panel.MoveWindow(x0, kPanelTop, UNIT_PARM_WIDTH, kPanelHeight);
    panel.ShowPanel(true);
  }
  if (c == CARD_QL4_TD) {
    m_lblTdif.Show(true);
    RefreshTdifButtons();
  }
  return c;
}

// Makes the same checks as ShowInputCard, with the output unit types, but only CARD_VNR4_DA has
// anything to show. Its gain switches are read-outs taken from the engine status, and no parameter
// panels are used.
int CFUnitSetup::ShowOutputCard(int s0) {
  const CSystemData* sd = Store();
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  const int engine = Engine();
  int mismatch = 0;
  const int t = GetShownOutputUnitType(u, &mismatch);
  int c = ShownCard(s0);
  int x = IsCardWrongSide(c, SIDE_OUTPUT);
  const int flags = CardFlags(c);
  if (c != CARD_NONE && !x) {
    if ((t >= UNIT_RW3 && t < UNIT_RXZ3_OUT_LOW && !(flags & CARD_FLAG_ANALOG_UNIT)) ||
        ((t == UNIT_RXZ3_OUT_LOW || t == UNIT_RXZ3_OUT_HIGH) && !(flags & CARD_FLAG_DIGITAL_UNIT)))
      x = 1;
  }
  if (mismatch) c = CARD_UNKNOWN;
  const bool firstHalf = t == UNIT_RXZ3_OUT_LOW || t == UNIT_RXZ3_IN_LOW;
  const bool secondHalf = t == UNIT_RXZ3_OUT_HIGH || t == UNIT_RXZ3_IN_HIGH;
  if ((firstHalf && s0 >= 4) || (secondHalf && s0 < 4)) {
    // Unit slots are numbered with the input units first, so an output unit's index is moved up by
    // INPUT_UNIT_SLOTS.
    if (GetUnitSlotInfo(u + INPUT_UNIT_SLOTS, s0, engine) == CARD_NONE && GetOutputUnitCardType(u, s0) != CARD_NONE)
      return CARD_NONE;
    return c;
  }
  if (x) return c;
  m_nPanelCount = 0;
  if (c != CARD_VNR4_DA) return c;
  const bool virtualUnit = IsOutputUnitVirtual(u, engine) != 0;
  // Output unit 1 is unit slot 11, so its card at s0 = 3 lies 160 * 11 + 2 * 3 = 1766 bytes after
  // kOutputStatusWord.
  const int b = kOutputStatusWord + STATUS_SLOT_RECORD_SIZE * (u + INPUT_UNIT_SLOTS) + 2 * s0;
  const int lo = sd ? sd->GetEngineStatusByte(b, engine) : 0;
  const int hi = sd ? sd->GetEngineStatusByte(b + 1, engine) : 0;
  // Four channels are packed in two bytes, low half first. With lo = 0x21, channel 0 has code 1
  // and shows "+24", and channel 1 has code 2 and shows "+18".
  const int nibbles[4] = {lo & 0xF, (lo >> 4) & 0xF, hi & 0xF, (hi >> 4) & 0xF};
  m_lblGainSw.Show(true);
  for (int k = 0; k < 4; ++k) {
    m_aGainValue[At(k)].SetText(virtualUnit ? GainSwitchTextTable[0] : GainSwitchTextTable[nibbles[k]]);
    m_aChannel[At(k)].Show(true);
    m_aGainValue[At(k)].Show(true);
    m_aDb[At(k)].Show(true);
  }
  return c;
}

// ---- Clicks and values --------------------------------------------------------------------

bool CFUnitSetup::OnCardViewClick(ui::UINT id, int state) {
  // Returns true when the id belongs to the card view, even if nothing was written, and false for
  // other ids or when there is no data store.
  CSystemData* sd = Store();
  if (!sd) return false;
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  const int s = UnitSetupState().gnUnitSetupSlot[At(m_nSide)];
  if (id >= UNIT_SETUP_TDIF_ID && id < UNIT_SETUP_TDIF_ID + UNIT_SETUP_TDIF_LENGTHS) {
    const int i = static_cast<int>(id - UNIT_SETUP_TDIF_ID);
    const int shift = kTdifBits * ((s - 1) % 4);
    // Clears the slot's two bits before putting in the new value, so the other three fields keep
    // theirs. For slot 2, length 2 and a byte of 0xFF: 0xFF becomes 0xF3, then 0xFB.
    const int value = (sd->GetUnitByte(UNIT_BIT_LENGTH_FIRST + u) & ~(3 << shift)) | (i << shift);
    m_aTdif[At(i)].SetState(1, false);
    sd->SetUnitByte(UNIT_BIT_LENGTH_FIRST + u, value & 0xFF);
    return true;
  }
  if (IsPanelId(id)) {
    const int p = PanelOf(id);
    const int r = RelativeOf(id);
    const int q = r >= UNIT_PARM_SIDE_BASE[1] ? 1 : 0;
    const int k = r - UNIT_PARM_SIDE_BASE[q];
    const CCUnitParm& panel = m_aPanel[At(p)];
    switch (k) {
      case UNIT_PARM_A:
      case UNIT_PARM_B:
        // Only the button going on writes; one going off must not, or it would store the choice
        // just left. Port 0 of the panel serves for both sides because A and B belong to the same
        // port.
        if (state == 1) CCUnitParm::SetPortSwitch(panel.port[0], k == UNIT_PARM_B ? 1 : 0);
        break;
      case UNIT_PARM_48V: CCUnitParm::Set48V(panel.port[At(q)], state, q); break;
      case UNIT_PARM_GLYPH: CCUnitParm::SetGlyphSwitch(panel.port[At(q)], state, q); break;
      default: break;
    }
    return true;
  }
  if (id >= UNIT_SETUP_RECALL_SAFE_ID && id < UNIT_SETUP_RECALL_SAFE_ID + UNIT_SETUP_SLOTS) {
    const int n = m_anRecallPort[id - UNIT_SETUP_RECALL_SAFE_ID];
    if (m_nSide == SIDE_INPUT && n >= 0) sd->SetEngineSetupBit(RecallSafeByte(n), n & 7, state ? 1 : 0, Engine());
    return true;
  }
  if (id == UNIT_SETUP_AUTO_DELAY_ID) {
    sd->SetCommonSetupByte(CM_AUTO_DELAY_CORRECTION, (state ^ 1) & 1);
    return true;
  }
  return false;
}

void CFUnitSetup::OnValueChanged(ui::UINT id, int value) {
  // Done for every id, so a value change outside the panels clears the focus marks too.
  ClearPanelFocusMarks();
  if (!IsPanelId(id)) return;
  const int r = RelativeOf(id);
  for (int q = 0; q < 2; ++q) {
    // The knob has the same offset within each side, so the side whose base matches tells which
    // port gets the gain.
    if (r == UNIT_PARM_SIDE_BASE[q] + UNIT_PARM_KNOB) {
      const CCUnitParm& panel = m_aPanel[At(PanelOf(id))];
      CCUnitParm::SetGain(panel.port[At(q)], value, q);
    }
  }
}

// ---- Data changes of the card view -------------------------------------------------------

void CFUnitSetup::OnPortSettings(int address, int length) {
  const UnitSetupMemory& memory = UnitSetupState();
  const int u = memory.gnUnitSetupUnit[At(m_nSide)];
  const int s0 = memory.gnUnitSetupSlot[At(m_nSide)] - 1;
  const int t = ShownType();
  const int c = ShownCard(s0);
  const int flags = CardFlags(c);
  if (address >= UNIT_AB_SELECT_FIRST && address < kPortSettingsEnd) {
    // With no unit type or no card there is nothing on the panels to refresh.
    if (t == UNIT_TYPE_NONE || c == CARD_NONE) return;
    const int n = (address - UNIT_AB_SELECT_FIRST) / UNIT_PORT_SETTINGS_SIZE;
    const int block = UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * n;
    // A write that starts a unit's block redraws everything, except the first part of a split one,
    // which waits for the second. The block is not compared with the shown unit, so another unit's
    // write also redraws these panels, from their own ports' current values.
    if ((address == block && length != kSplitFirstLength) || address == kSplitSecondHalf) {
      for (int p = 0; p < 2; ++p) {
        CCUnitParm& panel = m_aPanel[At(p)];
        for (int q = 0; q < 2; ++q) {
          const int port = panel.port[At(q)];
          panel.ShowABSelect(q);
          const int ab = CCUnitParm::GetPortSwitch(port);
          if ((flags & CARD_FLAG_TWO_CHANNELS) && ab != m_abyAB[At(p)]) {
            panel.SwapMeters(ab != 0);
            // Stored at once, so that the pass for the second side, which has the same port on a
            // two-channel card, does not swap the meters again.
            m_abyAB[At(p)] = static_cast<uint8_t>(ab);
          }
          panel.SetGlyphButton(q, CCUnitParm::GetGlyphSwitch(port, q));
          panel.Set48VButton(q, CCUnitParm::Get48V(port, q));
        }
        for (int q = 0; q < 2; ++q) {
          panel.ShowGain(q, q);
          if (!(flags & CARD_FLAG_FOUR_CHANNELS)) m_aPanel[At(p + 2)].ShowGain(q, q);
        }
      }
    } else if (address >= block + UNIT_GAIN_OFFSET && address < block + UNIT_PORT_SETTINGS_SIZE) {
      // A write that starts within the gain bytes leaves the switches alone and redraws only the
      // gains.
      for (CCUnitParm& panel : m_aPanel) {
        for (int q = 0; q < 2; ++q) panel.ShowGain(q, q);
      }
    }
    return;
  }
  if (m_nSide != SIDE_INPUT) return;
  if (address >= UNIT_GLYPH_FIRST && address < kGlyphEnd) {
    const bool own = c == CARD_VNR2_MLAB || c == CARD_VNR4_MLF || c == CARD_VNR2_ML || c == CARD_VNR4_AD ||
                     c == CARD_UNKNOWN || c == CARD_NONE;
    // The cards listed above use the count set by ShowInputCard. For the others it is worked out
    // from the card flag, by the same rule as the default case there.
    const int count = own ? m_nPanelCount : ((flags & CARD_FLAG_FOUR_CHANNELS) ? 2 : 4);
    for (int p = 0; p < count; ++p) {
      for (int q = 0; q < 2; ++q) m_aPanel[At(p)].ShowGlyphSwitch(q, q);
    }
  } else if (address >= UNIT_BIT_LENGTH_FIRST && address < kBitLengthEnd) {
    if (c == CARD_QL4_TD) RefreshTdifButtons();
  } else if (address >= kPortNamesFirst && address < kPortNamesEnd) {
    // Address 1050 gives (1050 - 912) / 128 = 1, so it matters only while unit 1 is shown.
    if ((address - kPortNamesFirst) / kPortNamesPerUnit != u) return;
    for (CCUnitParm& panel : m_aPanel) {
      for (int q = 0; q < 2; ++q) panel.ShowPortShortName(q, q);
    }
  }
}

// Handles a change of a single bit by updating just the kind of control it belongs to, where
// OnPortSettings handles whole writes. The 48V and A/B ranges are built from the shown unit's
// block, so bits of other units match neither.
void CFUnitSetup::OnUnitBitChanged(int address, int bit) {
  const CSystemData* sd = Store();
  const UnitSetupMemory& memory = UnitSetupState();
  const int u = memory.gnUnitSetupUnit[At(m_nSide)];
  const int s = memory.gnUnitSetupSlot[At(m_nSide)];
  const int c = ShownCard(s - 1);
  const int block = UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * u;
  if (address >= UNIT_GLYPH_FIRST && address < kGlyphEnd) {
    for (int p = 0; p < m_nPanelCount; ++p) {
      CCUnitParm& panel = m_aPanel[At(p)];
      for (int q = 0; q < 2; ++q) panel.SetGlyphButton(q, CCUnitParm::GetGlyphSwitch(panel.port[At(q)], q));
    }
  } else if (address >= block + UNIT_48V_OFFSET && address < block + UNIT_48V_OFFSET + UNIT_48V_BYTES) {
    for (int p = 0; p < 2; ++p) {
      CCUnitParm& panel = m_aPanel[At(p)];
      for (int q = 0; q < 2; ++q) panel.Set48VButton(q, CCUnitParm::Get48V(panel.port[At(q)], q));
    }
  } else if (address >= block && address < block + UNIT_AB_BYTES) {
    for (int p = 0; p < 2; ++p) {
      CCUnitParm& panel = m_aPanel[At(p)];
      for (int q = 0; q < 2; ++q) panel.ShowAB(q, CCUnitParm::GetPortSwitch(panel.port[0]));
      const int ab = CCUnitParm::GetPortSwitch(panel.port[0]);
      if (IsDualInputCard(c) && ab != m_abyAB[At(p)]) {
        panel.SwapMeters(ab != 0);
        m_abyAB[At(p)] = static_cast<uint8_t>(ab);
      }
    }
  } else if (address >= kDeEmphasisFirst && address < kDeEmphasisEnd && bit == kDeEmphasisBit && sd) {
    const int i = (address - kDeEmphasisFirst) / 4;
    const int j = (address - kDeEmphasisFirst) % 4;
    // A group serves the unit with its own number and the one five higher. Address 727 is 9 bytes
    // in, so i = 2 and j = 1: it updates the text for slot 2 of unit 2 or unit 7.
    if ((i != u && i != u - 5) || j != s - 1) return;
    const bool on = (sd->GetUnitByte(address) >> kDeEmphasisBit) & 1;
    for (CCUnitParm& panel : m_aPanel) {
      for (int q = 0; q < 2; ++q) panel.DeEmphasis(q).SetText(on ? kDeEmphasisText : "");
    }
  }
}

void CFUnitSetup::OnCommonSetupChanged(int address) {
  if (address == CM_AUTO_DELAY_CORRECTION) SetAutoDelaySwitch();
}

void CFUnitSetup::OnEngineSetupChanged(int address, int length) {
  if (m_nSide != SIDE_INPUT || address < ES_HEAD_AMP_RECALL_SAFE || address >= kRecallSafeEnd) return;
  bool covered = false;
  for (int b = 0; b < UNIT_SETUP_SLOTS; ++b) {
    const int n = m_anRecallPort[At(b)];
    // A write may span several units, so it counts only if it covers the byte of a port that has a
    // switch on screen.
    if (n >= 0 && RecallSafeByte(n) >= address && RecallSafeByte(n) < address + length) covered = true;
  }
  if (!covered) return;
  for (int b = 0; b < UNIT_SETUP_SLOTS; ++b) SetRecallSafeSwitch(b);
}

void CFUnitSetup::OnEngineSetupBitChanged(int address, int bit) {
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  if (m_nSide != SIDE_INPUT || address < ES_HEAD_AMP_RECALL_SAFE || address > kRecallSafeBitsEnd) return;
  // Each unit has its own run of HEAD_AMP_RECALL_SAFE_BYTES bytes, so the division gives the unit
  // the bit belongs to.
  if ((address - ES_HEAD_AMP_RECALL_SAFE) / HEAD_AMP_RECALL_SAFE_BYTES != u) return;
  for (int b = 0; b < UNIT_SETUP_SLOTS; ++b) {
    const int n = m_anRecallPort[At(b)];
    // Byte and bit together name exactly one port, and each port has at most one switch, so the
    // search can stop at the first match.
    if (n >= 0 && RecallSafeByte(n) == address && (n & 7) == bit) {
      SetRecallSafeSwitch(b);
      return;
    }
  }
}
