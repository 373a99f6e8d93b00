/*
 * Runs a selection panel that shows either a grid of toggle buttons (inputs, outputs or groups) or
 * a scrolled table of input ports. One file-wide kind word decides which, and with it which
 * selection set an item number addresses; the picks themselves lie in shared selection data, and
 * the buttons mirror them. SetListKind() has to run after creation, since it normalizes pairs,
 * fills captions and states and shows the right controls. A click changes the stored bits first,
 * then the buttons, and then goes on to the parent. The Enable...Targets() methods narrow what can
 * be picked for a given source, and the Focus...() methods work out keyboard moves from item
 * geometry.
 */
#include "sections/channel/channel_list_select.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/selection_sets.h"
#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"

namespace {

// One value for all panels of this class, so changing the kind through one panel changes what the
// item bits of another refer to.
int gnChannelListKind = CHANNEL_LIST_INPUTS;

constexpr int kNone = -1;
constexpr int kBlock = 24;
constexpr int kGridItems = 96;      // four blocks of 24
constexpr int kSideFirst = 96;      // ST IN, EFFECT or the upper side buttons
constexpr int kStereoItem = 104;    // STEREO A, B
constexpr int kMatrixItemEnd = 72;
constexpr int kGeqItemFirst = 48;
constexpr int kDcaItemEnd = 24;
constexpr int kItemWidth = 25, kItemHeight = 19, kWideWidth = 50;
constexpr int kBlockLeft[4] = {7, 62, 122, 177};
constexpr int kSideLeft = 237, kSideWidth = 61;
// The first eight tops belong to items 96-103, the last two to items 104 and 105.
constexpr int kSideTop[CHANNEL_LIST_ITEMS - kSideFirst] = {62, 81, 100, 119, 142, 161, 180, 199, 250, 269};
constexpr int kPortRowStep = 17;
constexpr int kPortNameChars = 10;
// Also the marker for an unpatched channel: ShowPortRows() compares the cached name with this text
// to decide whether a row is enabled.
constexpr const char* kNoPort = "----";
constexpr ui::COLORREF kBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kHeaderBack = ui::RGB(132, 132, 132);
constexpr int kScrollLength = 205;
constexpr int kGeqLinkBytes = 2;

bool IsItem(int r) { return r >= LIST_ID_ITEM && r < LIST_ID_ITEM + CHANNEL_LIST_ITEMS; }
bool IsPortRow(int r) { return r >= LIST_ID_PORT && r < LIST_ID_PORT + CHANNEL_LIST_PORT_ROWS; }
int ItemId(int n) { return LIST_ID_ITEM + n; }

// Items run left to right in two columns, twelve rows to a block, with a small gap after the sixth
// row. Item 37 is in block 1 with m = 13, so row 6, right column: x = 62 + 25 = 87 and y = 178.
ui::Rect ItemRect(int n, bool wide) {
  if (n < kGridItems) {
    const int m = n % kBlock;
    const int row = m / 2;
    const int x = kBlockLeft[n / kBlock] + kItemWidth * (m % 2);
    const int y = row < 6 ? 62 + kItemHeight * row : 178 + kItemHeight * (row - 6);
    return {x, y, x + (wide ? kWideWidth : kItemWidth) - 1, y + kItemHeight - 1};
  }
  const int y = kSideTop[n - kSideFirst];
  return {kSideLeft, y, kSideLeft + kSideWidth - 1, y + kItemHeight - 1};
}

// A kind-3 item: DCA 1-12, GEQ 1-24 (both on even items) and EFFECT 1-8.
bool IsGroupItem(int n) {
  // Odd items stay hidden because the even button beside them is widened over their place, and
  // items 24-47 carry nothing in this kind.
  if (n < kDcaItemEnd || (n >= kGeqItemFirst && n < kGridItems)) return n % 2 == 0;
  return n >= kSideFirst && n < kStereoItem;
}

// The channel an item stands for: ST IN items as their L channel, STEREO as 72 and 74.
int ItemChannel(int n) {
  if (n < kGridItems) return n;
  // Item 96 gives 96 and item 103 gives 110, two channels per ST IN. Below, item 104 gives 208 -
  // 136 = 72 and item 105 gives 74.
  if (n < kStereoItem) return 2 * n - kGridItems;
  return 2 * n - 136;
}

// Halves alternate L and R: half 3 gives 3 / 2 + 1 = 2 and an odd remainder, so "STIN2[R]". The
// text is written to the caller's buffer, which is also the return value.
const char* StereoInputRowName(int ch, char* text, size_t size) {
  const int half = ch - STEREO_HALF_FIRST;
  std::snprintf(text, size, "STIN%d[%c]", half / 2 + 1, half % 2 ? 'R' : 'L');
  return text;
}

}  // namespace

// Hands out the raw word, which may hold any number. Code that branches on the kind should read
// CurrentChannelListKind(), which turns values out of range into the input list.
int& ChannelListKindWord() { return gnChannelListKind; }
int CurrentChannelListKind() {
  return gnChannelListKind >= CHANNEL_LIST_PORTS && gnChannelListKind <= CHANNEL_LIST_GROUPS ? gnChannelListKind
                                                                                             : CHANNEL_LIST_INPUTS;
}
void ResetChannelListKind() { gnChannelListKind = CHANNEL_LIST_INPUTS; }

CCChannelListSelect::CCChannelListSelect() = default;
// Destroying the window in the destructor body means it goes while the child controls, which are
// members, still exist.
CCChannelListSelect::~CCChannelListSelect() { Destroy(); }

CCChannelListSelect* CCChannelListSelect::Create(int x, int y, ui::Window* parent, ui::UINT id, int mode) {
  // Id and mode are stored before the window is made, because creation delivers WM_CREATE and
  // OnCreate() already builds the child ids.
  m_nId = id;
  m_nMode = mode;
  ui::Window::Create(parent, ui::Rect::FromSize(x, y, CHANNEL_LIST_WIDTH, CHANNEL_LIST_HEIGHT), id,
                     ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP);
  return this;
}

