/*
 * Builds and runs a grid page that assigns channels to DCA groups, with a row of buttons and a
 * fader for each group shown. The window procedure turns messages into calls: clicks, fader moves
 * and accepted names are written to CSystemData, and messages about changed data lead to handlers
 * that redraw the controls concerned. Both sides share the code; m_bInput, m_nFirstGroup and
 * m_nRows decide which groups have a row, so they must be settled before the controls are created.
 * The grid and the clear question come from CFAssignPage, which relies on this class for cell
 * values and for the clearing itself.
 */
#include "screens/processing/dca_mute/dca_assign_page.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/hook_slot.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kCell = GRID_CELL_PITCH;
constexpr int kDcaMute = 10004;            // a bit per group
constexpr int kDcaAssignInput = 10072;     // the reverse map's id of the input assignments
constexpr int kCueDcas = ES_CUE_FIRST + CUE_DCAS_AT;
constexpr int kLiveLevelFlags = 214;       // Fader area: a bit per group, the live level is valid
constexpr int kLiveLevels = 216;           // Fader area: a byte per group
constexpr int kNominalLevel = 99;
constexpr int kFaderMax = 127;
constexpr int kNameLength = 8;
constexpr int kNameEditMode = 7;
constexpr int kLabelFont = 9;
constexpr int kFaderPitch = 65;
constexpr ui::Point kFaderAt{2, 273};
constexpr ui::Rect kFaderTitleRect{684, 50, 783, 65};
constexpr ui::Rect kLevelPanelRect{665, 74, 769, 136};
constexpr ui::Rect kAllNominalRect{5, 18, 99, 34};
constexpr ui::Rect kAllMinimumRect{5, 34, 99, 50};
constexpr ui::Rect kHeaderRect{112, 18, 520, 34};
constexpr int kNameLeft = 45, kNameRight = 111;
constexpr int kClearLeft = 520, kClearRight = 567;
constexpr int kCueLeft = 568, kCueRight = 604;
constexpr int kMuteLeft = 605, kMuteRight = 641;
constexpr int kRowTop = 50;
constexpr ui::COLORREF kGrey = 0x737373;
constexpr int kMixBytes = MIX_COUNT / 2;

// Rows start at the same height and use the same pitch as the grid, which keeps the buttons level
// with their cells. Row 0 spans 50 to 66; the height stays 16 whatever the pitch.
ui::Rect RowRect(int left, int right, int r) { return {left, kRowTop + kCell * r, right, kRowTop + 16 + kCell * r}; }

// The last value is the furthest scroll position on the mix side: with 48 mixes and 24 columns it
// is 24, where the columns show mixes 25 to 48.
const CFAssignPage::Geometry kGeometry{{112, 50}, {12, 50, 45, 67}, {112, 50}, DCA_GRID_ID, DCA_SCROLL_ID, 1, 0, 464,
                                       MIX_COUNT - ASSIGN_COLUMNS};

}  // namespace

DcaAssignMemory& DcaMemory() {
  static DcaAssignMemory memory;
  return memory;
}

// Assigning a fresh value restores the declared defaults, such as DCA 11 for muteFader, and leaves
// the object where it is, so a reference handed to a page stays valid.
void ResetDcaMemory() { DcaMemory() = DcaAssignMemory{}; }

CFDcaAssign::CFDcaAssign() : CFAssignPage(kGeometry, DcaMemory()) {}

// An open name editor ends with its page: its result would have no receiver otherwise.
CFDcaAssign::~CFDcaAssign() {
  // The editor goes before Destroy, while the window it was opened for still exists.
  m_pNameEditor.reset();
  // Called here and not left to a base destructor: messages sent while the window closes can then
  // still reach this class's WindowProc, with its controls alive.
  Destroy();
}

