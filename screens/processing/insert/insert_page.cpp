/*
 * Shows the ports patched to a tab's channels as a grid of two-channel unit panels, and keeps them
 * in step with the stored data. OnPageRefresh sets the tab, Layout derives the first patch sink
 * and the grid from it, and ShowPanelChannels looks up each side's port and card to choose what
 * the panel shows. Edits are written through CCUnitParm or CSystemData. Area messages go the other
 * way: a changed address is turned into a port or sink, and the shown panels that use it are
 * redrawn. Those refreshes depend on m_nTab, m_nFirst and each panel's port array, so a layout
 * must come first; m_aDrawn holds the switch states last drawn, to skip needless redraws.
 */
#include "screens/processing/insert/insert_page.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/io/card_models.h"
#include "data/io/port_names.h"
#include "data/maps/scene_map.h"
#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/system_popups.h"
#include "screens/processing/processing_page.h"

namespace {

// Six columns take 780 of the 787 pixels and two rows 420 of the 444, which leaves the margins of
// 3 and 12 used in OnCreate.
constexpr int kPanelPitchX = 130;
constexpr int kPanelPitchY = 210;
constexpr int kPageWidth = 787;
constexpr int kPageHeight = 444;
constexpr int kStereoTabShift = 70;
constexpr ui::Point kUnitLibraryAt{615, 14};
constexpr int kUnitLibraryChars = 15;
constexpr const char* kUnitLibraryText = "UNIT LIBRARY \x1A\x1B";
// Input tabs 0-4 show the channel inputs and tabs 5-9 the insert returns of the same channels, so
// subtracting kInsertTabs gives the matching channel tab.
constexpr int kInputStereoTab = 4, kInputLastTab = 9, kInsertTabs = 5, kOutputLastTab = 3;
constexpr int kChannelsPerTab = 24;

// Patch sinks: 0-111 the channel inputs, 112-223 the input insert returns, 224-299 the output
// insert returns; the patch word of sink s lies at Patch byte 148 + 2s.
constexpr int kInputSinks = 112;
constexpr int kOutputSinks = 224;
// Exclusive end of the patch words, two bytes for each of the 300 sinks.
constexpr int kSinkWordsEnd = PATCH_INPUT_SOURCES + 2 * 300;

// Unit-area layout the page decodes: unit presence, the unit records, the per-port blocks of
// A/B select, +48V and gain, the second switches and the port names.
constexpr int kUnitPresenceFirst = 4, kUnitPresenceEnd = 20;
constexpr int kUnitRecordsEnd = 148;
// Ten blocks of 38 bytes fill 148-527, one block for each unit of 32 ports.
constexpr int kPortBlocks = 148, kPortBlockSize = 38, kPortBlocksEnd = 528;
constexpr int kWholeBlocksLength = 190;     // a write this long from 148 carries nothing new
// 148 + 190 = 338, the first byte of the sixth block and the place where a write following a
// 190-byte one from 148 begins.
constexpr int kSwitchRefresh = 338;
constexpr int kSwitchesFirst = 528, kSwitchesEnd = 570;
// Ten units of 32 names with 4 bytes each: 912 + 10 * 128 = 2192.
constexpr int kNamesFirst = 912, kNamesEnd = 2192, kNamesPerUnit = 128, kNameBytes = 4;
constexpr int kPortsPerUnit = 32;
// Within a block, bytes 0-1 hold the A/B bits, 2-5 the +48V bits and 6-37 one gain byte for each
// port.
constexpr int kPhantomOffset = 2, kGainOffset = 6;

// Each value starts a range that ends where the next begins, so ports below 320 belong to units
// and 332-347 are the effect returns.
constexpr int kDigitalInputs = 320, kDigitalInputsEnd = 332, kEffectReturns = 332, kGeqReturns = 348, kTalkback = 372,
              kPortsEnd = 374;
constexpr int kConsoleDeEmphasis = 240;     // Console Setup A bytes 240-241: ports 320-323
constexpr int kCommonDeEmphasisFlip = 49;
constexpr int kStatusDeEmphasis = 80;       // Console Status 1 bytes 80-85
// Sixteen strides of 160 bytes from byte 96 end at 2656.
constexpr int kEngineUnitStatus = 96, kEngineUnitStride = 160, kEngineUnitStatusEnd = 2656;

// What DecodeUnitAddress returns and RefreshPanel takes. The A/B kind also serves as the full
// refresh, which compares all the remembered states.
constexpr int kKindAbSelect = 0, kKindPhantom = 1, kKindGain = 2;

// Pair flags: side 0 and side 1 ids on each kind of tab.
constexpr int kInputGainGang = 432, kInputAbLink = 435, kInputInsertFlag0 = 438, kInputInsertFlag1 = 441;
constexpr int kOutputInsertFlag0 = 2211, kOutputInsertFlag1 = 2214;

// Missing system data, a negative word and a word of 374 or more all give UNIT_PARM_NO_PORT, so
// callers have one case to test.
int PatchWord(int sink) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return UNIT_PARM_NO_PORT;
  const int w = sd->GetPatchWord(CCUnitParm::PatchSourceAddress(sink));
  // A word past the last port counts as none.
  return w >= 0 && w < kPortsEnd ? w : UNIT_PARM_NO_PORT;
}

