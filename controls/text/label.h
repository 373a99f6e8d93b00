#pragma once
// CCLabel: the program's text and picture box. By default it paints only its text over what
// lies behind it; it may fill a background, show a bitmap, draw a frame or bevel, blink,
// report clicks to its parent (repeating while held) or pass its clicks on to its owner.
#include <cstdint>

#include "controls/base/mouse_buttons.h"
#include "controls/text/text_draw.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

// The repeat timer of a held label: the first repeat after kLabelRepeatDelayMs, then every
// kLabelRepeatPeriodMs.
constexpr ui::UINT LABEL_REPEAT_TIMER = 800;
constexpr ui::UINT kLabelRepeatDelayMs = 400;
constexpr ui::UINT kLabelRepeatPeriodMs = 200;
constexpr ui::COLORREF LABEL_DEFAULT_BACK = 0xFFFFFF;   // the system window colour

// An owner that a label passes its mouse clicks on to, while the owner is enabled.
class LabelClickOwner {
 public:
  virtual ~LabelClickOwner() = default;
  virtual bool IsEnabled() const = 0;
};

class CCLabel : public ui::Window, public CCTextDraw {
 public:
  CCLabel();
  ~CCLabel() override;

  // `rect` is exclusive. With `forwardToOwner`, mouse clicks also go to the parent while it
  // (a LabelClickOwner) is enabled.
  CCLabel* Create(const char* text, const ui::Rect& rect, ui::Window* parent, ui::UINT id, bool forwardToOwner = false);

  CCLabel* SetText(const char* text);
  CCLabel* SetTextSource(uint16_t kind, uint8_t index);
  CCLabel* SetFont(int pair);
  CCLabel* SetTextColour(ui::COLORREF colour);
  CCLabel* SetAlign(int horizontal, int vertical);
  CCLabel* SetEnable(bool enabled);
  bool IsEnabled() const { return m_bEnabled; }
  CCLabel* SetBackColour(ui::COLORREF colour, bool fillOnChangeOnly = false);
  CCLabel* SetBitmap(int resourceId, bool force = false);
  CCLabel* SetTransparentBitmap(bool on);
  CCLabel* SetBitmapBackColour(ui::COLORREF colour);
  CCLabel* SetFrame(bool on);
  CCLabel* SetBevel(bool on);
  CCLabel* SetStaticEdge(bool on);
  CCLabel* SetModalFrame(bool on);
  CCLabel* SetFocusable(bool clickable, bool takesFocus);
  // Whether a click gives a clickable label the keyboard focus; its focus stop stays.
  CCLabel* SetTakesFocus(bool takesFocus);
  CCLabel* SetAutoRepeat(bool on);
  CCLabel* SetBlink(bool on);
  CCLabel* Show(bool visible);
  CCLabel* MoveTo(ui::Point origin, bool redraw);
  CCLabel* SetRect(const ui::Rect& rect, bool redraw);

  bool IsBlinking() const { return m_bBlinking; }
  bool IsPressed() const { return m_bPressed; }
  bool HasBitmapFace() const { return m_bHasBitmapFace; }
  int BitmapId() const { return m_bHasBitmapFace ? m_nBitmapId : 0; }
  bool IsBitmapGreyed() const { return m_bGreyedBitmap; }
  ui::COLORREF BackColour() const { return m_crBack; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The program-wide blink list: every blinking label, redrawn on each phase change.
  static CCLabel* BlinkListHead();
  static bool BlinkPhase();
  // The view's blink timer: toggles the phase and redraws every blinking label.
  static void ToggleBlinkPhase();

 private:
  void Redraw();
  void OnPaint();
  void Press(ui::WPARAM flags);
  void Release();
  void EndPress();
  void OnTimer(ui::UINT id);
  void OnSetFocus();
  void OnKillFocus();
  void ForwardToOwner(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  bool OwnerEnabled() const;
  void UpdateCursor();
  void Unlink();
  CCLabel* SetEdge(uint32_t edge, bool on);

  bool m_bPressed = false;
  CCLabel* m_pNextBlinking = nullptr;
  ui::Bitmap m_Face;
  ui::COLORREF m_crBack = LABEL_DEFAULT_BACK;
  ui::COLORREF m_crBitmapBack = 0xA0A0A0;
  ui::Window* m_pOwner = nullptr;
  bool m_bVisible = true;
  bool m_bEnabled = true;
  bool m_bHasBitmapFace = false;
  bool m_bBackFilled = true;   // no fill pending
  bool m_bClickable = false;
  bool m_bTakesFocus = false;
  bool m_bHasFocus = false;
  bool m_bFrame = false;
  bool m_bGreyedBitmap = false;
  bool m_bBevel = false;
  bool m_bFillOnChangeOnly = false;
  bool m_bForwardToOwner = false;
  ui::WPARAM m_PressFlags = 0;
  bool m_bAutoRepeat = false;
  bool m_bRepeating = false;   // the repeat timer has passed its first delay
  int m_nBitmapId = 0;
  bool m_bBlinking = false;
  uint32_t m_nEdges = 0;   // static edge and modal frame
  ui::COLORREF m_crTextColour = 0xFFFFFF;
  MouseButtonRule m_Mouse;
};
