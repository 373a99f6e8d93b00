/*
 * Builds a popup list of jobs on an input channel's sends and turns the chosen row into one
 * console event. A constructor stores the job and creates the window; OnCreate makes the controls
 * and lets RefreshList build header and rows from the stored kind, channel and MIX. UpdateOk
 * decides whether the selected row may be confirmed, and OnOk reads that row again and sends.
 * Messages about another channel, another MIX or changed scene data come in through WindowProc and
 * rebuild the list or the OK state while the popup is open. In list mode no event is sent: OK ends
 * the popup with a number.
 */
#include "screens/channel/send_operation_popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_keys.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/param_access.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"

namespace {

// Indexed by job kind, so the order must follow SendJobKind; a list chooser, kind 0, brings its
// own title.
constexpr const char* kTitles[] = {"", "MIX MINUS SETTING", "MIX SEND POINT", "MIX SEND LEVEL", "MIX SEND ON/OFF",
                                   "MIX SEND PAN/BAL"};
constexpr ui::Rect kClient{0, 0, 260, 273};
constexpr int kIdleSeconds = 30;
constexpr const char* kJobSelect = "JOB SELECT for ";
// Row endings by scope, blanks included; 0x1C-0x1F are the console's arrow glyphs.
constexpr const char* kScopeTexts[] = {"[ALL MIX  \x1E\x1F]     ", "[ALL CH   \x1C\x1D]     ", "[ALL CH x ALL MIX]"};
// The text for a pair fills this exactly: "MIX MINUS [" is 11 characters, "MIX 1& 2" is 8 and the
// closing bracket 1. A single MIX takes 17 and is padded with three blanks.
constexpr int kMixMinusRowChars = 20;
constexpr int kTextRoom = 2 * DISPLAY_NAME_SIZE;   // a channel or MIX text with room for any number
constexpr int kBalanceMode = 3;   // the pair pan mode of a balance
constexpr uint8_t kBalanceFlag = 0x80;
constexpr uint8_t kSevenBits = 0x7F;

// The kind indexes kTitles, and channel and mix go on to the pairing and level accessors, so the
// three are checked before anything is stored. Kind 0 fails here, as a list chooser has its own
// constructor.
bool ValidJob(int kind, int channel, int mix) {
  return kind >= SEND_JOB_MIX_MINUS && kind <= SEND_JOB_PAN && channel >= 0 && channel < INPUT_CHANNELS && mix >= 0 &&
         mix < MIX_COUNT;
}

// A constructor that refuses its arguments creates no window, so the flag goes back to DLG_NONE
// instead of standing for a popup that does not exist.
void ClearDialogFlag() {
  if (CSystemData* sd = CSystemData::Instance()) sd->DialogFlag = DLG_NONE;
}

}  // namespace

CPSendOperation::CPSendOperation(ui::Window* owner, int kind, int channel, int mix) {
  if (!ValidJob(kind, channel, mix)) {
    ClearDialogFlag();
    return;
  }
  // These fields must be set before Create, since the WM_CREATE handler fills the list from them.
  m_nKind = kind;
  m_nChannel = channel;
  m_nMix = mix;
  m_strHeader = kJobSelect;
  Create(kTitles[kind], kClient, owner, kIdleSeconds);
}

CPSendOperation::CPSendOperation(ui::Window* owner, int initialRow, const char* title, const char* header,
                                 const char* const* texts) {
  // The row is checked against the table size, not against the number of texts; RefreshList clamps
  // it to the rows that exist. With 3 texts and an initialRow of 10, row 2 is selected.
  if (initialRow < 0 || initialRow >= SEND_OPERATION_ROWS || !title || !header || !texts) {
    ClearDialogFlag();
    return;
  }
  m_nInitialRow = initialRow;
  // Just the pointer is kept, so the caller's array and its strings must stay valid as long as
  // RefreshList can run.
  m_ppTexts = texts;
  m_strHeader.assign(header, std::min<size_t>(std::strlen(header), SEND_OPERATION_HEADER_CHARS));
  Create(title, kClient, owner, kIdleSeconds);
}

CPSendOperation::~CPSendOperation() {
  // Members go before the base: take their windows down with the popup's first.
  Destroy();
}

