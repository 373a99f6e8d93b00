/*
 * Builds the talkback page and keeps it in step with the console data. The input switches and the
 * bus assignment live in Console Setup A, while TB OUT with its source lives in the common setup,
 * so the two sides have separate readers, writers and messages. A click goes to OnClick, which
 * only writes to the store; the Show methods set the buttons from stored bytes on a page refresh
 * or when WindowProc receives a change message. The ids, bit numbers and button arrays run in the
 * same order, and the arithmetic in both directions relies on it.
 */
#include "screens/monitor/monitor/talkback_page.h"

#include <cstdio>
#include <utility>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/accessors/patch_accessors.h"
#include "data/link/link_message.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr int kTalkbackTitleFont = 9;
constexpr int kTalkbackButtonFont = 15;
constexpr int kTalkbackMeterScale = 1;
constexpr int kTalkbackStripType = 1;
constexpr int kTalkbackOnBit = 0;
// The switch byte holds both inputs in pairs of neighbouring bits, with the input number 0 or 1
// added: bits 2-3, 4-5 and 6-7. Bit 0 is shared by the whole talkback.
constexpr int kTalkback48VBit = 2;      // + input
constexpr int kTalkbackGlyphBit = 4;    // + input
constexpr int kTalkbackLevelBit = 6;    // + input: 1 +10 dB, 0 -44 dB
constexpr int kTalkbackStereoBit = 0;
constexpr int kTalkbackMonitorBBit = 2;
constexpr int kTalkbackSourceMask = 0x03;
constexpr int kTalkbackOutOnBit = 2;
// Clears bits 0 and 2, the STEREO and MONITOR B assignments, so 0x07 becomes 0x02. It must change
// together with those two bit constants.
constexpr uint8_t kTalkbackClearMask = 0xFA;   // CLEAR ALL keeps the bits of 209 it does not own
constexpr int kTalkbackGridTop = 76;
constexpr int kTalkbackMixX[2] = {106, 182};
constexpr int kTalkbackMatrixX = 269;
// Exclusive upper ends of consecutive channel ranges: 0-47 for MIX, 48-71 for MATRIX and 72-75 for
// STEREO.
constexpr int kTalkbackSelectedMixes = 48, kTalkbackSelectedMatrices = 72, kTalkbackSelectedOutputs = 76;
constexpr ui::COLORREF kTalkbackPanelColour = 0x737373;
constexpr ui::COLORREF kTalkbackRuleGrey = 0x808080;
constexpr ui::Rect kTalkbackAssignRect{406, 72, 760, 417};
constexpr const char* kTalkbackSourceCaptions[3] = {"CONSOLE 1", "CONSOLE 2", "CONSOLE 1+2"};

}  // namespace

CFTalkback::CFTalkback() = default;

// The body runs before the members are destroyed, so the controls are still alive as objects while
// the window is taken down.
CFTalkback::~CFTalkback() { Destroy(); }

CCButton* CFTalkback::Button(ui::UINT id) { return dynamic_cast<CCButton*>(FindDescendant(id)); }

// ---- Creation ---------------------------------------------------------------------------

int CFTalkback::OnCreate() {
  CreateInput(0);
  CreateInput(1);
  CreateOut();
  CreateAssign();
  // Linked to a console its own panel owns the talkback inputs and TB OUT; the assignment
  // stays the editor's. Decided once: the link does not change under a page.
  const CSystemData* sd = montab::Store();
  // Without a store the link state is unknown and the controls stay enabled; OnClick then returns
  // before writing.
  if (sd && !sd->IsVirtualCmuActive()) {
    for (Input& in : m_aInput) {
      for (CCButton* b : {&in.phantom, &in.glyph, &in.high, &in.low}) b->SetEnable(false);
    }
    for (CCButton* b : {&m_On, &m_OutOn, &m_aSource[0], &m_aSource[1], &m_aSource[2]}) b->SetEnable(false);
    // The title bar is made of parts, so its select button and channel label are each disabled on
    // their own.
    m_OutTitle.SelButton().SetEnable(false);
    m_OutTitle.ChannelLabel().SetEnable(false);
  }
  return 0;
}

