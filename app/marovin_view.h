#pragma once
// The main view: the 800 x 600 client that everything on the screen will live in. For now it is
// the empty client with the exit path.
#include "platform/ui/window.h"

class CMainFrame;

class CMarovinView : public ui::Window {
 public:
  bool Create(CMainFrame* frame);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The end of the program: marks the shut-down and closes the main window.
  void ShutdownCommunication();

 private:
  void OnDraw();
  void OnAppExit();   // the menu's Exit
  void OnExitRequest();

  CMainFrame* m_pFrame = nullptr;
};