int CPSendOperation::OnCreate() {
  // The base is set up first; its -1 is passed on and none of the controls below are made.
  if (CPBase::OnCreate() == -1) return -1;
  m_List.Create({18, 39, 263, 240}, 9, this, SEND_OPERATION_LIST_ID, true, false, 20, 20);
  m_List.AddColumn("", 245, 1);
  m_Ok.Create("OK", ui::WS_VISIBLE, {158, 251, 238, 276}, this, SEND_OPERATION_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite,
              ui::kBlack);
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, {43, 251, 123, 276}, this, SEND_OPERATION_CANCEL_ID, BUTTON_MOMENTARY, true,
                  ui::kWhite, ui::kBlack);
  // The buttons must exist by now, because RefreshList ends in UpdateOk, which enables or disables
  // OK.
  RefreshList(true);
  m_Cancel.TakeFocus();
  return 0;
}

// ---- Texts ------------------------------------------------------------------------------

std::string CPSendOperation::ChannelText() const {
  char text[kTextRoom] = "";
  const int ch = m_nChannel;
  const bool paired = IsInputChannelPaired(ch);
  if (ch >= STEREO_HALF_FIRST) {
    // Two halves make one stereo input: half 3 gives 3 / 2 + 1 = 2 and, being odd, R, so it reads
    // STIN2[R]. When paired, halves 2 and 3 both read STIN 2.
    const int half = ch - STEREO_HALF_FIRST;
    if (paired) std::snprintf(text, sizeof text, "STIN %d", half / 2 + 1);
    else std::snprintf(text, sizeof text, "STIN%d[%c]", half / 2 + 1, half % 2 ? 'R' : 'L');
  } else if (paired) {
    const CSystemData* sd = CSystemData::Instance();
    // Both members of a pair give the same k. Channels 6 and 7 give 3, which reads CH 4&52 when
    // paired vertically and CH 7& 8 when paired horizontally.
    const int k = ch / 2;
    // Any pair mode but horizontal pairs numbers the pair vertically, as the captions do.
    if (sd && sd->GetCommonSetupByte(CM_PAIR_MODE) != 0) std::snprintf(text, sizeof text, "CH%2d&%2d", k + 1, k + 49);
    else std::snprintf(text, sizeof text, "CH%2d&%2d", 2 * k + 1, 2 * k + 2);
  } else if (const CSystemData* sd = CSystemData::Instance()) {
    sd->GetInputChannelName(ch, text, nullptr, 0);
  }
  return text;
}

std::string CPSendOperation::MixText(int mix) const {
  char text[kTextRoom];
  // Clearing bit 0 gives the even member, so paired indexes 4 and 5 both read MIX 5& 6.
  if (IsOutputChannelPaired(mix)) std::snprintf(text, sizeof text, "MIX%2d&%2d", (mix & ~1) + 1, (mix & ~1) + 2);
  else std::snprintf(text, sizeof text, "MIX%2d", mix + 1);
  return text;
}

// Rows beyond the table are dropped. A longer text is cut at 47 characters, which leaves the
// buffer's last byte for the terminator.
void CPSendOperation::AddRow(const std::string& text) {
  if (m_nRows >= SEND_OPERATION_ROWS) return;
  auto& row = m_aszRows[static_cast<size_t>(m_nRows++)];
  std::snprintf(row.data(), row.size(), "%.*s", SEND_OPERATION_ROW_CHARS, text.c_str());
}

// A row covers one or two MIXes, so a MIX's row number is at most its own index and the search can
// start there and go down. If just MIX 0 and 1 are paired, index 5 sits in row 4 and is found on
// the second try. A paired MIX is looked up by its even member, the one m_abyRowMix stores. An
// index out of range, or one without a row, gives row 0.
int CPSendOperation::RowOfMix(int mix) const {
  if (mix < 0 || mix >= MIX_COUNT) return 0;
  const int target = IsOutputChannelPaired(mix) ? mix & ~1 : mix;
  for (int row = std::min(mix, m_nRows - 1); row >= 0; --row)
    if (m_abyRowMix[static_cast<size_t>(row)] == target) return row;
  return 0;
}