// Creates the controls of every kind at once; later changes of kind only show, hide, resize and
// relabel them. The items start narrow and without captions, which ShowItems() supplies.
int CCChannelListSelect::OnCreate() {
  const auto button = [&](CCButton& b, const char* text, const ui::Rect& r, int relative, int kind) {
    b.Create(text, ui::WS_VISIBLE, r, this, static_cast<ui::UINT>(Absolute(relative)), kind, true, ui::kWhite, ui::kBlack);
  };
  button(m_SetAll, "SET ALL", {228, 5, 298, 23}, LIST_ID_SET_ALL, BUTTON_MOMENTARY);
  button(m_ClearAll, "CLEAR ALL", {228, 23, 298, 41}, LIST_ID_CLEAR_ALL, BUTTON_MOMENTARY);
  for (int n = 0; n < CHANNEL_LIST_ITEMS; ++n) button(m_aItem[static_cast<size_t>(n)], "", ItemRect(n, false), ItemId(n), BUTTON_TOGGLE);
  const auto header = [&](CCLabel& l, const char* text, const ui::Rect& r, int relative, ui::COLORREF back, int font) {
    l.Create(text, r, this, static_cast<ui::UINT>(Absolute(relative)))
        ->SetFont(font)
        ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
        ->SetFrame(true)
        ->SetBackColour(back);
  };
  header(m_ChHeader, "CH", {81, 44, 142, 62}, LIST_ID_CH_HEADER, kHeaderBack, PAIR_FONT1_WHITE);
  header(m_UnitHeader, "UNIT", {142, 44, 224, 62}, LIST_ID_UNIT_HEADER, kHeaderBack, PAIR_FONT1_WHITE);
  for (int r = 0; r < CHANNEL_LIST_PORT_ROWS; ++r) {
    char caption[9];
    std::snprintf(caption, sizeof caption, "CH%2d", r + 1);
    header(m_aRowLabel[static_cast<size_t>(r)], caption, {81, 63 + kPortRowStep * r, 142, 81 + kPortRowStep * r},
           LIST_ID_ROW_LABEL + r, kBack, PAIR_FONT1_LIGHT_CYAN);
    CCButton& port = m_aPort[static_cast<size_t>(r)];
    button(port, kNoPort, {143, 64 + kPortRowStep * r, 223, 80 + kPortRowStep * r}, LIST_ID_PORT + r, BUTTON_TOGGLE);
    // Rows start disabled, as no port is known yet; ShowPortRows() enables those with a patched
    // port.
    port.SetEnable(false);
  }
  m_Scroll.Create({224, 62}, this, kScrollLength, true, false, static_cast<ui::UINT>(Absolute(LIST_ID_SCROLL)));
  // The scroll position is the channel shown in the first row, so the range ends at the offset
  // where the last channel is in the last row.
  m_Scroll.SetRange(0, CHANNEL_LIST_MAX_OFFSET, false);
  m_Scroll.SetPos(0, false);
  button(m_AllPorts, "ALL", {143, 278, 223, 292}, LIST_ID_ALL, BUTTON_TOGGLE);
  button(m_NoPorts, "NONE", {143, 294, 223, 308}, LIST_ID_NONE, BUTTON_TOGGLE);
  m_PortPicture = ui::Bitmap::FromResource(CHANNEL_LIST_PORT_BITMAP);
  m_Title.SetFont(PAIR_FONT1_WHITE);
  m_Title.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  return 0;
}

// ---- Selection bits ---------------------------------------------------------------------

int CCChannelListSelect::ItemBit(int n) const {
  // The same item number means something else in each kind: item 48 is an input, the first matrix
  // or GEQ 1. The port kind has no items and reads as 0.
  switch (CurrentChannelListKind()) {
    case CHANNEL_LIST_INPUTS: return IsInputChannelSelected(n);
    case CHANNEL_LIST_OUTPUTS: return IsOutputChannelSelected(n);
    case CHANNEL_LIST_GROUPS: return IsInputPairSelected(n);
    default: return 0;
  }
}

void CCChannelListSelect::SetItemBit(int n, bool on) {
  switch (CurrentChannelListKind()) {
    case CHANNEL_LIST_INPUTS: SetInputChannelSelected(n, on); return;
    case CHANNEL_LIST_OUTPUTS: SetOutputChannelSelected(n, on); return;
    case CHANNEL_LIST_GROUPS: SetInputPairSelected(n, on); return;
    default: return;
  }
}

// Writes the stored bit and the button state together. Changing just one would break their
// agreement, as GetFirstSelected() reads the buttons while GetSelectionBytes() reads the stored
// bits.
void CCChannelListSelect::SetItem(int n, bool on) {
  SetItemBit(n, on);
  m_aItem[static_cast<size_t>(n)].SetState(on, false);
}

void CCChannelListSelect::EnableItem(int n, bool enable) {
  if (n >= 0 && n < CHANNEL_LIST_ITEMS) m_aItem[static_cast<size_t>(n)].SetEnable(enable);
}

void CCChannelListSelect::EnableRange(int first, int end, bool enable) {
  for (int n = first; n < end; ++n) EnableItem(n, enable);
}

// Reads the control's own style bit. Ids that ByRelative() doesn't know and controls not yet
// created count as hidden. The const_cast is there only because ByRelative() returns a non-const
// pointer; nothing is changed.
bool CCChannelListSelect::Visible(int r) const {
  const ui::Window* w = const_cast<CCChannelListSelect*>(this)->ByRelative(r);
  return w && w->IsCreated() && (w->GetStyle() & ui::WS_VISIBLE) != 0;
}

// Maps a relative id to a control that can take the focus. Headers and row labels have ids too but
// give nullptr, so the focus code can't land on them.
ui::Window* CCChannelListSelect::ByRelative(int r) {
  if (IsItem(r)) return &m_aItem[static_cast<size_t>(r - LIST_ID_ITEM)];
  if (IsPortRow(r)) return &m_aPort[static_cast<size_t>(r - LIST_ID_PORT)];
  switch (r) {
    case LIST_ID_SET_ALL: return &m_SetAll;
    case LIST_ID_CLEAR_ALL: return &m_ClearAll;
    case LIST_ID_SCROLL: return &m_Scroll;
    case LIST_ID_ALL: return &m_AllPorts;
    case LIST_ID_NONE: return &m_NoPorts;
    default: return nullptr;
  }
}

