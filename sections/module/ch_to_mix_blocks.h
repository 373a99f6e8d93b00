#pragma once
// The channel module blocks of the CH to MIX matrix: small groups of controls created on the
// owner page at an origin and numbered from an id base. A block is no window: its controls
// notify the owner, which writes the data and calls the block's setters when it comes back.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "platform/ui/geometry.h"

// The header of an input channel pair: names, pair button and two MIX MINUS buttons.
class CCPairHeaderBlock {
 public:
  virtual ~CCPairHeaderBlock() = default;
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void ShowPair(bool isOutput, int channel);
  void Show(bool show);
  CCPairButton& PairButton() { return m_btnPair; }
  CCLabel& ChannelLabel(int side) { return m_lblChannel[static_cast<size_t>(side)]; }

 private:
  std::array<CCLabel, 2> m_lblChannel;
  CCPairButton m_btnPair;
  std::array<CCLabel, 2> m_lblShort;
  std::array<CCButton, 2> m_btnMixMinus;
};

// The sends of one input channel to one MIX pair; side 0 the pair's first MIX.
enum SendBlockId { SEND_ON = 0, SEND_PRE_POST = 2, SEND_KNOB = 4 };
class CCSendBlock {
 public:
  virtual ~CCSendBlock() = default;
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void SetOn(int side, int on);
  void SetPrePost(int side, int pre);
  void ShowForMode(bool paired, bool fixed);
  CCButton& On(int side) { return m_btnOn[static_cast<size_t>(side)]; }
  CCButton& PrePost(int side) { return m_btnPrePost[static_cast<size_t>(side)]; }
  CCKnob& Knob(int side) { return m_knbLevel[static_cast<size_t>(side)]; }

 private:
  std::array<CCButton, 2> m_btnPrePost;
  std::array<CCButton, 2> m_btnOn;
  std::array<CCKnob, 2> m_knbLevel;
};

// The pan mode of a channel pair: four radio buttons under "MODE".
class CCSendModeBlock {
 public:
  virtual ~CCSendModeBlock() = default;
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  CCButton& Mode(int m) { return m_btnMode[static_cast<size_t>(m)]; }

 private:
  CCGroupPanel m_grpPanel;
  std::array<CCButton, 4> m_btnMode;
};

// A channel's FIXED MIX PAN and TO ST switches and its pan; the two members of a pair mirror.
class CCPanBlock {
 public:
  virtual ~CCPanBlock() = default;
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase, bool firstMember);
  void SetPan(int value);
  CCButton& Button(int i) { return m_btn[static_cast<size_t>(i)]; }
  CCKnob& Knob() { return m_knbPan; }
  CCLabel& PanLabel() { return m_lblPan; }
  CCLabel& BalLabel() { return m_lblBal; }

 private:
  std::array<CCButton, 2> m_btn;
  CCKnob m_knbPan;
  CCLabel m_lblPan;
  CCLabel m_lblBal;
};

// The header of a MIX pair: its numbers, pair button and FIX/VARI mode.
enum MixTypeBlockId { MIX_TYPE_FIX_VARI = 0, MIX_TYPE_PAIR = 1, MIX_TYPE_POST_POINT = 2 };
class CCMixTypeBlock {
 public:
  virtual ~CCMixTypeBlock() = default;
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void ShowMixPair(int mix);
  void SetFixVari(int fixed);
  void SetSurround(int on);
  CCButton& FixVari() { return m_btnFixVari; }
  CCButton& PostPoint() { return m_btnPostPoint; }
  CCPairButton& PairButton() { return m_btnPair; }
  CCLabel& Number(int side) { return m_lblNumber[static_cast<size_t>(side)]; }

 private:
  std::array<CCLabel, 2> m_lblNumber;
  CCPairButton m_btnPair;
  CCButton m_btnFixVari;
  CCButton m_btnPostPoint;
};

// The pre-send tap of an input channel: PRE FADER or PRE EQ.
class CCSendPointBlock {
 public:
  virtual ~CCSendPointBlock() = default;
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  CCButton& PreFader() { return m_btnPreFader; }
  CCButton& PreEq() { return m_btnPreEq; }

 private:
  CCButton m_btnPreFader;
  CCButton m_btnPreEq;
};

// The mix numbers " 1" to "96" as two characters.
extern const std::array<const char*, 96> MixNumberTable;