void CFTalkback::CreateInput(int k) {
  Input& in = m_aInput[static_cast<size_t>(k)];
  const int top = k == 0 ? 72 : 252;
  const ui::UINT n = static_cast<ui::UINT>(k);
  auto toggle = [](CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, r, parent, id, BUTTON_TOGGLE, true, ui::kWhite, 0)->SetFont(kTalkbackButtonFont);
  };
  // The colour is the panel's face from its first paint on.
  in.panel.SetFrameColour(kTalkbackPanelColour);
  in.panel.Create(k == 0 ? "TALKBACK 1" : "TALKBACK 2", {19, top, 217, top + 165}, this, CONTROL_ID_NONE,
                  GROUP_FILL_COLOUR_FRAMED)
      ->SetTitleFont(kTalkbackTitleFont);
  in.meterPanel.Create(nullptr, {8, 20, 58, 158}, &in.panel, CONTROL_ID_NONE, GROUP_FILL_COLOUR_FRAMED);
  // The meter, strip and buttons take a panel as parent, so each panel has to be created before
  // them, and their rectangles count from that panel's corner.
  m_aMeter[static_cast<size_t>(k)].Create({4, 5}, &in.meterPanel, TB_METER_FIRST + n, METER_NO_SOURCE, kTalkbackMeterScale, 0);
  m_aStrip[static_cast<size_t>(k)].Create({17, 5}, &in.meterPanel, 0, kTalkbackStripType, false, false);
  toggle(in.phantom, "+48V", {66, 45, 123, 62}, &in.panel, TB_48V + n);
  toggle(in.glyph, "\x12\x13", {126, 45, 183, 62}, &in.panel, TB_GLYPH + n);
  in.levelPanel.Create("INPUT LEVEL", {72, 72, 165, 157}, &in.panel, CONTROL_ID_NONE, GROUP_FILL_COLOUR_FRAMED)
      ->SetTitleFont(kTalkbackTitleFont);
  // The level ids go in pairs per input: offsets 0 and 1 are +10dB and -44dB of the first, 2 and 3
  // those of the second. OnClick takes the pair apart again.
  in.high.Create("+10dB", ui::WS_VISIBLE | WS_GROUP, {19, 26, 76, 47}, &in.levelPanel, TB_LEVEL_HIGH + 2 * n, BUTTON_RADIO,
                 true, ui::kWhite, 0)
      ->SetFont(kTalkbackButtonFont);
  in.low.Create("-44dB", ui::WS_VISIBLE, {19, 53, 76, 74}, &in.levelPanel, TB_LEVEL_HIGH + 2 * n + 1, BUTTON_RADIO, true,
                ui::kWhite, 0)
      ->SetFont(kTalkbackButtonFont);
}

void CFTalkback::CreateOut() {
  m_OnPanel.SetFrameColour(kTalkbackPanelColour);
  m_OnPanel.Create("TB", {250, 105, 371, 176}, this, CONTROL_ID_NONE, GROUP_FILL_COLOUR_FRAMED)->SetTitleFont(kTalkbackTitleFont);
  m_On.Create("OFF", ui::WS_VISIBLE, {11, 26, 108, 60}, &m_OnPanel, TB_ON, BUTTON_TOGGLE, true, ui::kWhite, 0)
      ->SetFont(kTalkbackButtonFont);
  m_OutPanel.SetFrameColour(kTalkbackPanelColour);
  m_OutPanel.Create("TB OUT", {250, 253, 371, 418}, this, CONTROL_ID_NONE, GROUP_FILL_COLOUR_FRAMED)
      ->SetTitleFont(kTalkbackTitleFont);
  m_OutTitle.Create({11, 18}, &m_OutPanel, TB_OUT_TITLE, true, false, TITLE_TALKBACK, 0, 0);
  m_OutOn.Create("OFF", ui::WS_VISIBLE, {11, 43, 108, 77}, &m_OutPanel, TB_OUT_ON, BUTTON_TOGGLE, true, ui::kWhite, 0)
      ->SetFont(kTalkbackButtonFont);
  m_aLabel[0].Create("SOURCE SELECT", {11, 86, 108, 98}, &m_OutPanel, CONTROL_ID_NONE)->SetFont(kTalkbackTitleFont);
  for (size_t k = 0; k < m_aSource.size(); ++k) {
    const int top = 103 + 18 * static_cast<int>(k);
    // The first source button opens the radio group. The ids follow the stored source number, so
    // CONSOLE 1+2 is offset 2 and is stored as 2.
    m_aSource[k].Create(kTalkbackSourceCaptions[k], ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u), {11, top, 108, top + 16},
                        &m_OutPanel, TB_SOURCE + static_cast<ui::UINT>(k), BUTTON_RADIO, true, ui::kWhite, 0)
        ->SetFont(kTalkbackButtonFont);
  }
}

