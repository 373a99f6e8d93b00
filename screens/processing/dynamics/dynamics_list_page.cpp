/*
 * Runs the DYNAMICS list, where up to twelve channels at a time show their gate and compressor
 * meters, curves, ON switches and names. The controls are created once for the input or the output
 * side; loading a tab works out the first channel and strip count, then moves, shows and rebinds
 * the same controls. WindowProc routes the messages: user actions write through the accessors or
 * open a popup, and scene changes come back to update the strips on show. The page owns its
 * popups, and m_nPopupKind tells which one is open until its result arrives.
 */
#include "screens/processing/dynamics/dynamics_list_page.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/inclusive_rect.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/processing_page.h"

namespace {

// The channel tabs: input tabs 2-9 twelve channels each, 10 and 11 the ST IN halves in eight
// strips; output tabs 1-6 twelve channels each, 7 the four STEREO channels.
constexpr int kInputFirstTab = 2, kInputStereoInTab = 10;
constexpr int kOutputFirstTab = 1, kOutputStereoTab = 7;
constexpr int kStereoInStrips = 8, kStereoStrips = 4;

constexpr int kStripPitch = 129;
// Two strip pitches, 2 x 129, which keeps the label row in step with the strips above it.
constexpr int kPairPitch = 258;
constexpr int kRowHeight = 206;
// Moves the two panels of a pair towards each other: 129 apart becomes 129 - 64 = 65, which leaves
// one pixel between panels 64 wide.
constexpr int kPairShift = 32;
constexpr ui::Size kPanelSize{64, 66};
constexpr int kGatePanelY = 22, kCompPanelY = 109;
constexpr ui::Point kGraphFromPanel{65, 0};
constexpr ui::Point kOnFromPanel{59, 67};
constexpr ui::Size kOnSize{70, 17};
constexpr int kLabelRowY = 196;
constexpr int kLeftLabelWidth = 115, kRightLabelWidth = 116, kLabelHeight = 15;
constexpr int kShortNameY = 14;
constexpr int kRightLabelX = 140;
// The button fits between the labels: the left one ends at 115, the right one starts at 140.
constexpr ui::Point kPairFromLabels{117, 1};
constexpr int kInputNameFont = 11, kOutputNameFont = 13, kShortNameFont = 12;

// Meter bases of the mini panels: gate, input compressor, output compressor.
constexpr int kGateMeters[2] = {96, 24};
constexpr int kInputCompMeters[2] = {120, 72};
constexpr int kOutputCompMeters[2] = {1216, 1168};
// Stands for both the source and the hold index at creation, and for the hold index alone once
// BindMeters has set a source.
constexpr uint32_t kNoHold = 65535;
constexpr int kMeterScale = 2;
constexpr int kMeterKinds[2] = {2, 0};
constexpr ui::Point kMeterAt[2] = {{2, 2}, {31, 2}};
constexpr ui::Point kScaleAt[2] = {{15, 2}, {44, 2}};
constexpr int kScaleType = 3;
constexpr int kGateGraphKind = 0;
constexpr int kCompGraphKind = DYNA_COMP_SMALL;

// Gives the bit within the byte that NormalOutputBitAddress finds. Stereo channels count in twos,
// as both halves have one switch.
int OutputCompOnBit(int ch) { return ch >= OUTPUT_STEREO_FIRST ? (ch - OUTPUT_STEREO_FIRST) / 2 : ch % 8; }

}  // namespace

CFDynamicsList::CFDynamicsList(CCPageTab* strip) : m_pStrip(strip) {}

// The popups were made with this page as their parent, so they go before its window is destroyed.
CFDynamicsList::~CFDynamicsList() {
  m_pGatePopup.reset();
  m_pCompPopup.reset();
  m_pCopy.reset();
  Destroy();
}

// Goes by m_nPopupKind and not by the pointers, so the kind has to be set and cleared together
// with the popup it names.
ui::Window* CFDynamicsList::Popup() const {
  switch (m_nPopupKind) {
    case DYNA_LIST_GATE: return m_pGatePopup.get();
    case DYNA_LIST_COMP: return m_pCompPopup.get();
    case DYNA_LIST_COPY: return m_pCopy.get();
    default: return nullptr;
  }
}

