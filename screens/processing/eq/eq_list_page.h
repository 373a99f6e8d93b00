#pragma once
// CFEqList: the channel-range page of the EQ functions (18 inputs, tabs 2-6; 10 outputs, tabs
// 1-4), one window under all those tabs. It shows 24 channels as twelve EQ panels: a small
// response curve and an EQ ON button per channel, meters, names and the pair's pair button.
// A click on a curve opens the channel's EQ parameter popup; a curve dragged onto another
// channel's copies the whole EQ after a confirmation.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/popup_base.h"
#include "controls/graphs/float_wnd.h"
#include "platform/ui/window.h"
#include "sections/eq/eq_curve_pair.h"

class CCPageTab;

constexpr int EQ_LIST_PANELS = 12;
constexpr ui::UINT EQ_LIST_FIRST_ID = 1792;
constexpr int EQ_LIST_ID_STRIDE = 9;
constexpr ui::UINT EQ_LIST_DRAG_ID = 1901;
constexpr ui::UINT EQ_LIST_HOME_ID = EQ_LIST_FIRST_ID + CURVE_PAIR_ON_OFFSET;   // 1798

enum class EqListLayout { Normal, TwoColumn, OneRow };
// The popup the page has open.
enum EqListPopup { EQ_POPUP_NONE = 0, EQ_POPUP_OUTPUT = 1, EQ_POPUP_INPUT = 2, EQ_POPUP_COPY = 3 };

// One channel's whole EQ as a drag carries it.
struct EqDragRecord {
  int source = -1;
  bool sourceLinked = false;
  int destination = -1;
  bool destinationLinked = false;
  std::array<uint8_t, 24> bands{};
  uint8_t hpfOn = 0;       // bit 0
  uint8_t hpfSlope = 0;    // bits 0-1
  uint8_t hpfFrequency = 0;
  uint8_t eqOn = 0;
};

class CFEqList : public ui::Window {
 public:
  // `strip` is the page tab strip: a drop may end on its EQ PARAMETER page.
  explicit CFEqList(CCPageTab* strip = nullptr);
  ~CFEqList() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static ui::UINT ControlId(int panel, int offset) {
    return EQ_LIST_FIRST_ID + static_cast<ui::UINT>(EQ_LIST_ID_STRIDE * panel + offset);
  }
  static ui::Point PanelOrigin(EqListLayout layout, int panel);

  CCEqCurvePair& Panel(int p) { return m_aPanel[static_cast<size_t>(p)]; }
  CCFloatWnd& DragImage() { return m_Drag; }
  ui::Window* Popup() const { return m_pPopup.get(); }
  int PopupKind() const { return m_nPopupKind; }
  const EqDragRecord& DragRecord() const { return m_DragRecord; }
  int Tab() const { return m_nTab; }
  int FirstChannel() const { return m_nFirst; }
  int RememberedSide() const { return m_nSide; }
  EqListLayout Layout() const { return m_Layout; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh(int tab);
  void RefreshTab();
  int ShownPanels() const;
  bool IsPanelShown(int p) const { return p >= 0 && p < ShownPanels(); }
  void RedrawCurve(int channel);
  void RedrawAllCurves();
  void ShowEqOn(int channel, bool on);
  // The panel and side of a channel of the tab (paired: the first side), false outside it.
  bool PanelOf(int channel, int* panel, int* side) const;
  void OnCtrlClick(ui::UINT id, int state);
  void OpenParameterPopup(ui::UINT graphId);
  void OnPairCommand(ui::UINT id);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void ClosePopup();
  void OnScene(int address, int length);
  void OnSceneBit(int address, const ui::LPARAM info);
  void OnPairingChanged(int side, int channel);
  void ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void OnSelect(int channel);
  void OnCtrlFocus(ui::UINT id);
  // Drag copy (eq_list_drag.cpp).
  void OnDragBegin(ui::UINT id, ui::Point point);
  void OnDragDrop(ui::Point point);
  bool DroppedOnParameterPage(ui::Point point) const;
  void ApplyCopy();
  // Keys (eq_list_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key) const;
  void PressFocused(ui::UINT focused);
  int Columns() const;
  bool IsPaired(int panel) const;
  int ChannelOfId(ui::UINT id, int offsetBase) const;

  CCPageTab* m_pStrip = nullptr;
  std::array<CCEqCurvePair, EQ_LIST_PANELS> m_aPanel;
  CCFloatWnd m_Drag;
  int m_nFunction = 0;
  bool m_bInput = true;
  int m_nTab = 0;
  int m_nFirst = 0;
  int m_nSide = 0;
  EqListLayout m_Layout = EqListLayout::Normal;
  std::unique_ptr<CPBase> m_pPopup;
  int m_nPopupKind = EQ_POPUP_NONE;
  EqDragRecord m_DragRecord;
};
