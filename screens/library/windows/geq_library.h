#pragma once
// CPGeqLibrary: the GEQ LIBRARY window. Its preview shows the selected entry's response, twelve
// of its 31 band gains at a time (three band ranges), its LIMIT range and its four notch
// filters. RECALL sends the entry to the current GEQ and, through the pair's link flag, to its
// partner; STORE keeps the current GEQ in the entry.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/eq_graph.h"
#include "controls/text/label.h"
#include "controls/values/geq_fader.h"
#include "screens/library/library_window.h"
#include "sections/geq/geq_components.h"

constexpr ui::UINT GEQ_LIBRARY_BASE_ID = 2081;
constexpr ui::UINT GEQ_LIBRARY_GRAPH_ID = 2091;
constexpr ui::UINT GEQ_LIBRARY_GROUP_ID = 2059;
constexpr ui::UINT GEQ_LIBRARY_FADER_FIRST_ID = 2060;   // + fader 0-11
constexpr ui::UINT GEQ_LIBRARY_RANGE_FIRST_ID = 2054;   // + band range 0-2
constexpr ui::UINT GEQ_LIBRARY_LIMIT_ID = 2049;         // its choices + 1 .. + 4
constexpr ui::UINT GEQ_LIBRARY_NOTCH_GROUP_ID = 2072;
constexpr ui::UINT GEQ_LIBRARY_NOTCH_FIRST_ID = 2073;   // + notch 0-3
constexpr ui::UINT GEQ_LIBRARY_NOTCH_ID = 2077;         // Q + 1, F + 2, ON + 3
constexpr int GEQ_LIBRARY_FADERS = 12;
constexpr int GEQ_LIBRARY_BAND_RANGES = 3;
// The edit buffer: the GEQ's 31 gains and its flag byte, then four {frequency, Q} notch pairs.
constexpr int GEQ_LIBRARY_FLAGS_AT = 31;
constexpr int GEQ_LIBRARY_NOTCHES_AT = 32;

class CPGeqLibrary : public CPLibraryWindow {
 public:
  explicit CPGeqLibrary(ui::Window* owner);
  ~CPGeqLibrary() override;

  int BandRange() const { return m_nRange; }
  int SelectedNotch() const { return m_nNotch; }
  CCGeqFader& Fader(int i) { return m_aFaders[static_cast<size_t>(i)]; }
  CCGeqLimit& Limit() { return m_Limit; }
  CCGeqNotch& Notch() { return m_Notch; }
  CCButton& RangeButton(int r) { return m_aRangeButtons[static_cast<size_t>(r)]; }
  CCButton& NotchButton(int k) { return m_aNotchButtons[static_cast<size_t>(k)]; }
  const CCLabel& FreqScale() const { return m_lblFreqScale; }
  const CCLabel& DbScale() const { return m_lblDbScale; }
  // The first band the faders show in band range r.
  static int FirstBandOf(int r);
  // The focus a cursor key moves to from a preview control, 0 to stay.
  static ui::UINT PreviewFocusTarget(ui::UINT focus, int key);

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void CreatePreview() override;
  void ShowPreview() override;
  void LoadDefault() override;
  void ReadCurrentData() override;
  void RecallEditBuffer() override;
  int FocusFromPanel(int leaveCode) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;
  void OnPreviewJog(ui::UINT focus, int steps, bool shift) override;

  void ShowRange(int r);
  void ShowNotch(int k);
  void ApplyLimit(int l);
  void OnControlClicked(ui::UINT id, int state);
  void OnFaderChanged(ui::UINT id, int value);
  void OnKnobChanged(ui::UINT id, int value);
  uint8_t& Flags() { return EditBuffer()[GEQ_LIBRARY_FLAGS_AT]; }
  uint8_t& NotchByte(int k, int part) { return EditBuffer()[static_cast<size_t>(GEQ_LIBRARY_NOTCHES_AT + 2 * k + part)]; }

  CCEqGraph m_Graph;
  CCGroupPanel m_grpFaders;
  CCLabel m_lblFreqScale;
  CCLabel m_lblDbScale;
  std::array<CCGeqFader, GEQ_LIBRARY_FADERS> m_aFaders;
  CCGroupPanel m_grpRange;
  std::array<CCButton, GEQ_LIBRARY_BAND_RANGES> m_aRangeButtons;
  CCGroupPanel m_grpLimit;
  CCGeqLimit m_Limit;
  CCGroupPanel m_grpNotch;
  std::array<CCButton, 4> m_aNotchButtons;
  CCGeqNotch m_Notch;
  int m_nRange = 0;
  int m_nNotch = 0;
  int m_nLimit = 0;
};