void CFTalkback::CreateAssign() {
  // See-through: the page paints the panel's face and the rules around the captions.
  m_AssignPanel.Create("ASSIGN", kTalkbackAssignRect, this, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED)
      ->SetTitleFont(kTalkbackTitleFont);
  auto toggle = [this](CCButton& b, const char* text, const ui::Rect& r, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, r, &m_AssignPanel, id, BUTTON_TOGGLE, true, ui::kWhite, 0)->SetFont(kTalkbackButtonFont);
  };
  toggle(m_Stereo, "STEREO", {14, 200, 88, 227}, TB_STEREO);
  toggle(m_MonitorB, "MONITOR B", {14, 273, 88, 300}, TB_MONITOR_B);
  m_aLabel[1].Create("MIX", {162, 60, 193, 72}, &m_AssignPanel, CONTROL_ID_NONE)->SetFont(kTalkbackTitleFont);
  m_aLabel[2].Create("MATRIX", {277, 60, 325, 72}, &m_AssignPanel, CONTROL_ID_NONE)->SetFont(kTalkbackTitleFont);
  char caption[4];
  for (int n = 0; n < montab::GRID_MIXES; ++n) {
    // The width of two pads single digits with a space; two characters and the terminator fit the
    // four-byte buffer.
    std::snprintf(caption, sizeof caption, "%2d", n + 1);
    // Splits the number into a block and a place within it, filling two columns row by row. With
    // blocks of 24, MIX 27 has n = 26: block 1, k = 2, so column 0 of row 1.
    const int k = n % montab::GRID_BLOCK_SIZE;
    toggle(m_aMix[static_cast<size_t>(n)], caption,
           montab::GridRect(kTalkbackMixX[n / montab::GRID_BLOCK_SIZE], kTalkbackGridTop, k % 2, k / 2),
           TB_MIX_FIRST + static_cast<ui::UINT>(n));
  }
  for (int m = 0; m < montab::GRID_MATRICES; ++m) {
    std::snprintf(caption, sizeof caption, "%2d", m + 1);
    toggle(m_aMatrix[static_cast<size_t>(m)], caption, montab::GridRect(kTalkbackMatrixX, kTalkbackGridTop, m % 2, m / 2),
           TB_MATRIX_FIRST + static_cast<ui::UINT>(m));
  }
  m_ClearAll.Create("CLEAR ALL", ui::WS_VISIBLE, {252, 314, 332, 334}, &m_AssignPanel, TB_CLEAR_ALL, BUTTON_MOMENTARY, true,
                    ui::kWhite, 0)
      ->SetFont(kTalkbackButtonFont);
}

// ---- Shows ------------------------------------------------------------------------------

void CFTalkback::ShowInputs() {
  // One read serves every button here, so they all show the same moment. A byte of 0x45 means
  // talkback on, +48V on input 1, +10dB on input 1 and -44dB on input 2.
  const int b = montab::Cs(TB_CS_SWITCHES);
  for (int k = 0; k < 2; ++k) {
    Input& in = m_aInput[static_cast<size_t>(k)];
    in.phantom.SetState((b >> (kTalkback48VBit + k)) & 1, false);
    in.glyph.SetState((b >> (kTalkbackGlyphBit + k)) & 1, false);
    const int high = (b >> (kTalkbackLevelBit + k)) & 1;
    in.high.SetState(high, false);
    // Both level buttons come from a single bit, so exactly one of them is lit.
    in.low.SetState(1 - high, false);
  }
  montab::ShowOnOff(m_On, (b >> kTalkbackOnBit) & 1);
}

void CFTalkback::ShowOut() {
  // Source and on bit share this common setup byte: 0x06 shows TB OUT on with CONSOLE 1+2
  // selected.
  const int b = montab::Cm(TB_CM_OUT);
  montab::ShowOnOff(m_OutOn, (b >> kTalkbackOutOnBit) & 1);
  // A source of 3 lights none.
  for (size_t k = 0; k < m_aSource.size(); ++k)
    m_aSource[k].SetState(static_cast<int>(k) == (b & kTalkbackSourceMask) ? 1 : 0, false);
}

void CFTalkback::ShowOutPort() {
  char text[DISPLAY_NAME_SIZE];
  montab::OutputPortOf(TALKBACK_OUT_ID, text, sizeof text);
  m_OutTitle.SetChannelText(text);
}