// ---- The list kinds ---------------------------------------------------------------------

void CCChannelListSelect::SetListKind(int kind) {
  ChannelListKindWord() = kind;
  // Read back through the range check, so an unknown kind is handled as the input list from here
  // on.
  kind = CurrentChannelListKind();
  if (kind == CHANNEL_LIST_PORTS) {
    m_SetAll.Show(false);
    m_ClearAll.Show(false);
    for (CCButton& b : m_aItem) b.Show(false);
    ShowPortTable(true);
    RebuildPortList();
  } else {
    m_SetAll.Show(true);
    m_ClearAll.Show(true);
    // The pair selections are normalized before ShowItems(), because that copies the stored bits
    // into the buttons.
    if (kind == CHANNEL_LIST_INPUTS) NormalizeInputChannelPairs();
    else if (kind == CHANNEL_LIST_OUTPUTS) NormalizeOutputChannelPairs();
    else NormalizeGeqLinkSelection();
    ShowItems(kind);
    ShowPortTable(false);
  }
  Invalidate(true);
}

void CCChannelListSelect::ShowItems(int kind) {
  const CSystemData* sd = CSystemData::Instance();
  for (int n = 0; n < CHANNEL_LIST_ITEMS; ++n) {
    CCButton& b = m_aItem[static_cast<size_t>(n)];
    char caption[DISPLAY_NAME_SIZE] = "";
    bool shown = false;
    bool wide = false;
    if (kind == CHANNEL_LIST_INPUTS) {
      if (n < kGridItems) {
        // The caption shows the index that GetInputChannelName() reports, not necessarily the item
        // number. Without system data it stays n, so item 5 reads " 6".
        int index = n;
        char name[DISPLAY_NAME_SIZE];
        if (sd) sd->GetInputChannelName(n, name, &index, 0);
        std::snprintf(caption, sizeof caption, "%2d", index + 1);
        shown = true;
      } else if (n < kStereoItem) {
        std::snprintf(caption, sizeof caption, "ST IN %d", n - kSideFirst + 1);
        shown = true;
      }
    } else if (kind == CHANNEL_LIST_OUTPUTS) {
      if (n < OUTPUT_MATRIX_FIRST) std::snprintf(caption, sizeof caption, "%2d", n + 1);
      else if (n < kMatrixItemEnd) std::snprintf(caption, sizeof caption, "%2d", n - OUTPUT_MATRIX_FIRST + 1);
      else if (n >= kStereoItem) std::snprintf(caption, sizeof caption, "STEREO %c", 'A' + (n - kStereoItem));
      shown = n < kMatrixItemEnd || n >= kStereoItem;
    } else if (IsGroupItem(n)) {
      // Only even items get here below 96, so halving counts them: item 22 is DCA 12, and item 94
      // is GEQ (94 - 48) / 2 + 1 = 24.
      if (n < kDcaItemEnd) std::snprintf(caption, sizeof caption, "DCA%2d", n / 2 + 1);
      else if (n < kGridItems) std::snprintf(caption, sizeof caption, "GEQ%2d", (n - kGeqItemFirst) / 2 + 1);
      else std::snprintf(caption, sizeof caption, "EFFECT %d", n - kSideFirst + 1);
      shown = true;
      wide = n < kGridItems;
    }
    // Kind 3 widens the first button of a pair; the other kinds put it back.
    if (n < kGridItems && n % 2 == 0) b.SetRect(ItemRect(n, wide), false);
    // A hidden button keeps its former caption and state, which is why code that reads a button's
    // state also has to ask Visible().
    if (shown) {
      b.SetText(caption);
      b.SetState(ItemBit(n), false);
    }
    b.Show(shown);
  }
}

void CCChannelListSelect::ShowPortTable(bool show) {
  m_ChHeader.Show(show);
  m_UnitHeader.Show(show);
  for (CCLabel& l : m_aRowLabel) l.Show(show);
  for (CCButton& b : m_aPort) b.Show(show);
  m_Scroll.Show(show);
  m_AllPorts.Show(show);
  m_NoPorts.Show(show);
}

// Changes the offset and the selection but not the rows, the cached flags or the scroll bar. Those
// follow at the next RebuildPortList(), which SetListKind() calls for the port kind.
void CCChannelListSelect::Reset() {
  m_nOffset = 0;
  ClearPastePortSelection();
}

// ---- The port table ---------------------------------------------------------------------

void CCChannelListSelect::RebuildPortList() {
  // Reloads the cached port names and flags of all channels from the patch and the selection,
  // works out the overall state and redraws the rows. Scrolling then needs only the cache.
  const CSystemData* sd = CSystemData::Instance();
  bool any = false;
  bool every = true;
  for (int ch = 0; ch < CHANNEL_LIST_CHANNELS; ++ch) {
    auto& name = m_aszPortName[static_cast<size_t>(ch)];
    // Each channel's source port is a two-byte word, hence the step of 2.
    const int port = sd ? sd->GetPatchWord(PATCH_INPUT_SOURCES + 2 * ch) : PORT_NONE;
    // Without system data the port is PORT_NONE and this branch has to take it, because the code
    // below uses sd without a null test.
    if (port >= INPUT_UNIT_PORTS) {
      // No port (or one past the units): nothing to pick.
      std::snprintf(name.data(), name.size(), "%s", kNoPort);
      m_abPortOn[static_cast<size_t>(ch)] = false;
      continue;
    }
    const bool on = IsPatchPortSelected(ch) != 0;
    m_abPortOn[static_cast<size_t>(ch)] = on;
    char full[DISPLAY_NAME_SIZE] = "";
    int unassigned = 0;
    sd->GetInputPortName(port, full, &unassigned);
    std::snprintf(name.data(), name.size(), "%.*s", kPortNameChars, full);
    any |= on;
    every &= on;
  }
  // Only channels with a port count. With no patched channel at all, every is still true, so any
  // has to be tested first to give PORTS_NONE. Two patched channels with one picked give
  // PORTS_PARTIAL.
  m_byPortState = !any ? PORTS_NONE : every ? PORTS_ALL : PORTS_PARTIAL;
  ShowPortRows();
}