int SelectedEngine() {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetSelectedEngine() : 0;
}

}  // namespace

CFInsert::~CFInsert() {
  // The library popup was opened with this page as its owner, so it is released before the page's
  // window is destroyed.
  m_pUnitLibrary.reset();
  Destroy();
}

int CFInsert::OnCreate() {
  // The function is read once, at creation; m_bInput then decides which tabs, sinks and messages
  // the page handles.
  m_nFunction = ShownFunction();
  m_bInput = IsInputFunction(m_nFunction);
  for (int i = 0; i < INSERT_PANELS; ++i) {
    const int row = i / 6;
    // Row 0 is the lower one: panels 0-5 start at y = 222 and panels 6-11 at y = 12. Layout moves
    // them again for each tab.
    m_aPanel[static_cast<size_t>(i)].Create(3 + kPanelPitchX * (i % 6), 12 + kPanelPitchY * (1 - row), this, PanelId(i),
                                            UNIT_PARM_STANDARD);
    m_aPanel[static_cast<size_t>(i)].ShowPanel(true);
  }
  m_btnUnitLibrary.CreateFitText(kUnitLibraryText, ui::WS_VISIBLE, kUnitLibraryAt, kUnitLibraryChars, this,
                                 INSERT_UNIT_LIBRARY_ID, BUTTON_MOMENTARY);
  return 0;
}

void CFInsert::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
}

bool CFInsert::IsLastTab() const { return m_nTab == (m_bInput ? kInputLastTab : kOutputLastTab); }

// Gives the number of panels and the first patch sink of the current tab. Input tab 9 gives 8
// panels from 112 + 24 * 4 = 208, so sinks 208-223; output tab 3 gives 2 panels from 224 + 24 * 3
// = 296, so sinks 296-299.
void CFInsert::PanelRange(int* count, int* first) const {
  if (m_bInput) {
    const bool stereo = m_nTab == kInputStereoTab || m_nTab == kInputLastTab;
    *count = stereo ? 8 : INSERT_PANELS;
    const int t = m_nTab >= kInsertTabs ? m_nTab - kInsertTabs : m_nTab;
    *first = (m_nTab >= kInsertTabs ? kInputSinks : 0) + kChannelsPerTab * t;
    return;
  }
  *count = m_nTab == kOutputLastTab ? 2 : INSERT_PANELS;
  *first = kOutputSinks + kChannelsPerTab * m_nTab;
}

int CFInsert::SourceOfPanelSide(int offset) const {
  int count = 0;
  int first = 0;
  PanelRange(&count, &first);
  return first + offset;
}

// Worked out from m_nTab on each call; the loops over panels use it as their bound so that hidden
// panels, whose ports may be left from another tab, are passed over.
int CFInsert::ShownCount() const {
  int count = 0;
  int first = 0;
  PanelRange(&count, &first);
  return count;
}

void CFInsert::OnPageRefresh(int tab) {
  Invalidate(true);
  // The tab must be set before IsLastTab() and Layout(), which both read it. Clamping keeps an
  // outside value from leading to sinks the function does not have.
  m_nTab = std::clamp(tab, 0, m_bInput ? kInputLastTab : kOutputLastTab);
  const CSystemData* sd = CSystemData::Instance();
  m_btnUnitLibrary.SetEnable(sd && sd->IsVirtualCmuActive());
  if (IsLastTab()) {
    // The focus entry must be a visible control: the library button on the last tab, the first
    // panel's pair button on the others.
    GetSkinHost().RegisterPageFocus(&m_btnUnitLibrary, 0);
    m_btnUnitLibrary.Show(true);
  } else {
    GetSkinHost().RegisterPageFocus(&m_aPanel[0].PairButton(), 0);
    m_btnUnitLibrary.Show(false);
  }
  Layout();
  // Covers the hidden panels too, so none keeps an old entry side for a later tab.
  for (CCUnitParm& panel : m_aPanel) panel.SetEntrySide(0);
}

