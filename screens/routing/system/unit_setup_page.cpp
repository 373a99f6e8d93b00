/*
 * Drives the unit page for the input and the output side: it shows one unit with its picture, name
 * and card slots, and follows clicks and changes in the system data. WindowProc receives the
 * messages; a page refresh sets m_nSide from the tab, which the rest relies on, and then calls
 * ShowUnit. ShowUnit works out each slot's card, look and button state and ends in SelectSlot,
 * which colours the rows and opens the card view. Clicks and data changes mostly lead back to
 * ShowUnit. UnitSetupState keeps the chosen unit and slot per side, the slot counted from 1 there
 * and from 0 in calls.
 */
#include "screens/routing/system/unit_setup_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/io/card_models.h"
#include "data/link/link_message.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "platform/ui/dc.h"
#include "platform/sys/program_messages.h"
#include "screens/routing/system/system_connection_page.h"
#include "screens/routing/system/system_group.h"

namespace {

constexpr int kCaptionFont = 9;
constexpr int kNameFont = 15;
constexpr int kValueFont = 18;
constexpr ui::COLORREF kPageFill = 0x393939;
constexpr ui::COLORREF kCaptionBack = 0x404040;
constexpr ui::COLORREF kNameBack = 0xFFFFE7;
// STATUS list colours.
constexpr ui::COLORREF kRowCaptionText = 0xFFFFFF;
constexpr ui::COLORREF kRowCaptionBack = 0x848484;
constexpr ui::COLORREF kRowNameText = 0;
constexpr ui::COLORREF kRowNameBack = 0xFFFF80;
constexpr ui::COLORREF kGreyText = 0xC6C6C6;
constexpr ui::COLORREF kGreyFill = 0xA0A0A0;
constexpr ui::COLORREF kSelectedNameText = 0xFFFF80;
constexpr ui::COLORREF kSelectedHighlight = 0x42FF52;
constexpr int kPresenceDetected = 1;
constexpr int kPresenceVirtual = 2;
constexpr int kPresenceIllegal = 3;
constexpr int kSlotEmpty = 0;
constexpr int kSlotDetected = 1;
constexpr int kSlotVirtual = 2;
constexpr int kSlotWrongCard = 3;
constexpr int kSlotWrongUnit = 4;
constexpr int kStatusLinkWordLength = 32;
constexpr int kInputCardsEnd = UNIT_OUTPUT_CARD_BYTE;              // 20-99
constexpr int kOutputCardsEnd = UNIT_OUTPUT_CARD_BYTE + 8 * OUTPUT_UNIT_SLOTS;
constexpr int kOutputNamesAt = UNIT_NAME_FIRST + UNIT_NAME_SIZE * INPUT_UNIT_SLOTS;
constexpr int kStatusRecordsEnd = STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * UNIT_SLOTS;
constexpr int kStatusCardWords = 16;   // in a unit record: the card slots' status words
constexpr int kUnitLinkWords = STATUS_SLOT_LINK;

// The card picture looks.
enum { LOOK_NORMAL = 0, LOOK_VIRTUAL = 1, LOOK_UNSUPPORTED = 2, LOOK_EMPTY = 3 };

CSystemData* Store() { return CSystemData::Instance(); }
int SelectedEngine() {
  const CSystemData* sd = Store();
  return sd ? sd->GetSelectedEngine() : 0;
}
// The half decides which slots a unit owns, whichever direction it has; ShowUnit checks the
// direction separately.
bool IsFirstHalf(int t) { return t == UNIT_RXZ3_OUT_LOW || t == UNIT_RXZ3_IN_LOW; }
bool IsSecondHalf(int t) { return t == UNIT_RXZ3_OUT_HIGH || t == UNIT_RXZ3_IN_HIGH; }
// Whether card slot c lies outside the half of an RXZ3 half type (false for other types).
bool OutsideHalf(int t, int c) { return (IsFirstHalf(t) && c >= 4) || (IsSecondHalf(t) && c < 4); }
// LOOK_EMPTY has no picture index of its own and takes the normal picture; the other looks index
// the card's picture array directly.
int SlotCardPicture(int card, int look) {
  return static_cast<int>(CardModelTable[FindCardModel(card)].picture[look == LOOK_EMPTY ? LOOK_NORMAL : look]);
}

}  // namespace

// Resource ids by side and unit. The zeros only fill up the output row; OnPageRefresh brings a
// unit that is not on the side back to 0, so they are not chosen.
const int UnitNumberPictureTable[2][UNIT_SETUP_BUTTONS] = {
    {942, 943, 944, 945, 946, 947, 948, 949, 950, 951},
    {952, 953, 954, 955, 956, 957, 0, 0, 0, 0},
};

// The static object is made on the first call and lives until the program ends, so the chosen unit
// and slot outlast the page.
UnitSetupMemory& UnitSetupState() {
  static UnitSetupMemory memory;
  return memory;
}