// Rebuilds header and rows from the stored fields and the present pairing, then selects a row. The
// old row number has to be read before Clear. With `initial` set, the row comes from m_nInitialRow
// for a chooser and from m_nMix for MIX MINUS, and is 0 otherwise.
void CPSendOperation::RefreshList(bool initial) {
  const int kept = m_List.GetSelRow();
  m_List.Clear();
  m_nRows = 0;
  m_abyRowMix.fill(SEND_OPERATION_NONE);
  std::string header = m_strHeader;
  switch (m_nKind) {
    case SEND_JOB_LIST:
      // The caller's table ends at its null, or after 48 rows if no null comes sooner.
      for (int r = 0; r < SEND_OPERATION_ROWS && m_ppTexts[r]; ++r) AddRow(m_ppTexts[r]);
      break;
    case SEND_JOB_MIX_MINUS:
      header = kJobSelect + ChannelText();
      for (int m = 0; m < MIX_COUNT; ++m) {
        if (m % 2 && IsOutputChannelPaired(m)) continue;   // a pair is one row, its even member's
        // Stored before AddRow, because AddRow advances m_nRows.
        m_abyRowMix[static_cast<size_t>(m_nRows)] = static_cast<uint8_t>(m);
        std::string text = "MIX MINUS [" + MixText(m) + "]";
        text.resize(kMixMinusRowChars, ' ');
        AddRow(text);
      }
      break;
    case SEND_JOB_PAN: {
      char name[DISPLAY_NAME_SIZE] = "";
      if (const CSystemData* sd = CSystemData::Instance()) sd->GetInputChannelName(m_nChannel, name, nullptr, 0);
      header = kJobSelect + std::string(name) + ":" + MixText(m_nMix);
      // The pair's pan mode changes just the wording here; OnOk tests it again when it sends.
      const char* job = GetInputPairPanMode(m_nChannel) == kBalanceMode ? "BAL COPY " : "PAN COPY ";
      for (const char* scope : kScopeTexts) AddRow(std::string(job) + scope);
      break;
    }
    default:
      header = kJobSelect + ChannelText() + ":" + MixText(m_nMix);
      if (m_nKind == SEND_JOB_LEVEL) {
        for (const char* scope : kScopeTexts) AddRow(std::string("LEVEL COPY ") + scope);
      } else {
        const char* even = m_nKind == SEND_JOB_POINT ? "ALL POST " : "ALL OFF ";
        const char* odd = m_nKind == SEND_JOB_POINT ? "ALL PRE  " : "ALL ON  ";
        // The row divided by 2 picks the scope and its remainder the setting, so row 3 is the odd
        // text with kScopeTexts[1]. OnOk splits the row in the same way, and the two must change
        // together.
        for (int r = 0; r < 6; ++r) AddRow(std::string(r % 2 ? odd : even) + kScopeTexts[r / 2]);
      }
      break;
  }
  if (header.size() > SEND_OPERATION_HEADER_CHARS) header.resize(SEND_OPERATION_HEADER_CHARS);
  // Job kinds build their header afresh from kJobSelect, so storing it back does not make it grow
  // from one refresh to the next.
  m_strHeader = header;
  m_List.SetColumn(header.c_str(), 245, 1, 0);
  for (int r = 0; r < m_nRows; ++r) m_List.AddRow(m_aszRows[static_cast<size_t>(r)].data());
  int row = kept;
  if (initial) row = m_nKind == SEND_JOB_LIST ? m_nInitialRow : m_nKind == SEND_JOB_MIX_MINUS ? RowOfMix(m_nMix) : 0;
  // With an empty list the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; max keeps it at 0.
  row = std::clamp(row, 0, std::max(0, m_nRows - 1));
  m_List.InvalidateRows();
  m_List.SetSelection(row, LIST_TOP_AUTO, false, true);
  UpdateOk(row);
}