// Redraws the visible rows from the cache. The offset must leave a full table of channels below
// it, which the clamp in ScrollTo() ensures; otherwise the array reads would run past the end.
void CCChannelListSelect::ShowPortRows() {
  const CSystemData* sd = CSystemData::Instance();
  for (int r = 0; r < CHANNEL_LIST_PORT_ROWS; ++r) {
    const int ch = m_nOffset + r;
    char name[DISPLAY_NAME_SIZE] = "";
    if (ch >= STEREO_HALF_FIRST) StereoInputRowName(ch, name, sizeof name);
    else if (sd) sd->GetInputChannelName(ch, name, nullptr, 0);
    m_aRowLabel[static_cast<size_t>(r)].SetText(name);
    CCButton& port = m_aPort[static_cast<size_t>(r)];
    const char* portName = m_aszPortName[static_cast<size_t>(ch)].data();
    port.SetText(portName);
    port.SetEnable(std::strcmp(portName, kNoPort) != 0);
    port.SetState(m_abPortOn[static_cast<size_t>(ch)], false);
  }
  // A partial selection leaves both ALL and NONE unlit.
  m_AllPorts.SetState(m_byPortState == PORTS_ALL, false);
  m_NoPorts.SetState(m_byPortState == PORTS_NONE, false);
  m_Scroll.SetPos(m_nOffset, true);
}

// Takes any offset, so callers may pass one beyond either end. If the clamped value is the present
// one, nothing is redrawn.
void CCChannelListSelect::ScrollTo(int offset) {
  offset = std::clamp(offset, 0, CHANNEL_LIST_MAX_OFFSET);
  if (offset == m_nOffset) return;
  m_nOffset = offset;
  ShowPortRows();
}

// Answers from the state found by the last RebuildPortList(); channels without a port don't affect
// it.
bool CCChannelListSelect::IsPortSelectionUniform(bool all) const {
  return m_byPortState == (all ? PORTS_ALL : PORTS_NONE);
}

void CCChannelListSelect::OnVScroll(int code, int position) {
  switch (code) {
    case ui::SB_LINEUP: ScrollTo(m_nOffset - 1); return;
    case ui::SB_LINEDOWN: ScrollTo(m_nOffset + 1); return;
    case ui::SB_PAGEUP: ScrollTo(m_nOffset - CHANNEL_LIST_PORT_ROWS); return;
    case ui::SB_PAGEDOWN: ScrollTo(m_nOffset + CHANNEL_LIST_PORT_ROWS); return;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: ScrollTo(position); return;
    case ui::SB_TOP: ScrollTo(0); return;
    case ui::SB_BOTTOM: ScrollTo(CHANNEL_LIST_MAX_OFFSET); return;
    default: return;
  }
}

// Moves the focus through the port rows and scrolls by whatever goes past the edge. With offset 20
// and the first row focused, one step up gives target -1, scrolls to 19 and keeps the focus on the
// first row. Returns the focused id, or -1 if the focus was already on the first or last channel.
int CCChannelListSelect::OnDataWheel(bool up, bool page) {
  const int focused = Relative(static_cast<int>(GetSkinHost().GetFocusId()));
  // With the focus outside the port rows, the move starts from the first row.
  const int row = IsPortRow(focused) ? focused - LIST_ID_PORT : 0;
  const int ch = m_nOffset + row;
  if ((up && ch == 0) || (!up && ch == CHANNEL_LIST_CHANNELS - 1)) return kNone;
  const int step = page ? CHANNEL_LIST_PORT_ROWS : 1;
  int target = row + (up ? -step : step);
  if (target < 0) {
    ScrollTo(m_nOffset + target);
    target = 0;
  } else if (target >= CHANNEL_LIST_PORT_ROWS) {
    ScrollTo(m_nOffset + target - (CHANNEL_LIST_PORT_ROWS - 1));
    target = CHANNEL_LIST_PORT_ROWS - 1;
  }
  return FocusRelative(LIST_ID_PORT + target);
}

// ---- Items ------------------------------------------------------------------------------

void CCChannelListSelect::ToggleItem(int n) {
  // Hidden items are ignored, so a number that has no button in the present kind changes nothing.
  if (n < 0 || n >= CHANNEL_LIST_ITEMS || !Visible(ItemId(n))) return;
  const int kind = CurrentChannelListKind();
  if (kind == CHANNEL_LIST_GROUPS) {
    // For a linked GEQ, the partner receives the new state rather than a flip of its own, so the
    // two end up equal. Item 50 is index (50 - 48) / 2 = 1, whose partner is 1 ^ 1 = 0, at item
    // 48.
    const bool on = !ItemBit(n);
    SetItem(n, on);
    // A linked GEQ pair is picked as one.
    if (n >= kGeqItemFirst && n < kGridItems && IsGeqLinked((n - kGeqItemFirst) / 2))
      SetItem(kGeqItemFirst + 2 * (((n - kGeqItemFirst) / 2) ^ 1), on);
    return;
  }
  if (kind != CHANNEL_LIST_INPUTS && kind != CHANNEL_LIST_OUTPUTS) return;
  // A locked list holds one pick: a click moves it.
  if (m_bLocked) ClearAll();
  // Read after ClearAll(): in a locked list the bit is then off, so clicking the picked item picks
  // it again instead of leaving the list empty.
  const bool on = !ItemBit(n);
  SetItem(n, on);
  // Paired channels are neighbours starting at an even number, so n ^ 1 finds the other: 6 gives 7
  // and 7 gives 6. ST IN and STEREO items are left out because one button already stands for both
  // halves.
  const bool paired = kind == CHANNEL_LIST_INPUTS ? n < kGridItems && IsInputChannelPaired(n)
                                                  : n < kMatrixItemEnd && IsOutputChannelPaired(n);
  if (paired) SetItem(n ^ 1, on);
}

