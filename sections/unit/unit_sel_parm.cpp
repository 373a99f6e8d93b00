/*
 * Builds and refreshes a panel for one input port in one of three layouts: CH VIEW, unit library
 * or monitor. The create functions store the layout flags, then WM_CREATE leads to OnCreate, which
 * makes the controls from the chosen geometry and leaves them blank. ShowPortAll is the main
 * refresh: the port's card model picks a row of the visibility table, and the stored data then
 * fills in states, gain and names. m_nPort holds the port shown and is the one a click on the
 * short name edits. That click opens a popup, whose result comes back as a message and is written
 * out as the port's new name.
 */
#include "sections/unit/unit_sel_parm.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "controls/text/value_texts.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/io/port_lists.h"
#include "data/io/unit_model.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "sections/support/channel_title_bar.h"
#include "sections/support/section_popups.h"
#include "sections/unit/unit_parm.h"

namespace {

constexpr int kPortFont = 15;
constexpr int kDeEmphasisFont = 5;
constexpr ui::COLORREF kShortNameBack = ui::RGB(231, 255, 255);
constexpr int kKnobType = 11;
constexpr const char* kSwitchGlyphs = "\x12\x13";

// The three limits are exclusive ends of adjoining ranges above the unit ports: digital inputs end
// at 331, returns with gain run from 332 to 371, and 372 and 373 are returns without a knob.
constexpr int kDigitalInputsEnd = 332;
constexpr int kGainPortsEnd = 372;
constexpr int kReturnPortsEnd = 374;
constexpr int kPortsPerUnit = 32;
constexpr int kPortNames = 912;
constexpr int kPortNameBytesPerUnit = 128;
constexpr int kPortNameBytes = 4;

// What each type shows: "NO ASSIGN", the meters (monitor layout only), A and B, +48V, the
// second switch, the knob with "dB", the short name, the de-emphasis label (a rule of
// CCUnitParm::IsDeEmphasisShown), the port name, and whether the knob's scale reads down to -68
// (else -20).
struct TypeRow {
  bool noAssign, meters, ab, phantom, glyph, knob, shortName;
  int deEmphasis;
  bool portName, deepScale;
};
// Rows are picked by UnitSelType value, so their order has to follow that enum. A new type needs
// its row at the same position, or every later type gets its neighbour's controls.
constexpr std::array<TypeRow, UNIT_SEL_TYPE_COUNT> kTypes = {{
    {true, false, false, false, false, false, false, DEEMPHASIS_HIDDEN, false, false},
    {false, true, true, true, true, true, true, DEEMPHASIS_HIDDEN, true, true},
    {false, true, false, false, true, true, true, DEEMPHASIS_HIDDEN, true, false},
    {false, true, false, false, true, true, true, DEEMPHASIS_DIGITAL_CARD, true, false},
    {false, true, false, false, false, true, false, DEEMPHASIS_HIDDEN, true, false},
    {false, false, false, false, true, true, true, DEEMPHASIS_HIDDEN, true, false},
    {false, false, false, false, false, false, true, DEEMPHASIS_HIDDEN, true, false},
    {false, true, false, false, true, true, false, DEEMPHASIS_ONLINE, true, false},
    {false, true, false, true, true, true, true, DEEMPHASIS_HIDDEN, true, true},
}};

// Where the controls stand on the CH VIEW page and in the unit library.
struct UnitSelGeometry {
  // The rectangles are relative to the panel and hold edges, not sizes: the CH VIEW A button {47,
  // 2, 74, 19} is 27 wide and 17 high.
  ui::Size panel;
  ui::Rect a, b, phantom, glyph, knob, knobName, db, shortName, deEmphasis, portName;
};
constexpr UnitSelGeometry kChViewGeometry{{UNIT_SEL_PANEL_WIDTH, UNIT_SEL_PANEL_HEIGHT},
                                          {47, 2, 74, 19}, {47, 20, 74, 37}, {47, 42, 74, 59}, {47, 60, 74, 77},
                                          {1, 4, 44, 60}, {1, 62, 33, 76}, {33, 69, 45, 77}, {1, 80, 73, 93},
                                          {46, 5, 73, 32}, {1, 94, 73, 107}};
constexpr UnitSelGeometry kLibraryGeometry{{UNIT_SEL_LIBRARY_WIDTH, UNIT_SEL_LIBRARY_HEIGHT},
                                           {40, 6, 62, 22}, {40, 23, 62, 39}, {35, 39, 68, 58}, {35, 59, 68, 78},
                                           {5, 79, 71, 118}, {13, 120, 53, 136}, {53, 129, 68, 139}, {5, 139, 66, 152},
                                           {50, 23, 77, 50}, {5, 153, 66, 166}};

// The MONITOR page's selectors: the title bar on top, the meter with its scale on the left, the
// names at the foot.
constexpr UnitSelGeometry kMonitorGeometry{{UNIT_SEL_MONITOR_WIDTH, UNIT_SEL_MONITOR_HEIGHT},
                                           {51, 21, 74, 37}, {51, 38, 74, 54}, {45, 59, 80, 76}, {45, 77, 80, 94},
                                           {11, 100, 76, 148}, {17, 151, 53, 165}, {53, 158, 68, 166}, {12, 170, 74, 184},
                                           {45, 23, 72, 50}, {12, 184, 74, 198}};
constexpr ui::Point kMonitorTitleAt{0, -5};
constexpr ui::Point kMonitorMeterAt{4, 26};
constexpr ui::Point kMonitorStripAt{17, 26};
constexpr int kMonitorMeterScale = 2;
constexpr int kMonitorStripType = 3;
constexpr int kMonitorKnobNameFont = 9;
constexpr ui::Rect kChViewNoAssign{1, 41, 73, 73};
constexpr int kPortNameEditMode = 8;
constexpr size_t kPortNameChars = 4;
constexpr const char* kDeEmphasisMark = "De-\nEMP";

CSystemData* Store() { return CSystemData::Instance(); }

// The monitor flag is tested first, so it decides the layout whatever the library flag says.
const UnitSelGeometry& GeometryOf(bool library, bool monitor) {
  if (monitor) return kMonitorGeometry;
  return library ? kLibraryGeometry : kChViewGeometry;
}

// Ports from INPUT_UNIT_PORTS up to 371 count as having gain without a lookup. For the rest a
// negative PortGainAddress means there is none.
bool HasGain(int port) { return (port >= INPUT_UNIT_PORTS && port < kGainPortsEnd) || PortGainAddress(port) >= 0; }

}  // namespace

