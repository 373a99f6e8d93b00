#pragma once
// CPUnitSelect: the "UNIT SELECT" popup of one input or output unit slot. It offers the unit
// kinds the slot can hold (one button per card preset of the analog unit, the two halves of
// the digital unit, no unit), asks through CPUnitConflict when the kind changes, then writes
// the unit type and the slot's eight cards and repairs the patch and the names.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "screens/routing/units/unit_conflict_popup.h"

constexpr ui::UINT UNIT_SELECT_POPUP_ID = 1360;
constexpr ui::UINT UNIT_SELECT_CANCEL_ID = 1361;
constexpr ui::UINT UNIT_SELECT_FIRST_CHOICE_ID = 1362;
constexpr int UNIT_SELECT_CHOICES = 10;   // ids 1362-1371; 1370 is never created

// Results.
constexpr int UNIT_SELECT_CANCELLED = 0;
constexpr int UNIT_SELECT_WRITTEN = 1;
constexpr int UNIT_SELECT_PRESET = 2;     // the same analog unit with another card preset

class CPUnitSelect : public CPBase {
 public:
  // side 0 input / 1 output, unit 0-based. Builds the popup hidden; the owner runs it.
  CPUnitSelect(ui::Window* owner, int side, int unit);
  ~CPUnitSelect() override;

  // The button of id 1362-1371, or null for one this side has not.
  CCButton* Choice(ui::UINT id);
  CCButton& CancelButton() { return m_Cancel; }
  CCLabel& Prompt() { return m_Prompt; }
  CPUnitConflict* Conflict() const { return m_pConflict.get(); }
  int CurrentIndex() const { return m_nCurrent; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void ShowCurrentUnit();
  void OnChoice(ui::UINT id);
  void ApplyChoice(int result);
  void OnKey(ui::WPARAM key);
  void FocusControl(ui::UINT id);

  CCButton m_Cancel;
  std::array<CCButton, UNIT_SELECT_CHOICES> m_Choices;
  CCLabel m_Prompt;
  int m_nSide;
  int m_nUnit;
  int m_nCurrent = 0;
  int m_nChosen = 0;
  int m_nPreset = 1;
  int m_nConflictKind = UNIT_CONFLICT_APPLY;
  std::unique_ptr<CPUnitConflict> m_pConflict;
};