bool CFDynamicsList::IsPaired(int channel) const {
  return m_bInput ? IsInputPairLinked(channel) : IsOutputChannelPaired(channel);
}

// Returns -1 for a channel that is not on this tab; the scene handlers use that to skip changes
// they need not draw.
int CFDynamicsList::StripOfChannel(int channel) const {
  const int s = channel - m_nFirst;
  return IsStripShown(s) ? s : -1;
}

// Both meters start without a source and show a channel's levels after BindMeters. Meters and
// scales are disabled, so they take no input of their own.
void CFDynamicsList::CreateMiniPanel(DynaMiniMeters& mini) {
  mini.panel.Create(nullptr, ui::Rect::FromSize(0, 0, kPanelSize.cx, kPanelSize.cy), this, CONTROL_ID_NONE,
                    GROUP_FILL_DEFAULT);
  for (size_t m = 0; m < 2; ++m) {
    mini.meter[m].Create(kMeterAt[m], &mini.panel, kNoHold, kNoHold, kMeterScale, kMeterKinds[m]);
    mini.scale[m].Create(kScaleAt[m], &mini.panel, 0, kScaleType, m == 0, false);
    mini.meter[m].EnableWindow(false);
    mini.scale[m].EnableWindow(false);
  }
}

// Settles the function and the side for the life of the window. Gate graphs and buttons are
// created on the input side alone, so other methods must test m_bInput before they use them.
int CFDynamicsList::OnCreate() {
  m_nFunction = ShownFunction();
  m_bInput = IsInputFunction(m_nFunction);
  // May be null when there is no store; FullRefresh later gives the graphs their channel's
  // address.
  const uint8_t* scene = CSystemData::Instance() ? CSystemData::Instance()->m_abyScene : nullptr;
  const auto onButton = [this](CCButton& b, const char* text, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, InclusiveRectOfSize(0, 0, kOnSize.cx, kOnSize.cy), this, id, BUTTON_TOGGLE, true, 0, 0);
  };
  if (m_bInput) {
    for (int s = 0; s < DYNA_LIST_STRIPS; ++s) {
      const size_t n = static_cast<size_t>(s);
      CreateMiniPanel(m_aGate[n]);
      m_aGateGraph[n].Create({0, 0}, this, scene, kGateGraphKind, DYNA_LIST_GATE_GRAPH_ID + static_cast<ui::UINT>(s));
      m_aGateGraph[n].EnableDrag(true);
      onButton(m_aGateOn[n], "GATE OFF", DYNA_LIST_GATE_ON_ID + static_cast<ui::UINT>(s));
    }
  }
  for (int s = 0; s < DYNA_LIST_STRIPS; ++s) {
    const size_t n = static_cast<size_t>(s);
    const int width = s % 2 ? kRightLabelWidth : kLeftLabelWidth;
    m_aName[n].Create("", {0, 0, width, kLabelHeight}, this, CONTROL_ID_NONE);
    m_aName[n].SetBackColour(0)->SetStaticEdge(true)->SetFont(m_bInput ? kInputNameFont : kOutputNameFont);
    m_aShortName[n].Create("", {0, 0, width, kLabelHeight}, this, CONTROL_ID_NONE);
    m_aShortName[n].SetBackColour(0)->SetStaticEdge(true)->SetFont(kShortNameFont);
  }
  for (int p = 0; p < DYNA_LIST_PAIRS; ++p)
    m_aPair[static_cast<size_t>(p)].Create({0, 0}, this, DYNA_LIST_PAIR_ID + static_cast<ui::UINT>(p), false);
  // Compressor controls exist on both sides, with the same ids, which is why the page's home focus
  // can be a compressor ON button.
  for (int s = 0; s < DYNA_LIST_STRIPS; ++s) {
    const size_t n = static_cast<size_t>(s);
    CreateMiniPanel(m_aComp[n]);
    m_aCompGraph[n].Create({0, 0}, this, scene, kCompGraphKind, DYNA_LIST_COMP_GRAPH_ID + static_cast<ui::UINT>(s));
    m_aCompGraph[n].EnableDrag(true);
    onButton(m_aCompOn[n], "COMP OFF", DYNA_LIST_COMP_ON_ID + static_cast<ui::UINT>(s));
  }
  // Created hidden and shared by all strips; OnDragBegin fills and shows it.
  m_DragImage.Create(this, FLOAT_DYNAMICS, 0, !m_bInput, DYNA_LIST_DRAG_ID);
  m_DragImage.Show(0);
  return 0;
}