void CCChannelListSelect::ToggleChannelItem(int n) {
  const int kind = CurrentChannelListKind();
  if (kind == CHANNEL_LIST_INPUTS || kind == CHANNEL_LIST_OUTPUTS) ToggleItem(n);
}

// Disabled items are passed over, so a copy or move source and its unsuitable targets stay
// unpicked.
void CCChannelListSelect::SetAll() {
  for (int n = 0; n < CHANNEL_LIST_ITEMS; ++n) {
    const CCButton& b = m_aItem[static_cast<size_t>(n)];
    if (Visible(ItemId(n)) && b.IsEnabled()) SetItem(n, true);
  }
}

// Unlike SetAll(), this also clears disabled items. Hidden ones keep their stored bits.
void CCChannelListSelect::ClearAll() {
  for (int n = 0; n < CHANNEL_LIST_ITEMS; ++n)
    if (Visible(ItemId(n))) SetItem(n, false);
}

// Locking doesn't reduce picks that already exist; the next click does, through ToggleItem().
void CCChannelListSelect::SetLocked(bool locked) {
  m_bLocked = locked;
  m_SetAll.SetEnable(!locked);
  m_ClearAll.SetEnable(!locked);
}

// Returns the channel of the first pick, with CHANNEL_LIST_MORE added if another follows, or
// CHANNEL_LIST_NOTHING. With byPairs, only the even grid items are looked at, so a pair counts
// once: items 4 and 5 picked give plain 4, but 4 with the flag without byPairs.
int CCChannelListSelect::GetFirstSelected(bool byPairs) const {
  const auto next = [&](int n) { return n + (byPairs && n < kGridItems ? 2 : 1); };
  const auto selected = [&](int n) { return m_aItem[static_cast<size_t>(n)].GetState() != 0 && Visible(ItemId(n)); };
  int n = 0;
  while (n < CHANNEL_LIST_ITEMS && !selected(n)) n = next(n);
  if (n >= CHANNEL_LIST_ITEMS) return CHANNEL_LIST_NOTHING;
  const int channel = ItemChannel(n);
  for (int m = next(n); m < CHANNEL_LIST_ITEMS; m = next(m))
    if (selected(m)) return channel | CHANNEL_LIST_MORE;
  return channel;
}

// The caller's buffer must hold the input set plus one byte, or the mix and matrix sets plus one
// byte, depending on the kind. For the port and group kinds nothing is written, so the buffer
// keeps what it had.
void CCChannelListSelect::GetSelectionBytes(uint8_t* destination) const {
  const SelectionFlags& s = CurrentSelection();
  const int kind = CurrentChannelListKind();
  if (kind == CHANNEL_LIST_INPUTS) {
    std::memcpy(destination, s.inputSet, sizeof s.inputSet);
    destination[sizeof s.inputSet] = s.stereoInput;
  } else if (kind == CHANNEL_LIST_OUTPUTS) {
    std::memcpy(destination, s.outputMixes, sizeof s.outputMixes);
    std::memcpy(destination + sizeof s.outputMixes, s.outputMatrices, sizeof s.outputMatrices);
    destination[sizeof s.outputMixes + sizeof s.outputMatrices] = s.outputStereo;
  }
}

// ---- Targets of a copy or a move --------------------------------------------------------

void CCChannelListSelect::EnableInputCopyTargets(int source) {
  // Old picks go first: one left on a button that is disabled below would still be found by
  // GetFirstSelected().
  ClearAll();
  const bool stereo = source >= STEREO_HALF_FIRST;
  const bool paired = stereo || IsInputChannelPaired(source);
  for (int e = 0; e < kGridItems; e += 2) {
    // A pair can be copied only to pairs and a single channel only to singles; an ST IN source
    // counts as a pair. With source 6 unpaired, every unpaired item except 6 is enabled, including
    // 7.
    const bool same = IsInputChannelPaired(e) == paired;
    EnableItem(e, same);
    EnableItem(e + 1, same);
  }
  // Stereo inputs are open to any paired source, not just to another ST IN.
  EnableRange(kSideFirst, kStereoItem, paired);
  if (stereo) {
    EnableItem(kSideFirst + (source - STEREO_HALF_FIRST) / 2, false);
  } else {
    EnableItem(source, false);
    if (paired) EnableItem(source ^ 1, false);
  }
}

void CCChannelListSelect::EnableInputMoveTargets(int source) {
  ClearAll();
  const bool stereo = source >= STEREO_HALF_FIRST;
  // A move stays within its own group, grid or ST IN, whatever the pairing of the target. Pairing
  // matters only for the source, whose partner is disabled with it.
  EnableRange(0, kGridItems, !stereo);
  EnableRange(kSideFirst, kStereoItem, stereo);
  if (stereo) {
    EnableItem(kSideFirst + (source - STEREO_HALF_FIRST) / 2, false);
  } else {
    EnableItem(source, false);
    if (IsInputChannelPaired(source)) EnableItem(source ^ 1, false);
  }
}

namespace {
enum OutputGroup { GROUP_MIX, GROUP_MATRIX, GROUP_STEREO };
// Takes an output channel number. Item numbers agree with it only below 72, as the STEREO items
// are 104 and 105 but their channels start at OUTPUT_STEREO_FIRST.
OutputGroup GroupOf(int output) {
  return output < OUTPUT_MATRIX_FIRST ? GROUP_MIX : output < OUTPUT_STEREO_FIRST ? GROUP_MATRIX : GROUP_STEREO;
}
}  // namespace

