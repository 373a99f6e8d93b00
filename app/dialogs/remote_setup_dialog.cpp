/*
 * Shows the remote assignment settings in one modeless form and writes each choice straight into
 * the shared CSystemData. OnInitDialog fills the controls from the store; afterwards OnCommand and
 * OnScroll handle the user's input, while Refresh picks up changes made elsewhere. A change
 * follows a fixed path: store the setting, ask the store for a resync where the item needs one,
 * then mark the affected items on the current RemoteLink, if there is one. m_nShownMachine and
 * m_nShownPairMode remember what the texts were built for, so they must be set before the Fill and
 * Show methods run. The free functions at the end own the single dialog object and create, show,
 * hide and delete it.
 */
#include "app/dialogs/remote_setup_dialog.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/ui/message_box.h"
#include "remote/remote_assign.h"
#include "remote/remote_assign_texts.h"
#include "remote/remote_link.h"
#include "remote/remote_models.h"

namespace {

constexpr int kRemoteSetupLinkUp = 1;
constexpr int kRemoteSetupMachines = 4;
// The machine index for which MIX blocks 4 and 5 are hidden and the other block texts change.
constexpr int kRemoteSetupTwelveBusMachine = 2;
constexpr int kRemoteSetupScrollMax = 100;
constexpr int kRemoteSetupPageRows = 5;
// The third value of the attenuator setting: 0 checks ATT, 1 checks HA GAIN, and 2 leaves both
// unchecked.
constexpr int kRemoteSetupAttNone = 2;
constexpr int kRemoteSetupCueBytes = 29;
constexpr int kRemoteSetupRowStep = 13;
constexpr const char* kRemoteSetupCaption = "REMOTE CONTROL SETUP";
constexpr const char* kRemoteSetupQuestion = "Are you sure ?";
// The double arrows between the remote side and the local side: the ten rows, then MIX,
// MATRIX, STEREO and SCENE ASSIGN.
constexpr int kRemoteSetupArrowIds[REMOTE_SETUP_ROWS + 4] = {1182, 1183, 1184, 1185, 1187, 1188, 1189,
                                                            1190, 1191, 1192, 1194, 1195, 1196, 1197};
constexpr int kRemoteSetupArrowPicture = 888;
constexpr int kRemoteSetupOfflinePicture = 889;
constexpr int kRemoteSetupOnlinePicture = 890;
constexpr int kRemoteSetupPictureX = 15;
constexpr int kRemoteSetupPictureY = 5;
constexpr ui::COLORREF kRemoteSetupIndicatorBack = ui::RGB(0, 0, 0);
constexpr ui::COLORREF kRemoteSetupLabelText = ui::RGB(0, 0, 0);
constexpr ui::COLORREF kRemoteSetupLabelBack = ui::RGB(255, 255, 255);

// Null until the first show and again after DeleteRemoteSetupDialog, so the functions below test
// it before use.
std::unique_ptr<CRemoteSetupDlg> gRemoteSetupDlg;

// Stores through an atomic_ref, so a thread that reads the same field atomically gets either the
// old or the new value, never a mix.
void StoreSetting(int32_t& setting, int value) { std::atomic_ref<int32_t>(setting).store(value); }

// Lays out the form with rectangles given as left, top, right, bottom. Texts that depend on the
// machine or pair mode stay empty or provisional here and are set once the dialog exists.
ui::FormTemplate RemoteSetupTemplate() {
  using K = ui::FormItemKind;
  ui::FormTemplate t{kRemoteSetupCaption, {267, 274}, "Arial", 9, {}};
  auto& items = t.items;
  items.push_back({K::Static, "REMOTE MACHINE", {5, 8, 68, 17}});
  items.push_back({K::DropDown, "", {70, 5, 138, 19}, REMOTE_SETUP_MACHINE_ID});
  items.push_back({K::Button, "RE-SYNCHRONIZE", {141, 5, 202, 19}, REMOTE_SETUP_RESYNC_ID});
  items.push_back({K::Static, "", {205, 4, 262, 21}, REMOTE_SETUP_INDICATOR_ID});
  items.push_back({K::GroupBox, "CH ASSIGN", {5, 25, 138, 178}});
  items.push_back({K::Static, "REMOTE", {12, 35, 55, 43}});
  items.push_back({K::Static, "VX4E", {70, 35, 120, 43}});
  for (int i = 0; i < REMOTE_SETUP_ROWS; ++i) {
    // Rows are 13 units apart: row 0 starts at 45 and row 9 at 45 + 13 * 9 = 162. Its list ends at
    // 174, just inside the scroll bar's 175, so another row would need a taller group box.
    const int y = 45 + kRemoteSetupRowStep * i;
    items.push_back({K::Static, "", {10, y, 54, y + 11}, kRemoteSetupRowLabelIds[i]});
    items.push_back({K::Static, "", {55, y, 67, y + 11}, kRemoteSetupArrowIds[i]});
    // The list ids must stay consecutive, because OnCommand gets the row back by subtracting the
    // first id.
    items.push_back({K::DropDown, "", {68, y, 122, y + 12}, REMOTE_SETUP_FIRST_ROW_LIST_ID + i});
  }
  items.push_back({K::VScroll, "", {125, 45, 134, 175}, REMOTE_SETUP_SCROLL_ID});
  items.push_back({K::GroupBox, "MIX ASSIGN", {144, 25, 262, 116}});
  items.push_back({K::Static, "AUX 1-12", {150, 60, 192, 72}, REMOTE_SETUP_AUX_LABEL_ID});
  items.push_back({K::Static, "", {193, 60, 205, 72}, kRemoteSetupArrowIds[REMOTE_SETUP_ROWS]});
  for (int b = 0; b < REMOTE_MIX_BLOCKS; ++b) {
    const int y = 35 + kRemoteSetupRowStep * b;
    // The texts for the other machines serve as a start; ShowMixBlocks replaces them when the
    // shown machine is the twelve-bus one.
    items.push_back({K::Radio, MixBlockTexts(b, false), {207, y, 258, y + 12}, kRemoteSetupMixIds[b]});
  }
  items.push_back({K::GroupBox, "MATRIX ASSIGN", {144, 121, 262, 178}});
  items.push_back({K::Static, "BUS 1-8", {150, 145, 192, 157}, 1169});
  items.push_back({K::Static, "", {192, 145, 204, 157}, kRemoteSetupArrowIds[REMOTE_SETUP_ROWS + 1]});
  const char* matrixTexts[] = {"MATRIX 1-8", "MATRIX 9-16", "MATRIX 17-24"};
  for (int b = 0; b < 3; ++b) {
    const int y = 131 + kRemoteSetupRowStep * b;
    items.push_back({K::Radio, matrixTexts[b], {205, y, 262, y + 12}, kRemoteSetupMatrixIds[b]});
  }
  items.push_back({K::GroupBox, "STEREO ASSIGN", {144, 183, 262, 230}});
  items.push_back({K::Static, "STEREO", {150, 200, 192, 212}, 1172});
  items.push_back({K::Static, "", {192, 200, 204, 212}, kRemoteSetupArrowIds[REMOTE_SETUP_ROWS + 2]});
  items.push_back({K::Radio, "STEREO A", {205, 193, 262, 205}, kRemoteSetupStereoIds[0]});
  items.push_back({K::Radio, "STEREO B", {205, 207, 262, 219}, kRemoteSetupStereoIds[1]});
  items.push_back({K::GroupBox, "SCENE ASSIGN", {5, 183, 138, 230}});
  items.push_back({K::Static, "00 - 99", {12, 200, 52, 212}, 1186});
  items.push_back({K::Static, "", {55, 200, 67, 212}, kRemoteSetupArrowIds[REMOTE_SETUP_ROWS + 3]});
  items.push_back({K::DropDown, "", {68, 198, 132, 212}, REMOTE_SETUP_SCENE_ID});
  items.push_back({K::GroupBox, "ATT", {5, 234, 60, 269}});
  items.push_back({K::Button, "ATT", {10, 242, 55, 254}, REMOTE_SETUP_ATT_ID});
  items.push_back({K::Button, "HA GAIN", {10, 255, 55, 267}, REMOTE_SETUP_HA_GAIN_ID});
  items.push_back({K::GroupBox, "IN EQ LOW", {65, 234, 120, 269}});
  items.push_back({K::Radio, "LOW", {70, 242, 115, 254}, REMOTE_SETUP_IN_EQ_LOW_ID});
  items.push_back({K::Radio, "HPF", {70, 255, 115, 267}, REMOTE_SETUP_IN_EQ_HPF_ID});
  items.push_back({K::GroupBox, "OUT EQ", {125, 234, 180, 269}});
  items.push_back({K::Radio, "LOW", {130, 242, 175, 254}, REMOTE_SETUP_OUT_EQ_LOW_ID});
  items.push_back({K::Radio, "HIGH", {130, 255, 175, 267}, REMOTE_SETUP_OUT_EQ_HIGH_ID});
  items.push_back({K::Button, "EXIT", {210, 248, 262, 266}, REMOTE_SETUP_EXIT_ID});
  return t;
}

// Returns the position of id in the array, or -1 when it is not there; OnCommand uses the position
// directly as the setting's value.
int IndexOf(const int* ids, int count, int id) {
  for (int i = 0; i < count; ++i) {
    if (ids[i] == id) return i;
  }
  return -1;
}

}  // namespace