// Assigns new values to the same object, so references taken from UnitSetupState stay valid.
void ResetUnitSetupMemory() { UnitSetupState() = UnitSetupMemory{}; }

CFUnitSetup::~CFUnitSetup() {
  m_bmFrontPanel = ui::Bitmap();
  m_bmUnitId = ui::Bitmap();
  // Called here and not left to the base class: once this destructor is done, messages sent while
  // the window goes would no longer reach this class's WindowProc.
  Destroy();
}

// ---- Creation -----------------------------------------------------------------------------

int CFUnitSetup::OnCreate() {
  // Loaded first: a see-through control painting while it is created has the page paint
  // behind it, and what it copies then must already be the front panel.
  m_bmFrontPanel = ui::Bitmap::FromResource(UNIT_SETUP_FRONT_PANEL_BITMAP);
  m_anRecallPort.fill(-1);
  for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
    // The button and the slot picture below share the 54 pixel step, so they stay lined up: for c
    // = 2 they start at x 174 and 164.
    m_aCardSelect[At(c)].Create("\x06", ui::WS_VISIBLE, {66 + 54 * c, 5, 100 + 54 * c, 18}, this,
                                UNIT_SETUP_CARD_SELECT_ID + static_cast<ui::UINT>(c), BUTTON_MOMENTARY, true, ui::kWhite, 0);
  }
  for (int n = 0; n < UNIT_SETUP_BUTTONS; ++n) {
    const std::string text = "IN" + std::to_string(n + 1);
    // WS_GROUP on the first button alone marks the start of the radio group; the TDIF buttons
    // start another in the same way.
    m_aUnit[At(n)].Create(text.c_str(), ui::WS_VISIBLE | (n == 0 ? WS_GROUP : 0u), {13 + 58 * n, 192, 64 + 58 * n, 208}, this,
                          UNIT_SETUP_UNIT_ID + static_cast<ui::UINT>(n), BUTTON_RADIO, true, ui::kWhite, 0);
  }
  for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
    m_aSlotPicture[At(c)]
        .Create("", {56 + 54 * c, 24, 107 + 54 * c, 176}, this, UNIT_SETUP_SLOT_PICTURE_ID + static_cast<ui::UINT>(c))
        ->SetBackColour(0)
        ->SetFocusable(true, true);
  }
  m_grpSlot.Create(" SLOT 1", {8, 216, 598, 402}, this, 200, GROUP_FILL_DEFAULT)->SetTitleFont(kCaptionFont)->SetTitleAlign(1, 0);
  for (int p = 0; p < UNIT_SETUP_PANELS; ++p) {
    // The group box is the parent and has to exist first. The panels start hidden and wait for the
    // card view to show them.
    m_aPanel[At(p)].Create(8 + 130 * p, 220, &m_grpSlot, UnitSetupPanelId(p), UNIT_PARM_STANDARD);
    m_aPanel[At(p)].ShowPanel(false);
  }
  m_lblTdif.Create("TDIF INPUT\nBIT LENGTH", {518, 9, 588, 44}, &m_grpSlot, 200)->SetFont(kCaptionFont);
  static constexpr const char* kTdifTexts[UNIT_SETUP_TDIF_LENGTHS] = {"16", "18", "20", "24"};
  for (int i = 0; i < UNIT_SETUP_TDIF_LENGTHS; ++i) {
    m_aTdif[At(i)].Create(kTdifTexts[i], ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u), {526, 46 + 28 * i, 581, 73 + 28 * i},
                          &m_grpSlot, UNIT_SETUP_TDIF_ID + static_cast<ui::UINT>(i), BUTTON_RADIO, true, ui::kWhite, 0);
  }
  m_lblGainSw.Create("GAIN SW SETTINGS", {0, 0, 590, 20}, &m_grpSlot, 200)->SetFont(kCaptionFont);
  static constexpr const char* kChannelTexts[4] = {"CH1", "CH2", "CH3", "CH4"};
  for (int k = 0; k < 4; ++k) {
    m_aChannel[At(k)].Create(kChannelTexts[k], {10 + 142 * k, 60, 152 + 142 * k, 76}, &m_grpSlot, 200)
        ->SetFont(kCaptionFont)
        ->SetAlign(0, 0);
    m_aGainValue[At(k)].Create("", {60 + 142 * k, 90, 105 + 142 * k, 111}, &m_grpSlot, 200)
        ->SetFont(kValueFont)
        ->SetStaticEdge(true)
        ->SetBackColour(0)
        ->SetAlign(0, 0);
    m_aDb[At(k)].Create("dB", {110 + 142 * k, 90, 130 + 142 * k, 111}, &m_grpSlot, 200)->SetFont(kCaptionFont)->SetAlign(1, 4);
  }
  m_grpStatus.Create("STATUS", {604, 53, 779, 213}, this, 300, GROUP_FILL_DEFAULT)->SetTitleFont(kCaptionFont);
  for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
    // The longest text, SLOT8, takes six bytes with its terminator and fits.
    char text[8];
    std::snprintf(text, sizeof text, "SLOT%d", c + 1);
    m_aSlotCaption[At(c)].Create(text, {608, 71 + 17 * c, 658, 87 + 17 * c}, this, 300 + static_cast<ui::UINT>(c))
        ->SetFont(kCaptionFont)
        ->SetBackColour(kCaptionBack)
        ->SetAlign(1, 0);
    m_aSlotName[At(c)].Create("", {659, 71 + 17 * c, 771, 87 + 17 * c}, this, 300 + static_cast<ui::UINT>(c))
        ->SetFont(kNameFont)
        ->SetBackColour(kNameBack)
        ->SetAlign(1, 0);
  }
  m_grpOption.Create("VNR4-MLF             ", {604, 216, 779, 268}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT)
      ->SetTitleFont(kCaptionFont);
  m_lblOption.Create("AUTO DELAY CORRECTION", {604, 233, 779, 243}, this, CONTROL_ID_NONE)->SetFont(kCaptionFont)->SetAlign(0, 0);
  // Placed relative to the option group, not the page: x 57 in a group at 604 is x 661 on the
  // page.
  m_btnAutoDelay.Create(UnitSetupOnOffText[0], ui::WS_VISIBLE, {57, 31, 117, 47}, &m_grpOption, UNIT_SETUP_AUTO_DELAY_ID,
                        BUTTON_TOGGLE, true, ui::kWhite, 0);
  for (int b = 0; b < UNIT_SETUP_SLOTS; ++b) {
    m_aRecallSafe[At(b)].Create(UnitSetupOnOffText[0], ui::WS_VISIBLE, {11 + 65 * b, 411, 71 + 65 * b, 427}, this,
                                UNIT_SETUP_RECALL_SAFE_ID + static_cast<ui::UINT>(b), BUTTON_TOGGLE, true, ui::kWhite, 0);
  }
  m_lblRecallSafe.Create("RECALL\n SAFE", {550, 406, 595, 431}, this, 400)->SetFont(kCaptionFont)->SetAlign(1, 0);
  m_btnUnitPicture.Create("", ui::WS_VISIBLE, {490, 89, 586, 120}, this, UNIT_SETUP_UNIT_PICTURE_ID, BUTTON_MOMENTARY, true,
                          ui::kWhite, 0);
  m_btnLibrary.CreateFitText("UNIT LIBRARY \x1A\x1B", ui::WS_VISIBLE, {658, 7}, 15, this, UNIT_SETUP_LIBRARY_ID,
                             BUTTON_MOMENTARY);
  m_btnLibrary.SetFont(kNameFont);
  m_lblName.Create("", {490, 121, 586, 137}, this, UNIT_SETUP_NAME_ID)
      ->SetFont(kNameFont)
      ->SetBackColour(kNameBack)
      ->SetAlign(0, 0)
      ->SetFrame(true)
      ->SetFocusable(true, true);
  return 0;
}

