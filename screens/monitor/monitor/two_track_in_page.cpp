/*
 * Builds and runs a page of six two-track input pairs, laid out three to a row, over setup and
 * status bytes kept in a shared store. Clicks and knob moves are turned from control ids back into
 * a pair and written to the store, while change messages come in by address and redraw just the
 * controls that depend on that address. A page refresh repaints everything from the store and
 * gives the unit panels their port numbers, which the later gain updates check. The console each
 * pair is connected to is cached while it is shown, and the Fs display depends on that cache being
 * current.
 */
#include "screens/monitor/monitor/two_track_in_page.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/sync_support.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/monitor_tab_support.h"

namespace {

constexpr int kTwoTrackLabelFont = 9;
constexpr int kTwoTrackButtonFont = 15;
constexpr int kTwoTrackFsFont = 18;
// The low two bits of a source byte hold the choice: 0 to 2 index the captions below, and 3
// matches no button. The glyph and SRC bits share the same byte, so a source write has to preserve
// them.
constexpr int kTwoTrackSourceMask = 0x03;
constexpr int kTwoTrackAnalog = 0;
constexpr int kTwoTrackSources = 3;
constexpr int kTwoTrackGlyphBit = 2;   // + side, in 240 / 241
constexpr int kTwoTrackSrcBit = 4;     // in 240 / 241
constexpr int kTwoTrackClockFromInput[2] = {2, 3};
constexpr int kTwoTrackClockPairFirst = 6;   // 6-11 name 2TR IN 1-6
constexpr int kTwoTrackPanelPitchX = 255;
constexpr int kTwoTrackPanelPitchY = 210;
constexpr int kTwoTrackPanelW = 245;
constexpr int kTwoTrackPanelH = 202;
constexpr int kTwoTrackMasterNone = -1;
constexpr const char* kTwoTrackSourceCaptions[kTwoTrackSources] = {"ANALOG", "AES/EBU", "COAXIAL"};
// Console Status Fs codes: 1 32 kHz, 2 44.1 kHz, 3 48 kHz; anything else is no lock.
constexpr const char* kTwoTrackFsTexts[4] = {"UNLOCK", "32kHz", "44.1kHz", "48kHz"};

// The + 1 leaves the first step above TT_UNIT_BASE unused by the pairs: pair 0 starts at
// TT_UNIT_BASE + TT_UNIT_STEP. OnClick takes the same 1 off again when it turns an id back into a
// pair.
ui::UINT UnitBase(int k) { return TT_UNIT_BASE + TT_UNIT_STEP * static_cast<ui::UINT>(k + 1); }
ui::UINT UnitControl(int k, int side, int offset) {
  return UnitBase(k) + static_cast<ui::UINT>(UNIT_PARM_SIDE_BASE[side] + offset);
}
int Bit(int value, int bit) { return (value >> bit) & 1; }

// The pair whose input is the word-clock master: byte 53 chooses a console input, and the
// byte it names holds 6-11 for 2TR IN 1-6. None for any other value.
int MasterPairOf(int master, int input) {
  // With master 2 and input 8 the result is pair 2, which is 2TR IN 3. With master 1 the input
  // byte is ignored and the result is -1.
  if (master != kTwoTrackClockFromInput[0] && master != kTwoTrackClockFromInput[1]) return kTwoTrackMasterNone;
  const int pair = input - kTwoTrackClockPairFirst;
  return pair >= 0 && pair < TT_PAIRS ? pair : kTwoTrackMasterNone;
}

}  // namespace

CF2trIn::CF2trIn() = default;

// Destroying the window here, in the destructor body, happens while the member controls still
// exist; they are destructed only afterwards.
CF2trIn::~CF2trIn() { Destroy(); }

// The cast gives null when the id belongs to a descendant that is not a button, so callers must
// test the result.
CCButton* CF2trIn::Button(ui::UINT id) { return dynamic_cast<CCButton*>(FindDescendant(id)); }