// Only the template is built here and no control is touched. The dialog keeps a reference to sd,
// which must therefore outlive it.
CRemoteSetupDlg::CRemoteSetupDlg(CSystemData& sd) : FormDialog(RemoteSetupTemplate()), m_Store(sd) {}

// Sets the top row, machine and pair mode first, because the label and list methods read these
// members and not the store. The lists are filled before anything is selected in them.
bool CRemoteSetupDlg::OnInitDialog() {
  m_nTopRow = 0;
  m_nShownMachine = m_Store.m_nRemoteMachine;
  m_nShownPairMode = m_Store.GetCommonSetupByte(CM_PAIR_MODE);
  for (int m = 0; m < kRemoteSetupMachines; ++m) AddListItem(REMOTE_SETUP_MACHINE_ID, m_Store.GetRemoteMachineName(m));
  for (int id : kRemoteSetupRowLabelIds) SetItemColours(id, kRemoteSetupLabelText, kRemoteSetupLabelBack);
  for (int id : kRemoteSetupArrowIds) SetItemPicture(id, kRemoteSetupArrowPicture, -1, -1, ui::FORM_FACE);
  FillPairLists();
  ShowRowLabels();
  ShowRowSelections();
  SetScrollRange(REMOTE_SETUP_SCROLL_ID, 0, kRemoteSetupScrollMax);
  SetScrollPos(REMOTE_SETUP_SCROLL_ID, 0);
  ShowMixBlocks();
  // The clamp keeps a stored value outside 0-2 from indexing past the id table. It affects only
  // which radio is checked: a stored 5 checks the third one and stays 5.
  CheckItem(kRemoteSetupMatrixIds[std::clamp(m_Store.m_nRemoteMatrixAssign, 0, 2)], true);
  CheckItem(kRemoteSetupStereoIds[std::clamp(m_Store.m_nRemoteStereoAssign, 0, 1)], true);
  CheckItem(REMOTE_SETUP_ATT_ID, m_Store.m_nRemoteAttAssign == 0);
  CheckItem(REMOTE_SETUP_HA_GAIN_ID, m_Store.m_nRemoteAttAssign == 1);
  CheckItem(m_Store.m_nRemoteInEqAssign ? REMOTE_SETUP_IN_EQ_HPF_ID : REMOTE_SETUP_IN_EQ_LOW_ID, true);
  CheckItem(m_Store.m_nRemoteOutEqAssign ? REMOTE_SETUP_OUT_EQ_HIGH_ID : REMOTE_SETUP_OUT_EQ_LOW_ID, true);
  for (int w = 0; w < REMOTE_SCENE_WINDOWS; ++w) AddListItem(REMOTE_SETUP_SCENE_ID, SceneWindowTexts(w));
  // Comes after the machine and scene lists are filled, since Refresh makes the selection in both.
  Refresh();
  return true;
}