// ---- Shown types and cards ----------------------------------------------------------------

int CFUnitSetup::GetShownInputUnitType(int u, int* mismatch) const {
  // What the engine's slot state reports wins; the configured type is used only when the slot
  // state holds no unit.
  int t = UnitTypeFromByte(GetUnitSlotState(u, SelectedEngine()));
  if (t == UNIT_TYPE_NONE) t = UnitTypeFromByte(GetInputUnitType(u));
  // mismatch may be null for callers that need only the type.
  if (mismatch) *mismatch = IsUnitKindMismatch(t, SIDE_INPUT);
  return t;
}

int CFUnitSetup::GetShownOutputUnitType(int u, int* mismatch) const {
  // Output units follow the input units in the engine's slot list, so output unit 0 is slot
  // INPUT_UNIT_SLOTS.
  int t = UnitTypeFromByte(GetUnitSlotState(u + INPUT_UNIT_SLOTS, SelectedEngine()));
  if (t == UNIT_TYPE_NONE) t = UnitTypeFromByte(GetOutputUnitType(u));
  if (mismatch) *mismatch = IsUnitKindMismatch(t, SIDE_OUTPUT);
  return t;
}

int CFUnitSetup::GetShownInputCard(int u, int c, int configured) const {
  // configured picks the source: 0 reads the selected engine's slot info, any other value the card
  // set in the unit setup.
  return configured ? GetInputUnitCardType(u, c) : GetUnitSlotInfo(u, c, SelectedEngine());
}

int CFUnitSetup::GetShownOutputCard(int u, int c, int configured) const {
  return configured ? GetOutputUnitCardType(u, c) : GetUnitSlotInfo(u + INPUT_UNIT_SLOTS, c, SelectedEngine());
}