int CFDcaAssign::OnCreate() {
  // Must come first: the headers below depend on m_bInput, and the loops on m_nRows and
  // m_nFirstGroup.
  ChooseSide();
  CreateHeaders(kHeaderRect, 2);
  if (!m_bInput) {
    Header(0).SetText("MIX");
    Header(1).Show(false);
  }
  CreateCornerBox();
  CreateCornerTitle();
  m_lblFaderTitle.Create("DCA FADER", kFaderTitleRect, this, CONTROL_ID_NONE)->SetFont(kLabelFont)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  m_LevelPanel.Create("DCA LEVEL SET", kLevelPanelRect, this, DCA_LEVEL_PANEL_ID, GROUP_FILL_DEFAULT_FRAMED);
  m_btnAllNominal.Create("ALL NOMINAL", ui::WS_VISIBLE, kAllNominalRect, &m_LevelPanel, DCA_ALL_NOMINAL_ID,
                         BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_btnAllMinimum.Create("ALL MINIMUM", ui::WS_VISIBLE, kAllMinimumRect, &m_LevelPanel, DCA_ALL_MINIMUM_ID,
                         BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  for (int r = 0; r < m_nRows; ++r) {
    const int g = m_nFirstGroup + r;
    char caption[8];
    // Both formats give five characters, "DCA 9" and "DCA10", so the captions line up.
    std::snprintf(caption, sizeof caption, g + 1 < 10 ? "DCA %d" : "DCA%d", g + 1);
    // The x position follows the group and the id follows the row. On the mix side DCA 9 is row 0
    // but stands at 2 + 65 * 8 = 522, the same place as on the input side.
    m_aFader[static_cast<size_t>(r)].CreateNamed({kFaderAt.x + kFaderPitch * g, kFaderAt.y}, this, FaderId(g), kFaderMax,
                                                 true, caption);
  }
  CreateGroupNumbers();
  const CSystemData* sd = CSystemData::Instance();
  for (int r = 0; r < m_nRows; ++r) {
    // Names lie 8 bytes apart, so DCA 3 (g = 2) starts 16 bytes in. The extra byte holds the
    // terminator, and the zeroed buffer gives an empty caption when there is no store.
    char name[kNameLength + 1] = "";
    if (sd) sd->GetNameStr(NAME_DCA_FIRST + kNameLength * (m_nFirstGroup + r), name, kNameLength);
    m_aName[static_cast<size_t>(r)].Create(name, ui::WS_VISIBLE, RowRect(kNameLeft, kNameRight, r), this,
                                           DCA_NAME_ID + static_cast<ui::UINT>(r), BUTTON_MOMENTARY, true, ui::kWhite,
                                           ui::kBlack);
  }
  CreateGrid();
  for (int r = 0; r < m_nRows; ++r) {
    const auto u = static_cast<ui::UINT>(r);
    m_aClear[static_cast<size_t>(r)].Create("CLEAR", ui::WS_VISIBLE, RowRect(kClearLeft, kClearRight, r), this,
                                            DCA_CLEAR_ID + u, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
    m_aCue[static_cast<size_t>(r)].Create("CUE", ui::WS_VISIBLE, RowRect(kCueLeft, kCueRight, r), this, DCA_CUE_ID + u,
                                          BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
    m_aMute[static_cast<size_t>(r)].Create("MUTE", ui::WS_VISIBLE, RowRect(kMuteLeft, kMuteRight, r), this,
                                           DCA_MUTE_ID + u, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  }
  CreateChannelNumbers();
  CreateScrollBar();
  return 0;
}

// WM_ERASEBKGND is answered without erasing, so the whole background has to be painted here: first
// what lies behind the page, then the panels over it. The main panel's height follows the number
// of rows.
void CFDcaAssign::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  dc.FillSolidRect({8, 16, 645, 67 + kCell * m_nRows}, kGrey);
  dc.FillSolidRect({653, 50, 779, 144}, kGrey);
  dc.FillSolidRect({111, 18, 520, 50}, ui::kBlack);
}

// Cue bits exist in two banks, ES_CUE_BANK_STRIDE apart, and a nonzero console number selects the
// second. Without a store the first bank is used.
int CFDcaAssign::CueBase() const {
  const CSystemData* sd = CSystemData::Instance();
  return kCueDcas + (sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) ? ES_CUE_BANK_STRIDE : 0);
}

// The lower check lets callers pass DCA 1-8 on the mix side, where those groups have no button and
// the index would be negative. There is no upper check, so callers must keep g below
// ASSIGN_GROUPS. For DCA 10 (g = 9) the state is bit 1 of the second byte.
void CFDcaAssign::ShowCue(int g) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd || g < m_nFirstGroup) return;
  m_aCue[static_cast<size_t>(g - m_nFirstGroup)].SetState(
      sd->GetEngineSetupBit(CueBase() + g / 8, g % 8, sd->GetSelectedEngine()), false);
}

void CFDcaAssign::OnPageRefresh() {
  Invalidate(true);
  m_nRememberedColumn = 0;
  // The stored position goes into the scroll bar before RefreshAll, which draws for whatever Pos()
  // reports.
  ScrollBar().SetPos(StoredPos(), true);
  RefreshAll();
  GetSkinHost().RegisterPageFocus(&Grid(), 0);
  const CSystemData* sd = CSystemData::Instance();
  // CUE is disabled while the preview bit of the selected engine is set; with no store it stays
  // enabled.
  const bool cueEnabled = !sd || !sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0);
  for (int r = 0; r < m_nRows; ++r) m_aCue[static_cast<size_t>(r)].SetEnable(cueEnabled);
}