// Entry 0 means no assignment and local pair p is entry p + 1, so a list index is the same number
// as the value kept in m_nRemoteChAssign. Callers follow with ShowRowSelections, because the lists
// are emptied first.
void CRemoteSetupDlg::FillPairLists() {
  for (int i = 0; i < REMOTE_SETUP_ROWS; ++i) {
    const int id = REMOTE_SETUP_FIRST_ROW_LIST_ID + i;
    ClearList(id);
    AddListItem(id, RemoteNoAssignText);
    for (int p = 0; p < REMOTE_LOCAL_PAIRS; ++p) AddListItem(id, LocalPairChoiceTexts(m_nShownPairMode, p));
  }
}

// Row i stands for remote pair m_nTopRow + i. With the last top row 38 the ten rows show pairs 38
// to 47.
void CRemoteSetupDlg::ShowRowLabels() {
  for (int i = 0; i < REMOTE_SETUP_ROWS; ++i) {
    SetItemText(kRemoteSetupRowLabelIds[i], " " + RemotePairLabelTexts(m_nShownMachine, m_nShownPairMode, m_nTopRow + i));
  }
}

void CRemoteSetupDlg::ShowRowSelections() {
  for (int i = 0; i < REMOTE_SETUP_ROWS; ++i) {
    SelectListItem(REMOTE_SETUP_FIRST_ROW_LIST_ID + i, m_Store.m_nRemoteChAssign[m_nTopRow + i]);
  }
}