int CFUnitSetup::ShownType() const {
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  return m_nSide ? GetShownOutputUnitType(u, nullptr) : GetShownInputUnitType(u, nullptr);
}

int CFUnitSetup::ShownCard(int s0) const {
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  // The slot info comes first and the configured card fills in only where it has none.
  const int d = m_nSide ? GetShownOutputCard(u, s0, 0) : GetShownInputCard(u, s0, 0);
  if (d != CARD_NONE) return d;
  return m_nSide ? GetShownOutputCard(u, s0, 1) : GetShownInputCard(u, s0, 1);
}

// ---- Page refresh -------------------------------------------------------------------------

void CFUnitSetup::OnPageRefresh(int tab) {
  CSystemData* sd = Store();
  m_nSide = tab == SYSTEM_TAB_OUTPUT_UNIT ? SIDE_OUTPUT : SIDE_INPUT;
  UnitSetupMemory& memory = UnitSetupState();
  // A remembered place that is not on this side starts over at the first unit and slot.
  int& unit = memory.gnUnitSetupUnit[At(m_nSide)];
  int& slot = memory.gnUnitSetupSlot[At(m_nSide)];
  // Later code subtracts 1 from the slot and uses the unit as a table index, so both must be in
  // range before anything is shown.
  if (!IsUnitOfSide(unit, m_nSide) || slot < 1 || slot > UNIT_SETUP_SLOTS) {
    unit = 0;
    slot = 1;
  }
  m_btnLibrary.SetEnable(sd && sd->IsVirtualCmuActive());
  const int engine = SelectedEngine();
  for (int n = 0; n < UnitsOfSide(m_nSide); ++n) {
    // These copies let OnEngineStatusChanged tell a real change of the flags from a repeat of the
    // same value.
    const int address = STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * UnitSlot(n, m_nSide) + STATUS_SLOT_FLAGS;
    m_abyUnitFlags[At(n)] = static_cast<uint8_t>(sd ? sd->GetEngineStatusByte(address, engine) : 0);
  }
  // Only the two low bits are kept; OnConsoleStatusBitChanged compares against them.
  m_nConsoleStatus71 = sd ? sd->GetConsoleStatusByte(CST_LINK_DOWN, 0) & 3 : 0;
  m_btnUnitPicture.Show(true);
  const bool output = m_nSide == SIDE_OUTPUT;
  for (int n = 0; n < UNIT_SETUP_BUTTONS; ++n) {
    char text[8];
    std::snprintf(text, sizeof text, output ? "OUT%d" : "IN%d", n + 1);
    CCButton& b = m_aUnit[At(n)];
    b.SetText(text);
    b.SetEnable(true);
    // All buttons exist on both sides; those beyond the side's units are hidden.
    b.Show(n < UnitsOfSide(m_nSide));
  }
  // The input page's RECALL SAFE switches are the card view's.
  if (output) {
    for (CCButton& b : m_aRecallSafe) b.Show(false);
  }
  m_lblRecallSafe.Show(!output);
  m_grpOption.Show(!output);
  m_lblOption.Show(!output);
  m_btnAutoDelay.Show(!output);
  if (!output) SetAutoDelaySwitch();
  m_aUnit[At(unit)].SetState(1, false);
  ShowUnit(unit, slot - 1);
  GetSkinHost().RegisterPageFocus(&m_aUnit[At(unit)], 0);
}

// ---- The unit display ---------------------------------------------------------------------

