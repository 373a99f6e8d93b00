/*
 * Runs a panel of two sides, each with the gain, switches, meter and names of an input port.
 * SetSlot chooses by panel type which controls a side shows; SetChannel then arranges both sides
 * for a pair or for two single channels and relies on the types and shown flags SetSlot left. The
 * Show methods bring stored values of the ports in `port` to the controls. Clicks and knob changes
 * are relayed to the parent, while the short name is edited here through a popup. The Next methods
 * work out where a cursor key leads, passing over hidden controls.
 */
#include "sections/unit/unit_parm.h"

#include <algorithm>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "controls/text/value_texts.h"
#include "data/accessors/param_access.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/io/card_models.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kSideOffset = 64;
constexpr int kUnitPageShorter = 50;
constexpr ui::COLORREF kPanelGrey = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kShortNameBack = ui::RGB(231, 255, 255);
constexpr int kNoAssignFont = 9;
constexpr int kKnobNameFont = 9;
constexpr int kDbFont = 0;
constexpr int kShortNameFont = 15;
constexpr int kDeEmphasisFont = 5;
constexpr int kPortNameFont = 0;
constexpr int kChannelNameFont = 11;
constexpr int kOutputNameFont = 13;
constexpr int kStripType = 3;
constexpr int kMeterScale = 2;
constexpr int kKnobScale = 11;
constexpr const char* kGlyphs = "\x12\x13";
constexpr const char* kDeEmphasisText = "De-\nEMP";
constexpr int kPortNameLength = 4;
constexpr int kNameEditMode = 8;

// The display functions the panel's details depend on.
constexpr int kOutputInsert = 9;
constexpr int kInputInsert = 17;
constexpr int kUnitPages = 5;

// Ports and patch sinks.
constexpr int kUnitPorts = 320;
constexpr int kPortsPerUnit = 32;
// Ports 320 to 331 have their gains written to the console setup by SetGain; those from 332 to 371
// also count as having a gain, whatever PortGainAddress says.
constexpr int kDigitalInputs = 320, kDigitalInputsEnd = 332, kGainPortsEnd = 372;
constexpr int kInsertReturns = 112;     // patch sinks 112-223: input insert returns
constexpr int kOutputSinks = 224;       // patch sinks 224-299: output insert returns
constexpr int kPatchSinks = 300;
constexpr int kPatchSources = 148;      // Patch byte of sink 0's source word

// Layout of one side by UnitPanelType: "NO"/"ASSIGN", meters, A and B, +48V, second switch,
// knob scale (0 none, 11 or 12), "dB", short name, de-emphasis (a DeEmphasisRule).
struct TypeRow {
  bool noAssign, meters, ab, phantom, glyph;
  int knob;
  bool db, shortName;
  int deEmphasis;
};
// Indexed by the panel type, so the order of the rows must follow UnitPanelType. The knob number
// only decides whether the knob shows and which lower caption it gets: 11 gives -68, 12 gives -20.
constexpr std::array<TypeRow, UNIT_PANEL_TYPES> kTypes = {{
    {true, false, false, false, false, 0, false, false, 0},
    {false, true, true, true, true, 11, true, true, 0},
    {false, true, false, false, true, 12, true, false, 1},
    {false, false, false, false, false, 0, false, false, 0},   // unused: nothing changes
    {false, true, false, false, false, 0, false, false, 0},
    {false, true, false, false, true, 12, true, true, 0},
    {false, true, false, false, true, 12, true, true, 2},
    {false, true, false, false, false, 12, true, false, 0},
    {false, true, false, true, true, 11, true, true, 0},
}};

CSystemData* Store() { return CSystemData::Instance(); }

int DisplayFunction() {
  const CSystemData* sd = Store();
  return sd ? sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK : 0;
}

bool OnlineThroughConsole() {
  const CSystemData* sd = Store();
  return sd && sd->m_byOwnId.load() == LINK_ID_PC_CONSOLE && !sd->m_bOffline.load();
}

bool IsUnitPort(int p) { return p >= 0 && p < kUnitPorts; }
bool HasGain(int p) { return (p >= kDigitalInputs && p < kGainPortsEnd) || PortGainAddress(p) >= 0; }
// Only the two-input cards and the mic/line card have +48V switches.
bool HasPhantom(int p) {
  if (!IsUnitPort(p)) return false;
  const int card = GetPortCardType(p);
  return card == CARD_VNR2_MLAB || card == CARD_VNR2_ML || card == CARD_VNR4_MLF;
}

ui::Rect Box(int x, int y, int w, int h) { return ui::Rect::FromSize(x, y, w, h); }

// A control's own shown flag. The layouts follow what a side's type showed, not whether the
// page is on screen: a function's first refresh runs while its page is still hidden.
bool ShownItself(const ui::Window& w) { return (w.GetStyle() & ui::WS_VISIBLE) != 0; }

}  // namespace

CCUnitParm::CCUnitParm() = default;

CCUnitParm::~CCUnitParm() {
  // The popup was opened with this panel as its owner, so it is deleted first, while the panel's
  // window still exists.
  m_pNamePopup.reset();
  Destroy();
}

CCUnitParm* CCUnitParm::Create(int x, int y, ui::Window* parent, ui::UINT id, int mode) {
  // Mode and id are stored before the window is created because OnCreate reads both.
  m_nMode = mode;
  m_nId = id;
  // The unit pages hide the pair button and the channel names at the foot, so the panel is 50
  // pixels lower there. The function is read once: a later change does not alter the height.
  const int height = UNIT_PARM_HEIGHT - (DisplayFunction() == kUnitPages ? kUnitPageShorter : 0);
  ui::Window::Create(parent, Box(x, y, UNIT_PARM_WIDTH, height), id);
  return IsCreated() ? this : nullptr;
}