// Adapts the MIX radios to the shown machine. It can also write the setting: a stored block 4 or 5
// becomes 0 on the twelve-bus machine, where those two radios are hidden.
void CRemoteSetupDlg::ShowMixBlocks() {
  const bool twelve = m_nShownMachine == kRemoteSetupTwelveBusMachine;
  if (twelve && m_Store.m_nRemoteMixAssign >= 4) StoreSetting(m_Store.m_nRemoteMixAssign, 0);
  SetItemText(REMOTE_SETUP_AUX_LABEL_ID, RemoteAuxLabelTexts(m_nShownMachine));
  for (int b = 0; b < REMOTE_MIX_BLOCKS; ++b) {
    SetItemText(kRemoteSetupMixIds[b], MixBlockTexts(b, twelve));
    if (b >= 4) {
      ShowItem(kRemoteSetupMixIds[b], !twelve);
      EnableItem(kRemoteSetupMixIds[b], !twelve);
      // A hidden radio must not stay checked beside the block that is checked below.
      if (twelve) CheckItem(kRemoteSetupMixIds[b], false);
    }
  }
  CheckItem(kRemoteSetupMixIds[std::clamp(m_Store.m_nRemoteMixAssign, 0, REMOTE_MIX_BLOCKS - 1)], true);
}

void CRemoteSetupDlg::ShowSceneAssign() { SelectListItem(REMOTE_SETUP_SCENE_ID, m_Store.m_nRemoteSceneAssign); }

// Sets m_bShowsOffline, true only when a link exists and reports Offline. Refresh uses the flag to
// enable the machine list, so it calls this first.
void CRemoteSetupDlg::DrawLinkIndicator() {
  const RemoteLink* link = CurrentRemoteLink();
  m_bShowsOffline = link && link->Offline();
  SetItemPicture(REMOTE_SETUP_INDICATOR_ID, m_bShowsOffline ? kRemoteSetupOfflinePicture : kRemoteSetupOnlinePicture,
                 kRemoteSetupPictureX, kRemoteSetupPictureY, kRemoteSetupIndicatorBack);
}