CCUnitSelParm::CCUnitSelParm() = default;
// Destroy runs in the destructor's body because the child controls are members: they still exist
// here and are torn down only after the body ends.
CCUnitSelParm::~CCUnitSelParm() { Destroy(); }

CCUnitSelParm* CCUnitSelParm::Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool library) {
  // The id and the layout flag must be stored before the base creates the window, since OnCreate
  // reads them to choose the geometry and number the controls.
  m_nId = id;
  m_bLibrary = library;
  const ui::Size size = (library ? kLibraryGeometry : kChViewGeometry).panel;
  CCGroupPanel::Create(nullptr, ui::Rect::FromSize(origin.x, origin.y, size.cx, size.cy), parent, id,
                       library ? GROUP_FILL_NONE_FRAMED : GROUP_FILL_COLOUR);
  return this;
}

CCUnitSelParm* CCUnitSelParm::CreateForMonitor(ui::Point origin, ui::Window* parent, ui::UINT id, bool commIn) {
  m_nId = id;
  m_bMonitor = true;
  m_bCommIn = commIn;
  CCGroupPanel::Create(nullptr, ui::Rect::FromSize(origin.x, origin.y, UNIT_SEL_MONITOR_WIDTH, UNIT_SEL_MONITOR_HEIGHT),
                       parent, id, GROUP_FILL_COLOUR);
  return this;
}