// Places and fills the panels of the current tab and hides the rest. It also sets m_nFirst, which
// the edit and data handlers use to turn a panel index into a sink.
void CFInsert::Layout() {
  int count = 0;
  PanelRange(&count, &m_nFirst);
  // 12 panels make 6 x 2, 8 make 4 x 2, and 2 make a single row of 2, the one layout without pair
  // buttons.
  m_nColumns = count == INSERT_PANELS ? 6 : count == 8 ? 4 : 2;
  m_nRows = count / m_nColumns;
  m_bPairButtons = m_nRows == 2;
  int x0 = (kPageWidth - kPanelPitchX * m_nColumns) / 2;
  const int y0 = (kPageHeight - kPanelPitchY * m_nRows) / 2;
  // The 8-panel tabs are centred at (787 - 520) / 2 = 133 and then moved left to 63.
  if (m_bInput && (m_nTab == kInputStereoTab || m_nTab == kInputLastTab) && m_nColumns != 6) x0 -= kStereoTabShift;
  // Drawing is held back while panels move and change kind. The loop has no early return, so the
  // matching SetRedraw(true) is always reached.
  SetRedraw(false);
  for (int i = 0; i < INSERT_PANELS; ++i) {
    CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
    if (i >= count) {
      panel.ShowPanel(false);
      continue;
    }
    if (m_bInput) panel.ShowPanel(true);
    panel.SetChannelMeters(m_nFirst + 2 * i, m_nTab);
    const int column = i % m_nColumns;
    const int row = i / m_nColumns;
    // The first row goes at the bottom, as in OnCreate; a single row is centred vertically at y =
    // 117.
    const int y = m_nRows == 2 ? y0 + kPanelPitchY * (1 - row) : y0;
    panel.MoveWindow(x0 + kPanelPitchX * column, y, UNIT_PARM_WIDTH, UNIT_PARM_HEIGHT);
    ShowPanelChannels(m_nFirst + 2 * i, i);
    if (!m_bInput) panel.ShowPanel(true);
  }
  SetRedraw(true);
}

// Records the switch states of the side's port as drawn. The port must already be stored in the
// panel, and the call belongs after the drawing; otherwise RefreshPanel would take an undrawn
// change for a drawn one.
void CFInsert::Remember(int i, int side) {
  CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
  Drawn& d = m_aDrawn[static_cast<size_t>(i)][static_cast<size_t>(side)];
  const int p = panel.port[static_cast<size_t>(side)];
  d.ab = static_cast<uint8_t>(CCUnitParm::GetPortSwitch(p));
  d.phantom = static_cast<uint8_t>(CCUnitParm::Get48V(p));
  d.glyph = static_cast<uint8_t>(CCUnitParm::GetGlyphSwitch(p));
}

// Reads the pair's gain gang and A/B link bits. Their place depends on the tab as well as the
// sink, so m_nTab must be current.
void CFInsert::ShowPairFlags(int s0, int i) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
  panel.ShowGainGang(sd->GetSceneBit(CCUnitParm::GainGangFlagAddress(s0, m_nTab), CCUnitParm::GainGangFlagBit(s0, m_nTab)));
  panel.ShowAbLink(sd->GetSceneBit(CCUnitParm::AbLinkFlagAddress(s0, m_nTab), CCUnitParm::AbLinkFlagBit(s0, m_nTab)));
}

