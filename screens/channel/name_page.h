#pragma once
// CFName: the NAME page of both PATCH functions. The short and long names of the input
// channels, the MIX, MATRIX and STEREO buses and the DCA names, listed beside the 256 sample
// name pairs the PC keeps, edited in a name field with the on-screen keyboard or the PC
// keyboard. ENTER sends a name to the Name area; a list cell changes only when the console's
// echo arrives. The two arrow buttons copy a name pair between the selected channel and the
// selected sample; on the input side UNIT NAME COPY gives every channel its port's name.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "sections/name/name_edit.h"
#include "sections/name/name_keyboard.h"

enum NameListKind : uint8_t {
  NAME_LIST_INPUT = 0,    // input channels 0-111
  NAME_LIST_MIX = 1,      // outputs 0-47
  NAME_LIST_MATRIX = 2,   // outputs 48-71
  NAME_LIST_STEREO = 3,   // outputs 72-75
  NAME_LIST_DCA = 4,      // DCA 1-12
  NAME_LIST_KINDS = 5,
};

constexpr int NAME_PAGE_ROWS = 24;
constexpr int NAME_PAGE_SAMPLE_ROWS = 16;
constexpr int NAME_PAGE_SAMPLE_COLUMN = 8;
constexpr int NAME_PAGE_SAMPLE_POSITIONS = 31;   // scroll positions of 8 samples
constexpr ui::UINT NAME_LIBRARY_ID = 1808;
constexpr ui::UINT NAME_KIND_FIRST_ID = 1792;    // + NameListKind
constexpr ui::UINT NAME_SHORT_CELL_ID = 1840;    // + row
constexpr ui::UINT NAME_LONG_CELL_ID = 1872;
constexpr ui::UINT NAME_SAMPLE_SHORT_ID = 1904;  // + sample row
constexpr ui::UINT NAME_SAMPLE_LONG_ID = 1936;
constexpr ui::UINT NAME_ENTER_ID = 1968;
constexpr ui::UINT NAME_CHANNEL_SCROLL_ID = 1984;
constexpr ui::UINT NAME_SAMPLE_SCROLL_ID = 1985;
constexpr ui::UINT NAME_TO_SAMPLE_ID = 2304;     // right arrow: channel to sample
constexpr ui::UINT NAME_TO_CHANNEL_ID = 2305;    // left arrow: sample to channel
constexpr ui::UINT NAME_UNIT_COPY_ID = 2320;

enum NamePagePopup : int { NAME_POPUP_NONE = 0, NAME_POPUP_LIBRARY = 1, NAME_POPUP_UNIT_COPY = 2 };
enum NameEditTarget : int { NAME_EDIT_NONE = 0, NAME_EDIT_CHANNEL = 1, NAME_EDIT_SAMPLE = 2 };

// What the page comes back to on each side (0 input, 1 output), also after it was rebuilt;
// for the rest of the run, never saved.
struct NamePageSideMemory {
  uint8_t kind = NAME_LIST_INPUT;
  int top = 0;
  int samplePosition = 0;
  int row = 0;
  int sampleRow = 0;
  int focusLong = 0;       // the focused column of the channel list
  int focusRow = 0;
  int sampleQuadrant = 0;  // 0 left short, 1 left long, 2 right short, 3 right long
};
struct NamePageMemoryState {
  std::array<NamePageSideMemory, 2> side{};
  NamePageMemoryState() { side[1].kind = NAME_LIST_MIX; }
};
NamePageMemoryState& NamePageMemory();
void ResetNamePageMemory();

struct NameChannelRow {
  CCLabel label;
  CCLabel shortCell;
  CCLabel longCell;
};
struct NameSampleRow {
  CCLabel number;
  CCLabel shortCell;
  CCLabel longCell;
};

class CFName : public ui::Window {
 public:
  CFName();
  ~CFName() override;

  bool PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // Focus moves by the cursor keys, Enter and the wheel.
  void OnKey(int code, bool shift);
  void OnJog(int steps, bool shift);

