#pragma once
// CCButton: the program's push button in seven kinds. It draws its own bevelled face, face
// bitmap and caption, reports presses and releases to its parent and never changes what it
// stands for: the parent decides and calls SetState.
#include <cstdint>

#include "controls/base/mouse_buttons.h"
#include "controls/text/text_draw.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

enum ButtonKind : int32_t {
  BUTTON_MOMENTARY = 0,
  BUTTON_TOGGLE = 1,
  BUTTON_HOLD_LED = 2,     // push-and-hold with an LED (user-define keys)
  BUTTON_AUTO_KEY = 3,     // name keyboard keys
  BUTTON_COMMAND = 4,
  BUTTON_INDICATOR = 5,    // function menu
  BUTTON_RADIO = 6,
};

// SetBitmap with this id removes the face.
constexpr int BUTTON_NO_BITMAP = 0xFFFFFF;
constexpr int SEND_LINK_NONE = 0;

class CCButton : public ui::Window, public CCTextDraw {
 public:
  CCButton();
  ~CCButton() override;

  // `rect` is inclusive: the window is right - left + 1 wide and bottom - top + 1 high.
  CCButton* Create(const char* text, uint32_t style, const ui::Rect& rect, ui::Window* parent, ui::UINT id,
                   int kind, bool focusable, ui::COLORREF onColour, ui::COLORREF offColour);
  // A focusable button for n characters of the normal font at `origin`.
  CCButton* CreateFitText(const char* text, uint32_t style, ui::Point origin, int n, ui::Window* parent, ui::UINT id,
                          int kind);

  // Answers 1 when it acted, 0 otherwise.
  int SetState(int state, bool notify);
  int GetState() const { return m_nState; }
  CCButton* SetEnable(bool enabled);
  bool IsEnabled() const { return m_bEnabled; }
  CCButton* SetText(const char* text);
  CCButton* SetTextSource(uint16_t kind, uint8_t index);
  CCButton* SetFont(int pair);
  CCButton* SetBitmap(int resourceId);
  CCButton* SetLed(int state);
  CCButton* SetSendLink(int linkKind, int high, int low);
  CCButton* Show(bool visible);
  CCButton* SetStaticEdge(bool on);
  CCButton* SetBorder(bool on);
  CCButton* TakeFocus();
  CCButton* MoveTo(ui::Point origin, bool redraw);
  CCButton* SetRect(const ui::Rect& rect, bool redraw);   // inclusive, as Create

  int GetKind() const { return m_nKind; }
  int GetLook() const { return m_nLook; }
  int GetLed() const { return m_nLedState; }
  int BitmapId() const { return m_nBitmapId; }
  bool HasFocus() const { return m_bHasFocus; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // Press and release of the mouse; a button class with its own behaviour overrides them.
  virtual void Press(ui::WPARAM flags, ui::Point point);
  virtual void Release(ui::WPARAM flags, ui::Point point);

 protected:
  // Bevel and fill of a look code: 1 and 3 raised, 2 and 4 sunken, others neither.
  void PaintButton(ui::DC& dc, int lookCode, ui::COLORREF fill);
  void DrawFace(ui::DC& dc);
  void Notify(ui::LPARAM value);
  void Redraw();
  // Shift held on a send-linked button opens the send operation instead; true when it did.
  bool SendOperationCheck(bool shift);

 private:
  void OnPaint();
  void OnMouseMove(ui::Point point);
  void OnSetFocus();
  void OnKillFocus();
  ui::LRESULT OnKey(ui::WPARAM key, ui::LPARAM shift);
  void ReleaseRadioGroup();
  void UpdateCursor();
  void RepaintArea();
  CCButton* SetEdge(uint32_t edge, bool on);

  int32_t m_nKind = BUTTON_MOMENTARY;
  int32_t m_nSendLinkKind = SEND_LINK_NONE;
  uint16_t m_wSendTarget = 0;
  ui::Bitmap m_Face;
  int m_nBitmapId = BUTTON_NO_BITMAP;
  ui::COLORREF m_crColours[2] = {0, 0};

 protected:
  // The state and press bookkeeping a button class with its own press rules works with.
  int32_t m_nState = 0;
  bool m_bFocusable = false;
  bool m_bHasFocus = false;
  bool m_bCaptured = false;
  bool m_bPressedInside = false;
  int32_t m_nLedState = 0;
  bool m_bVisible = true;
  bool m_bEnabled = true;
  int32_t m_nLook = 0;

 private:
  uint32_t m_nEdges = 0;   // static edge and border
  MouseButtonRule m_Mouse;
};

// CCDataButton: a button whose on/off state and caption follow a bit field of a data byte.
class CCDataButton : public CCButton {
 public:
  void Bind(const uint8_t* byte, uint8_t mask, uint8_t onValue);
  void SetTexts(const char* offText, const char* onText);   // the caller keeps them alive
  void Refresh();
  void Reset();

 private:
  const uint8_t* m_pByte = nullptr;
  uint8_t m_byMask = 0;
  uint8_t m_byOnValue = 0;
  bool m_bHasTexts = false;
  const char* m_pszOffText = nullptr;
  const char* m_pszOnText = nullptr;
};
