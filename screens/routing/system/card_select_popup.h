#pragma once
// CPCardSelect: "CARD SELECT", the card model for one card position of an input or output
// unit. It offers BLANK and the models that fit the kind of unit, the one fitted now
// disabled, and ends with the chosen model id + 1 (0 for CANCEL); its owner fits the card.
#include <array>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"

constexpr ui::UINT CARD_SELECT_POPUP_ID = 1360;
constexpr ui::UINT CARD_SELECT_CANCEL_ID = 1361;
constexpr ui::UINT CARD_SELECT_CARD_ID = 1362;   // + offered model
constexpr int CARD_SELECT_MAX = 7;

// Two-line captions of the card models, by row of the card model table.
struct CardCaption {
  const char* line1;
  const char* line2;
};
extern const std::array<CardCaption, 16> CardCaptionTable;

class CPCardSelect : public CPBase {
 public:
  // `side` 0 input, 1 output; `unit` 0-9 / 0-5; `position` 0-7.
  CPCardSelect(ui::Window* owner, int side, int unit, int position);
  ~CPCardSelect() override;

  int OfferedCount() const { return m_nOffered; }
  int OfferedRow(int i) const { return m_aOffered[static_cast<size_t>(i)]; }
  CCButton& CardButton(int i) { return m_aCard[static_cast<size_t>(i)]; }
  CCLabel& Caption(int i) { return m_aCaption[static_cast<size_t>(i)]; }
  CCLabel& Prompt() { return m_lblPrompt; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnClick(ui::UINT id);
  void OnKey(ui::WPARAM key);
  int FittedCard() const;

  CCButton m_btnCancel;
  std::array<CCButton, CARD_SELECT_MAX> m_aCard;
  std::array<CCLabel, CARD_SELECT_MAX> m_aCaption;
  CCLabel m_lblPrompt;
  int m_nSide;
  int m_nUnit;
  int m_nPosition;
  int m_nOffered = 0;
  std::array<int, CARD_SELECT_MAX> m_aOffered{};
};