void CCChannelListSelect::EnableOutputCopyTargets(int source) {
  ClearAll();
  const OutputGroup g = GroupOf(source);
  const bool paired = g == GROUP_STEREO || IsOutputChannelPaired(source);
  for (int e = 0; e < kMatrixItemEnd; e += 2) {
    // Targets need the same group as well as the same pairing: an unpaired matrix source enables
    // the unpaired matrices and no mix.
    const bool on = GroupOf(e) == g && IsOutputChannelPaired(e) == paired;
    EnableItem(e, on);
    EnableItem(e + 1, on);
  }
  EnableRange(kStereoItem, CHANNEL_LIST_ITEMS, g == GROUP_STEREO);
  if (g == GROUP_STEREO) {
    // Two channels share a STEREO button, so a source at OUTPUT_STEREO_FIRST + 2 disables item 105
    // and leaves 104 as the one target.
    EnableItem(kStereoItem + (source - OUTPUT_STEREO_FIRST) / 2, false);
  } else {
    EnableItem(source, false);
    if (paired) EnableItem(source ^ 1, false);
  }
}

void CCChannelListSelect::EnableOutputMoveTargets(int source) {
  ClearAll();
  const OutputGroup g = GroupOf(source);
  // Pairing of the targets is not compared here, unlike in EnableOutputCopyTargets().
  for (int n = 0; n < kMatrixItemEnd; ++n) EnableItem(n, GroupOf(n) == g);
  EnableRange(kStereoItem, CHANNEL_LIST_ITEMS, g == GROUP_STEREO);
  if (g == GROUP_STEREO) {
    EnableItem(kStereoItem + (source - OUTPUT_STEREO_FIRST) / 2, false);
  } else {
    EnableItem(source, false);
    if (IsOutputChannelPaired(source)) EnableItem(source ^ 1, false);
  }
}

// ---- Clicks and notifications -----------------------------------------------------------

void CCChannelListSelect::OnClick(ui::UINT id, ui::LPARAM value) {
  const int r = Relative(static_cast<int>(id));
  if (IsItem(r)) {
    ToggleItem(r - LIST_ID_ITEM);
  } else if (r == LIST_ID_SET_ALL) {
    SetAll();
  } else if (r == LIST_ID_CLEAR_ALL) {
    ClearAll();
  } else if (IsPortRow(r)) {
    const int ch = m_nOffset + r - LIST_ID_PORT;
    // The row is turned into a channel with the present offset, and the stored bit is flipped
    // rather than the button state. The rebuild then updates the row together with ALL and NONE.
    SetPatchPortSelected(ch, !IsPatchPortSelected(ch));
    RebuildPortList();
  } else if (r == LIST_ID_ALL || r == LIST_ID_NONE) {
    // Channels without a port get the bit too, but RebuildPortList() shows and counts them as
    // unpicked.
    for (int ch = 0; ch < CHANNEL_LIST_CHANNELS; ++ch) SetPatchPortSelected(ch, r == LIST_ID_ALL);
    RebuildPortList();
  }
  // The parent hears of the click last, so it finds the selection already changed. The id is
  // passed on unchanged, even when no branch above handled it.
  if (ui::Window* parent = GetParent()) parent->SendMessage(WMU_CONTROL_CLICKED, id, value);
}

void CCChannelListSelect::OnGeqLinkChange(int address, int bit) {
  if (address < SC_GEQ_LINK || address >= SC_GEQ_LINK + kGeqLinkBytes || bit < 0 || bit > 7) return;
  // One link bit covers two GEQs. Bit 1 of the second byte is pair 9, whose items are 48 + 36 = 84
  // and 86, that is GEQ 19 and 20.
  const int pair = 8 * (address - SC_GEQ_LINK) + bit;
  // Bits beyond the last GEQ are ignored, and so is an unlink: both picks stay as they were.
  if (2 * pair >= GEQ_COUNT || !IsGeqLinked(2 * pair)) return;
  const int first = kGeqItemFirst + 4 * pair;
  if (IsInputPairSelected(first) == IsInputPairSelected(first + 2)) return;
  // A pair linked while one half was picked is picked as neither.
  SetInputPairSelected(first, 0);
  SetInputPairSelected(first + 2, 0);
  // The stored bits change in any kind, but the buttons only in the group kind, because in the
  // others they stand for channels.
  if (CurrentChannelListKind() == CHANNEL_LIST_GROUPS) {
    m_aItem[static_cast<size_t>(first)].SetState(0, false);
    m_aItem[static_cast<size_t>(first + 2)].SetState(0, false);
  }
}

// ---- Focus ------------------------------------------------------------------------------

int CCChannelListSelect::FocusRelative(int r) {
  ui::Window* w = ByRelative(r);
  if (!w) return kNone;
  w->SetFocus();
  return Absolute(r);
}

void CCChannelListSelect::FocusControl(int id) {
  if (ui::Window* w = ByRelative(Relative(id))) w->SetFocus();
}

int CCChannelListSelect::FocusChannel(int channel) {
  const int kind = CurrentChannelListKind();
  if (channel < 0 || channel >= CHANNEL_LIST_CHANNELS) return kNone;
  if (kind == CHANNEL_LIST_INPUTS)
    return FocusRelative(ItemId(channel >= STEREO_HALF_FIRST ? kSideFirst + (channel - STEREO_HALF_FIRST) / 2 : channel));
  if (kind != CHANNEL_LIST_PORTS) return kNone;
  // Scrolls no further than needed: the channel becomes the first row if it was above the table
  // and the last row if it was below. The row is computed afterwards from the new offset.
  if (channel < m_nOffset) ScrollTo(channel);
  else if (channel >= m_nOffset + CHANNEL_LIST_PORT_ROWS) ScrollTo(channel - (CHANNEL_LIST_PORT_ROWS - 1));
  return FocusRelative(LIST_ID_PORT + channel - m_nOffset);
}

int CCChannelListSelect::FocusOutputChannel(int channel) {
  if (CurrentChannelListKind() != CHANNEL_LIST_OUTPUTS || channel < 0 || channel >= OUTPUT_CHANNELS) return kNone;
  // Either half of a stereo output leads to the same STEREO button.
  return FocusRelative(ItemId(channel >= OUTPUT_STEREO_FIRST ? kStereoItem + (channel - OUTPUT_STEREO_FIRST) / 2 : channel));
}