int CCUnitSelParm::OnCreate() {
  CCGroupPanel::OnCreate();
  const UnitSelGeometry& g = GeometryOf(m_bLibrary, m_bMonitor);
  // These three objects exist only in the monitor layout and stay null in the others, which is why
  // ShowMeters, SetSelectRecord and SetMeterSource check before using them.
  if (m_bMonitor) {
    m_pTitleBar = std::make_unique<CCChannelTitleBar>();
    m_pTitleBar->Create(kMonitorTitleAt, this, m_nId + UNIT_SEL_TITLE_BAR, true, false,
                        m_bCommIn ? TITLE_UNIT_B : TITLE_UNIT_A, 0, 0);
    m_pMeter = std::make_unique<CCLevelMeter>();
    m_pMeter->Create(kMonitorMeterAt, this, METER_NO_SOURCE, METER_NO_SOURCE, kMonitorMeterScale, 0);
    m_pStrip = std::make_unique<CCMeterStrip>();
    m_pStrip->Create(kMonitorStripAt, this, 0, kMonitorStripType, false, false);
    m_pStrip->SetDlgCtrlID(m_nId + UNIT_SEL_METER_STRIP);
  }
  // Control ids are the panel's id plus the control's offset. A panel with id 100 has A at 107 and
  // +48V at 109, and WindowProc expects the short name at 112 by the same sum.
  auto button = [this](CCButton& b, const char* text, const ui::Rect& r, int control) {
    b.Create(text, ui::WS_VISIBLE, r, this, m_nId + static_cast<ui::UINT>(control), BUTTON_TOGGLE, true,
             ui::kWhite, ui::kBlack)
        ->SetFont(kPortFont);
  };
  button(m_A, "A", g.a, UNIT_SEL_A);
  button(m_B, "B", g.b, UNIT_SEL_B);
  button(m_48V, "+48V", g.phantom, UNIT_SEL_48V);
  button(m_Switch, kSwitchGlyphs, g.glyph, UNIT_SEL_SWITCH);
  m_Gain.Create(g.knob, g.knobName, this, m_nId + UNIT_SEL_GAIN, UNIT_SEL_GAIN_KNOB_MAX, kKnobType);
  // This is only a starting caption: SetUnitType sets the lower one again for each layout it
  // applies.
  m_Gain.SetCaptions("+10", "-68");
  if (m_bMonitor) m_Gain.SetNameFont(kMonitorKnobNameFont);
  // The labels without a focus of their own carry no id.
  m_Db.Create("dB", g.db, this, CONTROL_ID_NONE)->SetFont(0);
  m_ShortName.Create("", g.shortName, this, m_nId + UNIT_SEL_SHORT_NAME)
      ->SetFont(kPortFont)
      ->SetBackColour(kShortNameBack)
      ->SetFrame(true)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetFocusable(true, true);
  // Live port names show their characters as the console's low glyphs.
  if (!m_bLibrary) m_ShortName.SetTextSource(TEXTSRC_LOW_GLYPHS, 0);
  m_DeEmphasis.Create("", g.deEmphasis, this, CONTROL_ID_NONE)
      ->SetFont(kDeEmphasisFont)
      ->SetBackColour(ui::kBlack)
      ->SetStaticEdge(true);
  m_PortName.Create("", g.portName, this, CONTROL_ID_NONE)
      ->SetFont(0)
      ->SetBackColour(ui::kBlack)
      ->SetStaticEdge(true)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  // The label gets a window on CH VIEW only, so each later use in this class asks HasNoAssign
  // first.
  if (HasNoAssign())
    m_NoAssign.Create("NO ASSIGN", kChViewNoAssign, this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  // The blank layout comes last because it shows and hides the controls created above. Nothing but
  // "NO ASSIGN" is left on, and that only where the label exists.
  SetUnitType(UNIT_SEL_NONE, 255);
  return 0;
}

// There is no error result: an offset other than A, B or +48V yields the second switch.
const CCButton& CCUnitSelParm::Button(int control) const {
  switch (control) {
    case UNIT_SEL_A: return m_A;
    case UNIT_SEL_B: return m_B;
    case UNIT_SEL_48V: return m_48V;
    default: return m_Switch;
  }
}

// Applies one table row to the visibility of the controls and to the knob's captions; button
// states, knob value and texts are left alone. A type out of range changes nothing, not even
// m_nType. Since each call sets the whole row, exceptions such as ShowAbButtons or ShowUnitLabel
// have to be made after it.
void CCUnitSelParm::SetUnitType(int type, int cardModel) {
  if (type < 0 || type >= UNIT_SEL_TYPE_COUNT) return;
  m_nType = type;
  m_nCardModel = cardModel;
  const TypeRow& row = kTypes[static_cast<size_t>(type)];
  if (HasNoAssign()) m_NoAssign.Show(row.noAssign);
  ShowMeters(row.meters);
  m_A.Show(row.ab);
  m_B.Show(row.ab);
  m_48V.Show(row.phantom);
  m_Switch.Show(row.glyph);
  m_Gain.Show(row.knob);
  m_Db.Show(row.knob);
  m_Gain.SetCaptions("+10", row.deepScale ? "-68" : "-20");
  m_ShortName.Show(row.shortName);
  // The label needs both a live layout and the row's rule for this card model. In the library it
  // stays hidden for every type.
  m_DeEmphasis.Show(!m_bLibrary && CCUnitParm::IsDeEmphasisShown(row.deEmphasis, cardModel));
  m_PortName.Show(row.portName);
}

// Outside the monitor layout the meter and the strip are null, so the call ends here.
void CCUnitSelParm::ShowMeters(bool show) {
  if (!m_bMonitor) return;
  m_pMeter->Show(show);
  m_pStrip->Show(show);
}

void CCUnitSelParm::SetName(const char* text) { m_PortName.SetText(text); }

void CCUnitSelParm::ShowUnitLabel(bool on) { m_PortName.Show(on); }

// Overrides the table's common setting for the pair, and holds until the next SetUnitType or
// ShowControls.
void CCUnitSelParm::ShowAbButtons(bool a, bool b) {
  m_A.Show(a);
  m_B.Show(b);
}

void CCUnitSelParm::SetShortName(const char* text) { m_ShortName.SetText(text); }

// The layout is set first, then gain, short name and switch are filled in, and enabling comes last
// because it depends on the card and the unit. UNIT_SEL_NO_PORT only blanks the panel: the old
// texts stay in their labels but are hidden.
void CCUnitSelParm::ShowPortAll(int port) {
  if (port == UNIT_SEL_NO_PORT) {
    m_nPort = port;
    SetUnitType(UNIT_SEL_NONE, 255);
    return;
  }
  if (const CSystemData* sd = Store()) {
    char name[DISPLAY_NAME_SIZE] = {};
    int unassigned = 0;
    sd->GetInputPortName(port, name, &unassigned);
    m_PortName.SetText(name);
  }
  // The start values stand for "no card": 255 takes the branch for console inputs and returns, and
  // it skips the unit check at the end.
  int unitType = 0;
  int card = 255;
  GetPortUnitAndCard(0, port, &unitType, &card);
  // The card model alone picks the layout here. Only the models whose layout has A/B or +48V
  // buttons get those states refreshed.
  switch (card) {
    case 112:
    case 125:
      SetUnitType(UNIT_SEL_TWO_INPUT_CARD, card);
      ShowABSelect(port);
      Show48V(port);
      break;
    case 118:
      SetUnitType(UNIT_SEL_MIC_LINE_CARD, card);
      Show48V(port);
      break;
    case 126:
    case 127: SetUnitType(UNIT_SEL_FOUR_CHANNEL_CARD, card); break;
    case 255:
      // The check at the end is skipped for card 255, so the controls are enabled here. Otherwise
      // a panel disabled for one unit's port would stay disabled when it moves on to port 325.
      EnableControls(true);
      // With no card the port number decides: 325 is a digital input, 340 a return with its knob,
      // 372 a return without one, and a port below INPUT_UNIT_PORTS is blank.
      if (port >= INPUT_UNIT_PORTS && port < kDigitalInputsEnd) {
        ShowDeEmphasis(port);
        SetUnitType(UNIT_SEL_DIGITAL_INPUT, 255);
      } else if (port >= kDigitalInputsEnd && port < kReturnPortsEnd) {
        SetUnitType(UNIT_SEL_RETURN, 255);
        // The talkback inputs have no gain.
        if (port >= kGainPortsEnd) {
          // Has to follow SetUnitType, whose row for returns has just shown the knob and its "dB".
          m_Gain.Show(false);
          m_Db.Show(false);
        }
      } else {
        SetUnitType(UNIT_SEL_NONE, 255);
      }
      break;
    default:
      ShowDeEmphasis(port);
      SetUnitType(UNIT_SEL_OTHER_CARD, card);
      break;
  }
  if (HasGain(port)) ShowGain(port);
  SetPort(port);
  ShowGlyphSwitch(port);
  // A card's controls work if its unit type is 6 or 8, or if the selected engine may control the
  // unit. Units are counted in blocks of 32 ports, so port 70 asks about unit 2. Without a store,
  // engine 0 is assumed.
  if (card != 255) {
    const CSystemData* sd = Store();
    const int engine = sd ? sd->GetSelectedEngine() : 0;
    EnableControls(unitType == 6 || unitType == 8 || IsInputUnitControllable(port / kPortsPerUnit, engine));
  }
}

// Remembers the port and shows its stored 4-character name. The name comes out empty for a port
// outside the input units, for one without a card, and when there is no store.
void CCUnitSelParm::SetPort(int port) {
  m_nPort = port;
  char name[kPortNameBytes + 1] = {};
  const CSystemData* sd = Store();
  int type = 0;
  int card = 255;
  // The card keeps its 255 unless the store exists and the port belongs to an input unit, so the
  // reads below can use the store without another check.
  if (sd && port >= 0 && port < INPUT_UNIT_PORTS) GetPortUnitAndCard(0, port, &type, &card);
  if (card != 255) {
    // A two-input card keeps the B input's name beside the A input's.
    const int i = port % kPortsPerUnit;
    // On a two-input card each port has two name entries. Port 4 uses entry 4 for A and 5 for B;
    // port 5 is odd, so it uses 5 + 1 = 6 for A and 7 for B. On other cards the entry is the
    // port's place in its unit.
    const int e = (card == 112 || card == 125) ? i + (i & 1) + (GetPortInputB(port) ? 1 : 0) : i;
    // Port 37 on an ordinary card is entry 5 of unit 1: 912 + 128 * 1 + 4 * 5 = 1060, so its name
    // is bytes 1060 to 1063.
    const int address = kPortNames + kPortNameBytesPerUnit * (port / kPortsPerUnit) + kPortNameBytes * e;
    // Only four of the buffer's five bytes are filled; the last stays zero and ends the text.
    for (int k = 0; k < kPortNameBytes; ++k) name[k] = static_cast<char>(sd->GetUnitByte(address + k));
  }
  m_ShortName.SetText(name);
}

void CCUnitSelParm::ShowABSelect(int port) {
  if (port == UNIT_SEL_NO_PORT) return;
  // One stored value drives both buttons, so exactly one of them gets state 1. Any non-zero value
  // means B.
  const bool b = GetPortInputB(port) != 0;
  m_A.SetState(b ? 0 : 1, false);
  m_B.SetState(b ? 1 : 0, false);
}

void CCUnitSelParm::Show48V(int port) {
  if (port != UNIT_SEL_NO_PORT) m_48V.SetState(GetPortPhantom(port) ? 1 : 0, false);
}

void CCUnitSelParm::ShowGlyphSwitch(int port) {
  if (port != UNIT_SEL_NO_PORT) m_Switch.SetState(GetPortSwitch2(0, port) ? 1 : 0, false);
}

void CCUnitSelParm::ShowGain(int port) {
  // The stored byte is the step - 10, modulo 256.
  if (port != UNIT_SEL_NO_PORT) SetGainKnob(GetPortGain(port) & 0xFF);
}

void CCUnitSelParm::SetGainKnob(int step) {
  // A stored byte past the table's last step shows its last text.
  m_Gain.SetName(GainText(step));
  // The knob stops at its ends while the text above is looked up with the unlimited step: a stored
  // 200 puts the knob at 78.
  m_Gain.SetValue(std::clamp(step, 0, UNIT_SEL_GAIN_KNOB_MAX));
}

// Works past the layout table: true also shows controls that the current type hides. SetUnitType
// brings the type's own selection back.
void CCUnitSelParm::ShowControls(bool show) {
  ShowMeters(show);
  for (CCButton* b : {&m_A, &m_B, &m_48V, &m_Switch}) b->Show(show);
  m_Gain.Show(show);
  m_Db.Show(show);
  m_ShortName.Show(show);
  m_DeEmphasis.Show(show);
  m_PortName.Show(show);
  if (HasNoAssign()) m_NoAssign.Show(show);
}

// Covers A, B, +48V and the knob only. The second switch and the short name keep their state.
void CCUnitSelParm::EnableControls(bool enable) {
  for (CCButton* b : {&m_A, &m_B, &m_48V}) b->SetEnable(enable);
  m_Gain.SetEnable(enable, false);
}

void CCUnitSelParm::SetGain(int port, int step) { CCUnitParm::SetGain(port, step, -1); }

void CCUnitSelParm::SetSelectRecord(int record) {
  if (m_pTitleBar) m_pTitleBar->SetSelectRecord(static_cast<uint32_t>(record));
}

void CCUnitSelParm::SetMeterSource(uint32_t meter, uint32_t hold) {
  if (m_pMeter) m_pMeter->SetSource(meter, hold);
}

// Takes only the digital inputs and ignores other ports. Layout and m_nPort stay as they are, so
// the caller must have chosen the layout already.
void CCUnitSelParm::ShowInternalPort(int port) {
  if (port < INPUT_UNIT_PORTS || port >= kDigitalInputsEnd) return;
  if (const CSystemData* sd = Store()) {
    char name[DISPLAY_NAME_SIZE] = {};
    int unassigned = 0;
    sd->GetInputPortName(port, name, &unassigned);
    m_PortName.SetText(name);
  }
  ShowGlyphSwitch(port);
}

void CCUnitSelParm::ShowDeEmphasis(int port) {
  const bool on = port != UNIT_SEL_NO_PORT && CCUnitParm::IsDeEmphasis(port) != 0;
  m_DeEmphasis.SetText(on ? kDeEmphasisMark : " ");
}

// Does nothing while an editor is open or the label is hidden, and opens none if the port's short
// name cannot be read.
void CCUnitSelParm::OnNameLabelClick() {
  if (m_pNamePopup || !m_ShortName.IsWindowVisible()) return;
  char name[kPortNameChars + 1] = {};
  if (!CCUnitParm::GetPortShortName(m_nPort, name)) return;
  NameEditRequest request;
  request.mode = kPortNameEditMode;
  request.channel = m_nPort;
  request.shortName = name;
  request.shortLength = static_cast<int>(kPortNameChars);
  // The panel owns the popup, and a non-null pointer is also the mark that an editor is open: it
  // blocks a second one and lets WindowProc accept the result message.
  m_pNamePopup = SectionPopupSlot::Get().OpenNameEditor(this, request);
}

// Only result 1 writes the name; any other value just closes the editor. The long name is read
// because the call returns both, but it is not used.
void CCUnitSelParm::OnNamePopupResult(ui::LPARAM result) {
  if (!m_pNamePopup) return;
  if (result == 1) {
    char shortName[8] = "";
    char longName[16] = "";
    SectionPopupSlot::Get().ReadEditedNames(*m_pNamePopup, shortName, longName);
    char text[kPortNameChars];
    // The name goes out as exactly four characters, padded with blanks and without a terminating
    // zero: "AB" becomes "AB" and two blanks, and of a longer text the first four are kept.
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, shortName, std::min(std::strlen(shortName), sizeof text));
    CCUnitParm::WritePortName(m_nPort, -1, text);
  }
  m_pNamePopup.reset();
}

ui::LRESULT CCUnitSelParm::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == ui::WM_CREATE) return OnCreate();
  // The library edits its entries' names itself: the click goes on to it through the base.
  if (!m_bLibrary && msg == WMU_LABEL_CLICKED && wParam == m_nId + UNIT_SEL_SHORT_NAME) {
    OnNameLabelClick();
    return 0;
  }
  // A popup result is taken only while this panel has an editor open; otherwise the message goes
  // on to the base.
  if (!m_bLibrary && msg == WMU_POPUP_RESULT && m_pNamePopup) {
    OnNamePopupResult(lParam);
    return 0;
  }
  return CCGroupPanel::WindowProc(msg, wParam, lParam);
}
