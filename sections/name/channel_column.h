#pragma once
// CCChannelColumn: the narrow column of channel rows beside the patch grids. Each row shows a
// channel's display name and, on a button, its short name, which follows the Name area by
// itself. A row's button opens the name editor for the channel's short and long names and
// writes what was entered; the owner fills and scrolls the rows and routes the cursor keys
// through the focus functions.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr int CHANNEL_COLUMN_MAX_ROWS = 16;
constexpr ui::UINT CHANNEL_COLUMN_FIRST_ID = 2704;   // + row
constexpr int CHANNEL_COLUMN_ROW_HEIGHT = 17;
constexpr int CHANNEL_COLUMN_WIDTH = 108;
// What the focus functions answer for leaving the column.
constexpr int CHANNEL_COLUMN_LEAVE_UP = 10;
constexpr int CHANNEL_COLUMN_LEAVE_DOWN = 11;
constexpr int CHANNEL_COLUMN_LEAVE_RIGHT = 12;
constexpr int CHANNEL_COLUMN_STAY = -1;

class CCChannelColumn : public ui::Window {
 public:
  ~CCChannelColumn() override;

  bool Create(ui::Window* parent, ui::Point origin, int rows, bool readOnly);
  // Row r shows `channel`: an output (MIX 0-47, MATRIX 48-71, STEREO 72-75) or an input (0-111).
  void SetRow(int r, bool isOutput, int channel);
  void HighlightRow(int r, bool on);

  int FocusUp(int id, bool shift) const;
  int FocusDown(int id, bool shift) const;
  int FocusRight(int id, bool shift) const;
  int FocusLeft(int id, bool shift) const;
  // The owner's Enter on a focused row: opens the name editor as a press does.
  int ReleaseButton(int id);
  void FocusRow(int id);

  int Rows() const { return m_nRows; }
  int CurrentRow() const { return m_nCurrentRow; }
  bool PopupOpen() const { return m_bPopupOpen; }
  const CCButton& RowButton(int r) const { return m_aRowButtons[static_cast<size_t>(r)]; }
  const CCLabel& NameLabel(int r) const { return m_aNameLabels[static_cast<size_t>(r)]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnRowButton(int id);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnRowFocus(ui::WPARAM wParam, ui::LPARAM lParam);
  bool IsRowId(int id) const;
  int NameOffset(int channel, int longName) const;

  std::unique_ptr<CPBase> m_pPopup;
  bool m_bPopupOpen = false;
  int m_nCurrentRow = -1;
  std::array<CCLabel, CHANNEL_COLUMN_MAX_ROWS> m_aNameLabels;
  std::array<CCButton, CHANNEL_COLUMN_MAX_ROWS> m_aRowButtons;
  std::array<int, CHANNEL_COLUMN_MAX_ROWS> m_anChannels{};
  bool m_bIsOutput = false;
  int m_nRows = 0;
  bool m_bReadOnly = false;
};