// Fills panel i for sinks s0 and s0 + 1: stores each side's port, picks the panel kind from the
// card and draws the values that kind has. s0 must be the even sink of the pair.
void CFInsert::ShowPanelChannels(int s0, int i) {
  CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
  panel.ShowChannelName(s0);
  panel.ShowChannelName(s0 + 1);
  panel.MoveLabels(m_bPairButtons);
  panel.PairButton().Show(m_bPairButtons);
  const int engine = SelectedEngine();
  for (int side = 0; side < 2; ++side) {
    const int s = s0 + side;
    const int p = PatchWord(s);
    // Stored before the Show calls below, which are given just the side and not the port.
    panel.port[static_cast<size_t>(side)] = static_cast<uint16_t>(p);
    // What the side drew for its last port says nothing about this one: only a two-input card
    // remembers below, every other side is redrawn by the next full refresh.
    m_aDrawn[static_cast<size_t>(i)][static_cast<size_t>(side)] = Drawn{};
    // Clears a disabled state left by the previous port; the card cases below may disable the side
    // again.
    panel.EnableSide(side, true);
    // An unpatched side gets an empty slot. The loop goes on, as the other side may have a port
    // and the pair flags still have to be drawn.
    if (p == UNIT_PARM_NO_PORT) {
      panel.SetSlot(UNIT_PANEL_NONE, s, CARD_NONE);
      continue;
    }
    panel.ShowPortName(side);
    const int card = GetPortCardType(p);
    // Ports from 320 up belong to no unit, so the division by 32 and the question to the engine
    // apply to unit ports only. Port 70, for example, is on unit 2.
    const bool controllable = p < kDigitalInputs && IsInputUnitControllable(p / kPortsPerUnit, engine);
    switch (card) {
      case 112:
      case 125:
        panel.SetSlot(UNIT_PANEL_TWO_INPUT_CARD, s, card);
        panel.ShowAB(side, CCUnitParm::GetPortSwitch(p));
        panel.Show48V(side);
        panel.ShowGain(side);
        panel.ShowPortShortName(side);
        panel.EnableSide(side, controllable);
        Remember(i, side);
        break;
      // The two cards share their gain and name handling; just card 118 also draws +48V.
      case 118:
      case 126:
        panel.SetSlot(card == 118 ? UNIT_PANEL_MIC_LINE : UNIT_PANEL_FOUR_CHANNEL, s, card);
        if (card == 118) panel.Show48V(side);
        panel.ShowGain(side);
        panel.ShowPortShortName(side);
        panel.EnableSide(side, controllable);
        break;
      // No card is reported for the ports beyond the units, so the port range decides the panel
      // kind. A port below 320 without a card gets the empty slot.
      case CARD_NONE:
        if (p >= kDigitalInputs && p < kDigitalInputsEnd) {
          panel.SetSlot(UNIT_PANEL_DIGITAL_INPUT, s, card);
          panel.ShowDeEmphasis(side);
          panel.ShowGain(side);
        } else if (p >= kEffectReturns && p < kTalkback) {
          panel.SetSlot(UNIT_PANEL_RETURN, s, card);
          panel.ShowGain(side);
        } else if (p >= kTalkback && p < kPortsEnd) {
          panel.SetSlot(UNIT_PANEL_TALKBACK, s, card);
        } else {
          panel.SetSlot(UNIT_PANEL_NONE, s, card);
        }
        break;
      default:
        // A model outside the card table falls here too: the plain layout, no de-emphasis.
        panel.SetSlot(UNIT_PANEL_OTHER_CARD, s, card);
        panel.ShowDeEmphasis(side);
        panel.EnableSide(side, controllable);
        panel.ShowGain(side);
        panel.ShowPortShortName(side);
        break;
    }
    // Comes after SetSlot has chosen the kind, for each side that has a port.
    panel.ShowGlyphSwitch(side);
  }
  ShowPairFlags(s0, i);
  panel.SetChannel(s0);
}

// ---- Refreshes --------------------------------------------------------------------------

void CFInsert::RefreshPanel(int kind, int i) {
  // The +48V and gain kinds redraw both sides without comparing. The A/B kind redraws the
  // selection and then whatever differs from the remembered or shown state.
  CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
  for (int side = 0; side < 2; ++side) {
    const int p = panel.port[static_cast<size_t>(side)];
    if (kind == kKindPhantom) {
      // The drawn state follows, or a later full refresh would miss a change back.
      panel.Show48V(side);
      m_aDrawn[static_cast<size_t>(i)][static_cast<size_t>(side)].phantom = static_cast<uint8_t>(CCUnitParm::Get48V(p));
      continue;
    }
    if (kind == kKindGain) {
      panel.ShowGain(side);
      continue;
    }
    if (p == UNIT_PARM_NO_PORT) continue;
    Drawn& d = m_aDrawn[static_cast<size_t>(i)][static_cast<size_t>(side)];
    panel.ShowABSelect(side);
    const auto ab = static_cast<uint8_t>(CCUnitParm::GetPortSwitch(p));
    // A changed selection means that another input is now shown, so its dependent fields are
    // redrawn even if their values happen to be equal.
    if (d.ab != ab) {
      // The other input of a two-input channel has its own +48V, switch and name.
      d.ab = ab;
      panel.Show48V(side);
      panel.ShowGlyphSwitch(side);
      panel.ShowPortShortName(side);
    }
    // The stored gain is limited to the knob's maximum before comparing; without that, a larger
    // value would never match and would be redrawn at each refresh.
    if (panel.GetGainKnob(side) != std::min(CCUnitParm::GetGain(p), UNIT_PARM_GAIN_MAX)) panel.ShowGain(side);
    const auto phantom = static_cast<uint8_t>(CCUnitParm::Get48V(p));
    if (d.phantom != phantom) {
      panel.Show48V(side);
      d.phantom = phantom;
    }
    const auto glyph = static_cast<uint8_t>(CCUnitParm::GetGlyphSwitch(p));
    if (d.glyph != glyph) {
      panel.ShowGlyphSwitch(side);
      d.glyph = glyph;
    }
  }
}

void CFInsert::RefreshAllShown(int kind) {
  for (int i = 0; i < ShownCount(); ++i) RefreshPanel(kind, i);
}