int CCUnitParm::OnCreate() {
  m_Pair.Create({53, 182}, this, m_nId + UNIT_PARM_PAIR, false);
  // This strip is shared by the two sides. It starts hidden; the compact layout shows it below,
  // and SetChannel shows it between the two meters of a pair in place of the sides' own strips.
  m_CentreStrip.Create({49, 21}, this, 0, kStripType, false, false)->Show(false);
  m_CentreStrip.SetDlgCtrlID(UNIT_PARM_CENTRE_STRIP_ID);
  for (int s = 0; s < 2; ++s) {
    const int x0 = s ? 64 : 2;
    const int x1 = s ? 126 : 59;
    m_aSide[static_cast<size_t>(s)].no.Create("NO", {x0, 88, x1, 104}, this, CONTROL_ID_NONE)->SetFont(kNoAssignFont);
    m_aSide[static_cast<size_t>(s)].assign.Create("ASSIGN", {x0, 104, x1, 120}, this, CONTROL_ID_NONE)->SetFont(kNoAssignFont);
  }
  m_GainGang.Create("GAINGANG", ui::WS_VISIBLE, {1, 0, 63, 16}, this, m_nId + UNIT_PARM_GAIN_GANG, BUTTON_TOGGLE, true,
                    ui::kWhite, ui::kBlack);
  CreateSide(0);
  m_AbLink.Create("A/BLINK", ui::WS_VISIBLE, {65, 0, 127, 16}, this, m_nId + UNIT_PARM_AB_LINK, BUTTON_TOGGLE, true,
                  ui::kWhite, ui::kBlack);
  CreateSide(1);
  m_anCardModel = {255, 255};
  port = {UNIT_PARM_NO_PORT, UNIT_PARM_NO_PORT};
  if (m_nMode == UNIT_PARM_COMPACT) {
    // The 2TR IN page: one meter strip between two meters, no buttons but the second switch.
    m_CentreStrip.MoveTo({52, 22}, false, false)->Show(true);
    for (int s = 0; s < 2; ++s) {
      Side& d = m_aSide[static_cast<size_t>(s)];
      const int o = s ? 65 : 0;
      d.meter.MoveTo({s ? 76 : 38, 22});
      d.glyph.SetRect(s ? ui::Rect{98, 74, 124, 90} : ui::Rect{3, 74, 29, 90}, false);
      d.knob.MoveTo({1 + o, 91}, {13 + o, 132}, false);
      d.knob.SetCaptions("+10", "-20");
      d.db.MoveTo({45 + o, 139}, false);
      // Asked once here, at creation. ApplyType asks again when it lays out a type whose rule is
      // DEEMPHASIS_ONLINE.
      d.deEmphasis.MoveTo({s ? 99 : 3, 21}, false)->Show(OnlineThroughConsole());
      d.portName.MoveTo({s ? 65 : 1, 164}, false);
      for (CCButton* b : {&d.a, &d.b, &d.phantom}) b->Show(false);
      for (CCLabel* l : {&d.shortName, &d.channelName, &d.no, &d.assign}) l->Show(false);
      d.strip.Show(false);
    }
    m_GainGang.Show(false);
    m_AbLink.Show(false);
    m_Pair.Show(false);
  }
  return 0;
}