void CFDcaAssign::RefreshAll() {
  const int pos = Pos();
  const CSystemData* sd = CSystemData::Instance();
  // The store is tested in the loop condition, so without one the row controls are skipped but the
  // grid, headers and numbers below are still refreshed.
  for (int r = 0; r < m_nRows && sd; ++r) {
    const int g = m_nFirstGroup + r;
    m_aMute[static_cast<size_t>(r)].SetState(sd->GetSceneBit(kDcaMute + g / 8, g % 8), false);
    ShowCue(g);
    // The mask comes before the cap so that a byte read as negative is handled too: 0xC8 becomes
    // 200 and then 127, where the cap alone would let -56 through.
    m_aFader[static_cast<size_t>(r)].SetValue(std::min(sd->GetSceneByte(DcaByteAddress(g)) & 0xFF, kFaderMax));
    m_aName[static_cast<size_t>(r)].SetTextSource(TEXTSRC_DCA_NAME, static_cast<uint8_t>(g));
  }
  RefreshGrid(pos);
  LayoutColumnHeaders(pos);
  RefreshChannelNumbers(pos);
}

// The mix side needs no layout: its single MIX header, set in OnCreate, is right at every scroll
// position.
void CFDcaAssign::LayoutColumnHeaders(int pos) {
  if (m_bInput) LayoutInputHeaders(pos);
}

// The fader message is handled without looking at an address, so all shown groups are scanned. A
// group whose flag is clear keeps the level it shows. For DCA 11 (g = 10) the flag is bit 2 of
// byte 215 and the level is byte 226.
void CFDcaAssign::RefreshLiveLevels() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  for (int g = m_nFirstGroup; g < ASSIGN_GROUPS; ++g) {
    if (sd->GetFaderBit(kLiveLevelFlags + g / 8, g % 8))
      m_aFader[static_cast<size_t>(g - m_nFirstGroup)].SetValue(std::min(sd->GetFaderByte(kLiveLevels + g), kFaderMax));
  }
}

int CFDcaAssign::CellValue(int k, int g) const {
  return m_bInput ? GetInputDcaAssign(k, g) : GetOutputDcaAssign(k, g);
}

void CFDcaAssign::WriteCell(int k, int g, bool on) {
  if (m_bInput) {
    SetInputDcaAssign(k, g, on ? 1 : 0);
  } else {
    SetOutputDcaAssign(k, g, on ? 1 : 0);
  }
}

// ---- Edits ------------------------------------------------------------------------------

