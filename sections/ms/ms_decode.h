#pragma once
// CCMsDecode: the strip panel of the M/S page: twelve input channel pairs at a time, each
// with its S-GAIN knob, its M/S DECODE switch, the patched source, name and short name of
// both channels and a pair button. It relays its controls' notifications to the page, which
// writes the data through the panel's operations, and asks the view for the pairing popup.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "platform/ui/window.h"
#include "sections/support/pair_strip_table.h"

constexpr ui::UINT MS_PANEL_ID = 1538;
constexpr ui::UINT MS_SGAIN_FIRST_ID = 1538;    // + 3 strip
constexpr ui::UINT MS_DECODE_FIRST_ID = 1539;   // + 3 strip
constexpr ui::UINT MS_PAIR_FIRST_ID = 1540;     // + 3 strip
constexpr ui::UINT MS_STRIP_ID_STRIDE = 3;
constexpr int MS_STRIPS = PAIR_STRIPS;
constexpr int MS_CHANNELS = 2 * MS_STRIPS;
constexpr int MS_SGAIN_MAX = 47;
constexpr int MS_NAME_SIZE = 20;

// The even channel of the lower-row strips, by scroll row (page p is row 6p).
inline const auto& MsDecodeStripTable = PairStripTable;
// The S-GAIN step texts, 0 (off) to 47 (+10 dB).
extern const std::array<const char*, MS_SGAIN_MAX + 1> SGainTextTable;

class CCMsDecode : public ui::Window {
 public:
  ~CCMsDecode() override;

  CCMsDecode* Create(ui::Window* parent);
  void ShowPage(int page);
  int FirstRow() const { return m_nFirstRow; }
  int GetStripChannel(int strip, int member) const;
  // The page showing the channel; its strip, -1 when no page shows it.
  int FindChannelPage(int channel, int* strip) const;

  static int GetSGain(int channel);
  static void SetSGain(int channel, int value);
  static int GetDecodeAddress(int channel);
  static int GetDecodeBit(int channel);

  void ShowSGain(int strip);
  void ShowOn(int strip);
  void ShowSource(int strip);
  void ShowName(int strip);
  void ShowShortName(int strip);
  void ShowStrip(int strip, bool visible);

  CCKnob& SGainKnob(int strip) { return m_knbSGain[static_cast<size_t>(strip)]; }
  CCButton& DecodeButton(int strip) { return m_btnDecode[static_cast<size_t>(strip)]; }
  CCPairButton& PairButton(int strip) { return m_btnPair[static_cast<size_t>(strip)]; }
  CCLabel& SourceLabel(int strip, int member) { return m_lblSource[Index(strip, member)]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  static size_t Index(int strip, int member) { return static_cast<size_t>(2 * strip + member); }
  void OnCreate();
  void OnPaint();
  void OnPairButton(ui::WPARAM id);

  std::array<CCKnob, MS_STRIPS> m_knbSGain;
  std::array<CCButton, MS_STRIPS> m_btnDecode;
  std::array<CCPairButton, MS_STRIPS> m_btnPair;
  std::array<CCLabel, MS_STRIPS> m_lblSGain;
  std::array<CCLabel, MS_STRIPS> m_lblDb;
  std::array<CCLabel, MS_CHANNELS> m_lblSource;
  std::array<CCLabel, MS_CHANNELS> m_lblName;
  std::array<CCLabel, MS_CHANNELS> m_lblShortName;
  uint16_t m_nFirstRow = 0;
  std::array<std::array<char, MS_NAME_SIZE>, MS_CHANNELS> m_szSource{};
  std::array<std::array<char, MS_NAME_SIZE>, MS_CHANNELS> m_szName{};
};