// ---- Tabs -------------------------------------------------------------------------------

void CFDynamicsList::OnPageRefresh(int tab) {
  // Some two hundred controls change: they paint together once the tab is loaded.
  SetRedraw(false);
  if (ui::Window* home = FindDescendant(DYNA_LIST_COMP_ON_ID)) GetSkinHost().RegisterPageFocus(home, 0);
  // Must be set before FullRefresh, because Layout derives the first channel and the strip count
  // from it.
  m_nTab = tab;
  m_nPairSide = 0;
  FullRefresh();
  SetRedraw(true);
  // Changes made while redraw was off were not painted, so the whole page is asked to paint now.
  Invalidate(true);
}

// Places all twelve strips, the unused ones too; ShowStrip decides what is seen. It has to run
// again when pairing changes, since paired strips stand differently.
void CFDynamicsList::Layout() {
  if (m_bInput) {
    m_nStrips = m_nTab >= kInputStereoInTab ? kStereoInStrips : DYNA_LIST_STRIPS;
    // Input tab 4 starts at 12 x (4 - 2) = 24, and tab 11 starts eight channels after
    // STEREO_HALF_FIRST.
    m_nFirst = m_nTab >= kInputStereoInTab ? STEREO_HALF_FIRST + kStereoInStrips * (m_nTab - kInputStereoInTab)
                                           : DYNA_LIST_STRIPS * (m_nTab - kInputFirstTab);
  } else {
    m_nStrips = m_nTab >= kOutputStereoTab ? kStereoStrips : DYNA_LIST_STRIPS;
    // The stereo tab needs no case of its own: 12 x (7 - 1) = 72 is its first channel.
    m_nFirst = DYNA_LIST_STRIPS * (m_nTab - kOutputFirstTab);
  }
  const int rows = Rows();
  const int columns = Columns();
  // Centres the rows in a height of 412: two rows give 0, one row gives 103.
  int yoff = (412 - kRowHeight * rows) / 2;
  // Outputs leave out the gate part, so the rows move up. Two rows give (262 - 412) / 2 = -75,
  // which puts the upper compressor panel at -75 + 109 = 34.
  if (!m_bInput) yoff = (m_nTab == kOutputStereoTab ? -188 - kRowHeight * rows : 262 - kRowHeight * rows) / 2;
  const int xoff = XOffset();
  for (int s = 0; s < DYNA_LIST_STRIPS; ++s) {
    const size_t n = static_cast<size_t>(s);
    const bool paired = IsStripShown(s) && IsPaired(m_nFirst + s);
    const int x = kStripPitch * (s % columns) + xoff + 4;
    // The first row of strips is the lower one: strips below the column count get the extra row
    // height.
    const int y = (s / columns > 0 ? 0 : kRowHeight) + yoff;
    // The even panel moves right and the odd one left; a single strip stays in place.
    const int d = paired ? (s % 2 ? -kPairShift : kPairShift) : 0;
    // A pair stands as its two panels side by side, then the even strip's graph and button in
    // the odd strip's places (strips are laid out in order, so the odd strip moves them last).
    const size_t g = paired && s % 2 ? n - 1 : n;
    // The panel belongs to strip n, but the graph and button to strip g. Both are placed from the
    // shifted panel, so they follow it when a pair closes up.
    const auto place = [&](DynaMiniMeters& mini, CCDynaGraph& graph, CCButton& on, int panelY) {
      const ui::Point panel{x + d, y + panelY};
      mini.panel.MoveTo(panel, false);
      graph.MoveTo({panel.x + kGraphFromPanel.x, panel.y + kGraphFromPanel.y});
      on.MoveTo({panel.x + kOnFromPanel.x, panel.y + kOnFromPanel.y}, false);
    };
    if (m_bInput) place(m_aGate[n], m_aGateGraph[g], m_aGateOn[g], kGatePanelY);
    place(m_aComp[n], m_aCompGraph[g], m_aCompOn[g], kCompPanelY);
  }
  const int pairColumns = columns / 2;
  for (int p = 0; p < DYNA_LIST_PAIRS; ++p) {
    const int px = xoff + kPairPitch * (p % pairColumns) + 4;
    // Pair rows are turned over like the strip rows, so each label row lies under its own strips.
    const int py = (p / pairColumns > 0 ? 0 : kRowHeight) + yoff + kLabelRowY;
    for (int k = 0; k < 2; ++k) {
      const size_t n = static_cast<size_t>(2 * p + k);
      const int lx = px + k * kRightLabelX;
      m_aName[n].MoveTo({lx, py}, false);
      m_aShortName[n].MoveTo({lx, py + kShortNameY}, false);
    }
    m_aPair[static_cast<size_t>(p)].MoveTo({px + kPairFromLabels.x, py + kPairFromLabels.y}, false);
  }
}