void CFUnitSetup::ShowUnit(int u, int s) {
  CSystemData* sd = Store();
  // Stored before anything is drawn, because ShownType, ShowUnitName and SelectSlot read the unit
  // from this memory and not from the argument.
  UnitSetupState().gnUnitSetupUnit[At(m_nSide)] = u;
  for (CCButton& b : m_aUnit) InvalidateControlArea(&b);
  ShowUnitPicture(m_nSide, u);
  if (m_nSide == SIDE_INPUT && sd && sd->IsVirtualCmuActive()) sd->SetConsoleSetupByte(CS_UNIT_PAGE_UNIT, u, 0);
  const int t = ShownType();
  ShowUnitName();
  m_lblName.SetEnable(IsUnitSlotOccupied(u, m_nSide) != 0);
  const int engine = SelectedEngine();
  const int other = 1 - engine;
  const int unitSlot = UnitSlot(u, m_nSide);
  const bool mirror = sd && (sd->GetCommonSetupByte(CM_SYSTEM) & 1);
  for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
    // d is what the slot info holds and conf what is configured; the status of the slot below
    // decides which of them is shown.
    const int d = m_nSide ? GetShownOutputCard(u, c, 0) : GetShownInputCard(u, c, 0);
    int conf = m_nSide ? GetShownOutputCard(u, c, 1) : GetShownInputCard(u, c, 1);
    CCButton& button = m_aCardSelect[At(c)];
    bool enabled = true;
    if (IsFirstHalf(t) || IsSecondHalf(t)) {
      // An input half type seen on the output page, or the reverse, starts with its card buttons
      // disabled, even inside the half.
      const bool ownHalf = m_nSide ? (t == UNIT_RXZ3_OUT_LOW || t == UNIT_RXZ3_OUT_HIGH)
                                   : (t == UNIT_RXZ3_IN_LOW || t == UNIT_RXZ3_IN_HIGH);
      if (OutsideHalf(t, c)) {
        enabled = false;
        if (d == CARD_NONE) conf = CARD_NONE;
      } else {
        enabled = ownHalf;
      }
    } else if (t == UNIT_TYPE_NONE) {
      conf = CARD_NONE;
      enabled = false;
    }
    // The status has the last word on enabled: detected and wrong cards lock the button, while
    // empty and virtual ones can leave it open unless the other engine stands in the way.
    switch (GetCardSlotStatus(u, c, engine, m_nSide)) {
      case kSlotEmpty:
        ShowSlotCard(c, t, t == UNIT_TYPE_NONE ? CARD_NONE : d, LOOK_EMPTY);
        if (GetUnitSlotLineFlag(other, u, m_nSide)) enabled = false;
        break;
      case kSlotDetected:
        ShowSlotCard(c, t, d, LOOK_NORMAL);
        enabled = false;
        break;
      case kSlotVirtual:
        ShowSlotCard(c, t, conf, LOOK_VIRTUAL);
        // With the mirror bit set the earlier value is replaced: the card can be chosen only
        // inside the half and while the other engine has no card in the same slot.
        if (mirror) enabled = !OutsideHalf(t, c) && GetUnitSlotInfo(unitSlot, c, other) == CARD_NONE;
        break;
      case kSlotWrongCard:
        ShowSlotCard(c, t, d, OutsideHalf(t, c) ? LOOK_NORMAL : LOOK_UNSUPPORTED);
        enabled = false;
        break;
      case kSlotWrongUnit:
      default:
        ShowSlotCard(c, t, CARD_UNKNOWN, LOOK_UNSUPPORTED);
        enabled = false;
        break;
    }
    button.SetEnable(enabled);
  }
  // Last, because ShowSlotCard switches off the transparency that SelectSlot needs for its
  // highlight and grey marks.
  SelectSlot(s);
}

void CFUnitSetup::ShowUnitName() {
  const CSystemData* sd = Store();
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  // The stored name may fill all its bytes without a terminator, so the buffer has one more that
  // stays zero.
  char name[UNIT_NAME_SIZE + 1] = {};
  if (sd) sd->GetUnitStr(UnitNameOffset(UnitSlot(u, m_nSide)), name, UNIT_NAME_SIZE);
  name[UNIT_NAME_SIZE] = '\0';
  m_lblName.SetText(name);
}

void CFUnitSetup::ShowUnitPicture(int side, int u) {
  const int unitId = UnitNumberPictureTable[side ? 1 : 0][u];
  // The number picture is loaded again only when its id changes; OnPaint draws it.
  if (unitId != m_nUnitIdBitmap || m_bmUnitId.IsNull()) m_bmUnitId = ui::Bitmap::FromResource(unitId);
  m_nUnitIdBitmap = unitId;
  const int engine = SelectedEngine();
  const int other = 1 - engine;
  const int slot = UnitSlot(u, side);
  const int s = UnitTypeFromByte(GetUnitSlotState(slot, engine));
  const int t0 = UnitTypeFromByte(side ? GetOutputUnitType(u) : GetInputUnitType(u));
  const int otherState = UnitTypeFromByte(GetUnitSlotState(slot, other));
  // Codes that are no unit type get the blank picture, so the branches below need not test for
  // them.
  const auto face = [](UnitPictureSet set, int code) {
    return IsUnitType(code) ? UnitPicture(set, code) : UNIT_SETUP_BLANK_UNIT_BITMAP;
  };
  int bitmap = UNIT_SETUP_BLANK_UNIT_BITMAP;
  bool enabled = true;
  switch (GetUnitSlotPresence(u, engine, side)) {
    case kPresenceDetected:
      bitmap = face(UnitPictureSet::Plain, s);
      enabled = false;
      break;
    case kPresenceVirtual:
      // The configured type goes before the slot state here; the detected branch uses the slot
      // state alone.
      bitmap = face(UnitPictureSet::Yellow, t0 != UNIT_TYPE_NONE ? t0 : s);
      if (IsMirrorMode() && otherState != UNIT_TYPE_NONE) enabled = false;
      break;
    case kPresenceIllegal:
      bitmap = s != UNIT_TYPE_NONE ? face(UnitPictureSet::Red, s) : face(UnitPictureSet::Yellow, t0);
      enabled = false;
      break;
    default:
      // An empty place can be set unless the other engine's unit there does not fit this side or
      // its line flag is set.
      enabled = !IsUnitKindMismatch(otherState, side) && !GetUnitSlotLineFlag(other, u, side);
      break;
  }
  m_btnUnitPicture.SetBitmap(bitmap);
  m_btnUnitPicture.SetEnable(enabled);
}

