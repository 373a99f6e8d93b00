#pragma once
// CMuteRecallBar: page 0 of the lower area, the console's status row: the selected input
// channel, the name mode, the twelve keys in DIRECT RECALL or MUTE MASTER mode, and the
// selected output channel. A click writes the console data; the bar shows what comes back.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

class CMarovinView;

constexpr ui::Rect MUTE_RECALL_BAR_RECT{96, 541, 796, 592};
constexpr int MUTE_RECALL_KEYS = 12;
constexpr ui::UINT BAR_INPUT_LABEL_ID = 1059;
constexpr ui::UINT BAR_CH_NAME_ID = 1060;
constexpr ui::UINT BAR_UNIT_NAME_ID = 1061;
constexpr ui::UINT BAR_OUTPUT_LABEL_ID = 1066;
constexpr ui::UINT BAR_RECALL_ID = 1068;
constexpr ui::UINT BAR_MUTE_ID = 1069;
constexpr ui::UINT BAR_FIRST_KEY_ID = 1070;

class CMuteRecallBar : public ui::Window {
 public:
  CMuteRecallBar();
  ~CMuteRecallBar() override;
  bool Create(CMarovinView* view);

  void RefreshAll();
  void ShowInputChannel();
  void ShowOutputChannel();
  void RefreshNameMode();
  void RefreshKeys();

  const CCButton& Key(int k) const { return m_Keys[static_cast<size_t>(k)]; }
  const CCButton& ModeButton(bool mute) const { return mute ? m_Mute : m_Recall; }
  const CCButton& NameButton(bool unitNames) const { return unitNames ? m_UnitName : m_ChName; }
  const CCLabel& InputLabel() const { return m_Input; }
  const CCLabel& OutputLabel() const { return m_Output; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnControlClicked(ui::UINT id, ui::LPARAM state);
  void OnLabelClicked(ui::UINT id, ui::LPARAM flags);
  void OnDirectRecall(int key);
  void OnConsoleSetupData(ui::WPARAM first, ui::LPARAM length);
  void OnConsoleSetupBit(ui::WPARAM address);

  CMarovinView* m_pView = nullptr;
  CCLabel m_Input;
  CCLabel m_Output;
  CCButton m_ChName;
  CCButton m_UnitName;
  CCButton m_Recall;
  CCButton m_Mute;
  std::array<CCButton, MUTE_RECALL_KEYS> m_Keys;
  ui::Bitmap m_Background;
};
