#pragma once
// CFInsert: the INSERT page of functions 17 (inputs) and 9 (outputs), one window under every
// tab. A tab shows the ports patched to 24 channels (or their insert returns) in twelve I/O
// unit parameter panels, a channel pair per panel; the last tab also offers the UNIT LIBRARY
// window. Edits go out through the panels' port operations; a control changes when the data
// comes back.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "platform/ui/window.h"
#include "sections/unit/unit_parm.h"

struct BitChangeInfo;

constexpr ui::UINT INSERT_UNIT_LIBRARY_ID = 1280;
constexpr ui::UINT INSERT_UNIT_LIBRARY_POPUP_ID = 4700;
constexpr int INSERT_PANELS = 12;

class CFInsert : public ui::Window {
 public:
  ~CFInsert() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static ui::UINT PanelId(int i) { return static_cast<ui::UINT>((i + 1) * UNIT_PARM_ID_STEP); }
  CCUnitParm& Panel(int i) { return m_aPanel[static_cast<size_t>(i)]; }
  CCButton& UnitLibraryButton() { return m_btnUnitLibrary; }
  int Tab() const { return m_nTab; }
  int Rows() const { return m_nRows; }
  int Columns() const { return m_nColumns; }

  void PanelRange(int* count, int* first) const;
  int SourceOfPanelSide(int offset) const;
  void ShowPanelChannels(int s0, int panel);
  // The kind of a Unit-area change (0 A/B select, 1 +48V, 2 gain; -1 none) and its port.
  static int DecodeUnitAddress(int address, int bit, int* port);
  void RefreshDeEmphasis(int port);
  void OnKey(ui::WPARAM key, bool shift);

 private:
  struct Drawn {
    uint8_t ab = 255, phantom = 255, glyph = 255;
  };
  int OnCreate();
  void OnPaint();
  void OnPageRefresh(int tab);
  void Layout();
  int ShownCount() const;
  void RefreshPanel(int kind, int panel);
  void RefreshPanelsWithPort(int port, int kind);
  void RefreshAllShown(int kind);
  void Remember(int panel, int side);
  void ShowPairFlags(int s0, int panel);
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnPairCommand(ui::UINT id);
  void OnPopupResult(ui::WPARAM wParam);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnPatch(int address, int length);
  void OnUnit(int address, int length);
  void OnUnitBit(int address, const BitChangeInfo& change);
  void OnConsoleSetup(int address, int length);
  void OnEngineStatus(int address, int length);
  void OnSelect(int channel);
  void ShowGainsOf(int firstPort, int endPort);
  void EnableUnit(int unit);
  // Keys (insert_page_keys.cpp).
  int PanelOf(int id) const;
  bool UpperRow(int panel) const;
  bool Visible(int id) const;
  bool FocusId(int id);
  int SideKind(int id) const;
  int FirstVisibleOfSide(int panel, int side) const;
  int SelectionFocusTarget(int channel, int focus) const;
  bool KeyUp(int f);
  bool KeyDown(int f);
  bool KeyRight(int f);
  bool KeyLeft(int f);
  void FocusUnitLibrary();
  bool IsLastTab() const;

  int m_nFunction = 0;
  bool m_bInput = true;
  int m_nTab = 0;
  int m_nRows = 2;
  int m_nColumns = 6;
  int m_nFirst = 0;
  bool m_bPairButtons = true;
  std::array<CCUnitParm, INSERT_PANELS> m_aPanel;
  std::array<std::array<Drawn, 2>, INSERT_PANELS> m_aDrawn{};
  CCButton m_btnUnitLibrary;
  std::unique_ptr<CPBase> m_pUnitLibrary;
};