// Brings the form in line with the store. The lists and labels are rebuilt only when the machine
// or pair mode differs from what is shown; the selection of machine and scene and the enables are
// renewed on each call.
void CRemoteSetupDlg::Refresh() {
  if (!IsCreated()) return;
  DrawLinkIndicator();
  bool changed = false;
  if (m_nShownMachine != m_Store.m_nRemoteMachine) {
    // Must precede ShowMixBlocks, which decides by m_nShownMachine which blocks to offer.
    m_nShownMachine = m_Store.m_nRemoteMachine;
    ShowMixBlocks();
    changed = true;
  }
  SelectListItem(REMOTE_SETUP_MACHINE_ID, m_nShownMachine);
  const int pairMode = m_Store.GetCommonSetupByte(CM_PAIR_MODE);
  // The pair mode is part of both the remote labels and the local pair texts, so a new mode needs
  // the same rebuild as a new machine.
  if (m_nShownPairMode != pairMode) {
    m_nShownPairMode = pairMode;
    changed = true;
  }
  if (changed) {
    FillPairLists();
    ShowRowLabels();
    ShowRowSelections();
  }
  // The machine is chosen by hand only while no console is identified or the link is OFFLINE.
  const bool linkUp = m_Store.GetRemoteMode() == kRemoteSetupLinkUp;
  EnableItem(REMOTE_SETUP_RESYNC_ID, linkUp);
  EnableItem(REMOTE_SETUP_MACHINE_ID, !linkUp || m_bShowsOffline);
  ShowSceneAssign();
}

// Reports the cue bytes of the selected engine's setup to the link's marker as if they had
// changed, since a new assignment alters which remote items they belong to. The second engine's
// area lies AREA_SECOND_OFFSET above the first. Without a link there is nothing to do.
void CRemoteSetupDlg::RefreshCueMaps() {
  RemoteLink* link = CurrentRemoteLink();
  if (!link) return;
  const int engine = m_Store.GetSelectedEngine();
  const int area = engine == 0 ? AREA_ENGINE_SETUP : AREA_ENGINE_SETUP + AREA_SECOND_OFFSET;
  link->Marker().OnRemoteCueChange(m_Store, 0, area, ES_CUE_FIRST, &m_Store.m_abyEngineSetup[engine][ES_CUE_FIRST],
                                   kRemoteSetupCueBytes);
}

// Gives the local pair chosen in a visible row to a remote pair. With top row 10, row 2 is pair
// 12; if it picks value 3 and pair 15 holds 3, pair 15 is set to 0 and its list in row 5 is reset
// as well. A holder in pair 20 would be row 10, outside the view, so only its setting changes.
void CRemoteSetupDlg::AssignChannelPair(int pair, int row) {
  const int v = ListSelection(REMOTE_SETUP_FIRST_ROW_LIST_ID + row);
  // A negative selection means that no entry is chosen, and it must not reach the store.
  if (v < 0) return;
  // A local pair stands for one remote pair at a time: the first other holder lets it go.
  for (int other = 0; v != 0 && other < REMOTE_PAIRS; ++other) {
    if (other == pair || m_Store.m_nRemoteChAssign[other] != v) continue;
    StoreSetting(m_Store.m_nRemoteChAssign[other], 0);
    const int shown = other - m_nTopRow;
    if (shown >= 0 && shown < REMOTE_SETUP_ROWS) SelectListItem(REMOTE_SETUP_FIRST_ROW_LIST_ID + shown, 0);
    break;
  }
  StoreSetting(m_Store.m_nRemoteChAssign[pair], v);
  m_Store.StartRemoteResync();
  RefreshCueMaps();
  // Marked after the new value is stored, so that what is sent for the pair can follow the new
  // assignment.
  if (RemoteLink* link = CurrentRemoteLink()) link->Dirty().MarkChannelPairAll(pair, true);
}

// Expects a top row of 0 to 38, which OnScroll ensures; ShowRowSelections would otherwise index
// past the pairs. The position is scaled to 0-100, so top row 19 puts the thumb at 50.
void CRemoteSetupDlg::SetTopRow(int top) {
  m_nTopRow = top;
  SetScrollPos(REMOTE_SETUP_SCROLL_ID, static_cast<int>(m_nTopRow / double(REMOTE_SETUP_LAST_TOP_ROW) * kRemoteSetupScrollMax));
  ShowRowLabels();
  ShowRowSelections();
}

