#pragma once
// CCKnob: the rotary parameter control. It shows one of 17 skinned faces with a pointer, a
// name label below and optional scale captions. It never changes its own value: every drag,
// click, hold, wheel or data-wheel step becomes WMU_VALUE_CHANGED to the parent, and the knob
// moves when the owner calls SetValue after the console's echo. While online, requests of all
// knobs together go out at most once per KNOB_SEND_INTERVAL_MS unless the last one was answered.
#include <array>
#include <cstdint>

#include "controls/text/label.h"
#include "controls/values/auto_repeat.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

constexpr ui::UINT KNOB_REPEAT_TIMER = 1100;
constexpr ui::UINT KNOB_REPEAT_PERIOD_MS = 200;
constexpr uint32_t KNOB_SEND_INTERVAL_MS = 300;
constexpr int KNOB_TYPE_COUNT = 17;
constexpr int KNOB_TYPE_LARGE = 6;
constexpr ui::COLORREF KNOB_DEFAULT_POINTER = 0x0000FF;

enum KnobBackMode { KNOB_BACK_PAGE = 0, KNOB_BACK_STRIPES = 1, KNOB_BACK_COLOUR = 2 };
enum class KnobPlacement { CentredTop, CentredBoth, Corner };

struct KnobType {
  int face;
  int mask;
  ui::Size faceSize;
  ui::Point centre;   // of the pointer, in the face
  KnobPlacement placement;
  ui::Size nameSize;
  ui::COLORREF pointer;   // 0: the knob's own pointer colour
};

extern const std::array<KnobType, KNOB_TYPE_COUNT> KnobTypeTable;

// The tick of the last request any knob sent (UI thread only).
extern uint32_t gdwKnobSendTick;

class CCKnob : public ui::Window, public LabelClickOwner {
 public:
  CCKnob();
  ~CCKnob() override;

  // `rect` and `nameRect` are inclusive.
  CCKnob* Create(const ui::Rect& rect, const ui::Rect& nameRect, ui::Window* parent, ui::UINT id, int max, int type,
                 int backMode = KNOB_BACK_PAGE, ui::COLORREF backColour = 0);
  // The same with the type's face and name sizes at two points.
  CCKnob* CreateAt(ui::Point at, ui::Point nameAt, ui::Window* parent, ui::UINT id, int max, int type,
                   int backMode = KNOB_BACK_PAGE, ui::COLORREF backColour = 0);

  CCKnob* SetValue(int value);
  int GetValue() const { return m_nValue; }
  CCKnob* SetMax(int max, bool redraw);
  int GetMax() const { return m_nMax; }
  CCKnob* SetRange(int start, int end);
  void StepNow(int steps, bool coarse);
  void Step(int steps, bool coarse);

  CCKnob* SetScale(int type);
  CCKnob* SetColourMode(ui::COLORREF colour);
  CCKnob* SetEnable(bool enable, bool nameToo);
  bool IsEnabled() const override { return m_bEnable; }
  CCKnob* Show(bool show);
  CCKnob* MoveTo(ui::Point at, ui::Point nameAt, bool redraw);
  CCKnob* SetName(const char* text);
  CCKnob* SetNameFont(int pair);
  CCKnob* SetNameColour(ui::COLORREF colour);
  CCKnob* SetNameSize(int width, int height);
  // Scale captions for a knob whose type has none: two labels of the knob at rectangles of its
  // client, aligned outward (the minimum side's to the left), hidden until SetCaptions.
  CCKnob* AddCaptions(const ui::Rect& low, const ui::Rect& high);
  // Does nothing on a knob without captions (its type has none and none were added).
  CCKnob* SetCaptions(const char* a, const char* b);
  CCKnob* SetCaptionColour(ui::COLORREF colour);
  CCKnob* SetFocusSelf();
  CCKnob* SetSendLink(int kind, int high, int low);

  int GetType() const { return m_nType; }
  ui::Point PointerCentre() const { return m_ptCentre; }
  // The pointer's angle in degrees for the shown value (245 at the sweep start, -65 at its end).
  int PointerAngle() const;
  CCLabel& NameLabel() { return m_NameLabel; }
  CCLabel& Caption(int i) { return m_Caption[i]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void PlaceFace(int width, int height);
  void CreateCaptions();
  void PlaceCaptions(bool fill);
  void Redraw();
  void InvalidateFace(const ui::Rect& area);
  void InvalidateGrabArea();
  void Press(int button, ui::Point at);
  void Release(int button, ui::WPARAM keys);
  void EndPress();
  void OnMouseMove(ui::WPARAM keys, ui::Point at);
  void OnPaint();
  void DrawPointer(ui::DC& dc) const;
  void PaintBackground(ui::DC& dc);
  void OnSetFocus();
  void OnKillFocus();
  ui::LRESULT OnKey(ui::WPARAM key, ui::LPARAM shift);
  void UpdateCursor();
  void RestoreCursor();

  bool m_bHeld = false;
  CCLabel m_NameLabel;
  CCLabel m_Caption[2];
  int32_t m_nType = 0;
  ui::COLORREF m_crPointer = KNOB_DEFAULT_POINTER;
  ui::Point m_ptCentre;
  ui::Point m_ptFace;
  ui::Point m_ptPress;
  ui::Size m_szFace;
  int32_t m_nMax = 0;
  int32_t m_nRangeEnd = 0;
  int32_t m_nRangeStart = 0;
  int32_t m_nValue = 0;
  int32_t m_nLastSet = 0;
  int32_t m_nButton = -1;
  bool m_bFocused = false;
  bool m_bMoved = false;
  bool m_bFocusClick = false;
  bool m_bShown = true;
  bool m_bEnable = true;
  bool m_bCaptions = false;
  bool m_bCaptionsAdded = false;   // placed by the owner, not by the type
  bool m_bSendNow = true;
  int32_t m_nSendKind = 0;
  uint16_t m_wSendLink = 0;
  ui::COLORREF m_crBack = 0;
  int32_t m_nBackMode = KNOB_BACK_PAGE;
  ui::Bitmap m_Face;
  ui::Bitmap m_Mask;
  AutoRepeat m_Repeat{KNOB_REPEAT_TIMER, KNOB_REPEAT_PERIOD_MS};
};