void CFUnitSetup::ShowSlotCard(int c, int type, int card, int look) {
  const int row = FindCardModel(card);
  m_aSlotName[At(c)].SetText(CardModelTable[row].name);
  const int flags = CardFlags(card);
  if (look != LOOK_EMPTY) {
    // Types from UNIT_RQ3 up to, but not including, UNIT_RXZ3_OUT_LOW take only cards flagged for
    // analog units.
    if (type >= UNIT_RQ3 && type < UNIT_RXZ3_OUT_LOW) {
      if (!(flags & CARD_FLAG_ANALOG_UNIT)) look = LOOK_UNSUPPORTED;
    } else if (IsUnitType(type)) {
      // A card of the other direction belongs to the unit's other half; a card that is not
      // a digital-unit card fits neither half.
      const int direction = m_nSide ? CARD_FLAG_OUTPUT : CARD_FLAG_INPUT;
      // Order counts: this test may set the normal look, and the next one still overrules it for a
      // card without the digital flag. A virtual card keeps its virtual look when just the
      // direction differs.
      if (!(flags & direction) && look != LOOK_VIRTUAL) look = LOOK_NORMAL;
      if (!(flags & CARD_FLAG_DIGITAL_UNIT)) look = LOOK_UNSUPPORTED;
    } else {
      look = LOOK_NORMAL;
    }
  }
  CCLabel& picture = m_aSlotPicture[At(c)];
  picture.SetTransparentBitmap(false);
  picture.SetBitmap(SlotCardPicture(card, look));
}

void CFUnitSetup::SelectSlot(int s) {
  UnitSetupState().gnUnitSetupSlot[At(m_nSide)] = s + 1;
  const int t = ShownType();
  // Every row goes back to the plain look first, so marks of the last slot or unit do not linger.
  for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
    m_aSlotCaption[At(c)].SetTextColour(kRowCaptionText)->SetBackColour(kRowCaptionBack)->Show(true);
    m_aSlotName[At(c)].SetTextColour(kRowNameText)->SetBackColour(kRowNameBack)->Show(true);
    m_aSlotPicture[At(c)].SetTransparentBitmap(false)->SetEnable(true);
  }
  const auto grey = [&](int c) {
    m_aSlotPicture[At(c)].SetBitmapBackColour(kGreyFill)->SetTransparentBitmap(true);
  };
  CCLabel& selectedName = m_aSlotName[At(s)];
  if (t == UNIT_TYPE_NONE) {
    for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
      m_aSlotCaption[At(c)].Show(false);
      m_aSlotName[At(c)].Show(false);
    }
  } else if (IsFirstHalf(t) || IsSecondHalf(t)) {
    const int direction = m_nSide ? CARD_FLAG_OUTPUT : CARD_FLAG_INPUT;
    for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
      if (OutsideHalf(t, c)) {
        m_aSlotName[At(c)].SetTextColour(kGreyText)->SetBackColour(kRowCaptionBack);
        grey(c);
        continue;
      }
      const int card = ShownCard(c);
      const int flags = CardFlags(card);
      // Inside the half only a digital-unit card of the other direction is greyed, for example an
      // output card on the input page.
      if (card != CARD_NONE && !(flags & direction) && !(flags & CARD_FLAG_ANALOG_UNIT) && (flags & CARD_FLAG_DIGITAL_UNIT))
        grey(c);
    }
    const bool selectedOutside = OutsideHalf(t, s);
    // A row outside the half keeps a pale text on black when chosen: slot index 5 of a low-half
    // type is white, slot index 1 of a high-half type grey.
    if (IsFirstHalf(t)) selectedName.SetTextColour(selectedOutside ? 0xFFFFFF : kSelectedNameText);
    else selectedName.SetTextColour(selectedOutside ? kGreyText : kSelectedNameText);
    selectedName.SetBackColour(0);
  } else {
    selectedName.SetTextColour(kSelectedNameText)->SetBackColour(0);
  }
  m_aSlotCaption[At(s)].SetTextColour(0)->SetBackColour(0xFFFFFF);
  // Runs after grey, so the chosen slot ends with the highlight even when it lies outside the
  // half.
  m_aSlotPicture[At(s)].SetBitmapBackColour(kSelectedHighlight)->SetTransparentBitmap(true);
  ShowSlotView(s);
  Invalidate(false);
}

// ---- Clicks -------------------------------------------------------------------------------

void CFUnitSetup::ClearPanelFocusMarks() {
  for (CCUnitParm& panel : m_aPanel) panel.SetEntrySide(0);
}