// Does not stop at the first match, because one port can be patched to several sinks and so appear
// on more than one panel.
void CFInsert::RefreshPanelsWithPort(int p, int kind) {
  for (int i = 0; i < ShownCount(); ++i) {
    const CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
    if (panel.port[0] == p || panel.port[1] == p) RefreshPanel(kind, i);
  }
}

// De-emphasis is kept per pair of ports: p is the first of the pair, and sides showing p or p + 1
// are redrawn.
void CFInsert::RefreshDeEmphasis(int p) {
  for (int i = 0; i < ShownCount(); ++i) {
    CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
    for (int side = 0; side < 2; ++side) {
      const int q = panel.port[static_cast<size_t>(side)];
      if (q == p || q == p + 1) panel.ShowDeEmphasis(side);
    }
  }
}

// Redraws gains for ports from firstPort up to but not including endPort, and just where the knob
// differs from the limited stored value.
void CFInsert::ShowGainsOf(int firstPort, int endPort) {
  for (int i = 0; i < ShownCount(); ++i) {
    CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
    for (int side = 0; side < 2; ++side) {
      const int p = panel.port[static_cast<size_t>(side)];
      if (p >= firstPort && p < endPort && panel.GetGainKnob(side) != std::min(CCUnitParm::GetGain(p), UNIT_PARM_GAIN_MAX))
        panel.ShowGain(side);
    }
  }
}

// Turns a byte a and bit b of the port blocks into a port and a kind, or returns -1 with no port
// when a lies outside them. The gain kind ignores the bit.
int CFInsert::DecodeUnitAddress(int a, int b, int* port) {
  *port = UNIT_PARM_NO_PORT;
  if (a < kPortBlocks || a >= kPortBlocksEnd) return -1;
  const int u = (a - kPortBlocks) / kPortBlockSize;
  const int o = (a - kPortBlocks) % kPortBlockSize;
  const int base = kPortsPerUnit * u;
  // Two bits serve each group of four ports, for its first two ports: bits 0 and 1 mean ports 0
  // and 1, bits 2 and 3 ports 4 and 5. Bit 5 of byte 0 gives 4 * 2 + 1 = 9 within the unit.
  if (o < kPhantomOffset) {
    *port = base + 16 * o + 4 * (b / 2) + (b % 2);
    return kKindAbSelect;
  }
  if (o < kGainOffset) {
    // Each byte covers eight ports. Byte 188 is offset 2 of unit 1, so base 32; bit 7 gives 36 + 3
    // = 39 on card 118, but 36 + 3 / 2 = 37 on other cards, where two bits share a port.
    const int p = base + 8 * o - 16 + (b & 4);
    *port = p + (GetPortCardType(p) == 118 ? (b & 3) : (b & 3) / 2);
    return kKindPhantom;
  }
  const int q = o - kGainOffset;
  // On the two-input cards, two gain bytes belong to one port of the group: byte 161 is q = 7 of
  // unit 0 and gives 4 + 3 / 2 = 5, while on another card it gives port 7.
  const int card = GetPortCardType(base + q);
  *port = card == 112 || card == 125 ? base + (q & ~3) + (q & 3) / 2 : base + q;
  return kKindGain;
}

// Sets the enabled state again for the sides showing a port of unit u. Ports from 320 up stay
// enabled, since no unit controls them.
void CFInsert::EnableUnit(int u) {
  const int engine = SelectedEngine();
  for (int i = 0; i < ShownCount(); ++i) {
    CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
    for (int side = 0; side < 2; ++side) {
      const int p = panel.port[static_cast<size_t>(side)];
      if (p == UNIT_PARM_NO_PORT || p / kPortsPerUnit != u) continue;
      panel.EnableSide(side, p >= kDigitalInputs || IsInputUnitControllable(u, engine));
    }
  }
}

// ---- Edits ------------------------------------------------------------------------------