ui::UINT CF2trIn::ControlId(TwoTrackKind kind, int k) {
  // Key rules add a pair offset before calling this, so k can fall outside the page. The 0
  // returned then reads as "no target" to the key handling.
  if (k < 0 || k >= TT_PAIRS) return 0;
  const ui::UINT n = static_cast<ui::UINT>(k);
  const bool source = k < TT_SOURCE_PAIRS;
  switch (kind) {
    // The two console buttons of a pair have adjacent ids: pair 2 gets TT_CONSOLE_FIRST + 4 and +
    // 5. OnClick undoes this with a division and a remainder by 2.
    case TT_IC1: return TT_CONSOLE_FIRST + 2 * n;
    case TT_IC2: return TT_CONSOLE_FIRST + 2 * n + 1;
    case TT_SRC: return TT_SRC_FIRST + n;
    // Only the first TT_SOURCE_PAIRS pairs have source buttons, so the other pairs answer 0 for
    // the three source kinds.
    case TT_ANALOG: return source ? TT_ANALOG_FIRST + n : 0;
    case TT_AES: return source ? TT_AES_FIRST + n : 0;
    case TT_COAX: return source ? TT_COAX_FIRST + n : 0;
    case TT_GLYPH0: return UnitControl(k, 0, UNIT_PARM_GLYPH);
    case TT_KNOB0: return UnitControl(k, 0, UNIT_PARM_KNOB);
    case TT_GLYPH1: return UnitControl(k, 1, UNIT_PARM_GLYPH);
    case TT_KNOB1: return UnitControl(k, 1, UNIT_PARM_KNOB);
    case TT_NONE: return 0;
  }
  return 0;
}

// ---- Creation ---------------------------------------------------------------------------

int CF2trIn::OnCreate() {
  for (int k = 0; k < TT_PAIRS; ++k) CreatePair(k);
  // Linked straight to an engine the page has no Fs to show.
  const CSystemData* sd = montab::Store();
  if (sd && !sd->m_bOffline && (sd->m_byLinkFlags & LINK_FLAG_ENGINE)) {
    for (Pair& p : m_aPair) {
      p.fsLabel.Show(false);
      p.fs.Show(false);
    }
  }
  return 0;
}

void CF2trIn::CreatePair(int k) {
  Pair& p = m_aPair[static_cast<size_t>(k)];
  const ui::UINT n = static_cast<ui::UINT>(k);
  // Column is k % 3 and row is k / 3: pair 4 lands in column 1, row 1, at x = 14 + 255 = 269 and y
  // = 12 + 210 = 222.
  const int x = 14 + kTwoTrackPanelPitchX * (k % 3);
  const int y = 12 + kTwoTrackPanelPitchY * (k / 3);
  p.panel.Create(nullptr, {x, y, x + kTwoTrackPanelW, y + kTwoTrackPanelH}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  char title[24];
  std::snprintf(title, sizeof title, "2TR IN %d", k + 1);
  p.title.Create(title, {4, 184, 240, 198}, &p.panel, CONTROL_ID_NONE)->SetFont(kTwoTrackLabelFont)->SetStaticEdge(true);
  auto toggle = [&p](CCButton& b, const char* text, const ui::Rect& r, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, r, &p.panel, id, BUTTON_TOGGLE, true, ui::kWhite, 0)->SetFont(kTwoTrackButtonFont);
  };
  p.consoleLabel.Create("INPUT CONSOLE", {6, 6, 104, 18}, &p.panel, CONTROL_ID_NONE)->SetFont(kTwoTrackLabelFont);
  toggle(p.console1, "1", {6, 20, 50, 36}, TT_CONSOLE_FIRST + 2 * n);
  toggle(p.console2, "2", {54, 20, 98, 36}, TT_CONSOLE_FIRST + 2 * n + 1);
  if (k < TT_SOURCE_PAIRS) {
    p.sourceLabel.Create("SOURCE", {6, 42, 104, 54}, &p.panel, CONTROL_ID_NONE)->SetFont(kTwoTrackLabelFont);
    // These first ids must stay TT_PAIRS apart and in source order, because OnClick recovers the
    // source by dividing the offset from TT_ANALOG_FIRST by TT_PAIRS.
    const ui::UINT firsts[kTwoTrackSources] = {TT_ANALOG_FIRST, TT_AES_FIRST, TT_COAX_FIRST};
    for (int s = 0; s < kTwoTrackSources; ++s) {
      const int top = 56 + 18 * s;
      // Only the first button carries WS_GROUP, so the three radio buttons of a pair form one
      // group.
      p.source[static_cast<size_t>(s)]
          .Create(kTwoTrackSourceCaptions[s], ui::WS_VISIBLE | (s == 0 ? WS_GROUP : 0u), {6, top, 98, top + 16}, &p.panel,
                  firsts[s] + n, BUTTON_RADIO, true, ui::kWhite, 0)
          ->SetFont(kTwoTrackButtonFont);
    }
  }
  p.srcLabel.Create("SRC", {6, 112, 104, 124}, &p.panel, CONTROL_ID_NONE)->SetFont(kTwoTrackLabelFont);
  toggle(p.src, "THROUGH", {6, 126, 98, 142}, TT_SRC_FIRST + n);
  p.fsLabel.Create("Fs", {6, 148, 104, 160}, &p.panel, CONTROL_ID_NONE)->SetFont(kTwoTrackLabelFont);
  p.fs.Create("", {6, 162, 98, 180}, &p.panel, CONTROL_ID_NONE)->SetFont(kTwoTrackFsFont)->SetStaticEdge(true);
  p.unitFrame.Create(nullptr, {110, 4, 240, 182}, &p.panel, CONTROL_ID_NONE, GROUP_FILL_COLOUR_FRAMED);
  // The unit panel itself takes the id UnitBase(k), and its inner controls are addressed as
  // offsets from it.
  p.unit.Create(1, 1, &p.unitFrame, UnitBase(k), UNIT_PARM_COMPACT);
}