void CFDcaAssign::OnCtrlClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const auto row = [&](ui::UINT first) { return static_cast<int>(id - first); };
  // Each kind of button has a run of ids, one per row. CLEAR starts at 1596 and CUE at 1608, so
  // twelve rows fill the run exactly and a thirteenth would collide with the next kind. row() is
  // meaningful only after this test has passed.
  const auto inRow = [&](ui::UINT first) { return id >= first && id < first + static_cast<ui::UINT>(m_nRows); };
  if (id == DCA_ALL_NOMINAL_ID || id == DCA_ALL_MINIMUM_ID) {
    SetAllLevels(id == DCA_ALL_NOMINAL_ID ? kNominalLevel : 0);
  } else if (inRow(DCA_CLEAR_ID)) {
    // Nothing is cleared yet: this only puts the question, and ClearAssigns does the work later
    // for the row that ClearRow() returns.
    ConfirmClear(row(DCA_CLEAR_ID), "DCA ASSIGN", "Will clear DCA");
  } else if (inRow(DCA_CUE_ID)) {
    const int g = m_nFirstGroup + row(DCA_CUE_ID);
    const int engine = sd->GetSelectedEngine();
    const int base = CueBase();
    sd->SetEngineSetupBit(base + g / 8, g % 8, state, engine);
    // With either setting on, the state is also written to the bank this console does not use, so
    // that both banks agree on the group.
    if (sd->GetCommonSetupBit(CM_CUE_LINK, 0) || sd->GetConsoleSetupBit(CS_CUE_MODE, 0, 0)) {
      const int other = base == kCueDcas ? kCueDcas + ES_CUE_BANK_STRIDE : kCueDcas;
      sd->SetEngineSetupBit(other + g / 8, g % 8, state, engine);
    }
  } else if (inRow(DCA_MUTE_ID)) {
    const int g = m_nFirstGroup + row(DCA_MUTE_ID);
    sd->SetSceneBit(GroupMasterBitAddress(kDcaMute, g), g % 8, state);
  } else if (inRow(DCA_NAME_ID)) {
    OpenNameEdit(row(DCA_NAME_ID));
  }
}

// Groups 9-12 that serve the other side keep their level.
void CFDcaAssign::SetAllLevels(int level) {
  CSystemData* sd = CSystemData::Instance();
  std::vector<uint8_t> levels;
  // The levels leave in one block write, so the vector needs one byte for each group in order. A
  // group that keeps its level is therefore written back with its present value, not skipped.
  // OnCtrlClick has already returned if there is no store, which this method relies on.
  for (int g = m_nFirstGroup; g < ASSIGN_GROUPS; ++g) {
    // The two queries count groups differently: for DCA 10 the input side asks about 9 and the mix
    // side about 1. DCA 1-8 are not shared, so the first test settles them.
    const bool otherSide = g >= SHARED_GROUP_FIRST &&
                           (m_bInput ? GetDcaMuteGroupUser(0, g, 0) == 1
                                     : GetDcaMuteGroupUser(1, g - SHARED_GROUP_FIRST, 0) == 2);
    levels.push_back(static_cast<uint8_t>(otherSide ? sd->GetSceneByte(DcaByteAddress(g)) : level));
  }
  sd->SetSceneStr(DcaByteAddress(m_nFirstGroup), levels.data(), static_cast<int>(levels.size()));
}

void CFDcaAssign::OpenNameEdit(int r) {
  // The popup's result does not say which row it belongs to, so the row is kept for storing the
  // name and returning the focus.
  m_nNameRow = r;
  char name[kNameLength + 1] = "";
  if (const CSystemData* sd = CSystemData::Instance())
    sd->GetNameStr(NAME_DCA_FIRST + kNameLength * (m_nFirstGroup + r), name, kNameLength);
  NameEditRequest request;
  request.mode = kNameEditMode;
  request.channel = m_nFirstGroup + r;
  request.longName = name;
  // A DCA has one name of eight characters, passed as the long one; the short one gets no length.
  request.shortLength = 0;
  request.longLength = kNameLength;
  // Holding the editor also marks the next popup result as a name and not an answer to the clear
  // question.
  m_pNameEditor = SectionPopupSlot::Get().OpenNameEditor(this, request);
}

