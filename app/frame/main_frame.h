#pragma once
// The main frame: the top-level window around the view, sized and styled by the screen.
#include "app/frame/frame_size_rule.h"
#include "platform/ui/frame_window.h"

class CMarovinDoc;
class CMarovinView;

class CMainFrame : public ui::FrameWindow {
 public:
  explicit CMainFrame(CMarovinDoc* doc) : m_pDoc(doc) {}
  // Creates the frame for a screen of this size; hidden until the application shows it.
  bool CreateForScreen(ui::Size screen);
  void SetActiveView(CMarovinView* view) { m_pView = view; }
  const FrameLayout& Layout() const { return m_layout; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void OnClose();
  void OnActivate(ui::WPARAM state);

  CMarovinDoc* m_pDoc;
  CMarovinView* m_pView = nullptr;
  FrameLayout m_layout{};
};