// ---- Shows ------------------------------------------------------------------------------

int CF2trIn::SourceOf(int k) const { return montab::Cs(TT_CS_SOURCE + k) & kTwoTrackSourceMask; }

void CF2trIn::ShowInputConsole(int k) {
  Pair& p = m_aPair[static_cast<size_t>(k)];
  // One common setup byte holds the choice for the whole page, one bit per pair: 0 is console 1, 1
  // is console 2. The value is cached because ShowFs uses it to pick the status image.
  const uint8_t console = static_cast<uint8_t>(Bit(montab::Cm(TT_CM_CONSOLE), k));
  m_byInputConsole[static_cast<size_t>(k)] = console;
  p.console1.SetState(console ? 0 : 1, false);
  p.console2.SetState(console ? 1 : 0, false);
}

void CF2trIn::ShowConsoleRow(int k) {
  Pair& p = m_aPair[static_cast<size_t>(k)];
  const bool dual = Bit(montab::Cm(CM_SYSTEM), CM_SYSTEM_DUAL_CONSOLE_BIT) != 0;
  // Console 2 of a dual system shows where its pairs go but leaves the choice to console 1.
  const bool enabled = Bit(montab::Cs(CS_CONSOLE_NUMBER), 0) == 0;
  p.consoleLabel.Show(dual);
  for (CCButton* b : {&p.console1, &p.console2}) {
    b->Show(dual);
    b->SetEnable(enabled);
  }
}

void CF2trIn::ShowSource(int k) {
  // The remaining pairs have no source buttons, and SourceOf would read past the source bytes for
  // them.
  if (k >= TT_SOURCE_PAIRS) return;
  // A source of 3 lights none.
  const int source = SourceOf(k);
  for (int s = 0; s < kTwoTrackSources; ++s) m_aPair[static_cast<size_t>(k)].source[static_cast<size_t>(s)].SetState(s == source, false);
}

void CF2trIn::ShowFs(int k) {
  CCLabel& fs = m_aPair[static_cast<size_t>(k)].fs;
  // An analog input has no sampling frequency to report, so the field is blanked rather than
  // showing UNLOCK. The pair test must come first, since SourceOf only has meaning for pairs with
  // a source byte.
  if (k < TT_SOURCE_PAIRS && SourceOf(k) == kTwoTrackAnalog) {
    fs.SetText("");
    return;
  }
  const CSystemData* sd = montab::Store();
  // The pair's status is in the image of the console it is connected to.
  const int console = m_byInputConsole[static_cast<size_t>(k)] == montab::Cs(CS_CONSOLE_NUMBER) ? 0 : 1;
  const int code = sd ? sd->GetConsoleStatusByte(TT_CST_FS + k, console) : 0;
  // Without a store the code is 0, and codes outside 0 to 3 are mapped to 0 too, so the table
  // index stays in range and the text is UNLOCK.
  fs.SetText(kTwoTrackFsTexts[code >= 0 && code < 4 ? code : 0]);
}