void CCUnitParm::CreateSide(int s) {
  Side& d = m_aSide[static_cast<size_t>(s)];
  const int ox = s ? kSideOffset : 0;
  // A control's id is the panel id plus the side base plus the control's offset. Control takes the
  // same sum apart, so a new control that is to take the focus needs a case there as well.
  const ui::UINT base = m_nId + static_cast<ui::UINT>(UNIT_PARM_SIDE_BASE[s]);
  d.meter.Create({ox + 1, 21}, this, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, 0);
  d.strip.Create({ox + 15, 21}, this, 0, kStripType, false, false);
  d.strip.SetDlgCtrlID(base + UNIT_PARM_METER_STRIP);
  auto button = [&](CCButton& b, const char* text, const ui::Rect& r, int offset) {
    b.Create(text, ui::WS_VISIBLE, r, this, base + static_cast<ui::UINT>(offset), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  };
  button(d.a, "A", {ox + 36, 21, ox + 56, 37}, UNIT_PARM_A);
  button(d.b, "B", {ox + 36, 38, ox + 56, 54}, UNIT_PARM_B);
  button(d.phantom, "48V", {ox + 33, 57, ox + 59, 73}, UNIT_PARM_48V);
  button(d.glyph, kGlyphs, {ox + 33, 74, ox + 59, 90}, UNIT_PARM_GLYPH);
  d.knob.Create({ox + 2, 91, ox + 61, 132}, {ox + 12, 132, ox + 43, 147}, this, base + UNIT_PARM_KNOB, UNIT_PARM_GAIN_MAX,
                kKnobScale);
  d.knob.SetNameFont(kKnobNameFont)->SetCaptions("+10", "-68");
  d.db.Create("dB", {ox + 45, 139, ox + 60, 149}, this, CONTROL_ID_NONE)->SetFont(kDbFont);
  d.shortName.Create("", {ox + 1, 149, ox + 63, 163}, this, base + UNIT_PARM_SHORT_NAME)->SetFont(kShortNameFont)
      ->SetBackColour(kShortNameBack)->SetFrame(true)->SetFocusable(true, true)->SetTextSource(TEXTSRC_LOW_GLYPHS, 0);
  d.deEmphasis.Create(" ", {ox + 35, 20, ox + 61, 46}, this, CONTROL_ID_NONE)->SetFont(kDeEmphasisFont)
      ->SetBackColour(ui::kBlack)->SetStaticEdge(true);
  d.portName.Create("", {ox + 1, 164, ox + 62, 177}, this, CONTROL_ID_NONE)->SetFont(kPortNameFont)
      ->SetBackColour(ui::kBlack)->SetStaticEdge(true);
  d.channelName.Create("", s ? ui::Rect{75, 180, 122, 202} : ui::Rect{3, 180, 50, 202}, this, CONTROL_ID_NONE)
      ->SetFont(kChannelNameFont)->SetBackColour(ui::kBlack)->SetStaticEdge(true);
}

// ---- Layout -----------------------------------------------------------------------------

void CCUnitParm::ApplyType(int s, int type, int cardModel) {
  Side& d = m_aSide[static_cast<size_t>(s)];
  const TypeRow& row = kTypes[static_cast<size_t>(type)];
  const bool unitPages = DisplayFunction() == kUnitPages;
  d.no.Show(row.noAssign);
  d.assign.Show(row.noAssign);
  // On the unit pages a two-input card has its inputs A and B on the two sides, so neither meter
  // is shown at this point; SwapMeters can then show the one of either input.
  const bool meters = row.meters && !(unitPages && type == UNIT_PANEL_TWO_INPUT_CARD);
  d.meter.Show(meters);
  d.strip.Show(meters);
  d.a.Show(row.ab);
  d.b.Show(row.ab);
  d.phantom.Show(row.phantom);
  d.glyph.Show(row.glyph);
  d.knob.Show(row.knob != 0);
  if (row.knob) d.knob.SetCaptions("+10", row.knob == kKnobScale ? "-68" : "-20");
  d.db.Show(row.db);
  d.shortName.Show(row.shortName);
  d.deEmphasis.Show(IsDeEmphasisShown(row.deEmphasis, cardModel));
  d.portName.Show(!row.noAssign);
  d.channelName.Show(true);
  if (type == UNIT_PANEL_NONE && !ShownItself(m_aSide[static_cast<size_t>(s ^ 1)].meter))
    m_CentreStrip.Show(false);
}

void CCUnitParm::SetSlot(int type, int sideArg, int cardModel) {
  // Only the low bit counts, so a sink number can be passed as it is: 113 means side 1.
  const int s = sideArg & 1;
  if (type < 0 || type >= UNIT_PANEL_TYPES) return;
  // The type is recorded even when it is UNIT_PANEL_UNCHANGED, which leaves the controls as they
  // were.
  m_anSideType[static_cast<size_t>(s)] = type;
  m_anCardModel[static_cast<size_t>(s)] = cardModel;
  if (type != UNIT_PANEL_UNCHANGED) ApplyType(s, type, cardModel);
  // An empty side takes the shared strip away even when the other side has a meter. SetChannel
  // shows it again for a pair unless both sides are empty.
  if (type == UNIT_PANEL_NONE) m_CentreStrip.Show(false);
  // Must follow ApplyType, which shows the channel names and, for some types, the A and B buttons
  // that this hides.
  if (DisplayFunction() == kUnitPages) ApplyUnitPageAdjustment();
  // A child cannot float above the page; raised above the panel's own controls instead.
  m_Pair.BringToTop();
  m_Pair.Invalidate(true);
}

// The two sides are inputs A and B of one port here, so side 0 keeps only its A button and side 1
// only its B. Linking or pairing the sides has no meaning for a single port, and those buttons go
// too.
void CCUnitParm::ApplyUnitPageAdjustment() {
  m_GainGang.Show(false);
  m_aSide[0].b.Show(false);
  m_AbLink.Show(false);
  m_aSide[1].a.Show(false);
  for (Side& d : m_aSide) d.channelName.Show(false);
  m_Pair.Show(false);
}

void CCUnitParm::SetChannel(int n) {
  if (n < 0 || n >= kPatchSinks) return;
  // Sinks are turned into channel numbers for the pair button. Insert returns start at 112, so
  // sink 130 is input channel 18; outputs start at 224, so sink 230 is output 6.
  if (DisplayFunction() == kInputInsert) {
    m_Pair.SetChannel(PAIR_INPUT, n >= kInsertReturns ? n - kInsertReturns : n);
  } else {
    m_Pair.SetChannel(PAIR_OUTPUT, n - kOutputSinks);
  }
  const bool paired = m_Pair.IsPaired();
  // A negative side type is read as row 0, which has no meters, so the index stays in the table.
  const bool meters[2] = {kTypes[static_cast<size_t>(std::max(0, SideType(0)))].meters,
                          kTypes[static_cast<size_t>(std::max(0, SideType(1)))].meters};
  if (paired) {
    // For a pair both meters move inwards around the shared strip, and side 0's switches go to the
    // left edge to make room. Side 1's A and B already stand to the right of its meter and stay
    // where they are.
    m_CentreStrip.MoveTo({51, 21}, false, false)->Show(!(SideType(0) == UNIT_PANEL_NONE && SideType(1) == UNIT_PANEL_NONE));
    for (Side& d : m_aSide) d.strip.Show(false);
    m_aSide[0].meter.MoveTo({36, 21});
    m_aSide[1].meter.MoveTo({74, 21});
    m_aSide[0].a.MoveTo({5, 21}, true);
    m_aSide[0].b.MoveTo({5, 38}, true);
    m_aSide[0].phantom.MoveTo({2, 57}, true);
    m_aSide[0].glyph.MoveTo({2, 74}, true);
    m_aSide[0].deEmphasis.MoveTo({2, 20}, true);
    m_aSide[1].phantom.MoveTo({96, 57}, true);
    m_aSide[1].glyph.MoveTo({96, 74}, true);
    m_aSide[1].deEmphasis.MoveTo({96, 20}, true);
    return;
  }
  m_CentreStrip.Show(false);
  for (int s = 0; s < 2; ++s) {
    Side& d = m_aSide[static_cast<size_t>(s)];
    const int ox = s ? kSideOffset : 0;
    d.meter.MoveTo({ox + 1, 21});
    // The strip follows its meter and not the type alone: the unit pages or SwapMeters may have
    // hidden a meter that the type has, and a strip without a meter must not appear.
    d.strip.MoveTo({ox + 15, 21}, true, false)->Show(meters[s] && ShownItself(d.meter));
    d.a.MoveTo({ox + 37, 21}, true);
    d.b.MoveTo({ox + 37, 38}, true);
    d.phantom.MoveTo({ox + 34, 57}, true);
    d.glyph.MoveTo({ox + 34, 74}, true);
    d.deEmphasis.MoveTo({ox + 34, 20}, true);
  }
}

void CCUnitParm::MoveLabels(bool beside) {
  // With `beside` the names leave the room from x 53 to 75 free, where the pair button stands.
  // Otherwise they are 64 pixels wide and spread into that room.
  m_aSide[0].channelName.SetRect(beside ? Box(1, 180, 52, 22) : Box(0, 180, 64, 22), true);
  m_aSide[1].channelName.SetRect(beside ? Box(75, 180, 52, 22) : Box(67, 180, 64, 22), true);
}

void CCUnitParm::ShowChannelName(int n) {
  const CSystemData* sd = Store();
  if (!sd || n < 0 || n >= kPatchSinks) return;
  char text[DISPLAY_NAME_SIZE] = "";
  // Even sinks go to side 0 and odd ones to side 1. The insert returns and the outputs start at
  // the even sinks 112 and 224, so a channel keeps its side in each range.
  CCLabel& label = m_aSide[static_cast<size_t>(n & 1)].channelName;
  if (DisplayFunction() == kInputInsert) {
    const int c = n >= kInsertReturns ? n - kInsertReturns : n;
    sd->GetInputChannelName(c, text, nullptr, c >= STEREO_HALF_FIRST ? 1 : 0);
    label.SetFont(kChannelNameFont);
  } else {
    sd->GetOutputChannelName(n - kOutputSinks, text, 0);
    label.SetFont(kOutputNameFont);
  }
  label.SetText(text);
}

void CCUnitParm::ShowPanel(bool show) {
  if (show) {
    ShowWindow(ui::Show::Normal);
    GetSkinHost().CollectMeterAddresses();
    // Set when the name editor was opened: if the panel was hidden meanwhile, the focus goes back
    // to the label that was clicked. The flag is cleared first, so this happens once for an opened
    // editor.
    if (m_bFocusRestorePending) {
      m_bFocusRestorePending = false;
      if (ui::Window* w = FindDescendant(m_nNameEditId)) {
        GetSkinHost().SetFocusId(m_nNameEditId);
        w->SetFocus();
      }
    }
    return;
  }
  const ui::UINT focused = GetSkinHost().GetFocusId();
  // Tested before the panel is hidden. The focus is handed on only when it was on one of this
  // panel's controls, so hiding the panel does not disturb a focus elsewhere.
  const bool inside = focused != static_cast<ui::UINT>(-1) && FindDescendant(focused) != nullptr;
  ShowWindow(ui::Show::Hide);
  if (inside) GetSkinHost().RestoreFocus();
}

// The glyph button is left out because it is switched separately by EnableGlyphButton. The short
// name also keeps its state, which OnLabelClick tests before it opens the editor.
void CCUnitParm::EnableSide(int side, bool enable) {
  Side& d = m_aSide[static_cast<size_t>(side & 1)];
  d.no.SetEnable(enable);
  d.assign.SetEnable(enable);
  for (CCButton* b : {&d.a, &d.b, &d.phantom}) b->SetEnable(enable);
  d.knob.SetEnable(enable, false);
}

void CCUnitParm::EnableGlyphButton(int side, bool enable) { m_aSide[static_cast<size_t>(side & 1)].glyph.SetEnable(enable); }

// ---- Port data --------------------------------------------------------------------------

int CCUnitParm::GetPortSwitch(int p) { return IsUnitPort(p) ? GetPortInputB(p) : 0; }
// Ports from 320 on are ignored here and read as 0 by GetPortSwitch, which ShowAB displays as
// input A.
void CCUnitParm::SetPortSwitch(int p, int value) {
  if (IsUnitPort(p)) SetPortInputB(param::EDIT_RECORD, p, value);
}
// Ports whose card has no +48V switch read as off, and Set48V ignores them, so a caller need not
// test the card.
int CCUnitParm::Get48V(int p, int ab) { return HasPhantom(p) ? GetPortPhantom(p, ab) : 0; }
void CCUnitParm::Set48V(int p, int value, int ab) {
  if (HasPhantom(p)) SetPortPhantom(p, value, ab);
}
int CCUnitParm::GetGlyphSwitch(int p, int ab) { return p == UNIT_PARM_NO_PORT ? 0 : GetPortSwitch2(0, p, ab); }
void CCUnitParm::SetGlyphSwitch(int p, int value, int ab) {
  if (p != UNIT_PARM_NO_PORT) SetPortSwitch2(0, p, value, ab);
}
int CCUnitParm::GetGain(int p, int ab) { return p != UNIT_PARM_NO_PORT && HasGain(p) ? GetPortGain(p, ab) & 0xFF : 0; }
void CCUnitParm::SetGain(int p, int step, int ab) {
  if (p == UNIT_PARM_NO_PORT || !HasGain(p)) return;
  if (p >= kDigitalInputs && p < kDigitalInputsEnd) {
    // A 2TR input's gain lives in the console's own setup: the image takes it from the echo.
    if (CSystemData* sd = Store())
      sd->SendConsoleSetupByte(CS_TWO_TRACK_GAINS + p - kDigitalInputs, (step - PORT_GAIN_OFFSET) & 0xFF, 0);
    return;
  }
  SetPortGain(p, step & 0xFF, ab);
}

// `name` needs room for five characters. It is emptied first, so a port without a card or a name
// address leaves an empty string and gives false. Trailing spaces of the stored name are kept.
bool CCUnitParm::GetPortShortName(int p, char* name, int ab) {
  name[0] = '\0';
  const CSystemData* sd = Store();
  const int address = IsUnitPort(p) && GetPortCardType(p) != CARD_NONE ? PortToUnitAddress(p, ab) : 0;
  if (!sd || address <= 0) return false;
  for (int k = 0; k < kPortNameLength; ++k) name[k] = static_cast<char>(sd->GetUnitByte(address + k));
  name[kPortNameLength] = '\0';
  return true;
}

// Exactly four characters are passed on, so `text` must hold that many and be padded with spaces;
// it needs no terminator. Ports without a card or a name address are left alone.
void CCUnitParm::WritePortName(int p, int ab, const char* text) {
  CSystemData* sd = Store();
  const int address = IsUnitPort(p) && GetPortCardType(p) != CARD_NONE ? PortToUnitAddress(p, ab) : 0;
  if (sd && address > 0) sd->SetUnitStr(address, text, kPortNameLength);
}

int CCUnitParm::IsDeEmphasis(int p) {
  const CSystemData* sd = Store();
  if (!sd) return 0;
  const int engine = sd->GetSelectedEngine();
  if (IsUnitPort(p)) {
    const int u = p / kPortsPerUnit;
    const int i = p % kPortsPerUnit;
    const int type = GetInputUnitType(u);
    // A slot covers eight ports, and unit types 6 and 8 have these cards four slots further on.
    // Port 77 is place 13 of unit 2, so its slot is 1, or 5 for those types.
    const int slot = (i >> 3) + (type == 6 || type == 8 ? 4 : 0);
    const int status = GetCardSlotStatus(u, slot, engine, 0);
    // In these two states the answer is 0 whatever the status bit says.
    if (status == 2 || status == 3) return 0;
    constexpr int kUnitStatusStride = 160, kUnitStatusFirst = 112;
    // One bit serves two neighbouring ports. For port 77 it is 160 * 2 + 112 + 4 * 1 + 2 = 438.
    return sd->GetEngineStatusBit(kUnitStatusStride * u + kUnitStatusFirst + 4 * ((i >> 3) & 3) + ((i & 7) >> 1), 1, engine);
  }
  if (p < kDigitalInputs || p >= kDigitalInputsEnd) return 0;
  constexpr int kAnalogPairs = 2, kDigitalStatus = 80, kConsoleFlip = 49;
  const int k = (p - kDigitalInputs) >> 1;
  // For the first two pairs the setup is asked first: when its low two bits are 0, the digital
  // status is not read.
  if (k < kAnalogPairs && (sd->GetConsoleSetupByte(CS_TWO_TRACK_IN + k, 0) & 3) == 0) return 0;
  // The common setup bit of the pair swaps the two consoles: with it set, console 1 reads the
  // status of console 0.
  const int console = (sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) & 1) ^ sd->GetCommonSetupBit(kConsoleFlip, k);
  return sd->GetConsoleStatusBit(kDigitalStatus + k, 1, console);
}