void CFTalkback::ShowAssignByte(int address) {
  const int b = montab::Cs(address);
  // This byte has to be caught before the loop. It carries two separate switches and not eight
  // buses, and would otherwise be taken for a row of grid buttons.
  if (address == TB_CS_ASSIGN_STEREO) {
    m_Stereo.SetState((b >> kTalkbackStereoBit) & 1, false);
    m_MonitorB.SetState((b >> kTalkbackMonitorBBit) & 1, false);
    return;
  }
  for (int bit = 0; bit < 8; ++bit) {
    const int on = (b >> bit) & 1;
    // Eight buses to a byte, lowest bit first: bit 5 of the third MIX byte is index 21, the button
    // for MIX 22. The index is not checked, so callers must pass an address inside the assignment
    // block.
    if (address < TB_CS_ASSIGN_MATRIX) m_aMix[static_cast<size_t>(8 * (address - TB_CS_ASSIGN) + bit)].SetState(on, false);
    else m_aMatrix[static_cast<size_t>(8 * (address - TB_CS_ASSIGN_MATRIX) + bit)].SetState(on, false);
  }
}

void CFTalkback::OnPageRefresh() {
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  ShowInputs();
  ShowOut();
  ShowOutPort();
  // Walks the whole block, so the STEREO and MONITOR B buttons are brought up to date along with
  // both grids.
  for (int a = TB_CS_ASSIGN; a < TB_CS_ASSIGN + TB_CS_ASSIGN_BYTES; ++a) ShowAssignByte(a);
  GetSkinHost().RegisterPageFocus(&m_On, 0);
}

// ---- Writes -----------------------------------------------------------------------------

void CFTalkback::OnClick(ui::UINT id, int state) {
  CSystemData* sd = montab::Store();
  // Nothing is written without a store. The branches below do not redraw either; the display
  // follows through the change messages.
  if (!sd) return;
  if (id == TB_48V || id == TB_48V + 1) {
    montab::WriteCsBit(TB_CS_SWITCHES, kTalkback48VBit + static_cast<int>(id - TB_48V), state);
  } else if (id == TB_GLYPH || id == TB_GLYPH + 1) {
    montab::WriteCsBit(TB_CS_SWITCHES, kTalkbackGlyphBit + static_cast<int>(id - TB_GLYPH), state);
  } else if (id >= TB_LEVEL_HIGH && id < TB_LEVEL_HIGH + 4) {
    // Half the offset is the input and the remainder is the level. Offset 3 is -44dB on input 2,
    // which writes 0 to bit 7; both buttons of a pair write the same bit with opposite values.
    const int r = static_cast<int>(id - TB_LEVEL_HIGH);
    montab::WriteCsBit(TB_CS_SWITCHES, kTalkbackLevelBit + r / 2, r % 2 == 0 ? 1 : 0);
  } else if (id == TB_ON) {
    montab::WriteCsBit(TB_CS_SWITCHES, kTalkbackOnBit, state);
  } else if (id == TB_OUT_ON) {
    sd->SetCommonSetupBit(TB_CM_OUT, kTalkbackOutOnBit, state ? 1 : 0);
  } else if (id >= TB_SOURCE && id < TB_SOURCE + 3) {
    // Replaces only the source bits and keeps the rest of the byte. With 0x05 stored (on, CONSOLE
    // 2), choosing CONSOLE 1+2 gives 0x06, so TB OUT stays on.
    sd->SetCommonSetupByte(TB_CM_OUT, (montab::Cm(TB_CM_OUT) & ~kTalkbackSourceMask) | static_cast<int>(id - TB_SOURCE));
  } else if (id == TB_STEREO) {
    montab::WriteCsBit(TB_CS_ASSIGN_STEREO, kTalkbackStereoBit, state);
  } else if (id == TB_MONITOR_B) {
    montab::WriteCsBit(TB_CS_ASSIGN_STEREO, kTalkbackMonitorBBit, state);
  } else if (id >= TB_MIX_FIRST && id < TB_MIX_FIRST + montab::GRID_MIXES) {
    const int n = static_cast<int>(id - TB_MIX_FIRST);
    // The reverse of the sum in ShowAssignByte: MIX 22 is n = 21, byte 2, bit 5.
    montab::WriteCsBit(TB_CS_ASSIGN + n / 8, n % 8, state);
  } else if (id >= TB_MATRIX_FIRST && id < TB_MATRIX_FIRST + montab::GRID_MATRICES) {
    const int m = static_cast<int>(id - TB_MATRIX_FIRST);
    montab::WriteCsBit(TB_CS_ASSIGN_MATRIX + m / 8, m % 8, state);
  } else if (id == TB_CLEAR_ALL) {
    uint8_t bytes[TB_CS_ASSIGN_BYTES] = {};
    // The block is read first for the sake of its last byte, whose other bits have to survive the
    // write.
    sd->GetConsoleSetupStr(TB_CS_ASSIGN, bytes, TB_CS_ASSIGN_BYTES, 0);
    // Stops one short of the end: the bytes before the last hold nothing but assignments and can
    // go to zero, while the last one is masked.
    for (int k = 0; k + 1 < TB_CS_ASSIGN_BYTES; ++k) bytes[k] = 0;
    bytes[TB_CS_ASSIGN_BYTES - 1] &= kTalkbackClearMask;
    // Writes the block back in one call instead of one write for each bus.
    sd->SetConsoleSetupStr(TB_CS_ASSIGN, bytes, TB_CS_ASSIGN_BYTES, 0);
  }
}