void CF2trIn::ShowSrc(int k) {
  // The SRC flag lives in two places: the first pairs keep it in their own source byte, the rest
  // share one byte with a bit each. With two source pairs, pair 4 is bit 2 of TT_CS_SRC.
  const int on = k < TT_SOURCE_PAIRS ? montab::CsBit(TT_CS_SOURCE + k, kTwoTrackSrcBit)
                                     : montab::CsBit(TT_CS_SRC, k - TT_SOURCE_PAIRS);
  CCButton& src = m_aPair[static_cast<size_t>(k)].src;
  src.SetState(on, false);
  src.SetText(on ? "ON" : "THROUGH");
}

void CF2trIn::ShowDeEmphasis(int k) {
  for (int side = 0; side < 2; ++side) m_aPair[static_cast<size_t>(k)].unit.ShowDeEmphasis(side);
}

void CF2trIn::ShowPairFromConsole(int k) {
  // This has to come first: it refreshes the cached console from which ShowFs chooses the status
  // image.
  ShowInputConsole(k);
  ShowFs(k);
  ShowDeEmphasis(k);
}

void CF2trIn::EnableSrc(int masterPair) {
  // At most one switch is disabled. With -1 no pair matches, so all the switches become enabled.
  for (int k = 0; k < TT_PAIRS; ++k) m_aPair[static_cast<size_t>(k)].src.SetEnable(k != masterPair);
}

void CF2trIn::OnPageRefresh() {
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  for (int k = 0; k < TT_PAIRS; ++k) {
    CCUnitParm& unit = m_aPair[static_cast<size_t>(k)].unit;
    for (int side = 0; side < 2; ++side) {
      // Ports run in pairs: side 1 of pair 2 is TT_FIRST_PORT + 5. OnConsoleSetup ignores gain
      // changes for a unit whose stored port does not match, so this assignment must be kept in
      // step with its arithmetic.
      unit.port[static_cast<size_t>(side)] = static_cast<uint16_t>(TT_FIRST_PORT + 2 * k + side);
      unit.ShowDeEmphasis(side);
      unit.ShowGlyphSwitch(side);
      unit.ShowGain(side);
      unit.ShowPortName(side);
      unit.SetMeterSource(side, TT_METER_FIRST + static_cast<uint32_t>(2 * k + side));
    }
  }
  for (int k = 0; k < TT_PAIRS; ++k) {
    // Runs before ShowFs in the same pass so that the Fs is read with the current console choice.
    ShowInputConsole(k);
    ShowConsoleRow(k);
    ShowSource(k);
    ShowFs(k);
    ShowSrc(k);
  }
  // Without a 2TR IN word-clock input the switches keep what the last change set: on console 2
  // that change reads another byte than this one, so enabling all here would undo it.
  const int master = montab::Cm(TT_CM_CLOCK_MASTER);
  // The master value also selects which input byte is read: master 3 reads the byte at
  // TT_CM_CLOCK_INPUT + 3.
  const int clockPair = MasterPairOf(master, montab::Cm(TT_CM_CLOCK_INPUT + master));
  if (clockPair != kTwoTrackMasterNone) EnableSrc(clockPair);
  GetSkinHost().RegisterPageFocus(&m_aPair[0].source[0], 0);
}

// ---- Writes -----------------------------------------------------------------------------

void CF2trIn::OnUnitClick(int k, int relative, int state) {
  // Only the two glyph switch offsets are acted on; a click from another control of the unit panel
  // writes nothing.
  for (int side = 0; side < 2; ++side) {
    if (relative == UNIT_PARM_SIDE_BASE[side] + UNIT_PARM_GLYPH)
      CCUnitParm::SetGlyphSwitch(TT_FIRST_PORT + 2 * k + side, state ? 1 : 0);
  }
}