bool CCUnitParm::IsDeEmphasisShown(int rule, int cardModel) {
  switch (rule) {
    case DEEMPHASIS_ONLINE: return OnlineThroughConsole();
    case DEEMPHASIS_DIGITAL_CARD: return (CardFlags(cardModel) & CARD_FLAG_DIGITAL_FORMAT) != 0;
    default: return false;
  }
}

// A source is a two-byte word, so that of sink 112 starts at 148 + 224 = 372.
int CCUnitParm::PatchSourceAddress(int n) { return kPatchSources + 2 * n; }

// ---- Show operations --------------------------------------------------------------------

void CCUnitParm::ShowAB(int side, int flag) {
  Side& d = m_aSide[static_cast<size_t>(side & 1)];
  d.a.SetState(flag ? 0 : 1, false);
  d.b.SetState(flag ? 1 : 0, false);
}

void CCUnitParm::ShowABSelect(int side) {
  const int p = port[static_cast<size_t>(side & 1)];
  // Without a port the two buttons keep the state they had.
  if (p != UNIT_PARM_NO_PORT) ShowAB(side, GetPortSwitch(p));
}

void CCUnitParm::Show48V(int side, int ab) {
  m_aSide[static_cast<size_t>(side & 1)].phantom.SetState(Get48V(port[static_cast<size_t>(side & 1)], ab), false);
}

