#pragma once
// CPBase: the base window of every popup. A popup is a borderless window with a bevelled frame
// and a title box, opened over the main view; at most three are open, the window below is
// disabled while one runs, and its end reaches the owner as WMU_POPUP_RESULT.
#include <array>
#include <cstdint>
#include <string>

#include "controls/text/text_draw.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

constexpr ui::UINT POPUP_IDLE_TIMER = 1000;
constexpr ui::UINT kPopupIdlePeriodMs = 1000;
constexpr int POPUP_DEFAULT_IDLE_SECONDS = 30;
constexpr int POPUP_FRAME_WIDTH = 8;
constexpr int POPUP_TITLE_BOTTOM = 28;
constexpr ui::COLORREF POPUP_BODY_COLOUR = 0x425A39;

class CPBase : public ui::Window {
 public:
  CPBase();
  ~CPBase() override;

  // Creates the hidden popup window unless three popups are open; only the size of `rect`
  // counts. Non-zero when the window exists. A refused popup is not on the stack.
  int Create(const char* title, const ui::Rect& rect, ui::Window* owner, int idleSeconds = POPUP_DEFAULT_IDLE_SECONDS);
  // Shows a created popup centred over the main view and disables the window below it.
  int Run();
  // Pops the popup and hands the owner WMU_POPUP_RESULT (0, result) once the current message
  // has been handled, so that the owner may delete the popup in its handler. The popup must
  // touch none of its members afterwards.
  int EndPopup(int result);
  // The same for a popup ended from outside (the view closing the top popup): the owner has
  // handled the result, and may have deleted the popup, when this returns.
  int EndPopupAndSend(int result);

  void RestartIdle();
  void StopIdle();
  int IdleCount() const { return m_nIdleCount; }
  // On the popup stack: created and not yet ended.
  bool IsOpen() const { return StackIndex() >= 0; }
  bool IsActive() const { return m_bActive; }
  bool IsDragging() const { return m_bDragging; }
  const ui::Rect& TitleRect() const { return m_rcTitle; }
  const std::string& Title() const { return m_strTitle; }
  ui::Window* Owner() const { return m_pOwner; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  // The base part of window creation: -1 refuses.
  int OnCreate();
  // Frame, then title; derived paint handlers call both before their own drawing. DrawFrame
  // leaves only the inside of the frame to draw on.
  void DrawFrame(ui::DC& dc);
  void DrawTitle(ui::DC& dc);

 private:
  void OnPaint();
  void OnActivate(bool active);
  void OnMouseWheel(ui::WPARAM wParam);
  void OnButtonDown(ui::Point point);
  void OnButtonUp();
  void OnMouseMove(ui::Point point);
  void FocusRemembered();
  void EndPopupBookkeeping();
  int StackIndex() const;
  ui::Window* WindowBelow(int index) const;

  ui::Window* m_pOwner = nullptr;
  std::string m_strTitle;
  int32_t m_bSavedBusy = 0;
  bool m_bRunning = false;   // m_bSavedBusy holds what Run found
  // Left, right, top and bottom edges, then the top-left, bottom-left, top-right and
  // bottom-right corners.
  std::array<ui::Bitmap, 8> m_FramePieces;
  ui::Rect m_rcTitle;
  bool m_bDragging = false;
  bool m_bActive = true;
  ui::Point m_ptDragStart;
  CCTextDraw m_Title;
  int m_nIdleSeconds = POPUP_DEFAULT_IDLE_SECONDS;
  int m_nIdleCount = 0;
};
