#pragma once
// CPUnitConflict: the "CAUTION" popup shown before a unit slot changes: the unit found differs
// from the configured one, or the unit has gone. It shows the slot, the old and the new unit
// and returns the user's answer; the owner carries it out.
#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"

constexpr ui::UINT UNIT_CONFLICT_POPUP_ID = 1360;
constexpr ui::UINT UNIT_CONFLICT_FIRST_ID = 1361;   // OK, or LEAVE IT AS A VIRTUAL UNIT
constexpr ui::UINT UNIT_CONFLICT_DISPATCH_ID = 1362;

// Kinds.
constexpr int UNIT_CONFLICT_APPLY = 0;          // a unit appeared or differs
constexpr int UNIT_CONFLICT_DISCONNECTED = 1;
constexpr int UNIT_CONFLICT_RESET_PATCH = 2;    // the patch is reset with the new unit
constexpr int UNIT_CONFLICT_CHANGED = 3;

// Results.
constexpr int UNIT_CONFLICT_LEAVE = 0;          // LEAVE IT AS A VIRTUAL UNIT
constexpr int UNIT_CONFLICT_ACCEPT = 1;         // OK or DISPATCH IT
constexpr int UNIT_CONFLICT_GONE = -1;          // ended by the owner: the state changed again

class CPUnitConflict : public CPBase {
 public:
  // `unit` is 0-based, `side` 0 input / 1 output. Builds the popup hidden; the owner sets
  // the pictures and runs it.
  CPUnitConflict(ui::Window* owner, int unit, int side, int kind);
  ~CPUnitConflict() override;

  // Picture indexes of the unit picture table; kinds 2 and 3 always show the old unit on
  // yellow.
  void SetUnitBitmaps(int oldIndex, int newIndex);

  int Kind() const { return m_nKind; }
  int Unit() const { return m_nUnit; }
  int Side() const { return m_nSide; }
  CCLabel& Heading() { return m_Heading; }
  CCLabel& UnitLine() { return m_UnitLine; }
  CCLabel& Question() { return m_Question; }
  CCButton& FirstButton() { return m_First; }
  CCButton& DispatchButton() { return m_Dispatch; }
  int OldBitmap() const { return m_nOldBitmap; }
  int NewBitmap() const { return m_nNewBitmap; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnKey(ui::WPARAM key);
  void FocusButton(CCButton& button);

  CCLabel m_Heading;
  CCLabel m_UnitLine;
  CCLabel m_Question;
  CCButton m_First;
  CCButton m_Dispatch;
  int m_nKind;
  ui::Bitmap m_Icon;
  ui::Bitmap m_Background;
  ui::Bitmap m_Old;
  ui::Bitmap m_New;
  int m_nOldBitmap;
  int m_nNewBitmap;
  char m_szUnitLine[24] = {};
  int m_nUnit;
  int m_nSide;
};