void CCUnitParm::ShowGlyphSwitch(int side, int ab) {
  m_aSide[static_cast<size_t>(side & 1)].glyph.SetState(GetGlyphSwitch(port[static_cast<size_t>(side & 1)], ab), false);
}

// Changes the button only, not the stored switch; Show48V is the method that fetches the port's
// value.
void CCUnitParm::Set48VButton(int side, int state) {
  CCButton& b = m_aSide[static_cast<size_t>(side & 1)].phantom;
  if (b.GetState() != state) b.SetState(state, false);
}

void CCUnitParm::SetGlyphButton(int side, int state) {
  CCButton& b = m_aSide[static_cast<size_t>(side & 1)].glyph;
  if (b.GetState() != state) b.SetState(state, false);
}

void CCUnitParm::ShowGain(int side, int ab) {
  const int step = GetGain(port[static_cast<size_t>(side & 1)], ab);
  CCKnob& knob = m_aSide[static_cast<size_t>(side & 1)].knob;
  // A stored byte past the knob's end shows the end and the table's last text.
  knob.SetName(GainText(step));
  knob.SetValue(std::min(step, UNIT_PARM_GAIN_MAX));
}

int CCUnitParm::GetGainKnob(int side) const { return m_aSide[static_cast<size_t>(side & 1)].knob.GetValue(); }