// Only the MIX MINUS kind looks at the row; the point, level and pan jobs judge m_nMix instead. A
// pan copy also needs a paired MIX. The on/off job and the chooser leave OK enabled.
void CPSendOperation::UpdateOk(int row) {
  bool enable = true;
  switch (m_nKind) {
    case SEND_JOB_MIX_MINUS: {
      const int m = row >= 0 && row < m_nRows ? m_abyRowMix[static_cast<size_t>(row)] : SEND_OPERATION_NONE;
      // The range test comes first, so the 255 of a missing row stops here and does not reach the
      // bus lookups.
      enable = m < MIX_COUNT && !IsSurroundBus(m) && !IsMixBusFixed(m);
      break;
    }
    case SEND_JOB_POINT:
    case SEND_JOB_LEVEL: enable = !IsSurroundBus(m_nMix); break;
    case SEND_JOB_PAN: enable = !IsSurroundBus(m_nMix) && IsOutputChannelPaired(m_nMix); break;
    default: break;
  }
  m_Ok.SetEnable(enable);
}

// ---- OK ---------------------------------------------------------------------------------

void CPSendOperation::SendJob(int event, int row, uint8_t last, uint8_t indexFlag) {
  // Rows go by scope: the channel's sends, the MIX's, everything.
  static constexpr uint8_t kScopeOfRow[] = {SEND_SCOPE_CHANNEL, SEND_SCOPE_MIX, SEND_SCOPE_ALL};
  const uint8_t scope = kScopeOfRow[std::clamp(row, 0, 2)];
  // The index is a channel or MIX number in seven bits, which leaves bit 7 free for indexFlag. MIX
  // index 8 with kBalanceFlag gives 0x08 | 0x80 = 0x88.
  const uint8_t value = scope == SEND_SCOPE_CHANNEL ? static_cast<uint8_t>(m_nChannel & kSevenBits)
                        : scope == SEND_SCOPE_MIX   ? static_cast<uint8_t>(m_nMix & kSevenBits)
                                                    : 0;
  const uint8_t data[3] = {scope, static_cast<uint8_t>(value | indexFlag), last};
  if (CSystemData* sd = CSystemData::Instance()) sd->SendEventStr(event, data, sizeof data);
}

void CPSendOperation::OnOk() {
  // One selection runs one job: OK comes back with the next selection.
  m_Ok.SetEnable(false);
  const int r = std::max(0, m_List.GetSelRow());
  CSystemData* sd = CSystemData::Instance();
  switch (m_nKind) {
    // Adding 1 keeps row 0 apart from CANCEL, which ends the popup with 0.
    case SEND_JOB_LIST: EndPopup(r + 1); return;
    case SEND_JOB_MIX_MINUS:
      // The channel goes in the high byte and the MIX in the low one: channel 5 with MIX index 3
      // gives 5 * 256 + 3 = 1283.
      if (sd && r < m_nRows) sd->SendEventWord(EVT_MIX_MINUS, m_nChannel * 256 + m_abyRowMix[static_cast<size_t>(r)]);
      return;
    // Row 5 gives scope row 2 and value 1, which is ALL PRE for every send.
    case SEND_JOB_POINT: SendJob(EVT_SEND_POINT, r / 2, static_cast<uint8_t>(r & 1)); return;
    case SEND_JOB_ON: SendJob(EVT_SEND_ON, r / 2, static_cast<uint8_t>(r & 1)); return;
    default: {
      // A pair keeps its level in the odd member's byte and its pan in the even member's.
      if (IsOutputChannelPaired(m_nMix)) m_nMix = m_nKind == SEND_JOB_LEVEL ? m_nMix | 1 : m_nMix & ~1;
      // The byte goes as it stands: bit 7 tells a pan from a level. A pan of a balance pair
      // goes to the other balance pairs only, which the index byte's bit 7 says.
      const auto copied = static_cast<uint8_t>(GetInputMixSendLevel(m_nChannel, m_nMix));
      const bool balance = (copied & param::PAN_FORM_BIT) && GetInputPairPanMode(m_nChannel) == kBalanceMode;
      SendJob(EVT_SEND_LEVEL_COPY, r, copied, balance ? kBalanceFlag : 0);
      return;
    }
  }
}

// ---- Keys and messages ------------------------------------------------------------------