void CFInsert::OnCtrlClick(ui::UINT id, int state) {
  if (id == INSERT_UNIT_LIBRARY_ID) {
    // An open library is kept, so a repeated click does not open a second one.
    if (!m_pUnitLibrary) m_pUnitLibrary = SystemPopupSlot::Get().OpenUnitLibrary(this, INSERT_UNIT_LIBRARY_POPUP_ID, !m_bInput);
    return;
  }
  if (id < UNIT_PARM_ID_STEP) return;
  // Panel i owns the ids from (i + 1) * UNIT_PARM_ID_STEP, so the quotient less one is the panel
  // and the remainder the control within it.
  const int i = static_cast<int>(id / UNIT_PARM_ID_STEP) - 1;
  if (i < 0 || i >= ShownCount()) return;
  const int offset = static_cast<int>(id % UNIT_PARM_ID_STEP);
  const int s0 = m_nFirst + 2 * i;
  CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
  CSystemData* sd = CSystemData::Instance();
  const int side = offset >= UNIT_PARM_SIDE_BASE[1] ? 1 : 0;
  const int p = panel.port[static_cast<size_t>(side)];
  // Taken relative to the side's base, so both sides share the cases. Case 0 is the exception: on
  // side 0 it is the gain gang button, on side 1 the A/B link.
  switch (offset - UNIT_PARM_SIDE_BASE[side]) {
    case 0:
      if (!sd) return;
      if (side == 0) {
        sd->SetSceneBit(CCUnitParm::GainGangFlagAddress(s0, m_nTab), CCUnitParm::GainGangFlagBit(s0, m_nTab), state);
      } else {
        sd->SetSceneBit(CCUnitParm::AbLinkFlagAddress(s0, m_nTab), CCUnitParm::AbLinkFlagBit(s0, m_nTab), state);
      }
      return;
    case UNIT_PARM_A:
    case UNIT_PARM_B:
      // The release of the radio pair sends nothing.
      if (state == 1) CCUnitParm::SetPortSwitch(p, offset - UNIT_PARM_SIDE_BASE[side] == UNIT_PARM_B ? 1 : 0);
      return;
    case UNIT_PARM_48V: CCUnitParm::Set48V(p, state); return;
    case UNIT_PARM_GLYPH: CCUnitParm::SetGlyphSwitch(p, state); return;
    default: return;
  }
}

void CFInsert::OnCtrlValue(ui::UINT id, int value) {
  const int i = static_cast<int>(id / UNIT_PARM_ID_STEP) - 1;
  const int offset = static_cast<int>(id % UNIT_PARM_ID_STEP);
  if (i < 0 || i >= ShownCount()) return;
  // A knob's offset matches at most one side, whose port gets the low byte of the value.
  for (int side = 0; side < 2; ++side) {
    if (offset == UNIT_PARM_SIDE_BASE[side] + UNIT_PARM_KNOB)
      CCUnitParm::SetGain(m_aPanel[static_cast<size_t>(i)].port[static_cast<size_t>(side)], value & 0xFF);
  }
}

// Asks the main view for the pair popup, naming the side and the pair's first channel. The insert
// tabs count as their channel tabs: input tab 6, panel 3 gives 24 * 1 + 2 * 3 = 30.
void CFInsert::OnPairCommand(ui::UINT id) {
  const int i = static_cast<int>(id / UNIT_PARM_ID_STEP) - 1;
  if (i < 0 || i >= ShownCount() || static_cast<int>(id % UNIT_PARM_ID_STEP) != UNIT_PARM_PAIR) return;
  const int t = m_bInput && m_nTab >= kInsertTabs ? m_nTab - kInsertTabs : m_nTab;
  ui::Window* view = GetSkinHost().MainView();
  if (view) view->SendMessage(WMU_OPEN_PAIR_POPUP, m_bInput ? 0 : 1, kChannelsPerTab * t + 2 * i);
}

void CFInsert::OnPopupResult(ui::WPARAM wParam) {
  // Other results, or one that arrives with no library open, leave the page as it is.
  if (wParam != 0 || !m_pUnitLibrary) return;
  EnableWindow(true);
  m_pUnitLibrary.reset();
}

// ---- Data changes -----------------------------------------------------------------------

void CFInsert::OnScene(int address, int length) {
  const int end = address + length;
  // True when the written range and the field share at least one byte, so a long write that starts
  // before the field counts too.
  const auto covers = [&](int first, int count) { return address < first + count && end > first; };
  if (covers(SC_EFFECT_RETURN_GAINS, SC_EFFECT_RETURN_COUNT)) ShowGainsOf(kEffectReturns, kGeqReturns);
  if (covers(SC_GEQ_RETURN_GAINS, SC_GEQ_RETURN_COUNT)) ShowGainsOf(kGeqReturns, kTalkback);
}

// Maps a changed scene bit to the sink it concerns on this kind of tab and fills that panel again.
// On input tab 6, channel 30 becomes sink 142; with m_nFirst at 136 that is panel 3.
void CFInsert::OnSceneBit(int address, int bit) {
  int ch = -1;
  const int id = SceneParamOf(address, &ch, bit);
  int source = -1;
  if (m_bInput && (id == kInputGainGang || id == kInputAbLink || id == kInputInsertFlag0 || id == kInputInsertFlag1)) {
    source = ch + (m_nTab >= kInsertTabs ? kInputSinks : 0);
  } else if (!m_bInput && (id == kOutputInsertFlag0 || id == kOutputInsertFlag1)) {
    source = ch + kOutputSinks;
  }
  // Also rejects the -1 left by a parameter the page does not show, as m_nFirst is never negative.
  if (source < m_nFirst || source >= m_nFirst + kChannelsPerTab) return;
  const int i = (source - m_nFirst) / 2;
  // The range test above spans 24 channels, but the smaller tabs show fewer, so the panel index
  // needs its own check.
  if (i < ShownCount()) ShowPanelChannels(m_nFirst + 2 * i, i);
}

