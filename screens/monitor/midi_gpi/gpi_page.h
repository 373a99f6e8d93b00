#pragma once
// CFGpi: the GPI tab of the MIDI/GPI/TC function. The sixteen GPI inputs (ports 0-7 this
// console's, 8-15 the selected engine's) with their trigger polarity, level and function, and
// the sixteen GPI outputs with mode, polarity, level, TEST and what drives them: the user keys
// and GPI inputs that transport or control them, the fader-start lines, or a tally function.
#include <array>
#include <memory>
#include <string>

#include "controls/base/button.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr ui::UINT GPI_IN_POLARITY_ID = 1536;    // + row; the second polarity 1544 + row
constexpr ui::UINT GPI_IN_EDIT_ID = 1552;
constexpr ui::UINT GPI_OUT_POLARITY_ID = 1560;   // + row; the second polarity 1568 + row
constexpr ui::UINT GPI_OUT_MODE_ID = 1576;
constexpr ui::UINT GPI_OUT_TEST_ID = 1584;
constexpr ui::UINT GPI_OUT_EDIT_ID = 1592;
constexpr ui::UINT GPI_IN_LIST_ID = 1600;
constexpr ui::UINT GPI_OUT_LIST_ID = 1602;
constexpr int GPI_PORTS = 16;
constexpr int GPI_ROWS = 8;

// What outlives the page: both lists' first and selected rows, and the port whose tally is
// being chosen.
struct GpiPageMemory {
  int top[2] = {0, 0};
  int row[2] = {0, 0};
  int tallyPort = 0;
};
GpiPageMemory& GpiPagePositions();

// Who drives each GPI OUT port, rebuilt from the data.
constexpr int GPI_USER_IN = 1, GPI_USER_FADER_START = 2, GPI_USER_FADER_END = 4, GPI_USER_KEY = 8;
struct GpiOutUser {
  int flags = 0;
  int firstCode = 0;
  int firstTransport = 0;
  std::string trigger;
  std::string parameter;
};
using GpiOutUsers = std::array<GpiOutUser, GPI_PORTS>;

class CFGpi : public ui::Window {
 public:
  CFGpi();
  ~CFGpi() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static void CollectGpiOutUsers(GpiOutUsers& users);
  void FormatGpiInRow(int port);
  void FormatGpiOutRow(int port);

  CCList& InList() { return m_InList; }
  CCList& OutList() { return m_OutList; }
  CCButton& OutMode(int r) { return m_OutMode[size_t(r)]; }
  CCButton& OutTest(int r) { return m_OutTest[size_t(r)]; }
  CCLabel& OutLevel(int r) { return m_OutRows[size_t(r)].level; }
  CCLabel& InLevel(int r) { return m_InRows[size_t(r)].level; }
  ui::Window* OpenTallyPopup() const { return m_pTally.get(); }
  ui::Window* OpenSetupWindow() const { return m_pSetup.get(); }

 private:
  struct RowLabels {
    CCLabel unit, port, level;
  };
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void RebuildIn();
  void RebuildOut();
  void RefreshInRow(int r);
  void RefreshOutRow(int r);
  void OnClicked(ui::UINT id, int state);
  void OnPopupResult(int result);
  void OnConsoleSetup(int address);
  void OnEngineSetup(int address);
  void OnSetupBit(bool engine, int address);
  void OnListMoved(int half);
  int PortOfRow(int half, int r) const;
  void SetRowLabels(RowLabels& labels, int port);
  // Keys and focus (gpi_keys.cpp).
  void OnKey(int key, bool shift);
  void OnListStep(int steps, bool shift);
  void OnControlFocus(ui::UINT id);
  void ScrollHalf(int half, int delta);
  ui::Window* ControlOf(int id);

  std::array<CCLabel, 7> m_Headings;
  std::array<RowLabels, GPI_ROWS> m_InRows;
  std::array<RowLabels, GPI_ROWS> m_OutRows;
  std::array<CCButton, GPI_ROWS> m_InPolarity0, m_InPolarity1, m_InEdit;
  std::array<CCButton, GPI_ROWS> m_OutPolarity0, m_OutPolarity1, m_OutMode, m_OutTest, m_OutEdit;
  CCList m_InList;
  CCList m_OutList;
  GpiOutUsers m_Users;
  std::unique_ptr<ui::Window> m_pSetup;
  std::unique_ptr<ui::Window> m_pTally;
};