void CFUnitSetup::OnControlClicked(ui::UINT id, int state) {
  ClearPanelFocusMarks();
  UnitSetupMemory& memory = UnitSetupState();
  // The range depends on the side, so an id beyond the side's units is not taken for a unit.
  if (id >= UNIT_SETUP_UNIT_ID && id < UNIT_SETUP_UNIT_ID + static_cast<ui::UINT>(UnitsOfSide(m_nSide))) {
    const int n = static_cast<int>(id - UNIT_SETUP_UNIT_ID);
    memory.gnUnitSetupUnit[At(m_nSide)] = n;
    m_aUnit[At(n)].SetState(1, false);
    m_aUnit[At(n)].TakeFocus();
    ShowUnit(n, memory.gnUnitSetupSlot[At(m_nSide)] - 1);
    return;
  }
  if (id == UNIT_SETUP_UNIT_PICTURE_ID || id == UNIT_SETUP_LIBRARY_ID ||
      (id >= UNIT_SETUP_CARD_SELECT_ID && id < UNIT_SETUP_CARD_SELECT_ID + UNIT_SETUP_SLOTS)) {
    OpenPopup(id);
    return;
  }
  OnCardViewClick(id, state);
}

void CFUnitSetup::OnLabelClicked(ui::UINT id) {
  ClearPanelFocusMarks();
  if (id == UNIT_SETUP_NAME_ID) {
    OpenPopup(id);
    return;
  }
  if (id < UNIT_SETUP_SLOT_PICTURE_ID || id >= UNIT_SETUP_SLOT_PICTURE_ID + UNIT_SETUP_SLOTS) return;
  const int c = static_cast<int>(id - UNIT_SETUP_SLOT_PICTURE_ID);
  UnitSetupMemory& memory = UnitSetupState();
  // A click on the slot already chosen causes no redraw.
  if (memory.gnUnitSetupSlot[At(m_nSide)] == c + 1) return;
  memory.gnUnitSetupSlot[At(m_nSide)] = c + 1;
  ShowUnit(memory.gnUnitSetupUnit[At(m_nSide)], c);
}

// ---- Data changes -------------------------------------------------------------------------

void CFUnitSetup::OnUnitChanged(int address, int length) {
  // Each range returns even when the change concerns another unit or side, so only addresses
  // outside cards and names reach OnPortSettings.
  const UnitSetupMemory& memory = UnitSetupState();
  const int u = memory.gnUnitSetupUnit[At(m_nSide)];
  const int slot = memory.gnUnitSetupSlot[At(m_nSide)];
  if (address >= UNIT_CARDS_AT && address < kInputCardsEnd) {
    // With the cards at 20 and eight per unit, address 39 gives 19 / 8 = 2, so unit 2.
    if (m_nSide == SIDE_INPUT && (address - UNIT_CARDS_AT) / CARD_SLOTS_PER_UNIT == u) ShowUnit(u, slot - 1);
    return;
  }
  if (address >= kInputCardsEnd && address < kOutputCardsEnd) {
    // The remainder takes off the 80 input bytes: address 116 gives 96 % 80 = 16, and 16 / 8 = 2.
    if (m_nSide == SIDE_OUTPUT && ((address - UNIT_CARDS_AT) % 80) / CARD_SLOTS_PER_UNIT == u) ShowUnit(u, slot - 1);
    return;
  }
  if (address >= UNIT_NAME_FIRST && address < kOutputNamesAt) {
    if (m_nSide == SIDE_INPUT && (address - UNIT_NAME_FIRST) / UNIT_NAME_SIZE == u) ShowUnitName();
    return;
  }
  if (address >= kOutputNamesAt && address < kOutputNamesAt + UNIT_NAME_SIZE * OUTPUT_UNIT_SLOTS) {
    if (m_nSide == SIDE_OUTPUT && (address - kOutputNamesAt) / UNIT_NAME_SIZE == u) ShowUnitName();
    return;
  }
  OnPortSettings(address, length);
}

