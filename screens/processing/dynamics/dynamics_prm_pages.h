#pragma once
// The parameter pages of the dynamics functions: COMP PRM (function 11 tab 0, function 19 tab
// 1) hosts the compressor section of the selected channel, GATE PRM (function 19 tab 0) the
// gate section of the selected input. The section does all editing and drawing; the page
// passes its messages on and opens the library window from the section's library button.
#include <memory>

#include "platform/ui/window.h"
#include "screens/processing/processing_library.h"
#include "sections/dynamics/comp_parm.h"
#include "sections/dynamics/gate_parm.h"

class CFDynaPrmPage : public ui::Window {
 public:
  ~CFDynaPrmPage() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  bool IsLibraryOpen() const { return m_pLibrary != nullptr; }

 protected:
  explicit CFDynaPrmPage(CCDynaSection& section) : m_Section(section) {}
  virtual ProcessingLibraryKind LibraryKind() const = 0;
  virtual bool FollowsInputSelect() const = 0;
  virtual bool FollowsOutputSelect() const = 0;
  virtual void AfterLibraryClosed() {}
  void RedrawParent();

 private:
  void OpenLibrary();

  CCDynaSection& m_Section;
  std::unique_ptr<ui::Window> m_pLibrary;
};

class CFCompPrm : public CFDynaPrmPage {
 public:
  CFCompPrm();
  ~CFCompPrm() override;
  CCCompParm& Section() { return m_Comp; }

 protected:
  ProcessingLibraryKind LibraryKind() const override;
  bool FollowsInputSelect() const override;
  bool FollowsOutputSelect() const override;

 private:
  CCCompParm m_Comp;
};

class CFGatePrm : public CFDynaPrmPage {
 public:
  CFGatePrm();
  ~CFGatePrm() override;
  CCGateParm& Section() { return m_Gate; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  ProcessingLibraryKind LibraryKind() const override { return LIBRARY_INPUT_GATE; }
  bool FollowsInputSelect() const override { return true; }
  bool FollowsOutputSelect() const override { return false; }
  void AfterLibraryClosed() override;

 private:
  CCGateParm m_Gate;
};