void CPSendOperation::OnCursorKey(int key, bool shift) {
  // The focus moves by screen position: down past the last row goes to CANCEL, right from there to
  // OK, right again to the scroll bar, and left from the bar back to the list. A target of -1
  // leaves the focus where it is.
  const ui::UINT f = GetSkinHost().GetFocusId();
  const bool onList = f == SEND_OPERATION_LIST_ID;
  int target = -1;
  switch (key) {
    case KEY_UP:
      if (onList) {
        const int r = m_List.SelectPrev(f, shift);
        // Leaving at the top moves nowhere. A result that is neither of these two codes is used as
        // the id of the control to focus.
        target = r == LIST_LEAVE_UP || r == LIST_KEY_HANDLED ? -1 : r;
      } else if (f == SEND_OPERATION_OK_ID || f == SEND_OPERATION_CANCEL_ID) {
        target = SEND_OPERATION_LIST_ID;
      }
      break;
    case KEY_DOWN:
      if (onList) {
        const int r = m_List.SelectNext(f, shift);
        target = r == LIST_LEAVE_DOWN ? SEND_OPERATION_CANCEL_ID : r == LIST_KEY_HANDLED ? -1 : r;
      } else if (f == SEND_OPERATION_SCROLL_ID) {
        target = SEND_OPERATION_OK_ID;
      }
      break;
    case KEY_RIGHT:
      if (onList || f == SEND_OPERATION_OK_ID) target = SEND_OPERATION_SCROLL_ID;
      else if (f == SEND_OPERATION_CANCEL_ID) target = SEND_OPERATION_OK_ID;
      break;
    case KEY_LEFT:
      if (f == SEND_OPERATION_SCROLL_ID) target = SEND_OPERATION_LIST_ID;
      else if (f == SEND_OPERATION_OK_ID) target = SEND_OPERATION_CANCEL_ID;
      break;
    case KEY_PAGE_DOWN:
      if (f == SEND_OPERATION_CANCEL_ID) m_Cancel.SetState(0, true);
      return;
    case KEY_ESC: m_Cancel.SetState(0, true); return;
    default: return;
  }
  if (target < 0) return;
  // Two records have to move together: the skin host's id, which this method reads at the next
  // key, and the focus of the window itself.
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(target));
  if (ui::Window* w = FindDescendant(static_cast<ui::UINT>(target))) w->SetFocus();
}

void CPSendOperation::OnSelOutput(int mix) {
  if (mix < 0 || mix >= MIX_COUNT || m_nKind == SEND_JOB_LIST) return;
  // The MIX to send comes from the selected row here, so a newly chosen MIX moves the selection
  // and m_nMix stays as it was.
  if (m_nKind == SEND_JOB_MIX_MINUS) {
    m_List.InvalidateRows();
    m_List.SetSelection(RowOfMix(mix), LIST_TOP_AUTO, true, true);
    return;
  }
  m_nMix = mix;
  RefreshList(false);
}

ui::LRESULT CPSendOperation::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_VSCROLL: return 0;
    case WMU_CONTROL_CLICKED:
      if (wParam == SEND_OPERATION_OK_ID) OnOk();
      else if (wParam == SEND_OPERATION_CANCEL_ID) EndPopup(0);
      return 0;
    case WMU_KEY: OnCursorKey(a, n == 1); return 0;
    case WMU_LIST_SELECT: UpdateOk(n); return 0;
    case WMU_SEL_INPUT_CHANNEL:
      if (a >= 0 && a < INPUT_CHANNELS) {
        m_nChannel = a;
        if (m_nKind != SEND_JOB_LIST) RefreshList(false);
      }
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelOutput(a); return 0;
    case WMU_AREA_SCENE_BIT:
      if (m_nKind == SEND_JOB_MIX_MINUS) {
        // For this message lParam is a pointer, not a length. A changed bus mode can alter the
        // answer of UpdateOk without a new selection, so it is asked again for the current row.
        const auto* info = reinterpret_cast<const BitChangeInfo*>(lParam);
        int channel = 0, index = 0;
        if (SceneAddressToParam(a, &channel, &index, info->bit) == SC_MIX_BUS_MODE) UpdateOk(m_List.GetSelRow());
      }
      return 0;
    case WMU_AREA_SCENE:
      if (m_nKind == SEND_JOB_PAN) {
        // The rows say BAL or PAN by this parameter, so the list is rebuilt when the changed range
        // covers its address. A length of 0 counts as 1, which is address a alone.
        const int address = QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, m_nChannel);
        if (address >= a && address < a + std::max(n, 1)) RefreshList(false);
      }
      return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
