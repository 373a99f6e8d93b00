#pragma once
// CCGainAdjust: the strip panel of the input ATT page: 24 input channels at a time in 12 strips
// of one channel pair, each channel with its GAIN ADJ switch, attenuator, patched port name,
// display name and short name, each strip with a pair button. It relays its controls'
// notifications to the page, which writes the data, and asks the view for the pairing popup.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/pair_button.h"
#include "platform/ui/window.h"
#include "sections/eq/eq_sub_panels.h"
#include "sections/support/pair_strip_table.h"

constexpr int GAIN_STRIPS = PAIR_STRIPS;
constexpr int GAIN_STRIP_COLUMNS = PAIR_STRIP_COLUMNS;
constexpr int GAIN_CHANNELS = 2 * GAIN_STRIPS;
constexpr int GAIN_PAGES = PAIR_STRIP_PAGES;
constexpr int GAIN_TABLE_ROWS = PAIR_STRIP_TABLE_ROWS;
constexpr int GAIN_ROWS_PER_PAGE = PAIR_STRIP_ROWS_PER_PAGE;
constexpr uint8_t GAIN_NO_STRIP = PAIR_STRIP_NONE;
constexpr ui::UINT GAIN_PANEL_ID = 1792;
constexpr ui::UINT GAIN_ATT_FIRST_ID = 1794;      // + 5 strip + 2 half
constexpr ui::UINT GAIN_PAIR_FIRST_ID = 1798;     // + 5 strip
constexpr ui::UINT GAIN_STRIP_ID_STRIDE = 5;
constexpr ui::UINT GAIN_ADJ_FIRST_ID = 1854;      // + 2 strip + half
constexpr int GAIN_NAME_SIZE = 20;

// The input channel of half 0 of the lower-row strips, by scroll row.
inline const auto& GainAdjustStripTable = PairStripTable;

class CCGainAdjust : public ui::Window {
 public:
  ~CCGainAdjust() override;

  CCGainAdjust* Create(ui::Window* parent);
  void ShowPage(int page);
  int GetStripChannel(int strip, int half) const;
  // The page showing the channel; its strip, -1 when no page shows it.
  int FindChannelPage(int ch, int* strip) const;
  void ShowGainAdjButtons(int strip);

  static ui::Point StripOrigin(int strip);
  CCAttParm& Att(int strip, int half) { return m_Att[Index(strip, half)]; }
  CCButton& GainAdjButton(int strip, int half) { return m_btnGainAdj[Index(strip, half)]; }
  CCLabel& PortLabel(int strip, int half) { return m_lblPort[Index(strip, half)]; }
  CCLabel& NameLabel(int strip, int half) { return m_lblName[Index(strip, half)]; }
  CCPairButton& PairButton(int strip) { return m_btnPair[static_cast<size_t>(strip)]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  static size_t Index(int strip, int half) { return static_cast<size_t>(2 * strip + half); }
  void OnCreate();
  void OnPaint();
  void OnPairButton(ui::WPARAM id);
  void ShowStrip(int strip);

  std::array<CCLabel, GAIN_CHANNELS> m_lblPort;
  std::array<CCLabel, GAIN_CHANNELS> m_lblName;
  std::array<CCLabel, GAIN_CHANNELS> m_lblShortName;
  std::array<CCPairButton, GAIN_STRIPS> m_btnPair;
  std::array<CCAttParm, GAIN_CHANNELS> m_Att;
  std::array<CCButton, GAIN_CHANNELS> m_btnGainAdj;
  uint16_t m_wFirstRow = 0;
  std::array<std::array<char, GAIN_NAME_SIZE>, GAIN_CHANNELS> m_szPort{};
  std::array<std::array<char, GAIN_NAME_SIZE>, GAIN_CHANNELS> m_szName{};
};