void CFDynamicsList::ShowStrip(int s) {
  const size_t n = static_cast<size_t>(s);
  const bool shown = IsStripShown(s);
  const bool paired = shown && IsPaired(m_nFirst + s);
  // The odd strip of a pair gives up its graph and button, as the even strip's stand in their
  // place. Its meters and names stay, because both channels still have their own.
  const bool own = shown && !(paired && s % 2);
  if (m_bInput) {
    m_aGate[n].panel.Show(shown);
    m_aGateGraph[n].Show(own);
    m_aGateOn[n].Show(own);
  } else {
    m_aGate[n].panel.Show(false);
  }
  m_aComp[n].panel.Show(shown);
  m_aCompGraph[n].Show(own);
  m_aCompOn[n].Show(own);
  m_aName[n].Show(shown);
  m_aShortName[n].Show(shown);
}

// Turns the two meter bases into indices for this channel on the page's side. The first meter also
// gets the ON switch as a byte and a mask: bit 5 becomes 32.
void CFDynamicsList::BindMeters(DynaMiniMeters& mini, int base1, int base2, int channel, const uint8_t* onByte, int bit) {
  const int bases[2] = {base1, base2};
  for (size_t m = 0; m < 2; ++m) {
    const int index = m_bInput ? SlowInputAddress(bases[m], channel) : SlowOutputAddress(bases[m], channel);
    mini.meter[m].SetSource(static_cast<uint32_t>(index), kNoHold);
  }
  mini.meter[0].SetIndicatorSource(onByte, static_cast<uint8_t>(1u << bit));
}

void CFDynamicsList::ShowOnButton(CCButton& button, bool gate, bool on) {
  button.SetText(gate ? (on ? "GATE ON" : "GATE OFF") : (on ? "COMP ON" : "COMP OFF"));
  button.SetState(on ? 1 : 0, false);
}

// Layout comes first because it sets m_nFirst and m_nStrips, which the rest reads. Also run when
// pairing changes, so it must not rely on a tab change.
void CFDynamicsList::FullRefresh() {
  Layout();
  CSystemData* sd = CSystemData::Instance();
  const uint8_t* scene = sd ? sd->m_abyScene : nullptr;
  for (int s = 0; s < DYNA_LIST_STRIPS; ++s) ShowStrip(s);
  for (int p = 0; p < DYNA_LIST_PAIRS; ++p) {
    const bool shown = IsStripShown(2 * p);
    CCPairButton& pair = m_aPair[static_cast<size_t>(p)];
    // SetChannel gets the pair's even channel: pair 2 on a tab that starts at 12 is channel 16.
    if (shown) pair.SetChannel(m_bInput ? PAIR_INPUT : PAIR_OUTPUT, m_nFirst + 2 * p);
    // The stereo output tab shows no pair buttons, though its strips do have names and
    // compressors.
    pair.Show(shown && (m_bInput || m_nTab != kOutputStereoTab));
  }
  // Without a store the strips are still placed and shown, but get no names, curves or meters.
  if (!scene) return;
  // Goes no further than m_nStrips, since channels past the tab's last one would belong to another
  // tab or to none.
  for (int s = 0; s < m_nStrips; ++s) {
    const size_t n = static_cast<size_t>(s);
    const int c = m_nFirst + s;
    char name[DISPLAY_NAME_SIZE] = "";
    if (m_bInput) {
      sd->GetInputChannelName(c, name, nullptr, 0);
    } else {
      sd->GetOutputChannelName(c, name, 0);
    }
    m_aName[n].SetText(name);
    m_aShortName[n].SetTextSource(m_bInput ? TEXTSRC_IN_SHORT : TEXTSRC_OUT_SHORT, static_cast<uint8_t>(c));
    if (m_bInput) {
      const int gateOn = NormalInputBitAddress(SC_INPUT_GATE_ON, c);
      BindMeters(m_aGate[n], kGateMeters[0], kGateMeters[1], c, scene + gateOn, c % 8);
      // The graph is pointed at the channel's bytes in the scene itself, so OnScene need only
      // repaint it when they change.
      m_aGateGraph[n].SetMode(scene + InputGateParamAddress(c, 0), kGateGraphKind)->Invalidate(true);
      ShowOnButton(m_aGateOn[n], true, GetInputGateOn(c) != 0);
      const int compOn = NormalInputBitAddress(SC_INPUT_COMP_ON, c);
      BindMeters(m_aComp[n], kInputCompMeters[0], kInputCompMeters[1], c, scene + compOn, c % 8);
      m_aCompGraph[n].SetMode(scene + InputCompParamAddress(c, 0), kCompGraphKind)->Invalidate(true);
      ShowOnButton(m_aCompOn[n], false, GetInputCompOn(c) != 0);
    } else {
      const int compOn = NormalOutputBitAddress(SC_OUTPUT_COMP_ON, c);
      // The bit comes from OutputCompOnBit and not c % 8, which would be wrong for the stereo
      // channels: 74 % 8 is 2 but its bit is 1.
      BindMeters(m_aComp[n], kOutputCompMeters[0], kOutputCompMeters[1], c, scene + compOn, OutputCompOnBit(c));
      m_aCompGraph[n].SetMode(scene + OutputCompParamAddress(c, 0), kCompGraphKind)->Invalidate(true);
      ShowOnButton(m_aCompOn[n], false, GetOutputCompOn(c) != 0);
    }
  }
}

