#pragma once
// CFGeqAssign: the GEQ ASSIGN page, one window under the tabs "GEQ ASSIGN 1-12" and
// "GEQ ASSIGN 13-24". Twelve GEQ strips in three rows of four and a LINK button per pair:
// GEQ ON/OFF, the insert point (SEL opens GEQ PATCH SELECT), the pair's link through the GEQ
// LINK popups, a graph click opens the GEQ PARAMETER popup and a graph dragged onto another
// copies the GEQ after the data-copy confirmation. REVERSE flips the rows top to bottom. Edits go
// out as data writes; a strip changes when the write comes back.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/graphs/float_wnd.h"
#include "controls/text/label.h"
#include "data/maps/scene_map.h"
#include "platform/ui/window.h"
#include "sections/geq/geq_strip.h"

constexpr int GEQ_ASSIGN_SLOTS = 12;
constexpr int GEQ_ASSIGN_PAIRS = GEQ_ASSIGN_SLOTS / 2;
constexpr ui::UINT GEQ_ASSIGN_STRIP_FIRST_ID = 1792;   // + 5 x slot + offset
constexpr int GEQ_ASSIGN_STRIP_ID_STEP = 5;
constexpr int GEQ_STRIP_GRAPH = 1;
constexpr int GEQ_STRIP_INSERT = 2;
constexpr int GEQ_STRIP_SEL = 3;
constexpr int GEQ_STRIP_ON = 4;
constexpr ui::UINT GEQ_ASSIGN_LINK_FIRST_ID = 1852;    // + pair
constexpr ui::UINT GEQ_ASSIGN_DRAG_ID = 1859;
constexpr ui::UINT GEQ_ASSIGN_REVERSE_ID = 1860;
constexpr int GEQ_PARAM_BYTES = 8;
constexpr int GEQ_BAND_BLOCK_BYTES = 32;   // 31 band gains and the flag byte

enum GeqAssignPopupKind : int {
  GEQ_POPUP_NONE = 0,
  GEQ_POPUP_PARAMETER = 1,
  GEQ_POPUP_LINK = 3,
  GEQ_POPUP_LINK_RELEASE = 4,
  GEQ_POPUP_DATA_COPY = 5,
};

class CFGeqAssign : public ui::Window {
 public:
  CFGeqAssign();
  ~CFGeqAssign() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static ui::Point StripOrigin(int s);
  static ui::UINT StripId(int s, int offset) {
    return GEQ_ASSIGN_STRIP_FIRST_ID + static_cast<ui::UINT>(GEQ_ASSIGN_STRIP_ID_STEP * s + offset);
  }

  // Page operations on absolute GEQ numbers; a GEQ the tab does not show is passed over.
  void RefreshGeqStrip(int g, bool full);
  void ShowGeqOnOff(int g);
  void ShowGeqInsertPoint(int g);
  void ShowGeqLink(int g);
  void RefreshGeqStrips(bool skipMiddleRow);
  void DeleteGeqAssignPopup();

  // The GEQ of slot s, and the slot showing GEQ g (-1 when the tab does not show it).
  int GeqOfSlot(int s) const;
  int SlotOf(int g) const;
  int FirstGeq() const { return m_nFirstGeq; }
  bool IsReversed() const { return m_bGeqReverseOrder; }
  int PendingKind() const { return m_nPendingKind; }
  CPBase* Popup() const { return m_pPopup.get(); }
  CCGeqStrip& Strip(int s) { return m_aStrip[static_cast<size_t>(s)]; }
  CCButton& LinkButton(int k) { return m_aLink[static_cast<size_t>(k)]; }
  CCButton& ReverseButton() { return m_btnReverse; }
  CCFloatWnd& DragImage() { return m_Drag; }

 private:
  int OnCreate();
  void OnPageRefresh(int tab);
  void OnCtrlClick(ui::UINT id, int state);
  void OnLinkClick(int k, int state);
  void OpenParameterPopup(ui::UINT graphId);
  void OpenPatchSelect(int s);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void ForwardToParameterPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnPatch(int address, int length);
  void OnConsoleSetup(int address, int length);
  void OnEngineSetup(int address, int length);
  // Slot and offset of a strip control id; false for any other id.
  static bool StripControlOf(ui::UINT id, int* slot, int* offset);

  // The drag copy (geq_assign_drag.cpp).
  void OnDragBegin(ui::UINT id, ui::Point point);
  void OnDragMove(ui::Point point);
  void OnDragDrop(ui::Point point);
  void ApplyGeqCopy();

  // Keys (geq_assign_keys.cpp).
  void OnKey(int key, bool shift);
  ui::UINT KeyTarget(ui::UINT focused, int key, bool shift) const;
  void OnCtrlFocus(ui::UINT id);

  std::array<CCGeqStrip, GEQ_ASSIGN_SLOTS> m_aStrip;
  std::array<CCButton, GEQ_ASSIGN_PAIRS> m_aLink;
  CCGroupPanel m_grpOrder;
  CCButton m_btnReverse;
  CCLabel m_lblOrder;
  CCFloatWnd m_Drag;
  std::unique_ptr<CPBase> m_pPopup;
  int m_nPendingKind = GEQ_POPUP_NONE;
  int m_nFirstGeq = 0;
  // Console Setup A byte 62 bit 0 as the page last read it; every slot computation uses it.
  bool m_bGeqReverseOrder = false;
  // The drag: the destination kept for the copy, the source and the two link flags.
  int m_nCopyDestination = -1;
  int m_nDragSource = -1;
  bool m_bDestinationLinked = false;
  bool m_bSourceLinked = false;
  // Which strip of a pair the keys return to from a LINK button (0 left, 1 right).
  int m_nColumn = 0;
  // The dragged GEQ's band block and parameter block; the drag image draws from them.
  std::array<uint8_t, GEQ_BAND_BLOCK_BYTES> m_abyDragBands{};
  std::array<uint8_t, GEQ_PARAM_BYTES> m_abyDragParams{};
};