// Turns a scroll action into a new top row, limited to 0 and REMOTE_SETUP_LAST_TOP_ROW. Codes not
// handled here return without redrawing.
void CRemoteSetupDlg::OnScroll(int id, int code, int position) {
  if (id != REMOTE_SETUP_SCROLL_ID) return;
  int top = m_nTopRow;
  switch (code) {
    case ui::FORM_SCROLL_LINE_UP: top = std::max(0, top - 1); break;
    case ui::FORM_SCROLL_LINE_DOWN: top = std::min(REMOTE_SETUP_LAST_TOP_ROW, top + 1); break;
    case ui::FORM_SCROLL_PAGE_UP: top = std::max(0, top - kRemoteSetupPageRows); break;
    case ui::FORM_SCROLL_PAGE_DOWN: top = std::min(REMOTE_SETUP_LAST_TOP_ROW, top + kRemoteSetupPageRows); break;
    case ui::FORM_SCROLL_THUMB:
      // Scales the thumb back to a row and cuts the fraction: position 60 gives 22.8, so row 22.
      // SetTopRow then places the thumb at 57, the position of that row.
      top = static_cast<int>(std::clamp(position, 0, kRemoteSetupScrollMax) / double(kRemoteSetupScrollMax) *
                             REMOTE_SETUP_LAST_TOP_ROW);
      break;
    default: return;
  }
  SetTopRow(top);
}

// The link mode and the link itself are looked up after the question is answered, because either
// can change while the message box is open.
void CRemoteSetupDlg::OnReSynchronize() {
  if (ui::MessageBox(nullptr, kRemoteSetupQuestion, kRemoteSetupCaption, ui::MessageIcon::None,
                     ui::MessageButtons::OkCancel) != ui::MessageResult::Ok) {
    return;
  }
  if (m_Store.GetRemoteMode() != kRemoteSetupLinkUp) return;
  RemoteLink* link = CurrentRemoteLink();
  if (link && link->ReSynchronize()) Refresh();
}

void CRemoteSetupDlg::OnExit() { HideRemoteSetupDialog(); }