void CFDcaAssign::ClearAssigns() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int r = ClearRow();
  const int g = m_nFirstGroup + r;
  if (m_bInput) {
    ClearInputGroup(0, g);
  } else {
    // Each byte holds two mixes, four group bits apiece, so a row's bit is cleared in both halves:
    // row 1 gives 0x02 | 0x20 = 0x22. This works because the mix side has four rows at most.
    ClearGroupBits(SC_MIX_DCA_ASSIGN, kMixBytes, 0, 1, static_cast<uint8_t>((1u << r) | (1u << (r + 4))));
  }
  RefreshGrid(Pos());
}

void CFDcaAssign::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (wParam != 0) return;
  if (m_pNameEditor) {
    // Any result other than 1 leaves the stored name untouched, but the editor is still closed and
    // the focus restored.
    if (result == 1) {
      char shortName[8] = "";
      char longName[kNameLength + 1] = "";
      SectionPopupSlot::Get().ReadEditedNames(*m_pNameEditor, shortName, longName);
      char name[kNameLength];
      // Stored names have a fixed width and no terminator: "BASS" is written with four spaces
      // after it, and the copy is capped at eight bytes.
      std::memset(name, ' ', sizeof name);
      std::memcpy(name, longName, std::min(std::strlen(longName), sizeof name));
      if (CSystemData* sd = CSystemData::Instance())
        sd->SetNameStr(NAME_DCA_FIRST + kNameLength * (m_nFirstGroup + m_nNameRow), name, kNameLength);
    }
    m_pNameEditor.reset();
    FocusControl(*this, DCA_NAME_ID + static_cast<ui::UINT>(m_nNameRow));
    return;
  }
  OnConfirmResult(static_cast<int>(result));
}

void CFDcaAssign::OnCtrlFocus(ui::UINT id) {
  const auto inRow = [&](ui::UINT first) { return id >= first && id < first + static_cast<ui::UINT>(m_nRows); };
  for (ui::UINT first : {DCA_NAME_ID, DCA_CLEAR_ID, DCA_CUE_ID, DCA_MUTE_ID}) {
    if (inRow(first)) {
      Highlight(-1, static_cast<int>(id - first));
      return;
    }
  }
  // These controls belong to no grid row, so both highlights are removed. The faders are numbered
  // by row but stand side by side.
  if (id == DCA_ALL_NOMINAL_ID || id == DCA_ALL_MINIMUM_ID || id == DCA_SCROLL_ID || inRow(DCA_FADER_ID)) Highlight(-1, -1);
}

// ---- Data changes -----------------------------------------------------------------------

void CFDcaAssign::OnScene(int address, int length) {
  const CSystemData* sd = CSystemData::Instance();
  // The flags collect what a change touches, so a long range redraws the grid once after the walk
  // and not once per parameter. Faders are cheap and are set on the spot.
  bool grid = false;
  bool all = false;
  ForEachSceneParam(address, length, [&](int id, int g, int a) {
    if (id == kDcaAssignInput || id == SC_MIX_DCA_ASSIGN) {
      grid = true;
    } else if (id == SC_DCA_FADER && g >= m_nFirstGroup && g < ASSIGN_GROUPS && sd) {
      m_aFader[static_cast<size_t>(g - m_nFirstGroup)].SetValue(std::min(sd->GetSceneByte(a) & 0xFF, kFaderMax));
    } else if (id == kDcaMute) {
      all = true;
    }
    return 1;
  });
  if (grid) RefreshGrid(Pos());
  if (all) RefreshAll();
}