// ---- Edits ------------------------------------------------------------------------------

void CFDynamicsList::OnCtrlClick(ui::UINT id, int state) {
  // Any state other than 0 counts as on. The switch is just written here; the button's text is set
  // in OnSceneBit and FullRefresh.
  const int on = state != 0;
  if (id >= DYNA_LIST_GATE_ON_ID && id < DYNA_LIST_GATE_ON_ID + DYNA_LIST_STRIPS) {
    if (m_bInput) SetInputGateOn(m_nFirst + static_cast<int>(id - DYNA_LIST_GATE_ON_ID), on);
  } else if (id >= DYNA_LIST_COMP_ON_ID && id < DYNA_LIST_COMP_ON_ID + DYNA_LIST_STRIPS) {
    const int c = m_nFirst + static_cast<int>(id - DYNA_LIST_COMP_ON_ID);
    if (m_bInput) {
      SetInputCompOn(c, on);
    } else {
      SetOutputCompOn(c, on);
    }
  }
}

// Opens the parameter popup for a clicked or key-pressed graph. It does nothing while another
// popup is open, the copy confirmation included.
void CFDynamicsList::OpenPopup(ui::UINT graphId) {
  if (Popup()) return;
  const bool gate = graphId >= DYNA_LIST_GATE_GRAPH_ID && graphId < DYNA_LIST_GATE_GRAPH_ID + DYNA_LIST_STRIPS;
  const bool comp = graphId >= DYNA_LIST_COMP_GRAPH_ID && graphId < DYNA_LIST_COMP_GRAPH_ID + DYNA_LIST_STRIPS;
  // A gate graph counts on the input side alone; a compressor graph counts on both.
  if ((!gate || !m_bInput) && !comp) return;
  const int s = static_cast<int>(graphId - (gate ? DYNA_LIST_GATE_GRAPH_ID : DYNA_LIST_COMP_GRAPH_ID));
  const char* title = gate ? "INPUT GATE PARAMETER" : m_bInput ? "INPUT COMP PARAMETER" : "OUTPUT COMP PARAMETER";
  auto popup = std::make_unique<CPDynamicsParameter>(title, DYNA_POPUP_RECT, this,
                                                     gate ? DYNA_POPUP_GATE : DYNA_POPUP_COMP, 0);
  // A popup that could not be created leaves the page as it was.
  if (!popup->IsCreated()) return;
  popup->Refresh(m_nFirst + s);
  popup->Run();
  // Kept so that OnPopupResult can find the graph again and repaint it after the popup has gone.
  m_nPopupGraph = graphId;
  m_nPopupKind = gate ? DYNA_LIST_GATE : DYNA_LIST_COMP;
  (gate ? m_pGatePopup : m_pCompPopup) = std::move(popup);
}