template <class Step>
int CCChannelListSelect::Walk(int r, Step step) const {
  // Hidden targets are passed over in the same direction; a walk that meets a control twice
  // ends, so no table can loop.
  std::array<bool, LIST_ID_NONE + 1> met{};
  // In the group kind, Right from item 0 meets the hidden items 1, 24 and 25 before it stops at
  // 48, so DCA 1 leads to GEQ 1.
  int n = step(r);
  // A step that returns r itself ends the walk as a valid result: Up() and Down() do so after
  // scrolling the table under the focus.
  while (n != kNone && n != r && !Visible(n)) {
    if (n < 0 || n > LIST_ID_NONE || met[static_cast<size_t>(n)]) return kNone;
    met[static_cast<size_t>(n)] = true;
    n = step(n);
  }
  return n;
}

// Not a pure lookup: on the first port row it scrolls the table. It may name a hidden control,
// which Walk() then passes over.
int CCChannelListSelect::Up(int r, bool shift) {
  if (IsItem(r)) {
    const int n = r - LIST_ID_ITEM;
    if (n < kGridItems) return n % kBlock >= 2 ? r - 2 : kNone;
    if (n == kSideFirst) return Visible(LIST_ID_CLEAR_ALL) ? LIST_ID_CLEAR_ALL : LIST_ID_SET_ALL;
    // In the output list, STEREO A thus goes through the hidden items 103 to 96 and reaches CLEAR
    // ALL.
    return r - 1;
  }
  if (IsPortRow(r)) {
    if (shift) return kNone;
    if (r > LIST_ID_PORT) return r - 1;
    ScrollTo(m_nOffset - 1);   // the first row scrolls and keeps the focus
    return r;
  }
  switch (r) {
    case LIST_ID_CLEAR_ALL: return LIST_ID_SET_ALL;
    case LIST_ID_ALL: return LIST_ID_PORT + CHANNEL_LIST_PORT_ROWS - 1;
    case LIST_ID_NONE: return LIST_ID_ALL;
    default: return kNone;
  }
}

int CCChannelListSelect::Down(int r, bool shift) {
  if (IsItem(r)) {
    const int n = r - LIST_ID_ITEM;
    if (n < kGridItems) return n % kBlock < kBlock - 2 ? r + 2 : kNone;
    return n < CHANNEL_LIST_ITEMS - 1 ? r + 1 : kNone;
  }
  if (IsPortRow(r)) {
    // Shift leaves the table at once instead of going through the remaining rows.
    if (shift) return LIST_ID_ALL;
    if (r < LIST_ID_PORT + CHANNEL_LIST_PORT_ROWS - 1) return r + 1;
    if (m_nOffset < CHANNEL_LIST_MAX_OFFSET) {
      ScrollTo(m_nOffset + 1);   // the last row scrolls until channel 112 shows
      return r;
    }
    return LIST_ID_ALL;
  }
  switch (r) {
    case LIST_ID_SET_ALL: return LIST_ID_CLEAR_ALL;
    // In the output list item 96 is hidden, so the walk goes on down to STEREO A.
    case LIST_ID_CLEAR_ALL: return ItemId(kSideFirst);
    case LIST_ID_SCROLL: return LIST_ID_ALL;
    case LIST_ID_ALL: return LIST_ID_NONE;
    default: return kNone;
  }
}

int CCChannelListSelect::Left(int r) const {
  const int kind = CurrentChannelListKind();
  if (kind == CHANNEL_LIST_PORTS) return r == LIST_ID_SCROLL ? LIST_ID_PORT : kNone;
  if (r == LIST_ID_SET_ALL || r == LIST_ID_CLEAR_ALL) return ItemId(0);
  if (!IsItem(r)) return kNone;
  const int n = r - LIST_ID_ITEM;
  if (n < kGridItems) {
    if (n % 2) return r - 1;
    // From a block's left column to the right column of the block before it, same row: item 24
    // gives 24 - 23 = 1.
    return n >= kBlock ? r - (kBlock - 1) : kNone;
  }
  // STEREO A aims at item 93 and STEREO B at 95. Both are hidden in the output list, so the walk
  // goes on left through 92 or 94 and ends on matrix item 69 or 71.
  if (kind == CHANNEL_LIST_OUTPUTS) return n >= kStereoItem ? ItemId(93 + 2 * (n - kStereoItem)) : kNone;
  if (n >= kStereoItem) return kNone;
  const int k = n - kSideFirst;
  // Side button k goes to row k of the last block: the right column for inputs, the left one for
  // groups, where only even items are shown.
  return ItemId(kind == CHANNEL_LIST_INPUTS ? 73 + 2 * k : 72 + 2 * k);
}

int CCChannelListSelect::Right(int r) const {
  const int kind = CurrentChannelListKind();
  if (kind == CHANNEL_LIST_PORTS) return r != LIST_ID_SCROLL && Visible(r) ? LIST_ID_SCROLL : kNone;
  if (!IsItem(r)) return kNone;
  const int n = r - LIST_ID_ITEM;
  if (n >= kGridItems) return kNone;
  if (n % 2 == 0) return r + 1;
  // The reverse of the block step in Left(): item 1 gives 24.
  if (n < kMatrixItemEnd) return r + (kBlock - 1);
  // Only the right column of the last block is left here, items 73 to 95, which makes rows 0 to
  // 11.
  const int row = (n - 73) / 2;
  if (kind == CHANNEL_LIST_OUTPUTS) return ItemId(row <= 10 ? kStereoItem : kStereoItem + 1);
  // The eight side buttons match rows 0 to 7; lower rows go to the last of them, item 103.
  return ItemId(row <= 7 ? kSideFirst + row : kStereoItem - 1);
}