void CCUnitParm::ShowPortName(int side) {
  const CSystemData* sd = Store();
  char text[DISPLAY_NAME_SIZE] = "";
  int unassigned = 0;
  if (sd) sd->GetInputPortName(port[static_cast<size_t>(side & 1)], text, &unassigned);
  SetNameText(side, text);
}

void CCUnitParm::SetNameText(int side, const char* text) { m_aSide[static_cast<size_t>(side & 1)].portName.SetText(text); }

void CCUnitParm::ShowPortShortName(int side, int ab) {
  char name[kPortNameLength + 1];
  // The result needs no test: on failure the name is empty and the label goes blank.
  GetPortShortName(port[static_cast<size_t>(side & 1)], name, ab);
  m_aSide[static_cast<size_t>(side & 1)].shortName.SetText(name);
}

void CCUnitParm::ShowDeEmphasis(int side) {
  m_aSide[static_cast<size_t>(side & 1)].deEmphasis.SetText(IsDeEmphasis(port[static_cast<size_t>(side & 1)]) ? kDeEmphasisText
                                                                                                             : " ");
}

void CCUnitParm::ShowGainGang(int state) {
  m_GainGang.SetState(state, false);
  // A gang needs a gain on both sides. Ports 320 to 371 are accepted by number because they have a
  // gain without a card. The card models are those SetSlot recorded, so it has to run before this.
  const auto gainSource = [](int card, int p) { return card != CARD_NONE || (p >= kDigitalInputs && p < kGainPortsEnd); };
  m_GainGang.Show(gainSource(m_anCardModel[0], port[0]) && gainSource(m_anCardModel[1], port[1]));
}

void CCUnitParm::ShowAbLink(int state) {
  m_AbLink.SetState(state, false);
  // Linking A and B makes sense only when both sides have a card with two inputs, so one
  // single-input card hides the button.
  const auto twoInput = [](int card) { return card != CARD_NONE && (CardFlags(card) & CARD_FLAG_TWO_CHANNELS) != 0; };
  m_AbLink.Show(twoInput(m_anCardModel[0]) && twoInput(m_anCardModel[1]));
}

void CCUnitParm::SwapMeters(bool inputB) {
  for (int s = 0; s < 2; ++s) {
    // One side keeps its meter and strip and the other loses them: side 0 for input A, side 1 for
    // input B.
    const bool shown = (s == 1) == inputB;
    m_aSide[static_cast<size_t>(s)].meter.Show(shown);
    m_aSide[static_cast<size_t>(s)].strip.Show(shown);
  }
}

void CCUnitParm::SetSideMeterSource(int side, uint32_t meter, uint32_t hold) {
  m_aSide[static_cast<size_t>(side & 1)].meter.SetSource(meter, hold);
}

void CCUnitParm::SetChannelMeters(int n, int tab) {
  // Meter and hold bases per patch-sink range of the INSERT tabs: first sink, meter, hold.
  struct MeterRow {
    int first, end, meter, hold;
  };
  // The bases are added to the sink number itself, not to its place in the range. For sink 112,
  // side 1 gets meter 1744 + 112 + 1 = 1857 and, with -1 in the last column, no hold. A sink
  // outside every range leaves the sources as they were.
  static constexpr std::array<MeterRow, 7> kRows = {{{0, 96, 1664, 1760},
                                                     {96, 112, 1856, 1872},
                                                     {112, 208, 1744, -1},
                                                     {208, 224, 1776, -1},
                                                     {224, 272, 1776, -1},
                                                     {272, 296, 1780, -1},
                                                     {296, 300, 1752, -1}}};
  (void)tab;   // the sink range tells the tab
  for (const MeterRow& row : kRows) {
    if (n < row.first || n >= row.end) continue;
    for (int s = 0; s < 2; ++s) {
      SetSideMeterSource(s, static_cast<uint32_t>(row.meter + n + s),
                         row.hold < 0 ? METER_NO_SOURCE : static_cast<uint32_t>(row.hold + n + s));
    }
    return;
  }
}

// GAIN GANG and A/B LINK of the pair whose side 0 shows sink n: the input flags 432 and 435
// (channels), 438 and 441 (insert returns), the output flags 2211 and 2214.
int CCUnitParm::GainGangFlagAddress(int n, int tab) {
  (void)tab;
  if (n < kInsertReturns) return InputPairFlagAddress(432, n);
  if (n < kOutputSinks) return InputPairFlagAddress(438, n - kInsertReturns);
  return OutputPairFlagAddress(2211, n - kOutputSinks);
}

int CCUnitParm::AbLinkFlagAddress(int n, int tab) {
  (void)tab;
  if (n < kInsertReturns) return InputPairFlagAddress(435, n);
  if (n < kOutputSinks) return InputPairFlagAddress(441, n - kInsertReturns);
  return OutputPairFlagAddress(2214, n - kOutputSinks);
}

int CCUnitParm::GainGangFlagBit(int n, int tab) {
  // Each pair has one bit. Most tabs count eight pairs to a group: sink 134 is channel 22, place 6
  // in its sixteen, bit 3. The stereo tabs count four: sink 100 on tab 4 gives 50 & 3 = 2.
  const bool stereoTab = tab == 4 || tab == 9 || (n >= kOutputSinks && tab == 3);
  const int c = n < kInsertReturns ? n : n < kOutputSinks ? n - kInsertReturns : n - kOutputSinks;
  return stereoTab ? (c >> 1) & 3 : (c & 15) >> 1;
}