void CFUnitSetup::OnEngineStatusChanged(int engine, int address, int length) {
  CSystemData* sd = Store();
  if (!sd || engine != sd->GetSelectedEngine()) return;
  const UnitSetupMemory& memory = UnitSetupState();
  const int u = memory.gnUnitSetupUnit[At(m_nSide)];
  const int slot = memory.gnUnitSetupSlot[At(m_nSide)];
  if (address == kUnitLinkWords && length == kStatusLinkWordLength) {
    // One word per unit: its second byte, at offset 5 for unit 2, must be something other than 0
    // and 0xFF to redraw.
    const int low = sd->GetEngineStatusByte(kUnitLinkWords + 1 + 2 * u, engine);
    if (m_nSide == SIDE_INPUT && low != 0 && low != 0xFF) ShowUnit(u, slot - 1);
    return;
  }
  // A report may span several records, so each byte is placed on its own: k is the offset inside
  // its record, unitSlot the record's number.
  for (int a = address; a < address + length; ++a) {
    if (a < STATUS_SLOT_RECORD || a >= kStatusRecordsEnd) continue;
    const int k = (a - STATUS_SLOT_RECORD) % STATUS_SLOT_RECORD_SIZE;
    const int unitSlot = (a - STATUS_SLOT_RECORD) / STATUS_SLOT_RECORD_SIZE;
    const int side = unitSlot >= INPUT_UNIT_SLOTS ? SIDE_OUTPUT : SIDE_INPUT;
    const int n = side ? unitSlot - INPUT_UNIT_SLOTS : unitSlot;
    if (side != m_nSide || n != u) continue;
    if (k == STATUS_SLOT_FLAGS) {
      const auto flags = static_cast<uint8_t>(sd->GetEngineStatusByte(a, engine));
      if (flags != m_abyUnitFlags[At(u)]) {
        m_abyUnitFlags[At(u)] = flags;
        ShowUnit(u, memory.gnUnitSetupSlot[At(m_nSide)] - 1);
      }
    } else if (m_nSide == SIDE_INPUT && k == kStatusCardWords) {
      ShowInputCard(memory.gnUnitSetupSlot[At(m_nSide)] - 1);
    } else if (m_nSide == SIDE_OUTPUT && (k == kStatusCardWords + 2 * (slot - 1) || k == kStatusCardWords + 2 * (slot - 1) + 1)) {
      // Slot 3 has the bytes 20 and 21 of the record, 16 + 2 * 2 and the one after; other slots'
      // words do not redraw this one.
      ShowOutputCard(slot - 1);
    }
  }
}

void CFUnitSetup::OnConsoleStatusBitChanged(int address) {
  CSystemData* sd = Store();
  if (!sd || address != CST_LINK_DOWN) return;
  // The stored bits are not updated here; OnPageRefresh reads them again when it runs.
  if ((sd->GetConsoleStatusByte(CST_LINK_DOWN, 0) & 3) != m_nConsoleStatus71) sd->RequestView({ViewOp::RefreshCurrentPage});
}

// ---- Painting -----------------------------------------------------------------------------

void CFUnitSetup::OnPaint() {
  ui::PaintDC dc(this);
  // Painting goes from back to front: the fill and the front panel would be lost if this came
  // later.
  PaintBehind(*this, dc);
  dc.FillSolidRect({8, 4, 598, 213}, kPageFill);
  if (!m_bmFrontPanel.IsNull()) {
    // The size is held to the bitmap's own, so the copy does not read past a smaller picture.
    dc.BitBlt(8, 12, std::min(597, m_bmFrontPanel.Width()), std::min(190, m_bmFrontPanel.Height()), m_bmFrontPanel, 0, 0,
              ui::SRCCOPY);
  }
  if (!m_bmUnitId.IsNull()) dc.DrawBitmap(m_bmUnitId, 500, 64);
  // Only the input side has the RECALL SAFE row; the strip from y 408 to 430 lies behind its
  // switches at 411 to 427.
  if (m_nSide == SIDE_INPUT) {
    dc.FillSolidRect({8, 408, 528, 430}, kPageFill);
    const ui::Point backdrop[] = {{545, 403}, {597, 403}, {597, 439}, {551, 439}, {530, 418}};
    dc.SelectPen(ui::Pen::Solid(kPageFill));
    dc.SelectBrush(ui::Brush{ui::BrushStyle::Solid, kPageFill});
    dc.Polygon(backdrop, 5);
  }
}

ui::LRESULT CFUnitSetup::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  // A lambda, so lParam is followed as a pointer only in the message that carries one; elsewhere
  // it can hold a plain number such as a length.
  const auto bit = [&] { return reinterpret_cast<const BitChangeInfo*>(lParam)->bit; };
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, since OnPaint draws it itself.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnValueChanged(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_LABEL_CLICKED: OnLabelClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(n); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    // Accepted without effect, so the base class does not see them.
    case WMU_JOG:
    case WMU_AREA_PATCH: return 0;
    case WMU_AREA_UNIT: OnUnitChanged(a, n); return 0;
    case WMU_AREA_UNIT_BIT:
      // One message can carry several changed bits, and each is handled by a call of its own.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnUnitBitChanged(a, b); });
      return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetupChanged(a); return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupChanged(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT: OnEngineSetupBitChanged(a, bit()); return 0;
    case WMU_AREA_CONSOLE_STATUS_1_BIT: OnConsoleStatusBitChanged(a); return 0;
    case WMU_AREA_ENGINE_STATUS_A: OnEngineStatusChanged(0, a, n); return 0;
    case WMU_AREA_ENGINE_STATUS_B: OnEngineStatusChanged(1, a, n); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