void CFInsert::OnPatch(int address, int length) {
  const int count = ShownCount();
  for (int a = address; a < address + length;) {
    if (a >= PATCH_INPUT_SOURCES && a < kSinkWordsEnd) {
      const int source = (a - PATCH_INPUT_SOURCES) / 2;
      // m_nFirst is even, so clearing the low bit gives the sink on side 0 of the same panel. A
      // changed sink 1 on tab 0 fills panel 0 from sink 0.
      if (source >= m_nFirst && source < m_nFirst + 2 * count) ShowPanelChannels(source & ~1, (source - m_nFirst) / 2);
      a += 2;
    } else {
      ++a;
    }
  }
}

// Walks the written bytes and redraws what each one touches. Cases that refresh all shown panels
// return at once, while those for a single port, unit or name go on to the next byte.
void CFInsert::OnUnit(int address, int length) {
  for (int a = address; a < address + length; ++a) {
    if (a == kPortBlocks) {
      if (length == kWholeBlocksLength) return;
      RefreshAllShown(kKindAbSelect);
      return;
    }
    if (a == kSwitchRefresh) {
      RefreshAllShown(kKindAbSelect);
      return;
    }
    if (a >= kSwitchesFirst && a < kSwitchesEnd) {
      for (int i = 0; i < ShownCount(); ++i)
        for (int side = 0; side < 2; ++side) m_aPanel[static_cast<size_t>(i)].ShowGlyphSwitch(side);
      return;
    }
    if (a > kPortBlocks && a < kPortBlocksEnd) {
      int p = 0;
      // Bit 0 stands in, as a byte write names no bit. The gain port does not depend on it; the
      // A/B port does, so for that kind all shown panels are compared instead.
      const int kind = DecodeUnitAddress(a, 0, &p);
      if (kind == kKindGain) RefreshPanelsWithPort(p, kKindGain);
      if (kind == kKindAbSelect) RefreshAllShown(kKindAbSelect);
      continue;
    }
    // A unit record can change the cards behind the ports, and with them the panel kinds, so the
    // whole tab is laid out again.
    if (a >= kUnitPresenceEnd && a < kUnitRecordsEnd) {
      Layout();
      return;
    }
    if (a >= kUnitPresenceFirst && a < kUnitPresenceEnd) {
      EnableUnit(a - kUnitPresenceFirst);
      continue;
    }
    if (a >= kNamesFirst && a < kNamesEnd) {
      const int u = (a - kNamesFirst) / kNamesPerUnit;
      for (int i = 0; i < ShownCount(); ++i) {
        CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
        const auto ofUnit = [&](int side) {
          const int p = panel.port[static_cast<size_t>(side)];
          // Unpatched sides and ports beyond the units are excluded before the unit number is
          // compared.
          return p < kDigitalInputs && p / kPortsPerUnit == u;
        };
        if (ofUnit(0) || ofUnit(1)) {
          panel.ShowPortShortName(0);
          panel.ShowPortShortName(1);
        }
      }
      // With the loop's own step this moves on four bytes, one whole name.
      a += kNameBytes - 1;
    }
  }
}

void CFInsert::OnUnitBit(int address, const BitChangeInfo& change) {
  // A glyph switch byte redraws every shown switch at once; elsewhere each bit is its own port.
  if (address >= kSwitchesFirst && address < kSwitchesEnd) {
    for (int i = 0; i < ShownCount(); ++i)
      for (int side = 0; side < 2; ++side) m_aPanel[static_cast<size_t>(i)].ShowGlyphSwitch(side);
    return;
  }
  // One byte can hold bits of several ports, so each changed bit is decoded by itself. Unlike a
  // byte write, this names the exact +48V port.
  ForEachChangedBit(change, [&](int bit) {
    int p = 0;
    const int kind = DecodeUnitAddress(address, bit, &p);
    if (kind == kKindGain || kind == kKindPhantom) RefreshPanelsWithPort(p, kind);
    if (kind == kKindAbSelect) RefreshAllShown(kKindAbSelect);
  });
}

void CFInsert::OnConsoleSetup(int address, int length) {
  const auto covers = [&](int a) { return a >= address && a < address + length; };
  // Byte 240 covers ports 320 and 321, byte 241 ports 322 and 323.
  for (int k = 0; k < 2; ++k)
    if (covers(kConsoleDeEmphasis + k)) RefreshDeEmphasis(kDigitalInputs + 2 * k);
  // Here one byte belongs to one port, counted from 320, so the range passed on holds a single
  // port.
  for (int b = CS_TWO_TRACK_GAINS; b <= CS_TWO_TRACK_GAINS_LAST; ++b) {
    if (covers(b)) ShowGainsOf(b - CS_TWO_TRACK_GAINS + kDigitalInputs, b - CS_TWO_TRACK_GAINS + kDigitalInputs + 1);
  }
}