void CFDynamicsList::OnPairCommand(ui::UINT id) {
  if (id < DYNA_LIST_PAIR_ID || id >= DYNA_LIST_PAIR_ID + DYNA_LIST_PAIRS) return;
  m_nLastPair = static_cast<int>(id - DYNA_LIST_PAIR_ID);
  // The main view opens this popup, not the page, so Popup does not report it. The message carries
  // the side, 0 for input, and the pair's even channel.
  if (ui::Window* view = GetSkinHost().MainView())
    view->SendMessage(WMU_OPEN_PAIR_POPUP, m_bInput ? 0 : 1, m_nFirst + 2 * m_nLastPair);
}

void CFDynamicsList::OnPopupResult(ui::LPARAM result) {
  // The kind is copied and cleared first, so Popup already returns null while the result is dealt
  // with.
  const int kind = m_nPopupKind;
  m_nPopupKind = DYNA_LIST_NONE;
  if (kind == DYNA_LIST_GATE || kind == DYNA_LIST_COMP) {
    if (auto* graph = dynamic_cast<CCDynaGraph*>(FindDescendant(m_nPopupGraph))) graph->Invalidate(true);
    (kind == DYNA_LIST_GATE ? m_pGatePopup : m_pCompPopup).reset();
  } else if (kind == DYNA_LIST_COPY) {
    // The confirmation can go before the copy is made, as ApplyCopy works from m_Drag. A result
    // other than 1 writes nothing.
    m_pCopy.reset();
    if (result == 1) ApplyCopy();
  }
}

// ---- Data changes -----------------------------------------------------------------------

void CFDynamicsList::SendToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (m_pGatePopup) {
    m_pGatePopup->SendMessage(msg, wParam, lParam);
  } else if (m_pCompPopup) {
    m_pCompPopup->SendMessage(msg, wParam, lParam);
  }
}

void CFDynamicsList::OnSceneBit(int address, const ui::LPARAM info) {
  // The popup is told first and without a channel test, so it gets the change even if no strip on
  // this tab shows it.
  SendToPopup(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(address), info);
  // The message carries a pointer in its last argument, which must stay valid until the handler
  // returns.
  const auto& change = *reinterpret_cast<const BitChangeInfo*>(info);
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  ForEachChangedBit(change, [&](int bit) {
    int c = -1;
    // The address and bit are turned back into a parameter and a channel; c keeps -1 if no channel
    // is filled in.
    const int id = SceneParamOf(address, &c, bit);
    const int s = StripOfChannel(c);
    if (s < 0) return;
    const bool on = sd->GetSceneBit(address, bit) != 0;
    // The side is tested with the parameter, because input and output channels both count from 0
    // and the same number could match a strip here.
    if (!m_bInput && id == SC_OUTPUT_COMP_ON) ShowOnButton(CompOn(s), false, on);
    if (m_bInput && id == SC_INPUT_GATE_ON) ShowOnButton(GateOn(s), true, on);
    if (m_bInput && id == SC_INPUT_COMP_ON) ShowOnButton(CompOn(s), false, on);
  });
}

void CFDynamicsList::OnScene(int address, int length) {
  SendToPopup(WMU_AREA_SCENE, static_cast<ui::WPARAM>(address), length);
  // A gate or compressor has eight parameters with consecutive ids, so a change to one of them
  // repaints the whole curve.
  const auto within = [](int id, int base) { return id >= base && id < base + 8; };
  ForEachSceneParam(address, length, [&](int id, int c, int) {
    const int s = StripOfChannel(c);
    if (s < 0) return 1;
    if (m_bInput && within(id, SC_INPUT_GATE_PARAMS)) GateGraph(s).Invalidate(true);
    if (within(id, m_bInput ? SC_INPUT_COMP_PARAMS : SC_OUTPUT_COMP_PARAMS)) CompGraph(s).Invalidate(true);
    return 1;
  });
}

