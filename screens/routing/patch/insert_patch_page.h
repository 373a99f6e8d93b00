#pragma once
// CFInsertPatch: the INSERT PATCH page of both PATCH functions: for the same 16 channel rows,
// the output ports that take each channel's insert send (left grid) and the input port that
// brings its insert return (right grid), under a small sketch of the signal's way out
// through the outboard gear and back.
#include <array>

#include "screens/routing/patch/patch_page.h"

PatchPageMemory& InsertPatchMemory();
void ResetInsertPatchMemory();

class CFInsertPatch : public CFPatchPage {
 public:
  explicit CFInsertPatch(int function);
  ~CFInsertPatch() override;
  CCOutputPatchGrid& OutGrid() { return m_OutGrid; }
  CCInputPatchGrid& InGrid() { return m_InGrid; }
  const CCLabel& OutBoardsLabel() const { return m_OutBoards; }

 protected:
  std::span<CCPatchGrid* const> Grids() const override { return m_apGrids; }
  void CreateGrids() override;
  void SetGridModes() override;
  std::span<const PatchKeyRow> KeyPlan() const override;
  int LeaveRight(size_t grid, bool header) const override;
  int LeaveLeft(size_t grid, bool header) const override;
  int HeaderUp(size_t grid, int column) const override;
  void OnUnitChange(int address, int length) override;
  void OnPatchChange(int address, int length) override;
  void PaintSketch(ui::DC& dc) override;
  void OnGridCursorExtra(size_t grid, const GridCellRecord& record) override;
  void OnGridFocusLostExtra(size_t grid) override;

 private:
  CCLabel m_OutBoards;
  CCOutputPatchGrid m_OutGrid;
  CCInputPatchGrid m_InGrid;
  std::array<CCPatchGrid*, 2> m_apGrids{&m_OutGrid, &m_InGrid};
};
