#pragma once
// CFInputPatch: the INPUT PATCH page of function 16: which input port feeds each input
// channel, with AUTO SETUP, which patches the fitted unit ports to CH 1-96 in list order.
#include <array>
#include <memory>

#include "controls/base/popup_base.h"
#include "screens/routing/patch/patch_page.h"

PatchPageMemory& InputPatchMemory();
void ResetInputPatchMemory();

class CFInputPatch : public CFPatchPage {
 public:
  CFInputPatch();
  ~CFInputPatch() override;
  CCInputPatchGrid& Grid() { return m_Grid; }
  CCButton& AutoSetupButton() { return m_AutoSetup; }
  CPBase* AutoSetupPopup() const { return m_pConfirm.get(); }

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
  int OnOwnButton(ui::UINT id) override;
  ui::Window* OwnPopup() const override { return m_pConfirm.get(); }
  bool OnOwnPopupResult(ui::LPARAM result) override;
  bool FocusOwnControl(ui::UINT id) override;

 private:
  CCInputPatchGrid m_Grid;
  std::array<CCPatchGrid*, 1> m_apGrids{&m_Grid};
  CCButton m_AutoSetup;
  std::unique_ptr<CPBase> m_pConfirm;
};
