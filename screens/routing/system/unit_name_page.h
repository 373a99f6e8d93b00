#pragma once
// CFUnitName: the UNIT NAME page of the system function. It shows one I/O unit at a time, its
// picture and 8-character name, and a list of its card channels with their 4-character port
// names, beside the 256 sample names the PC keeps. Names are typed in the name editor with the
// on-screen keyboard or the PC keyboard; ENTER and the two copy buttons write them. Unit and
// port names change on screen only when the console's echo arrives. AUTO NUMBERING numbers
// every port; UNIT LIBRARY opens the unit library window.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "data/io/unit_types.h"
#include "platform/ui/window.h"
#include "sections/name/name_edit.h"
#include "sections/name/name_keyboard.h"

class CCPageTab;

constexpr int UNIT_NAME_ROWS = 20;            // visible card-list rows
constexpr int UNIT_NAME_ENTRIES = 32;         // card channels of one unit at most
constexpr int UNIT_NAME_SAMPLE_ROWS = 16;     // visible sample rows, two blocks of eight
constexpr int UNIT_NAME_SAMPLE_BLOCK = 8;
constexpr int UNIT_NAME_SAMPLE_POSITIONS = 31;

constexpr ui::UINT UNIT_NAME_LIBRARY_ID = 1536;
constexpr ui::UINT UNIT_NAME_UNIT_FIRST_ID = 1537;   // + unit slot 0-15
constexpr ui::UINT UNIT_NAME_AUTO_ID = 1553;
constexpr ui::UINT UNIT_NAME_PICTURE_ID = 1554;
constexpr ui::UINT UNIT_NAME_NAME_ID = 1555;
constexpr ui::UINT UNIT_NAME_PORT_FIRST_ID = 1556;   // + visible row
constexpr ui::UINT UNIT_NAME_CARD_SCROLL_ID = 1576;
constexpr ui::UINT UNIT_NAME_TO_SAMPLE_ID = 1577;
constexpr ui::UINT UNIT_NAME_FROM_SAMPLE_ID = 1578;
constexpr ui::UINT UNIT_NAME_SHORT_FIRST_ID = 1579;  // + sample row
constexpr ui::UINT UNIT_NAME_LONG_FIRST_ID = 1595;
constexpr ui::UINT UNIT_NAME_SAMPLE_SCROLL_ID = 1611;
constexpr ui::UINT UNIT_NAME_ENTER_ID = 1612;

enum UnitNameEditTarget : int { UNIT_EDIT_NONE = 0, UNIT_EDIT_UNIT = 1, UNIT_EDIT_PORT = 2, UNIT_EDIT_SAMPLE = 3 };
enum UnitNameUpperArea : int { UNIT_AREA_NAME = 0, UNIT_AREA_PORTS = 1 };

// Where the page comes back to, also after it was rebuilt; for the rest of the run, never saved.
struct UnitNameMemoryState {
  int slot = 0;            // 0-9 input units, 10-15 output units
  int top = 0;             // the card list's top entry
  int row = 0;             // the selected card-list row
  int focusRow = 0;        // the card-list row that last held the keyboard focus
  int upperArea = UNIT_AREA_NAME;
  int sampleStart = 0;     // 0, 8, ..., 240
  int sampleRow = 0;       // 0-15
  int sampleColumn = 0;    // 0 SHORT, 1 LONG
  int sampleGroup = 0;     // 0 block 0 SHORT, 1 block 0 LONG, 2 block 1 SHORT, 3 block 1 LONG
  int samplePosition = 0;  // 0-30
};
UnitNameMemoryState& UnitNameMemory();
void ResetUnitNameMemory();

// One card channel of the shown unit; slot -1 marks an empty entry.
struct UnitCardEntry {
  int slot = -1;
  char model[10] = {};
  int channel = 0;
  int row = 0;
};

struct UnitCardRow {
  CCLabel slot;
  CCLabel model;
  CCLabel channel;
  CCLabel name;
};
struct UnitSampleRow {
  CCLabel number;
  CCLabel shortCell;
  CCLabel longCell;
};

class CFUnitName : public ui::Window {
 public:
  explicit CFUnitName(CCPageTab* strip);
  ~CFUnitName() override;

  bool PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void ShowUnit();
  void BuildCardList(int type);
  void DrawCardList();
  void DrawSampleList();
  void SelectNameCell(int row, bool editing, bool byUser = false);
  void SelectSampleCell(int row, int column, bool editing);
  void LoadSampleCell(int column, int row);
  void EnterName();
  void CopyName(ui::UINT id);
  void AutoNumber();
  bool HasUsableCard() const;