void CFDcaAssign::OnSceneBit(int address, int bit) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  int channel = -1;
  int group = -1;
  const int id = SceneAddressToParam(address, &channel, &group, bit);
  const int value = sd->GetSceneBit(address, bit);
  if (id == kDcaMute) {
    // For the mute masters the group number arrives in channel, hence the check against the group
    // limits before it becomes an index.
    if (channel >= m_nFirstGroup && channel < ASSIGN_GROUPS) m_aMute[static_cast<size_t>(channel - m_nFirstGroup)].SetState(value, false);
  } else if ((id == kDcaAssignInput && m_bInput) || (id == SC_MIX_DCA_ASSIGN && !m_bInput)) {
    DrawCellOf(channel, group, value);
  }
}

// The first cue byte covers DCA 1-8, which have rows on the input side only; the second covers DCA
// 9-12. Walking the addresses one by one handles a block that spans both.
void CFDcaAssign::OnEngineSetup(int address, int length) {
  const int base = CueBase();
  for (int a = address; a < address + length; ++a) {
    if (a == base && m_bInput) {
      for (int g = 0; g < SHARED_GROUP_FIRST; ++g) ShowCue(g);
    } else if (a == base + 1) {
      for (int g = SHARED_GROUP_FIRST; g < ASSIGN_GROUPS; ++g) ShowCue(g);
    }
  }
}

void CFDcaAssign::OnEngineSetupBit(int address, int bit) {
  const int base = CueBase();
  if (address == base && m_bInput) ShowCue(bit);
  // The second byte serves four groups. Bit 4 would mean g = 12, one past the last button, and
  // ShowCue does not check for that.
  if (address == base + 1 && bit < ASSIGN_GROUPS - SHARED_GROUP_FIRST) ShowCue(SHARED_GROUP_FIRST + bit);
}

void CFDcaAssign::OnSelect(int ch) {
  // A selection made elsewhere moves the cursor only if it is already in the grid, so it does not
  // pull the focus from a button or fader.
  if (!IsCellId(FocusedControlId())) return;
  if (ch < 0 || ch > ScrollMax() + ASSIGN_COLUMNS - 1) return;
  const int pos = PosShowing(ch);
  if (pos != Pos()) ScrollTo(pos);
  int column = GRID_NO_CURSOR;
  int row = GRID_NO_CURSOR;
  Grid().GetCursor(column, row);
  // The column is worked out after the scroll, because Pos() may have changed. If the grid has no
  // cursor, the first row is used.
  FocusCell(ch - Pos(), row < 0 ? 0 : row);
}

ui::LRESULT CFDcaAssign::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  // lParam is narrowed here for the messages that carry a number. Those that carry a pointer must
  // cast lParam itself, not n.
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_HSCROLL: OnScroll(wParam); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_GRID_CELL: OnGridCell(*reinterpret_cast<const GridCellRecord*>(lParam)); return 0;
    case WMU_GRID_CURSOR: {
      const auto* cell = reinterpret_cast<const GridCellRecord*>(lParam);
      Highlight(cell->column, cell->row);
      return 0;
    }
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_FADER_CHANGED: {
      const auto id = static_cast<ui::UINT>(wParam);
      if (id >= DCA_FADER_ID && id < DCA_FADER_ID + static_cast<ui::UINT>(m_nRows))
        if (CSystemData* sd = CSystemData::Instance())
          sd->SetSceneByte(DcaByteAddress(m_nFirstGroup + static_cast<int>(id - DCA_FADER_ID)), n);
      return 0;
    }
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    case WMU_JOG: OnJog(a, lParam != 0, IsCellId(FocusedControlId())); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetup(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnEngineSetupBit(a, b); });
      return 0;
    case WMU_AREA_FADER: RefreshLiveLevels(); return 0;
    case WMU_PAIRING_CHANGED:
      // A pairing message with 0 concerns the inputs, any other value the outputs; only the side
      // on show is refreshed.
      if ((a == 0) == m_bInput) RefreshAll();
      return 0;
    case WMU_SEL_INPUT_CHANNEL:
      if (m_bInput) OnSelect(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      // Output channels from MIX_COUNT on have no column in this grid.
      if (!m_bInput && a < MIX_COUNT) OnSelect(a);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