void CFDynamicsList::OnPairingChanged(int side, int channel) {
  if ((side == 0) != m_bInput) return;
  // A full refresh is needed, as pairing moves panels and decides which graphs and buttons are
  // shown.
  FullRefresh();
  CPBase* popup = m_bInput ? m_pGatePopup.get() : m_pCompPopup.get();
  if (popup) popup->SendMessage(WMU_PAIRING_CHANGED, static_cast<ui::WPARAM>(side), channel);
}

// ---- The console's selection ------------------------------------------------------------

void CFDynamicsList::OnSelect(int c) {
  if (c < 0 || c >= (m_bInput ? INPUT_CHANNELS : OUTPUT_CHANNELS)) return;
  int tab = 0, strip = 0;
  if (m_bInput && c >= STEREO_HALF_FIRST) {
    tab = kInputStereoInTab + (c - STEREO_HALF_FIRST) / kStereoInStrips;
    // Counts from the start of the tab, which holds as long as STEREO_HALF_FIRST is a multiple of
    // eight.
    strip = c % kStereoInStrips;
  } else {
    // The reverse of Layout: output channel 30 is on tab 30 / 12 + 1 = 3 at strip 30 % 12 = 6, and
    // tab 3 starts at 24.
    tab = c / DYNA_LIST_STRIPS + (m_bInput ? kInputFirstTab : kOutputFirstTab);
    strip = !m_bInput && c >= OUTPUT_STEREO_FIRST ? c % kStereoStrips : c % DYNA_LIST_STRIPS;
  }
  const ui::UINT f = FocusedControlId();
  const auto in = [f](ui::UINT base, int count) { return f >= base && f < base + static_cast<ui::UINT>(count); };
  // The same kind of control as the focused one; the compressor ON when the focus is on none
  // of the page's strip controls.
  ui::UINT target = DYNA_LIST_COMP_ON_ID + static_cast<ui::UINT>(strip);
  bool stripControl = true;
  // Stereo outputs have no pair button to focus, so there the choice falls back to a strip
  // control.
  if (in(DYNA_LIST_PAIR_ID, DYNA_LIST_PAIRS) && !(!m_bInput && c >= OUTPUT_STEREO_FIRST)) {
    target = DYNA_LIST_PAIR_ID + static_cast<ui::UINT>(strip / 2);
    stripControl = false;
  } else {
    for (ui::UINT base : {DYNA_LIST_GATE_GRAPH_ID, DYNA_LIST_GATE_ON_ID, DYNA_LIST_COMP_GRAPH_ID, DYNA_LIST_COMP_ON_ID})
      if (in(base, DYNA_LIST_STRIPS)) target = base + static_cast<ui::UINT>(strip);
  }
  // The odd strip's controls are hidden in a pair, so the focus goes to the even strip: strip 7
  // becomes 6.
  if (stripControl && (c & 1) && IsPaired(c)) --target;
  if (tab == m_nTab) {
    FocusControl(*this, target);
    return;
  }
  // The control to focus is left with the skin host before the tab byte is written, so it is in
  // place when the new tab loads.
  GetSkinHost().SetNextFocusId(static_cast<int>(target));
  if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunction, tab, 0);
}

// ---- Drawing ----------------------------------------------------------------------------

void CFDynamicsList::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
}

ui::LRESULT CFDynamicsList::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  // Reads the pointer when called and not before, because lParam holds a point in the drag
  // messages but a plain number in others.
  const auto point = [lParam] { return *reinterpret_cast<const ui::Point*>(lParam); };
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased; OnPaint draws it through PaintBehind, which avoids a flash
    // between the two.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_GRAPH_CLICKED: OpenPopup(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_BUTTON_COMMAND: OnPairCommand(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(lParam); return 0;
    case WMU_DRAG_BEGIN: OnDragBegin(static_cast<ui::UINT>(wParam), point()); return 0;
    case WMU_DRAG_MOVE: m_DragImage.ShowAt(point()); return 0;
    case WMU_DRAG_DROP: OnDragDrop(point()); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT: OnSceneBit(a, lParam); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    case WMU_SEL_INPUT_CHANNEL:
      // The console selects inputs and outputs separately; a page follows the selection of its own
      // side.
      if (m_bInput) OnSelect(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      if (!m_bInput) OnSelect(a);
      return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    case WMU_JOG:
      // The jog wheel works on an open parameter popup; the list itself has no use for it and
      // drops the message.
      if (m_pGatePopup || m_pCompPopup) SendToPopup(msg, wParam, lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