  void OnKey(int key, bool shift);
  void OnJog(int steps, bool shift);

  int EntryCount() const { return m_nCount; }
  const UnitCardEntry& Entry(int e) const { return m_aEntries[static_cast<size_t>(e)]; }
  int EditTarget() const { return m_nEditTarget; }
  bool IsOutputSide() const { return m_bOutput; }
  int UnitIndex() const { return m_nUnit; }
  const CCLabel& Picture() const { return m_Picture; }
  const CCLabel& UnitNameCell() const { return m_UnitName; }
  const UnitCardRow& CardRow(int r) const { return m_aCardRows[static_cast<size_t>(r)]; }
  const UnitSampleRow& SampleRow(int r) const { return m_aSampleRows[static_cast<size_t>(r)]; }
  const CCScrollBar& CardScroll() const { return m_CardScroll; }
  const CCScrollBar& SampleScroll() const { return m_SampleScroll; }
  const CCButton& Button(ui::UINT id) const;
  CCButton& UnitButton(int slot) { return m_aUnitButtons[static_cast<size_t>(slot)]; }
  const CCNameEdit& Editor() const { return m_Editor; }
  CCNameEdit& Editor() { return m_Editor; }
  const CCNameKeyboard& Keyboard() const { return m_Keyboard; }
  const CPBase* Confirmation() const { return m_pConfirm.get(); }

 private:
  enum class Look { Normal, Selected, Editing };

  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnCtrlClick(ui::UINT id);
  void OnLabelClick(ui::UINT id);
  void OnPopupResult(ui::LPARAM result);
  void OnScroll(bool vertical, int code, int position);
  void OnUnitChange(int address);
  void OnDetectedUnits(int engine, int address, int length);
  void OpenUnitLibrary();
  void OpenAutoNumbering();
  void GoToUnitPage();
  void Paste();

  static void ApplyLook(CCLabel& cell, Look look);
  CCLabel& UpperCell();
  void SetSampleRowLook(int row, Look look);
  void FinishSelection(bool editing);
  void ShowUnitName();
  void SetCopyToSampleEnabled(bool on);
  void ScrollCardList(int top);
  void ScrollSampleList(int position, bool flip);
  int ShownSlot() const;
  int EntryNameOffset(int e) const;
  int SelectedSample() const;

  // Focus.
  void FocusControl(ui::UINT id);
  void FocusPortRow(int r);
  int UpTarget(ui::UINT f, bool shift);
  int DownTarget(ui::UINT f, bool shift);
  int RightTarget(ui::UINT f, bool shift);
  int LeftTarget(ui::UINT f, bool shift);
  int CardStep(int r, bool down);
  int SampleStep(ui::UINT f, int key);
  void PressEnterOn(ui::UINT f);
  void JogCardList(int r, int steps, bool shift);
  void JogSampleList(ui::UINT f, int steps, bool shift);
  void MoveSampleList(int delta, bool flip);
  ui::UINT PortRowOrScroll() const;

  CCPageTab* m_pStrip;
  bool m_bOutput = false;
  int m_nUnit = 0;
  std::array<UnitCardEntry, UNIT_NAME_ENTRIES> m_aEntries{};
  int m_nCount = 0;
  int m_nEditTarget = UNIT_EDIT_NONE;
  std::unique_ptr<CPBase> m_pLibrary;
  std::unique_ptr<CPBase> m_pConfirm;
  bool m_bCtrlDown = false;

  CCButton m_LibraryButton;
  CCLabel m_UnitSelectCaption;
  std::array<CCButton, UNIT_SLOTS> m_aUnitButtons;
  CCButton m_AutoButton;
  CCLabel m_UnitTypeCaption;
  CCLabel m_Picture;
  CCLabel m_UnitNameCaption;
  CCLabel m_UnitName;
  std::array<CCLabel, 4> m_aCardHeaders;
  std::array<UnitCardRow, UNIT_NAME_ROWS> m_aCardRows;
  CCScrollBar m_CardScroll;
  CCButton m_ToSample;
  CCButton m_FromSample;
  std::array<CCLabel, 6> m_aSampleHeaders;
  std::array<UnitSampleRow, UNIT_NAME_SAMPLE_ROWS> m_aSampleRows;
  CCScrollBar m_SampleScroll;
  CCButton m_EnterButton;
  CCNameEdit m_Editor;
  CCNameKeyboard m_Keyboard;
};
