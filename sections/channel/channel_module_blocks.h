#pragma once
// The channel module blocks: the small groups of controls the routing pages repeat in rows and
// columns (a pair header, a channel's two sends to a MIX pair, a send or pan mode selector, a
// pan section, a MIX or MATRIX pair header, two send knobs, a send-point selector, a level and
// pan section). A block is no window: `Create` puts its controls on the owner at an origin,
// numbered from an id base; the controls notify the owner, which writes the console and calls
// the block's setters when the data comes back. Setters never notify.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "platform/ui/window.h"

// The display functions with a layout of their own.
constexpr int MODULE_FUNCTION_OUTPUT_LIBRARY = 15;
constexpr int MODULE_FUNCTION_CH_TO_MIX = 22;

// The knob faces of a send: the level scale and the pan scale.
constexpr int MODULE_KNOB_LEVEL = 5;
constexpr int MODULE_KNOB_PAN = 2;

// " 1" ... "96": the two-character channel numbers of the headers and labels (n = 1-96; a
// number outside shows blanks).
const char* TwoDigitNumberText(int n);

// Shows a matrix send byte on a knob: a byte in pan form (bit 7) as its pan 0-126 with the pan
// text, any other as a level with the level text. Answers whether it was a pan.
bool ShowMatrixSendByte(CCKnob& knob, int byte);

class CCPairHeaderBlock {
 public:
  virtual ~CCPairHeaderBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void ShowPair(bool isOutput, int ch);
  void Show(bool show);

  CCLabel& ChannelLabel(int side) { return m_aChannel[static_cast<size_t>(side)]; }
  CCLabel& ShortName(int side) { return m_aShortName[static_cast<size_t>(side)]; }
  CCPairButton& PairButton() { return m_Pair; }
  CCButton& MixMinus(int side) { return m_aMixMinus[static_cast<size_t>(side)]; }

 private:
  std::array<CCLabel, 2> m_aChannel;
  CCPairButton m_Pair;
  std::array<CCLabel, 2> m_aShortName;
  std::array<CCButton, 2> m_aMixMinus;
};

// The id offsets of a send block's controls; side 1 is one above side 0.
enum SendBlockId { SEND_ON = 0, SEND_PRE_POST = 2, SEND_KNOB = 4 };
class CCSendBlock {
 public:
  virtual ~CCSendBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void SetOn(int side, bool on);
  void SetPrePost(int side, bool pre);
  void ShowForMode(bool paired, bool fixed);

  CCButton& PrePost(int side) { return m_aPrePost[static_cast<size_t>(side)]; }
  CCButton& On(int side) { return m_aOn[static_cast<size_t>(side)]; }
  CCKnob& Knob(int side) { return m_aKnob[static_cast<size_t>(side)]; }

 private:
  std::array<CCButton, 2> m_aPrePost;
  std::array<CCButton, 2> m_aOn;
  std::array<CCKnob, 2> m_aKnob;
};

class CCSendModeBlock {
 public:
  static constexpr int MODES = 4;
  virtual ~CCSendModeBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void SetOn(bool on);
  void Show(bool show);
  void ShowButtons(bool show);
  void MoveTo(ui::Point origin);

  CCButton& On() { return m_On; }
  CCGroupPanel& Panel() { return m_Panel; }
  CCButton& Mode(int n) { return m_aMode[static_cast<size_t>(n)]; }
  int Function() const { return m_nFunction; }

 private:
  CCButton m_On;
  CCGroupPanel m_Panel;
  std::array<CCButton, MODES> m_aMode;
  int m_nFunction = -1;
};

class CCPanBlock {
 public:
  virtual ~CCPanBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase, bool firstOfPair);
  void SetPan(int value);
  void SetOn(bool on);
  void SetPrePost(bool post);
  void Show(bool show);

  CCButton& Button(int i) { return m_aButton[static_cast<size_t>(i)]; }
  CCKnob& Knob() { return m_Knob; }
  CCLabel& PanLabel() { return m_PanLabel; }
  CCLabel& BalLabel() { return m_BalLabel; }

 private:
  std::array<CCButton, 2> m_aButton;
  CCKnob m_Knob;
  CCLabel m_PanLabel;
  CCLabel m_BalLabel;
};

// The id offsets of a MIX pair header on CH to MIX; the SURR button holds the pair's post point.
enum MixTypeBlockId { MIX_TYPE_FIX_VARI = 0, MIX_TYPE_PAIR = 1, MIX_TYPE_SURROUND = 2 };
class CCMixTypeBlock {
 public:
  virtual ~CCMixTypeBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void ShowMixPair(int n);
  void SetFixVari(bool fixed);
  void SetSurround(bool on);

  CCLabel& Number(int side) { return m_aNumber[static_cast<size_t>(side)]; }
  CCLabel& ShortName(int side) { return m_aShortName[static_cast<size_t>(side)]; }
  CCPairButton& PairButton() { return m_Pair; }
  CCButton& FixVari() { return m_FixVari; }
  CCButton& Surround() { return m_Surround; }

 private:
  std::array<CCLabel, 2> m_aNumber;
  CCPairButton m_Pair;
  CCButton m_FixVari;
  CCButton m_Surround;
  std::array<CCLabel, 2> m_aShortName;
};

class CCKnobBlock {
 public:
  virtual ~CCKnobBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void Show(bool show);
  CCKnob& Knob(int s) { return m_aKnob[static_cast<size_t>(s)]; }

 private:
  std::array<CCKnob, 2> m_aKnob;
};

class CCSendPointBlock {
 public:
  virtual ~CCSendPointBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  CCButton& PreFader() { return m_PreFader; }
  CCButton& PreEq() { return m_PreEq; }

 private:
  CCButton m_PreFader;
  CCButton m_PreEq;
};

class CCLevelPanBlock {
 public:
  static constexpr int KNOBS = 4;
  virtual ~CCLevelPanBlock();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT idBase);
  void SetupForChannel(int matrix);
  void ShowName(int matrix);

  CCLabel& Name(int side) { return m_aName[static_cast<size_t>(side)]; }
  CCLabel& ShortName(int side) { return m_aShortName[static_cast<size_t>(side)]; }
  CCPairButton& PairButton() { return m_Pair; }
  CCLabel& Caption(int j) { return m_aCaption[static_cast<size_t>(j)]; }
  CCKnob& Knob(int j) { return m_aKnob[static_cast<size_t>(j)]; }

 private:
  std::array<CCLabel, 2> m_aName;
  CCPairButton m_Pair;
  std::array<CCLabel, KNOBS> m_aCaption;
  std::array<CCKnob, KNOBS> m_aKnob;
  std::array<CCLabel, 2> m_aShortName;
};