void CF2trIn::OnClick(ui::UINT id, int state) {
  CSystemData* sd = montab::Store();
  if (!sd) return;
  if (id >= TT_SRC_FIRST && id < TT_SRC_FIRST + TT_PAIRS) {
    const int k = static_cast<int>(id - TT_SRC_FIRST);
    // Follows the same split as ShowSrc, so a click writes the bit that the show reads back.
    if (k < TT_SOURCE_PAIRS) montab::WriteCsBit(TT_CS_SOURCE + k, kTwoTrackSrcBit, state);
    else montab::WriteCsBit(TT_CS_SRC, k - TT_SOURCE_PAIRS, state);
  } else if (id >= TT_ANALOG_FIRST && id < TT_CONSOLE_FIRST) {
    const int r = static_cast<int>(id - TT_ANALOG_FIRST);
    // An offset of TT_PAIRS + 1 gives source 1, AES/EBU, for pair 1.
    const int source = r / TT_PAIRS;
    const int k = r % TT_PAIRS;
    // A radio button reporting state 0 is ignored; otherwise the button going off could overwrite
    // the source just chosen.
    if (k < TT_SOURCE_PAIRS && state)
      montab::WriteCsByte(TT_CS_SOURCE + k, (montab::Cs(TT_CS_SOURCE + k) & ~kTwoTrackSourceMask) | source);
  } else if (id >= TT_CONSOLE_FIRST && id < TT_CONSOLE_FIRST + 2 * TT_PAIRS) {
    const int k = static_cast<int>(id - TT_CONSOLE_FIRST) / 2;
    const int wanted = static_cast<int>(id - TT_CONSOLE_FIRST) % 2;
    // Writes only on a real change. Offset 5 means pair 2 and wanted 1, which sets bit 2 of the
    // byte to choose console 2.
    if (Bit(montab::Cm(TT_CM_CONSOLE), k) != wanted) sd->SetCommonSetupBit(TT_CM_CONSOLE, k, wanted);
    // The buttons show the stored choice until the echo, whatever the click did to them.
    ShowInputConsole(k);
  } else if (id > UnitBase(0) && id < UnitBase(TT_PAIRS)) {
    const int k = static_cast<int>((id - TT_UNIT_BASE) / TT_UNIT_STEP) - 1;
    OnUnitClick(k, static_cast<int>(id - UnitBase(k)), state);
  }
}

void CF2trIn::OnValueChanged(ui::UINT id, int value) {
  for (int k = 0; k < TT_PAIRS; ++k) {
    for (int side = 0; side < 2; ++side) {
      if (id == UnitControl(k, side, UNIT_PARM_KNOB)) CCUnitParm::SetGain(TT_FIRST_PORT + 2 * k + side, value);
    }
  }
}

// ---- Changes ----------------------------------------------------------------------------

void CF2trIn::OnConsoleSetup(int address) {
  if (address >= TT_CS_SOURCE && address < TT_CS_SOURCE + TT_SOURCE_PAIRS) {
    const int k = address - TT_CS_SOURCE;
    ShowSource(k);
    // A source of 3 leaves the Fs as it was.
    if (SourceOf(k) < kTwoTrackSources) ShowFs(k);
    ShowDeEmphasis(k);
  } else if (address >= TT_CS_GAINS && address < TT_CS_GAINS + 2 * TT_PAIRS) {
    // The address offset equals the port offset, so the fourth gain byte is TT_FIRST_PORT + 3:
    // pair 1, side 1. Taking the side from the port's parity holds only while TT_FIRST_PORT is
    // even.
    const int port = TT_FIRST_PORT + address - TT_CS_GAINS;
    const int k = (port - TT_FIRST_PORT) / 2;
    const int side = port & 1;
    CCUnitParm& unit = m_aPair[static_cast<size_t>(k)].unit;
    // A knob that already stands at the stored gain is left alone, as when the change is the echo
    // of its own movement.
    if (unit.port[static_cast<size_t>(side)] == port && unit.GetGainKnob(side) != CCUnitParm::GetGain(port))
      unit.ShowGain(side);
  }
}