int CCUnitParm::AbLinkFlagBit(int n, int tab) {
  const int bit = GainGangFlagBit(n, tab);
  // On the stereo tabs the link bits lie above the gang bits: by two for outputs, by four for
  // inputs. Sink 100 on tab 4 has gang bit 2 and link bit 6; sink 274 on tab 3 has gang bit 1 and
  // link bit 3.
  if (n >= kOutputSinks) return tab == 3 ? bit + 2 : bit;
  return tab == 4 || tab == 9 ? bit + 4 : bit;
}

// ---- Focus and cursor keys --------------------------------------------------------------

const ui::Window* CCUnitParm::Control(int r) const {
  // `r` is an id relative to the panel's own. A number that belongs to no control gives null,
  // which Visible and FocusControl treat as nothing there.
  if (r == UNIT_PARM_PAIR) return &m_Pair;
  if (r == UNIT_PARM_GAIN_GANG) return &m_GainGang;
  if (r == UNIT_PARM_AB_LINK) return &m_AbLink;
  for (int s = 0; s < 2; ++s) {
    const Side& d = m_aSide[static_cast<size_t>(s)];
    switch (r - UNIT_PARM_SIDE_BASE[s]) {
      case UNIT_PARM_A: return &d.a;
      case UNIT_PARM_B: return &d.b;
      case UNIT_PARM_48V: return &d.phantom;
      case UNIT_PARM_GLYPH: return &d.glyph;
      case UNIT_PARM_KNOB: return &d.knob;
      case UNIT_PARM_SHORT_NAME: return &d.shortName;
      default: break;
    }
  }
  return nullptr;
}

// Takes off only the constness added for the call to the other overload; the panel itself is not
// const here.
ui::Window* CCUnitParm::Control(int r) { return const_cast<ui::Window*>(static_cast<const CCUnitParm*>(this)->Control(r)); }

// `r` must name a control that is a CCButton, such as UNIT_PARM_A added to a side base.
CCButton& CCUnitParm::Button(int r) { return *dynamic_cast<CCButton*>(Control(r)); }

bool CCUnitParm::Visible(int r) const {
  const ui::Window* w = Control(r);
  return w && w->IsWindowVisible();
}

bool CCUnitParm::IsControlVisible(int id) const {
  const int p = static_cast<int>(m_nId);
  // Takes absolute and relative ids alike: one below the panel's own id is relative already. This
  // needs a panel id above the relative ids.
  return Visible(id < p ? id : id - p);
}

int CCUnitParm::FocusControl(int id) {
  const int p = static_cast<int>(m_nId);
  ui::Window* w = Control(id < p ? id : id - p);
  if (!w) return 0;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(id));
  w->SetFocus();
  return 1;
}

int CCUnitParm::FirstVisibleOfSide(int side) const {
  const int base = UNIT_PARM_SIDE_BASE[side & 1];
  // Relies on the offsets from A to the short name being consecutive; the lowest visible one is
  // taken.
  for (int o = UNIT_PARM_A; o <= UNIT_PARM_SHORT_NAME; ++o)
    if (Visible(base + o)) return base + o;
  return -1;
}

int CCUnitParm::StepUp(int r) const {
  if (r == UNIT_PARM_GAIN_GANG || r == UNIT_PARM_AB_LINK) return -1;
  // With A/B LINK hidden, the way up from side 1 leads across to GAIN GANG, so the top row can
  // still be reached.
  if (r == UNIT_PARM_SIDE_BASE[1] + UNIT_PARM_A && !Visible(UNIT_PARM_AB_LINK)) return UNIT_PARM_GAIN_GANG;
  for (int base : UNIT_PARM_SIDE_BASE) {
    if (r == base + UNIT_PARM_A) return base;
    if (r > base + UNIT_PARM_A && r <= base + UNIT_PARM_SHORT_NAME) return r - 1;
  }
  return -1;
}

int CCUnitParm::StepDown(int r) const {
  for (int base : UNIT_PARM_SIDE_BASE) {
    if (r == base) return base + UNIT_PARM_A;
    if (r >= base + UNIT_PARM_A && r < base + UNIT_PARM_SHORT_NAME) return r + 1;
    // Both sides end at the pair button, which has nothing below it. The way back up is chosen in
    // NextUp, since two labels lie above it.
    if (r == base + UNIT_PARM_SHORT_NAME) return UNIT_PARM_PAIR;
  }
  return -1;
}

// The panel has 16 focusable controls: no walk takes more steps, and none passes a control
// twice (a hidden cycle would otherwise never end).
template <class Step>
int CCUnitParm::Walk(int r, Step step) const {
  constexpr int kControls = 16;
  int visited[kControls];
  for (int n = 0; n < kControls; ++n) {
    r = step(r);
    if (r < 0) return -1;
    if (Visible(r)) return r;
    for (int k = 0; k < n; ++k)
      if (visited[k] == r) return -1;
    // Only hidden controls get this far, so the list holds just those the walk has passed over.
    visited[n] = r;
  }
  return -1;
}

int CCUnitParm::SideMove(int r, int fromBase, int toBase) const {
  // A control that is not on the starting side gives -1, so the left key does nothing on side 0
  // and the right key nothing on side 1.
  if (r < fromBase || r > fromBase + UNIT_PARM_SHORT_NAME) return -1;
  const int target = r - fromBase + toBase;
  if (Visible(target)) return target;
  // The control at the same height is hidden, so the first visible one from A onwards on the other
  // side is taken instead.
  return FirstVisibleOfSide(toBase == UNIT_PARM_SIDE_BASE[0] ? 0 : 1);
}