// The four Focus...() moves only return the new id and leave setting the focus to the caller, for
// instance through FocusControl(). Up and down may still scroll the port table.
int CCChannelListSelect::FocusUp(int id, bool shift) {
  return Absolute(Walk(Relative(id), [&](int r) { return Up(r, shift); }));
}
int CCChannelListSelect::FocusDown(int id, bool shift) {
  return Absolute(Walk(Relative(id), [&](int r) { return Down(r, shift); }));
}
int CCChannelListSelect::FocusLeft(int id, bool) {
  return Absolute(Walk(Relative(id), [&](int r) { return Left(r); }));
}
int CCChannelListSelect::FocusRight(int id, bool) {
  return Absolute(Walk(Relative(id), [&](int r) { return Right(r); }));
}

// For item 30, 30 % 24 = 6, so the block starts at item 24, and GetBlockBottomId() gives 47. The
// side column counts SET ALL as its top and item 105 as its bottom.
int CCChannelListSelect::GetBlockTopId(int id) const {
  const int r = Relative(id);
  if (r == LIST_ID_SET_ALL || r == LIST_ID_CLEAR_ALL) return Absolute(LIST_ID_SET_ALL);
  if (!IsItem(r)) return kNone;
  const int n = r - LIST_ID_ITEM;
  return Absolute(n < kGridItems ? ItemId(n - n % kBlock) : LIST_ID_SET_ALL);
}

int CCChannelListSelect::GetBlockBottomId(int id) const {
  const int r = Relative(id);
  if (r == LIST_ID_SET_ALL || r == LIST_ID_CLEAR_ALL) return Absolute(ItemId(CHANNEL_LIST_ITEMS - 1));
  if (!IsItem(r)) return kNone;
  const int n = r - LIST_ID_ITEM;
  return Absolute(ItemId(n < kGridItems ? n - n % kBlock + kBlock - 1 : CHANNEL_LIST_ITEMS - 1));
}

// Gives the left item of the same row in the first block. Item 37 is in row 6 and gives item 12;
// STEREO B counts as row 11 and gives item 22.
int CCChannelListSelect::GetRowStartId(int id) const {
  const int r = Relative(id);
  if (!IsItem(r)) return kNone;
  const int n = r - LIST_ID_ITEM;
  int row = (n % kBlock) / 2;
  if (n >= kGridItems) row = n < kStereoItem ? n - kSideFirst : 10 + (n - kStereoItem);
  return Absolute(ItemId(2 * row));
}

int CCChannelListSelect::GetSideButtonId(int id) const {
  const int r = Relative(id);
  if (!IsItem(r)) return kNone;
  const int n = r - LIST_ID_ITEM;
  if (n >= kGridItems) return id;
  const int row = (n % kBlock) / 2;
  // These are relative ids, not item numbers, so they depend on LIST_ID_ITEM. Rows 0 to 7 give 97
  // to 104, rows 8 to 10 give 105 and row 11 gives 106.
  return Absolute(row <= 8 ? 97 + row : row <= 10 ? 105 : 106);
}

// ---- Painting ---------------------------------------------------------------------------

void CCChannelListSelect::OnPaint() {
  ui::PaintDC dc(this);
  // The whole client area has to be filled here, because WM_ERASEBKGND is answered without erasing
  // anything.
  dc.FillSolidRect(GetClientRect(), kBack);
  dc.SelectPen(ui::Pen::Solid(ui::kWhite, 2));
  const auto line = [&](int x0, int x1, int y) {
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
  };
  // One text object draws all the titles, so its text has to be set just before each draw.
  const auto text = [&](const char* t, const ui::Rect& r) {
    m_Title.SetText(t);
    m_Title.Draw(dc, r);
  };
  const bool source = m_nMode == CHANNEL_LIST_SOURCE;
  const int kind = CurrentChannelListKind();
  switch (kind) {
    case CHANNEL_LIST_PORTS:
      if (!m_PortPicture.IsNull()) dc.DrawBitmap(m_PortPicture, 60, 267);
      break;
    case CHANNEL_LIST_INPUTS:
      text("INPUT", {141, 43, 163, 55});
      line(7, 129, 49);
      line(175, 297, 49);
      break;
    case CHANNEL_LIST_OUTPUTS:
      text("MIX", {48, 43, 70, 55});
      line(7, 44, 48);
      line(73, 110, 48);
      text("MATRIX", {125, 43, 168, 55});
      line(119, 123, 48);
      line(170, 174, 48);
      text("STEREO", {245, 235, 288, 247});
      line(236, 243, 241);
      line(290, 297, 241);
      break;
    default:
      text("DCA", {20, 43, 42, 55});
      line(7, 18, 49);
      line(44, 55, 49);
      text("GEQ", {162, 43, 184, 55});
      line(121, 160, 49);
      line(186, 225, 49);
      text("EFFECT", {245, 43, 288, 55});
      line(236, 243, 49);
      line(290, 297, 49);
      break;
  }
  if (source && kind == CHANNEL_LIST_GROUPS) text("SOURCE No. SELECT", {92, 11, 212, 23});
  else if (source) text("SOURCE CH SELECT", {96, 11, 209, 23});
  else text("DESTINATION CH SELECT", {47, 12, 194, 22});
}

ui::LRESULT CCChannelListSelect::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), ui::HIWORD(wParam)); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), lParam); return 0;
    case WMU_AREA_SCENE_BIT:
      // lParam is a pointer that is read during the call, so the record has to stay valid until
      // the message has been handled.
      OnGeqLinkChange(static_cast<int>(wParam), reinterpret_cast<const BitChangeInfo*>(lParam)->bit);
      return 0;
    case WMU_AREA_PATCH: {
      const int first = static_cast<int>(wParam);
      // The changed range is half open, and a length of 0 counts as one byte. A one-byte change
      // just before PATCH_INPUT_SOURCES ends exactly there and causes no rebuild.
      const int end = first + std::max(1, static_cast<int>(lParam));
      if (CurrentChannelListKind() == CHANNEL_LIST_PORTS && first < PATCH_INPUT_SOURCES + 2 * CHANNEL_LIST_CHANNELS &&
          end > PATCH_INPUT_SOURCES)
        RebuildPortList();
      return 0;
    }
    case WMU_PAIRING_CHANGED: return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
