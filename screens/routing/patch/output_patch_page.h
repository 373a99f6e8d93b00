#pragma once
// CFOutputPatch: which output ports each channel feeds. In function 8 it is OUTPUT PATCH
// (the output channels' own signals), in function 16 DIRECT OUT PATCH (the input channels'
// direct outs).
#include <array>

#include "screens/routing/patch/patch_page.h"

PatchPageMemory& OutputPatchMemory();
void ResetOutputPatchMemory();

class CFOutputPatch : public CFPatchPage {
 public:
  explicit CFOutputPatch(int function);
  ~CFOutputPatch() override;
  CCOutputPatchGrid& Grid() { return m_Grid; }
  int GridMode() const;

 protected:
  std::span<CCPatchGrid* const> Grids() const override { return m_apGrids; }
  void CreateGrids() override;
  void SetGridModes() override;
  std::span<const PatchKeyRow> KeyPlan() const override;
  int LeaveRight(size_t grid, bool header) const override;
  int LeaveLeft(size_t grid, bool header) const override;
  int HeaderUp(size_t grid, int column) const override;
  void OnUnitChange(int address, int length) override;
  void OnUnitBitChange(int) override {}
  void OnPatchChange(int address, int length) override;

 private:
  CCOutputPatchGrid m_Grid;
  std::array<CCPatchGrid*, 1> m_apGrids{&m_Grid};
};