namespace {
// Panel k has its ids from (k + 1) * UNIT_PARM_ID_STEP on; FocusNameLabel gets k back by the
// reverse sum. -1 is passed through so that "no target" does not turn into an id.
int Absolute(int r, int k) { return r < 0 ? -1 : r + (k + 1) * UNIT_PARM_ID_STEP; }
}  // namespace

int CCUnitParm::NextUp(int k, int id) const {
  const int r = id % UNIT_PARM_ID_STEP;
  if (r != UNIT_PARM_PAIR) return Absolute(Walk(r, [this](int x) { return StepUp(x); }), k);
  // From the pair button up to a short-name label: the entry side first, then the other.
  const int first = DisplayFunction() == kInputInsert || DisplayFunction() == kOutputInsert ? (m_nEntrySide > 0 ? 1 : 0) : 0;
  for (int s : {first, first ^ 1}) {
    const int label = UNIT_PARM_SIDE_BASE[s] + UNIT_PARM_SHORT_NAME;
    if (Visible(label)) return Absolute(label, k);
    // With this side's label hidden, the nearest visible control above it is tried before the
    // other side.
    const int above = Walk(label, [this](int x) { return StepUp(x); });
    if (above >= 0) return Absolute(above, k);
  }
  return -1;
}

int CCUnitParm::NextDown(int k, int id) const {
  return Absolute(Walk(id % UNIT_PARM_ID_STEP, [this](int x) { return StepDown(x); }), k);
}

int CCUnitParm::NextLeft(int k, int id) const {
  return Absolute(SideMove(id % UNIT_PARM_ID_STEP, UNIT_PARM_SIDE_BASE[1], UNIT_PARM_SIDE_BASE[0]), k);
}

int CCUnitParm::NextRight(int, int id) const {
  // The panel number is not used: the target is built on this panel's own id, unlike the other
  // three directions.
  const int r = SideMove(id % UNIT_PARM_ID_STEP, UNIT_PARM_SIDE_BASE[0], UNIT_PARM_SIDE_BASE[1]);
  return r < 0 ? -1 : r + static_cast<int>(m_nId);
}

int CCUnitParm::FocusNameLabel() {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  const int k = static_cast<int>(focused / UNIT_PARM_ID_STEP) - 1;
  // Acts as if the up key had been pressed on the pair button, so the choice of side is the same
  // as for the cursor keys. With no visible target the focus stays where it is.
  const int target = NextUp(k, static_cast<int>(m_nId) + UNIT_PARM_PAIR);
  if (target >= 0) FocusControl(target);
  return target;
}

// ---- Messages ---------------------------------------------------------------------------

void CCUnitParm::Relay(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
}

void CCUnitParm::OnLabelClick(ui::UINT id) {
  const int r = static_cast<int>(id - m_nId);
  const int side = r == UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_SHORT_NAME ? 0 : 1;
  CCLabel& label = m_aSide[static_cast<size_t>(side)].shortName;
  // A click while the editor is open is ignored, so the popup pointer is not overwritten under a
  // running editor.
  if (!label.IsEnabled() || m_pNamePopup) return;
  // The INSERT pages name the input a port has selected; the unit pages show input A on side 0
  // and input B on side 1 of the same port.
  const int fn = DisplayFunction();
  const int ab = fn == kOutputInsert || fn == kInputInsert ? -1 : side;
  char name[kPortNameLength + 1];
  if (!GetPortShortName(port[static_cast<size_t>(side)], name, ab)) return;
  // Side and input are kept because the result message comes later and does not carry them. The id
  // is kept for ShowPanel, which returns the focus to this label.
  m_nNameEditId = id;
  m_nNameEditSide = side;
  m_nNameEditAb = ab;
  m_bFocusRestorePending = true;
  NameEditRequest request;
  request.mode = kNameEditMode;
  request.channel = port[static_cast<size_t>(side)];
  // Points to the local buffer, which ends with this method, so the opener must take its copy
  // before it returns.
  request.shortName = name;
  request.shortLength = kPortNameLength;
  request.longLength = 8;
  // May be null when no editor could be opened; the next click then tries again.
  m_pNamePopup = SectionPopupSlot::Get().OpenNameEditor(this, request);
}

void CCUnitParm::OnPopupResult(ui::LPARAM result) {
  if (!m_pNamePopup) return;
  if (result == 1) {
    char shortName[8] = "";
    char longName[16] = "";
    SectionPopupSlot::Get().ReadEditedNames(*m_pNamePopup, shortName, longName);
    char text[kPortNameLength];
    // The stored name has a fixed length of four: "AB" is written as "AB" and two spaces, and a
    // longer text is cut. No terminator is stored, as WritePortName expects.
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, shortName, std::min(std::strlen(shortName), sizeof text));
    WritePortName(port[static_cast<size_t>(m_nNameEditSide)], m_nNameEditAb, text);
  }
  // Deleted on any result, not just OK, which lets the next click open a new editor. The names
  // must have been read from it before this.
  m_pNamePopup.reset();
}

ui::LRESULT CCUnitParm::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      dc.FillSolidRect(GetClientRect(), kPanelGrey);
      return 0;
    }
    // Reports the background as erased, because WM_PAINT fills the whole panel; erasing it first
    // would only flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_CONTROL_CLICKED:
    case WMU_VALUE_CHANGED:
      // The user has gone on to another control, so a later ShowPanel must not pull the focus back
      // to the name label.
      m_bFocusRestorePending = false;
      Relay(msg, wParam, lParam);
      return 0;
    case WMU_BUTTON_COMMAND:
    case WMU_CONTROL_FOCUS: Relay(msg, wParam, lParam); return 0;
    case WMU_LABEL_CLICKED: OnLabelClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
