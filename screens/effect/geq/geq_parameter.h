#pragma once
// The full editor of one GEQ in two frames around the GEQ editor panel. CFGeqParameter is the
// GEQ PARAMETER tab of the GEQ function: it edits the GEQ that Console Setup byte 95 names and
// follows that byte; from it the GEQ SELECT and GEQ PATCH SELECT popups and the GEQ library
// window open. CPGeqParameter is the popup the GEQ ASSIGN page opens for one GEQ, fixed for its
// lifetime; its library button reads "OK" and ends it with 0. Both show a GEQ that a branded
// effect model holds as not available.
#include <memory>

#include "controls/base/popup_base.h"
#include "platform/ui/window.h"
#include "sections/geq/geq_parm.h"

constexpr ui::Rect GEQ_PARAMETER_POPUP_RECT{0, 0, 774, 454};

// The GEQ the GEQ pages edit: Console Setup A byte 95; a byte above 23 means GEQ 1.
int CurrentGeqOfSetup();
// Whether the engine leaves GEQ g to the GEQ pages (Engine Setup byte 167 of the selected engine).
bool IsGeqAvailableOnEngine(int g);

class CFGeqParameter : public ui::Window {
 public:
  CFGeqParameter();
  ~CFGeqParameter() override;

  int Geq() const { return m_nGeq; }
  bool IsLibraryOpen() const { return m_nPendingKind == kLibraryWindowKind; }
  CCGeqParm& Panel() { return m_Panel; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  static constexpr int kLibraryWindowKind = 2;

  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void ShowAvailability();
  void OnCtrlClick(ui::UINT id, int state);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnConsoleSetup(int address, int length);
  void CloseLibrary();

  int m_nGeq = 0;
  int m_nPendingKind = 0;
  CCGeqParm m_Panel;
  std::unique_ptr<ui::Window> m_pLibrary;
};

class CPGeqParameter : public CPBase {
 public:
  // Creates the hidden popup; the owner runs it. IsCreated() tells whether it got a window.
  CPGeqParameter(const char* title, const ui::Rect& rect, ui::Window* owner, int g);
  ~CPGeqParameter() override;

  int Geq() const { return m_nGeq; }
  CCGeqParm& Panel() { return m_Panel; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnCtrlClick(ui::UINT id, int state);

  int m_nGeq = 0;
  CCGeqParm m_Panel;
};
