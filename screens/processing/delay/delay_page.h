#pragma once
// CFDelay: the DELAY page of functions 20 (inputs) and 12 (outputs), one window under every
// tab of the function. A tab shows 24 channels of the side's list in twelve delay strips (ON,
// time, GANG, pair), the ST IN tab eight strips and the STEREO tab two; the DELAY SCALE panel
// above them chooses the units of every delay time. Edits go out as data writes; a control
// changes when the write comes back.
#include <array>

#include "platform/ui/window.h"
#include "sections/delay/delay_pair.h"
#include "sections/delay/delay_scale.h"

class CCPageTab;

constexpr ui::UINT DELAY_SCALE_ID = 1537;
constexpr ui::UINT DELAY_FRAME_FIRST_ID = DELAY_SCALE_ID + DELAY_SCALE_FRAME_FIRST;   // 1539-1544
constexpr ui::UINT DELAY_SCALE_FIRST_ID = DELAY_SCALE_ID + DELAY_SCALE_BUTTON_FIRST;  // 1545-1550
constexpr ui::UINT DELAY_TEMPO_ID = DELAY_SCALE_ID + DELAY_SCALE_TEMPO;               // 1553
constexpr ui::UINT DELAY_STRIP_BASE_ID = 1555;                                        // + 18 strip
constexpr int DELAY_PAGE_STRIPS = 12;
// Offsets inside a strip's 18 ids.
constexpr int DELAY_GANG_OFFSET = 1;
constexpr int DELAY_PAIR_OFFSET = 2;
constexpr int DELAY_ON_OFFSET = 4;      // + 8 unit
constexpr int DELAY_KNOB_OFFSET = 5;    // + 8 unit
constexpr int DELAY_UNIT_ID_STEP = 8;

enum class DelayLayout { Normal, StereoIn, Stereo };

class CFDelay : public ui::Window {
 public:
  // `strip` switches the tab at once when the console selects a channel of another tab.
  explicit CFDelay(CCPageTab* strip = nullptr);
  ~CFDelay() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static ui::UINT StripId(int strip, int offset) {
    return DELAY_STRIP_BASE_ID + static_cast<ui::UINT>(DELAY_STRIP_ID_STEP * strip + offset);
  }
  static ui::Point StripOrigin(DelayLayout layout, int strip);

  int Tab() const { return m_nTab; }
  bool IsInput() const { return m_bInput; }
  DelayLayout Layout() const { return m_Layout; }
  CCDelayPair& Strip(int s) { return m_aStrip[static_cast<size_t>(s)]; }
  CCDelayScale& Scale() { return m_Scale; }
  int FocusUnit() const { return m_nFocusUnit; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh(int tab);
  void ApplyLayout(DelayLayout layout);
  void RefreshTab();
  void ShowAllDelays(bool nonZeroOnly);
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnPairCommand(ui::UINT id);
  void OnJog(int steps, bool shift);
  void OnCtrlFocus(ui::UINT id);
  void OnCommonSetup(int address, int length);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnPairingChanged(int side, int channel);
  void OnSelect(int channel);
  void OnKey(ui::WPARAM key, bool shift);

  // Keys (delay_page_keys.cpp).
  ui::UINT KeyTarget(ui::UINT focused, int key);
  ui::UINT StripKeyTarget(int strip, int offset, int key, ui::UINT focused);
  int RowLength() const;
  bool IsUpperRow(int strip) const;
  bool IsStripShown(int strip) const;
  void RememberUnitOf(ui::UINT target, int key);

  // Channel at strip position `k` (0-23) of the current tab, -1 when none; and the strip
  // position of a channel on it, -1 outside the tab.
  int ChannelAt(int k) const;
  int TabPositionOf(int channel) const;
  int Kind() const;

  CCPageTab* m_pStrip = nullptr;
  CCDelayScale m_Scale;
  std::array<CCDelayPair, DELAY_PAGE_STRIPS> m_aStrip;
  int m_nFunction = 0;
  bool m_bInput = true;
  int m_nTab = 0;
  DelayLayout m_Layout = DelayLayout::Normal;
  int m_nTempoShown = 0;
  int m_nLastRate = 0;
  // Key navigation memory.
  int m_nFocusUnit = 0;
  ui::UINT m_nScaleUp = DELAY_SCALE_FIRST_ID;
  ui::UINT m_nFrameTarget = DELAY_FRAME_FIRST_ID;
  ui::UINT m_nReturnPoint = 0;
};
