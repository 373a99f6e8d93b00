#pragma once
// CFMixToMatrix: the MIX to MATRIX page of function 14. One MATRIX bus at a time, chosen in
// the title, and a strip per source: the send level fader into that matrix, the TO MATRIX
// button and the three send points. The sources are twelve MIX buses a page (four pages) or
// the four STEREO sides (a fifth page).
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/fader.h"
#include "controls/values/pair_button.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "sections/support/channel_title_bar.h"

constexpr ui::UINT M2M_TO_MATRIX_ID = 513;   // + column
constexpr ui::UINT M2M_POINT_ID = 525;       // + 3 column + point
constexpr ui::UINT M2M_FADER_ID = 561;       // + column
constexpr ui::UINT M2M_TITLE_ID = 585;
constexpr ui::UINT M2M_TITLE_SELECT_ID = 586;
constexpr ui::UINT M2M_TITLE_PAIR_ID = 587;
constexpr ui::UINT M2M_SCROLL_ID = 590;
constexpr ui::UINT M2M_PAIR_ID = 591;        // + column pair
constexpr int M2M_COLUMNS = 12;
constexpr int M2M_STEREO_COLUMNS = 4;
constexpr int M2M_PAIRS = 6;
constexpr int M2M_POINTS = 3;
constexpr int M2M_STEREO_PAGE = 4;

struct MixToMatrixMemory {
  int page = 0;         // the scroll page 0-4
  int columnPair = 0;   // the column pair to return to from the scroll bar
};

class CFMixToMatrix : public ui::Window {
 public:
  CFMixToMatrix();
  ~CFMixToMatrix() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static MixToMatrixMemory& Memory();
  static void ResetMemory();

  int Matrix() const { return m_nMatrix; }
  int FirstSource() const { return m_nF; }
  CCFader& Fader(int k) { return m_aFader[static_cast<size_t>(k)]; }
  CCButton& ToMatrix(int k) { return m_aToMatrix[static_cast<size_t>(k)]; }
  CCButton& Point(int k, int n) { return m_aPoint[static_cast<size_t>(M2M_POINTS * k + n)]; }
  CCLabel& Number(int k) { return m_aNumber[static_cast<size_t>(k)]; }
  CCLabel& Name(int k) { return m_aName[static_cast<size_t>(k)]; }
  CCPairButton& Pair(int p) { return m_aPair[static_cast<size_t>(p)]; }
  CCChannelTitleBar& Title() { return m_Title; }
  CCScrollBar& Scroll() { return m_Scroll; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void OnHScroll(ui::WPARAM code, int position);
  void TakePage(int page);
  void RefreshHeader();
  void RefreshAll();
  bool IsStereoPage() const { return m_nF >= M2M_COLUMNS * M2M_STEREO_PAGE; }
  int ShownColumns() const { return IsStereoPage() ? M2M_STEREO_COLUMNS : M2M_COLUMNS; }
  int ButtonColumn(int x) const;
  int ShownColumnOf(int x) const;
  void ShowSendPoint(int x);
  void ShowToMatrix(int x);
  void ShowFaders(int x);
  void LayOutPair(int x);
  void ShowButtons(int k, bool show);
  void MoveButtons(int k, int left);
  void OnCtrlClick(ui::UINT id, int state);
  void OnFaderMove(ui::UINT id, int value);
  void OnPairButton(ui::UINT id);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, int bit);
  void OnChannelRefresh(int kind, int channel);

  // Keys and the selected output (mix_to_matrix_keys.cpp).
  void OnOutputSelect(int x);
  void OnCursorKey(int key, bool shift);
  int TableTarget(ui::UINT g, int key) const;
  void TakeFocus(ui::UINT id);

  int32_t m_nMatrix = 0;
  bool m_bMatrixPaired = false;
  int32_t m_nF = 0;
  bool m_bStereoLabels = false;
  std::array<uint8_t, M2M_COLUMNS> m_aShownOn{};
  std::array<uint8_t, M2M_COLUMNS> m_aShownPoint{};
  std::array<CCFader, M2M_COLUMNS> m_aFader;
  std::array<CCButton, M2M_COLUMNS> m_aToMatrix;
  std::array<CCButton, M2M_COLUMNS * M2M_POINTS> m_aPoint;
  std::array<CCLabel, M2M_COLUMNS> m_aNumber;
  std::array<CCLabel, M2M_COLUMNS> m_aName;
  std::array<CCPairButton, M2M_PAIRS> m_aPair;
  CCChannelTitleBar m_Title;
  CCScrollBar m_Scroll;
};