// Dispatches by control id: first the row lists, then the three radio groups by table position,
// then the single controls. Handlers store the new value before they call ReadRemoteAssign for
// marking, so the marks follow the new assignment.
void CRemoteSetupDlg::OnCommand(int id, int notification) {
  RemoteLink* link = CurrentRemoteLink();
  // Taken before any change; only the ATT and HA GAIN toggles use it, to learn the state before
  // the click.
  const RemoteAssign a = ReadRemoteAssign(m_Store);
  if (id >= REMOTE_SETUP_FIRST_ROW_LIST_ID && id < REMOTE_SETUP_FIRST_ROW_LIST_ID + REMOTE_SETUP_ROWS) {
    // With top row 10, list id 1140 is row 5 and therefore remote pair 15.
    if (notification == ui::FORM_SELECTION_CHANGED) AssignChannelPair(m_nTopRow + id - REMOTE_SETUP_FIRST_ROW_LIST_ID, id - REMOTE_SETUP_FIRST_ROW_LIST_ID);
    return;
  }
  if (const int b = IndexOf(kRemoteSetupMixIds, REMOTE_MIX_BLOCKS, id); b >= 0) {
    StoreSetting(m_Store.m_nRemoteMixAssign, b);
    m_Store.StartRemoteResync();
    if (link) {
      // Read again because the snapshot taken at the top still holds the old block.
      const RemoteAssign now = ReadRemoteAssign(m_Store);
      link->Dirty().MarkMixAll(now, true);
      RefreshCueMaps();
      link->Dirty().MarkSendsAll(now);
    }
    return;
  }
  if (const int b = IndexOf(kRemoteSetupMatrixIds, 3, id); b >= 0) {
    StoreSetting(m_Store.m_nRemoteMatrixAssign, b);
    m_Store.StartRemoteResync();
    RefreshCueMaps();
    if (link) link->Dirty().MarkMatrixAll(ReadRemoteAssign(m_Store), true);
    return;
  }
  if (const int b = IndexOf(kRemoteSetupStereoIds, 2, id); b >= 0) {
    StoreSetting(m_Store.m_nRemoteStereoAssign, b);
    if (link) link->Dirty().MarkStereoAll(true);
    return;
  }
  switch (id) {
    case REMOTE_SETUP_MACHINE_ID:
      if (notification != ui::FORM_SELECTION_CHANGED || ListSelection(id) < 0) return;
      StoreSetting(m_Store.m_nRemoteMachine, ListSelection(id));
      // Updated here as well, so that the next Refresh sees no difference and does not rebuild the
      // lists a second time.
      m_nShownMachine = m_Store.m_nRemoteMachine;
      ShowMixBlocks();
      FillPairLists();
      ShowRowLabels();
      ShowRowSelections();
      return;
    case REMOTE_SETUP_SCENE_ID:
      if (notification != ui::FORM_SELECTION_CHANGED || ListSelection(id) < 0) return;
      StoreSetting(m_Store.m_nRemoteSceneAssign, ListSelection(id));
      m_Store.StartRemoteResync();
      if (link) link->Dirty().MarkScenesAll(true);
      return;
    case REMOTE_SETUP_ATT_ID:
    case REMOTE_SETUP_HA_GAIN_ID: {
      // Two toggles of which at most one is on; turning one on unchecks the other.
      const int mine = id == REMOTE_SETUP_ATT_ID ? 0 : 1;
      // Clicking the active toggle turns it off: with 0 stored, ATT gives 2. With 1 stored, ATT
      // gives 0 and HA GAIN loses its check.
      const int value = a.att == mine ? kRemoteSetupAttNone : mine;
      StoreSetting(m_Store.m_nRemoteAttAssign, value);
      CheckItem(REMOTE_SETUP_ATT_ID, value == 0);
      CheckItem(REMOTE_SETUP_HA_GAIN_ID, value == 1);
      // Switching a toggle off leaves nothing assigned, so marks are set only when one is turned
      // on.
      if (value == mine && link) link->Dirty().MarkAttAll(ReadRemoteAssign(m_Store));
      return;
    }
    case REMOTE_SETUP_IN_EQ_LOW_ID:
    case REMOTE_SETUP_IN_EQ_HPF_ID:
      StoreSetting(m_Store.m_nRemoteInEqAssign, id == REMOTE_SETUP_IN_EQ_HPF_ID ? 1 : 0);
      if (link) link->Dirty().MarkInEqAll(ReadRemoteAssign(m_Store));
      return;
    case REMOTE_SETUP_OUT_EQ_LOW_ID:
    case REMOTE_SETUP_OUT_EQ_HIGH_ID:
      StoreSetting(m_Store.m_nRemoteOutEqAssign, id == REMOTE_SETUP_OUT_EQ_HIGH_ID ? 1 : 0);
      if (link) link->Dirty().MarkOutEqAll(ReadRemoteAssign(m_Store));
      return;
    case REMOTE_SETUP_RESYNC_ID: OnReSynchronize(); return;
    case REMOTE_SETUP_EXIT_ID: OnExit(); return;
    default: return;
  }
}

// The first call constructs the dialog, which keeps that sd for its lifetime. A window that does
// not exist yet is filled by OnInitDialog; an existing one is shown again and refreshed.
void ShowRemoteSetupDialog(CSystemData& sd) {
  if (!gRemoteSetupDlg) gRemoteSetupDlg = std::make_unique<CRemoteSetupDlg>(sd);
  if (!gRemoteSetupDlg->IsCreated()) {
    // Owned by the main view, it stays over the program's window.
    gRemoteSetupDlg->CreateModeless(dynamic_cast<ui::Window*>(sd.m_pView.load()));
  } else {
    gRemoteSetupDlg->ShowDialog(true);
    gRemoteSetupDlg->Refresh();
  }
}

// Hides the window but keeps the object, so the scroll position is still there at the next show.
void HideRemoteSetupDialog() {
  if (gRemoteSetupDlg) gRemoteSetupDlg->ShowDialog(false);
}

void RefreshRemoteSetupDialog() {
  if (gRemoteSetupDlg) gRemoteSetupDlg->Refresh();
}

// Destroys the dialog; pointers obtained from CurrentRemoteSetupDialog are invalid from then on.
void DeleteRemoteSetupDialog() { gRemoteSetupDlg.reset(); }

CRemoteSetupDlg* CurrentRemoteSetupDialog() { return gRemoteSetupDlg.get(); }
