#pragma once
// The document: it holds no data; it decides whether the main frame may close.
class CMainFrame;
class CMarovinView;

class CMarovinDoc {
 public:
  void SetView(CMarovinView* view) { m_pView = view; }
  // True once the shut-down has begun or no view is left; otherwise the close becomes the
  // view's exit request and the frame stays.
  bool CanCloseFrame(CMainFrame* frame);

 private:
  CMarovinView* m_pView = nullptr;
};