void CF2trIn::OnConsoleSetupBit(int address, int bit) {
  if (address >= TT_CS_SOURCE && address < TT_CS_SOURCE + TT_SOURCE_PAIRS) {
    const int k = address - TT_CS_SOURCE;
    // Bits 2 and 3 are the glyph switches of sides 0 and 1, so subtracting the first bit gives the
    // side.
    if (bit == kTwoTrackGlyphBit || bit == kTwoTrackGlyphBit + 1)
      m_aPair[static_cast<size_t>(k)].unit.SetGlyphButton(bit - kTwoTrackGlyphBit, montab::CsBit(address, bit));
    if (bit == kTwoTrackSrcBit) ShowSrc(k);
  } else if (address == TT_CS_GLYPHS && bit >= 0 && bit < 8) {
    // The shared glyph byte holds two bits per pair, starting after the source pairs: bit 5 is
    // side 1 of pair 4 when there are two source pairs.
    m_aPair[static_cast<size_t>(TT_SOURCE_PAIRS + bit / 2)].unit.SetGlyphButton(bit % 2, montab::CsBit(address, bit));
  } else if (address == TT_CS_SRC && bit >= 0 && bit < TT_PAIRS - TT_SOURCE_PAIRS) {
    ShowSrc(TT_SOURCE_PAIRS + bit);
  }
}

void CF2trIn::OnCommonSetup(int address) {
  if (address == TT_CM_CONSOLE) {
    // The byte carries the choices of the whole page, and the address alone does not tell which
    // pair changed, so each one is shown again.
    for (int k = 0; k < TT_PAIRS; ++k) ShowPairFromConsole(k);
  } else if (address == TT_CM_CLOCK_MASTER) {
    // After a change the input is read from this console's own byte.
    const int input = montab::Cs(CS_CONSOLE_NUMBER) == 0 ? TT_CM_CLOCK_INPUT_1 : TT_CM_CLOCK_INPUT_2;
    // Unlike the page refresh, this passes -1 on as well, so moving the clock away from the 2TR IN
    // inputs enables the switches again.
    EnableSrc(MasterPairOf(montab::Cm(TT_CM_CLOCK_MASTER), montab::Cm(input)));
  }
}

void CF2trIn::OnConsoleStatus(int address) {
  // A pair with a SOURCE of 3 keeps its Fs, as on a source change.
  const int k = address - TT_CST_FS;
  // The pair range is tested before SourceOf is called, since k is a raw address difference and
  // can be negative or far too large.
  if (k >= 0 && k < TT_PAIRS && (k >= TT_SOURCE_PAIRS || SourceOf(k) < kTwoTrackSources)) ShowFs(k);
  if (address >= TT_CST_DEEMPHASIS && address < TT_CST_DEEMPHASIS + TT_PAIRS) ShowDeEmphasis(address - TT_CST_DEEMPHASIS);
}

// ---- Messages ---------------------------------------------------------------------------

ui::LRESULT CF2trIn::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int length = static_cast<int>(lParam);
  // lParam is a pointer only in the messages that report changed bits; elsewhere it is a length, a
  // state or a value, so this must not be dereferenced outside those cases.
  const auto* bit = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      PaintBehind(*this, dc);
      return 0;
    }
    // Returning 1 says the background is dealt with, so nothing is erased before WM_PAINT draws
    // it.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_VALUE_CHANGED: OnValueChanged(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      for (int x = a; x < a + length; ++x) OnConsoleSetup(x);
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      ForEachChangedBit(bit, -1, [&](int b) { OnConsoleSetupBit(a, b); });
      return 0;
    case WMU_AREA_COMMON_SETUP:
      for (int x = a; x < a + length; ++x) OnCommonSetup(x);
      return 0;
    case WMU_AREA_COMMON_SETUP_BIT:
      if (a == TT_CM_CONSOLE) OnCommonSetup(a);
      return 0;
    // Both status messages take the same path: which image is read depends on the pair's cached
    // console, not on the message that arrived.
    case WMU_AREA_CONSOLE_STATUS_1:
    case WMU_AREA_CONSOLE_STATUS_2:
      for (int x = a; x < a + length; ++x) OnConsoleStatus(x);
      return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    case WMU_AREA_ENGINE_SETUP:
    case WMU_JOG: return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
