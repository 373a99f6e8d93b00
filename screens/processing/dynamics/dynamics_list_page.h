#pragma once
// CFDynamicsList: the channel-range page of the DYNAMICS functions (19 inputs, tabs 2-11; 11
// outputs, tabs 1-7), one window under all those tabs. Per channel a strip: the gate (inputs
// only) and the compressor, each a mini panel with two meters, a small transfer curve and an
// ON button; per channel pair the two names and a pair button. A click on a curve opens the
// channel's parameter popup; a curve dragged onto another channel's curve of the same kind
// copies the whole gate or compressor there after a confirmation.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/graphs/dyna_graph.h"
#include "controls/graphs/float_wnd.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/pair_button.h"
#include "platform/ui/window.h"

class CCPageTab;

constexpr int DYNA_LIST_STRIPS = 12;
constexpr int DYNA_LIST_PAIRS = DYNA_LIST_STRIPS / 2;
constexpr ui::UINT DYNA_LIST_GATE_GRAPH_ID = 1536;   // + strip
constexpr ui::UINT DYNA_LIST_COMP_GRAPH_ID = 1552;
constexpr ui::UINT DYNA_LIST_GATE_ON_ID = 1568;
constexpr ui::UINT DYNA_LIST_COMP_ON_ID = 1584;
constexpr ui::UINT DYNA_LIST_PAIR_ID = 1600;         // + pair
constexpr ui::UINT DYNA_LIST_DRAG_ID = 1616;

// The popup the page has open.
enum DynaListPopup { DYNA_LIST_NONE = 0, DYNA_LIST_GATE = 1, DYNA_LIST_COMP = 2, DYNA_LIST_COPY = 3 };
enum DynaDragKind { DYNA_DRAG_GATE = 0, DYNA_DRAG_COMP = 1 };

// One channel's gate or compressor as a drag carries it.
struct DynaDragRecord {
  int kind = DYNA_DRAG_GATE;
  int source = -1;
  bool sourcePaired = false;
  int destination = -1;
  bool destinationPaired = false;
  uint8_t on = 0;
  std::array<uint8_t, 8> bytes{};
};

// The two meters and their scales in a gate or compressor mini panel.
struct DynaMiniMeters {
  CCGroupPanel panel;
  std::array<CCLevelMeter, 2> meter;
  std::array<CCMeterStrip, 2> scale;
};

class CFDynamicsList : public ui::Window {
 public:
  explicit CFDynamicsList(CCPageTab* strip = nullptr);
  ~CFDynamicsList() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  int Tab() const { return m_nTab; }
  int FirstChannel() const { return m_nFirst; }
  int StripCount() const { return m_nStrips; }
  int Rows() const { return m_nStrips == 4 ? 1 : 2; }
  int Columns() const { return m_nStrips == 12 ? 6 : 4; }
  int XOffset() const { return (775 - 129 * Columns()) / 2; }
  bool IsInput() const { return m_bInput; }
  int PopupKind() const { return m_nPopupKind; }
  ui::Window* Popup() const;
  const DynaDragRecord& DragRecord() const { return m_Drag; }
  int PairSide() const { return m_nPairSide; }
  CCDynaGraph& GateGraph(int s) { return m_aGateGraph[static_cast<size_t>(s)]; }
  CCDynaGraph& CompGraph(int s) { return m_aCompGraph[static_cast<size_t>(s)]; }
  CCButton& GateOn(int s) { return m_aGateOn[static_cast<size_t>(s)]; }
  CCButton& CompOn(int s) { return m_aCompOn[static_cast<size_t>(s)]; }
  CCGroupPanel& GatePanel(int s) { return m_aGate[static_cast<size_t>(s)].panel; }
  CCGroupPanel& CompPanel(int s) { return m_aComp[static_cast<size_t>(s)].panel; }
  CCLevelMeter& CompMeter(int s, int m) { return m_aComp[static_cast<size_t>(s)].meter[static_cast<size_t>(m)]; }
  CCLabel& ChannelLabel(int s) { return m_aName[static_cast<size_t>(s)]; }
  CCPairButton& PairButton(int p) { return m_aPair[static_cast<size_t>(p)]; }
  CCFloatWnd& DragImage() { return m_DragImage; }

 private:
  int OnCreate();
  void OnPaint();
  void CreateMiniPanel(DynaMiniMeters& mini);
  void OnPageRefresh(int tab);
  void FullRefresh();
  void Layout();
  void ShowStrip(int s);
  void BindMeters(DynaMiniMeters& mini, int base1, int base2, int channel, const uint8_t* onByte, int bit);
  void ShowOnButton(CCButton& button, bool gate, bool on);
  bool IsPaired(int channel) const;
  bool IsStripShown(int s) const { return s >= 0 && s < m_nStrips; }
  int StripOfChannel(int channel) const;
  void OnCtrlClick(ui::UINT id, int state);
  void OpenPopup(ui::UINT graphId);
  void OnPairCommand(ui::UINT id);
  void OnPopupResult(ui::LPARAM result);
  void SendToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void OnScene(int address, int length);
  void OnSceneBit(int address, const ui::LPARAM info);
  void OnPairingChanged(int side, int channel);
  void OnSelect(int channel);
  // Drag copy (dynamics_list_drag.cpp).
  void OnDragBegin(ui::UINT id, ui::Point point);
  void OnDragDrop(ui::Point point);
  bool DroppedOnParameterPage(ui::Point point) const;
  int HitStrip(bool gate, ui::Point point);
  void ApplyCopy();
  // Keys (dynamics_list_keys.cpp).
  void OnKey(ui::WPARAM key);
  ui::UINT Step(ui::UINT id, ui::WPARAM key) const;
  void PressFocused(ui::UINT id);

  CCPageTab* m_pStrip = nullptr;
  CCFloatWnd m_DragImage;
  std::array<DynaMiniMeters, DYNA_LIST_STRIPS> m_aGate;
  std::array<DynaMiniMeters, DYNA_LIST_STRIPS> m_aComp;
  std::array<CCDynaGraph, DYNA_LIST_STRIPS> m_aGateGraph;
  std::array<CCDynaGraph, DYNA_LIST_STRIPS> m_aCompGraph;
  std::array<CCButton, DYNA_LIST_STRIPS> m_aGateOn;
  std::array<CCButton, DYNA_LIST_STRIPS> m_aCompOn;
  std::array<CCLabel, DYNA_LIST_STRIPS> m_aName;
  std::array<CCLabel, DYNA_LIST_STRIPS> m_aShortName;
  std::array<CCPairButton, DYNA_LIST_PAIRS> m_aPair;
  std::unique_ptr<CPBase> m_pGatePopup;
  std::unique_ptr<CPBase> m_pCompPopup;
  std::unique_ptr<CPBase> m_pCopy;
  int m_nPopupKind = DYNA_LIST_NONE;
  DynaDragRecord m_Drag;
  bool m_bInput = true;
  int m_nFunction = 0;
  int m_nTab = 0;
  int m_nFirst = 0;
  int m_nStrips = DYNA_LIST_STRIPS;
  ui::UINT m_nPopupGraph = 0;
  int m_nLastPair = 0;
  int m_nPairSide = 0;
};