void CFInsert::OnEngineStatus(int address, int length) {
  // Starting no lower than 96 keeps the remainder below from being taken of a negative number.
  for (int a = std::max(address, kEngineUnitStatus); a < address + length && a < kEngineUnitStatusEnd; ++a) {
    // The de-emphasis bytes start 16 into each stride, one for two ports. Byte 275 is offset 19 of
    // unit 1, so k = 3 and ports 38 and 39 are redrawn.
    const int k = (a - kEngineUnitStatus) % kEngineUnitStride - 16;
    if (k < 0 || k > 16) continue;
    RefreshDeEmphasis(kPortsPerUnit * ((a - kEngineUnitStatus) / kEngineUnitStride) + 2 * k);
  }
}

// Finds the tab that holds the channel, staying among the insert tabs if one is shown: input 100
// is tab 4, or 9 from an insert tab. The new tab is written to the console setup; m_nTab itself
// changes in OnPageRefresh.
void CFInsert::OnSelect(int ch) {
  if (ch < 0 || ch >= (m_bInput ? INPUT_CHANNELS : OUTPUT_CHANNELS)) return;
  int target = ch / kChannelsPerTab;
  if (m_bInput && m_nTab >= kInsertTabs) target += kInsertTabs;
  if (target != m_nTab) {
    if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunction, target, 0);
  }
  const int focus = SelectionFocusTarget(ch, static_cast<int>(GetSkinHost().GetFocusId()));
  // A target of 0 or less leaves the focus where it is.
  if (focus > 0) FocusId(focus);
}

ui::LRESULT CFInsert::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  // Reads lParam as a pointer only when called, so it may be used just in the bit messages;
  // elsewhere lParam is a plain number.
  const auto bits = [&]() -> const BitChangeInfo& { return *reinterpret_cast<const BitChangeInfo*>(lParam); };
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_BUTTON_COMMAND: OnPairCommand(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT: ForEachChangedBit(bits(), [&](int b) { OnSceneBit(a, b); }); return 0;
    case WMU_AREA_PATCH: OnPatch(a, n); return 0;
    case WMU_AREA_UNIT: OnUnit(a, n); return 0;
    case WMU_AREA_UNIT_BIT: OnUnitBit(a, bits()); return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetup(a, n); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      if (a >= CS_TWO_TRACK_IN && a <= CS_TWO_TRACK_SWITCHES) {
        // Sets the glyph buttons from the stored switches on all shown panels, whichever bit
        // changed.
        for (int i = 0; i < ShownCount(); ++i) {
          CCUnitParm& panel = m_aPanel[static_cast<size_t>(i)];
          for (int side = 0; side < 2; ++side)
            panel.SetGlyphButton(side, CCUnitParm::GetGlyphSwitch(panel.port[static_cast<size_t>(side)]));
        }
      }
      return 0;
    case WMU_AREA_COMMON_SETUP:
      if (kCommonDeEmphasisFlip >= a && kCommonDeEmphasisFlip < a + n)
        for (int p = kDigitalInputs; p < kDigitalInputsEnd; p += 2) RefreshDeEmphasis(p);
      return 0;
    case WMU_AREA_COMMON_SETUP_BIT:
      // Bit b stands for a pair of ports: bit 2 redraws ports 324 and 325.
      if (a == kCommonDeEmphasisFlip) ForEachChangedBit(bits(), [&](int b) { RefreshDeEmphasis(kDigitalInputs + 2 * b); });
      return 0;
    case WMU_AREA_CONSOLE_STATUS_1:
      // Bytes 80-85 each cover two digital inputs: 2 * 80 + 160 = 320 for the first and 330 for
      // the last.
      for (int b = kStatusDeEmphasis; b < kStatusDeEmphasis + 6; ++b)
        if (b >= a && b < a + n) RefreshDeEmphasis(2 * b + 160);
      return 0;
    case WMU_AREA_ENGINE_STATUS: OnEngineStatus(a, n); return 0;
    case WMU_SEL_INPUT_CHANNEL:
      // The other side's selection is consumed without effect.
      if (m_bInput) OnSelect(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      if (!m_bInput) OnSelect(a);
      return 0;
    // Pairing can change names, flags and buttons across the tab, so the current tab is rebuilt
    // whichever side or channel the message names.
    case WMU_PAIRING_CHANGED: OnPageRefresh(m_nTab); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