  bool InputSide() const { return m_bInputSide; }
  int Kind() const { return m_nKind; }
  int Top() const { return m_nTop; }
  int Row() const { return m_nRow; }
  int SampleTop() const { return m_nSampleTop; }
  int SampleRow() const { return m_nSampleRow; }
  int EditTarget() const { return m_nEditTarget; }
  int OpenPopup() const { return m_nOpenPopup; }
  const CCNameEdit& Field() const { return m_NameField; }
  CCNameEdit& Field() { return m_NameField; }
  const CCNameKeyboard& Keyboard() const { return m_Keyboard; }
  const NameChannelRow& ChannelRow(int r) const { return m_aChannelRows[static_cast<size_t>(r)]; }
  const NameSampleRow& SampleRowCells(int r) const { return m_aSampleRows[static_cast<size_t>(r)]; }
  const CCButton& Button(ui::UINT id) const;
  const CCScrollBar& ChannelScroll() const { return m_ChannelScroll; }
  const CCScrollBar& SampleScroll() const { return m_SampleScroll; }

 private:
  enum class CellLook { Normal, Selected, Editing };

  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void OnCtrlClick(ui::UINT id, int state);
  void OnLabelClick(ui::UINT id);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnScroll(bool vertical, int code, int position);
  void OnInputSelect(int channel);
  void OnOutputSelect(int channel);
  void OnNameChange(int address, int length);

  // Lists and edits.
  void SetKind(bool byUser);
  int KindMode() const;
  void SetKeyboardModeForKind();
  void RefreshChannelList();
  void RefreshChannelRow(int r);
  void RefreshSampleList();
  void SelectChannelRow(int row, bool longName, bool edit);
  void SelectSampleRow(int row, bool longName, bool edit);
  void EditChannelName(bool longName, int r);
  void EditSampleName(bool longName, int r);
  void CancelEdit();
  void CommitEdit();
  void TransferName(int direction);
  void CopyUnitNames();
  void ScrollChannelList(int newTop);
  void ScrollSampleList(int position);
  void ShowListChannel(int n);
  void UpdateToSampleButton(const char* shortName, const char* longName);
  void EvaluateToSampleButton();
  int ChannelNameOffset(int index, bool longName) const;
  int MinTop() const;
  int FilledRows() const;
  int EditedCellId() const;
  static void ApplyLook(CCLabel& cell, CellLook look);
  void ChannelCellLook(int r, bool longName, CellLook look);
  void SampleCellLook(int r, bool longName, CellLook look);
  void PaintChannelRow(int r, CellLook look);
  void PaintSampleRow(int r, CellLook look);
  NamePageSideMemory& Memory();

  // Focus.
  void FocusControl(ui::UINT id);
  void FocusChannelCell(bool longName, int r);
  void FocusSampleCell(int cell);
  int FocusTarget(ui::UINT id, int code, bool shift);
  int ChannelCellMove(bool longName, int r, int code, bool shift);
  int SampleCellMove(int cell, int code, bool shift);
  void EnterOn(ui::UINT id);
  ui::UINT KindButtonId(int kind) const { return NAME_KIND_FIRST_ID + static_cast<ui::UINT>(kind); }
  ui::UINT RememberedChannelCell() const;
  ui::UINT RememberedSampleCell() const;

  bool m_bInputSide = true;
  int m_nKind = NAME_LIST_INPUT;
  bool m_bChannelLong = false;
  bool m_bSampleLong = false;
  std::unique_ptr<ui::Window> m_pLibraryPopup;
  std::unique_ptr<CPBase> m_pConfirmPopup;
  CCNameEdit m_NameField;
  CCNameKeyboard m_Keyboard;
  bool m_bCtrlDown = false;
  CCGroupPanel m_ListSelectPanel;
  CCButton m_LibraryButton;
  std::array<CCButton, NAME_LIST_KINDS> m_aKindButtons;
  CCButton m_EnterButton;
  CCButton m_ToSampleButton;
  CCButton m_ToChannelButton;
  CCButton m_UnitCopyButton;
  std::array<CCLabel, 3> m_aChannelHeader;
  std::array<NameChannelRow, NAME_PAGE_ROWS> m_aChannelRows;
  std::array<CCLabel, 6> m_aSampleHeader;
  std::array<NameSampleRow, NAME_PAGE_SAMPLE_ROWS> m_aSampleRows;
  CCScrollBar m_ChannelScroll;
  CCScrollBar m_SampleScroll;
  int m_nCount = 112;
  int m_nTop = 0;
  int m_nRow = 0;
  int m_nSampleTop = 0;
  int m_nSampleRow = 0;
  int m_nOpenPopup = NAME_POPUP_NONE;
  int m_nEditTarget = NAME_EDIT_NONE;
};