// ---- Changes ----------------------------------------------------------------------------

void CFTalkback::OnConsoleSetupBit(int address, int) {
  // The bit number is not needed, because the Show methods read the whole byte again. Addresses
  // other than the switch byte are passed on, where the assignment block is picked out.
  if (address == TB_CS_SWITCHES) ShowInputs();
  else OnConsoleSetup(address);
}

// Byte 196 follows its bit writes and the refresh only.
void CFTalkback::OnConsoleSetup(int address) {
  // Changed ranges may reach outside the assignment block. This test also keeps the array index in
  // ShowAssignByte within bounds.
  if (address >= TB_CS_ASSIGN && address < TB_CS_ASSIGN + TB_CS_ASSIGN_BYTES) ShowAssignByte(address);
}

void CFTalkback::OnSelectedOutput(int channel) {
  CCButton* target = nullptr;
  // Subtracting the start of the range gives the button: channel 50 is index 2, MATRIX 3. The four
  // channels 72-75 share the one STEREO button, and a negative channel matches nothing.
  if (channel >= 0 && channel < kTalkbackSelectedMixes) target = &m_aMix[static_cast<size_t>(channel)];
  else if (channel >= kTalkbackSelectedMixes && channel < kTalkbackSelectedMatrices)
    target = &m_aMatrix[static_cast<size_t>(channel - kTalkbackSelectedMixes)];
  else if (channel >= kTalkbackSelectedMatrices && channel < kTalkbackSelectedOutputs) target = &m_Stereo;
  // A channel past the outputs moves no focus.
  if (target) target->TakeFocus();
}

// ---- Paint ------------------------------------------------------------------------------

void CFTalkback::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  const ui::Rect& p = kTalkbackAssignRect;
  // Goes over the background and under the rules, so the order of the three steps matters. The
  // ASSIGN panel has no fill of its own, which is why its face is painted here.
  dc.FillSolidRect(p, kTalkbackPanelColour);
  // Engraved rules on both sides of the MIX and MATRIX captions: grey above white.
  for (auto [x0, x1] : {std::pair{104, 160}, std::pair{192, 243}, std::pair{267, 275}, std::pair{323, 330}}) {
    // The second pass paints grey over the white row of the first. What remains is grey on rows 63
    // and 64 and white on row 65.
    for (int y : {63, 64}) {
      dc.FillSolidRect({p.left + x0, p.top + y, p.left + x1, p.top + y + 1}, kTalkbackRuleGrey);
      dc.FillSolidRect({p.left + x0, p.top + y + 1, p.left + x1, p.top + y + 2}, ui::kWhite);
    }
  }
}

// ---- Messages ---------------------------------------------------------------------------

ui::LRESULT CFTalkback::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  // Meaningful only for the setup bit message; elsewhere lParam is a length or a button state and
  // must not be followed.
  const auto* bit = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    // The pointer may be null, in which case bit 0 is passed along.
    case WMU_AREA_CONSOLE_SETUP_A_BIT: OnConsoleSetupBit(a, bit ? bit->bit : 0); return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      // Takes each address of the range in turn, since one message can span several assignment
      // bytes.
      for (int x = a; x < a + static_cast<int>(lParam); ++x) OnConsoleSetup(x);
      return 0;
    case WMU_AREA_COMMON_SETUP:
      // Checks whether the byte lies in the half-open range from a to a plus the length, so a
      // block change that merely passes over it also counts.
      if (a <= TB_CM_OUT && TB_CM_OUT < a + static_cast<int>(lParam)) ShowOut();
      return 0;
    case WMU_AREA_COMMON_SETUP_BIT:
      if (a == TB_CM_OUT) ShowOut();
      return 0;
    case WMU_AREA_PATCH:
      // The port text is looked up again only when the changed range touches the output ports.
      if (montab::TouchesOutputPorts(a, static_cast<int>(lParam))) ShowOutPort();
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelectedOutput(a); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
