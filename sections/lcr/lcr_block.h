#pragma once
// CCLcrBlock: one channel pair of the LCR page: for each channel a CSR knob with its pan-law
// picture and an LCR switch, the two channels' names and the pair button between them. A
// linked pair collapses into one wide column for the pair. The block is no window: its
// controls are children of the owner page, which receives their notifications under the
// block's ids and sets every value shown; the block only creates, places, shows and hides.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "platform/ui/geometry.h"

// Control ids from the block's id base.
enum LcrBlockId { LCR_KNOB_LEFT = 0, LCR_KNOB_RIGHT = 1, LCR_BUTTON_LEFT = 2, LCR_BUTTON_RIGHT = 3, LCR_PAIR = 4 };
constexpr int LCR_BLOCK_IDS = 5;
enum LcrBlockKind { LCR_KIND_INPUT = 0, LCR_KIND_OUTPUT = 1, LCR_KIND_NONE = -1 };

class CCLcrBlock {
 public:
  virtual ~CCLcrBlock() = default;

  void Create(ui::Point origin, ui::Window* owner, ui::UINT idBase);
  void SetOrigin(ui::Point origin) { m_ptOrigin = origin; }
  void ShowChannel(int kind, int channel);
  void Show(bool on);
  bool IsShown() const { return m_bShown; }
  bool IsPaired() const { return m_nPairState != 0; }
  int Channel() const { return m_nChannel; }

  CCPanel& Picture(int half) { return m_CsrPanels[static_cast<size_t>(half)]; }
  CCLabel& Title(int half) { return m_CsrTitles[static_cast<size_t>(half)]; }
  CCKnob& Knob(int half) { return m_CsrKnobs[static_cast<size_t>(half)]; }
  CCButton& LcrButton(int half) { return m_LcrButtons[static_cast<size_t>(half)]; }
  CCLabel& NameLabel(int half) { return m_NameLabels[static_cast<size_t>(half)]; }
  CCLabel& ShortLabel(int half) { return m_ShortLabels[static_cast<size_t>(half)]; }
  CCPairButton& PairButton() { return m_PairButton; }

 private:
  void LayOut(bool paired);
  ui::Point At(int x, int y) const { return {m_ptOrigin.x + x, m_ptOrigin.y + y}; }
  ui::Rect Box(int l, int t, int r, int b) const { return {m_ptOrigin.x + l, m_ptOrigin.y + t, m_ptOrigin.x + r, m_ptOrigin.y + b}; }

  int m_nKind = LCR_KIND_NONE;
  int m_nChannel = -1;
  int m_nPairState = 0;
  bool m_bShown = true;
  ui::Point m_ptOrigin;
  ui::Point m_ptLayoutOrigin{-1, -1};
  std::array<CCPanel, 2> m_CsrPanels;
  std::array<CCLabel, 2> m_CsrTitles;
  std::array<CCKnob, 2> m_CsrKnobs;
  std::array<CCButton, 2> m_LcrButtons;
  std::array<CCLabel, 2> m_NameLabels;
  std::array<CCLabel, 2> m_ShortLabels;
  CCPairButton m_PairButton;
};
