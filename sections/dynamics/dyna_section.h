#pragma once
// CCDynaSection: what the compressor and gate sections share. Both are embedded sections: no
// window of their own, their controls are children of the owner, whose message map forwards
// each message one to one. They show one channel at a time (-1 is the library edit record),
// never write their display after an edit but wait for the echo (the edit record excepted),
// and have the same title bar, ON and LINK switches, meters, key-in sources with the KEY IN
// 1-4 names and SEL buttons, library button, transfer graph and painting pattern.
#include <array>
#include <cstdint>
#include <span>

#include "controls/base/button.h"
#include "controls/graphs/dyna_graph.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "data/maps/scene_map.h"
#include "sections/support/channel_title_bar.h"
#include "sections/support/focus_moves.h"

// Ids the two sections share.
constexpr ui::UINT DYNA_TITLE_ID = 0x0600;
constexpr ui::UINT DYNA_TITLE_SEL_ID = 1537;
constexpr ui::UINT DYNA_TITLE_PAIR_ID = 1538;
constexpr ui::UINT DYNA_ON_ID = 1553;
constexpr ui::UINT DYNA_LINK_ID = 1554;
constexpr ui::UINT DYNA_LIBRARY_ID = 1568;
constexpr ui::UINT DYNA_SOURCE_PRE_EQ_ID = 1793;    // + source 0-2
constexpr ui::UINT DYNA_KEY_IN_FIRST_ID = 1808;     // KEY IN 1-4: sources 3-6
constexpr ui::UINT DYNA_KEY_IN_SEL_FIRST_ID = 1813;
constexpr int DYNA_KEY_SOURCES = 7;
constexpr int DYNA_KEY_IN_SOURCE_OFFSET = 1805;     // KEY IN radio id - this = source
constexpr int DYNA_SELECT_MODE_OFFSET = 1807;       // SEL id - this = the selection popup's mode
constexpr int DYNA_CHANNEL_LAYOUT = 0;
// The KEY IN 1-4 assignment words in the Scene area.
constexpr ui::COLORREF DYNA_FRAME_FILL = 0x393939;

// The place of everything that differs between the two layouts.
struct DynaSectionLayout {
  const char* offText;    // ON button: "COMP OFF" / "GATE OFF"
  const char* onText;
  const char* inputLibrary;    // the library button, on the input and the output side
  const char* outputLibrary;
  int editShift;          // the library-edit layout moves the right-hand part left by this
  int typeEditX;          // where the type caption and the graph go in the library-edit layout
  int onEditX;            // and the ON button
  int graphKind;
  int keyAreaBottom;
  int linkShift;          // the LINK frame's offset from its place in the compressor
  int selectShift;        // and that of the source choice below it
};

class CCDynaSection {
 public:
  CCDynaSection(bool output, const DynaSectionLayout& layout);
  virtual ~CCDynaSection();

  void Create(ui::Window* owner, int top, int editMode);
  void Paint(ui::DC& dc);
  void OnPageActivate();
  void OnCtrlClick(ui::UINT id, int value);
  void OnCtrlValue(ui::UINT id, int value);
  void OnInputSelect();
  void OnOutputSelect();
  void OnChannelRefresh(int side, int channel);
  void OnCommonSetupChange(int address, int length);
  void OnSceneBitChange(int address, int bit);
  void OnSceneChange(int address, int length);
  void OnNameChange(int address, int length);
  void OnCursorKey(int key);
  void SetChannel(int channel);
  // The Scene address of a record byte (0 for the edit record).
  virtual int GetParamIndex(int channel, int byte) const = 0;

  bool IsOutput() const { return m_bOutput; }
  int Channel() const { return m_nChannel; }
  bool IsModified() const { return m_bModified; }
  bool OffersLeftCh() const { return m_bLeftCh; }
  CCChannelTitleBar& TitleBar() { return m_TitleBar; }
  CCDynaGraph& Graph() { return m_Graph; }
  CCButton& OnButton() { return m_btnOn; }
  CCButton& LinkButton() { return m_btnLinkOn; }
  CCButton& LibraryButton() { return m_btnLibrary; }
  CCButton& KeySource(int source) { return m_btnKeySource[static_cast<size_t>(source)]; }
  CCLabel& KeySourceName(int n) { return m_lblKeySource[static_cast<size_t>(n)]; }
  CCLabel& NumberLabel(int i) { return m_lblNumber[static_cast<size_t>(i)]; }
  CCLabel& TypeLabel() { return m_lblType; }
  CCLevelMeter& GrMeter(int i) { return m_mtrGr[static_cast<size_t>(i)]; }
  CCLevelMeter& PreMeter(int i) { return m_mtrPre[static_cast<size_t>(i)]; }
  CCLevelMeter& PostMeter(int i) { return m_mtrPost[static_cast<size_t>(i)]; }
  CCLevelMeter& KeyInMeter(int i) { return m_mtrKeyIn[static_cast<size_t>(i)]; }

 protected:
  // The parts of the two sections that differ.
  virtual void CreateOwnControls(int editMode) = 0;
  virtual void RefreshOwnValues() = 0;
  virtual bool IsPaired(int channel) const = 0;
  struct MeterSources {
    uint32_t gr, pre, post, keyIn;
  };
  virtual MeterSources MeterSourcesOf(int channel) const = 0;
  virtual const uint8_t* OnBitOf(int channel, uint8_t* mask) const = 0;
  // Whether the PRE and KEY IN meters show (the partner's only when paired).
  virtual bool ShowsPreMeter() const = 0;
  virtual bool ShowsKeyInMeter() const = 0;
  virtual void SetOnState(int value) = 0;
  virtual void SetLinkState(int value) = 0;
  virtual int GetOnState() const = 0;
  virtual int GetLinkState() const = 0;
  virtual void SetKeySource(int source) = 0;
  virtual void OnOwnClick(ui::UINT id, int value) = 0;
  virtual void OnOwnValue(ui::UINT id, int value) = 0;
  // A record byte of the shown channel changed (the type byte includes the key source).
  virtual void OnRecordByte(int byte) = 0;
  // The record byte a Scene parameter is, -1 for none of this side's record.
  virtual int RecordByteOf(int param) const = 0;
  virtual bool CountsForChannel(int channel) const;
  virtual void OnOwnBit(int param, int channel) = 0;
  virtual std::span<const FocusMove> FocusTable() const = 0;
  virtual void PaintOwn(ui::DC& dc) = 0;
  // The time knobs follow the sampling rate.
  virtual void RefreshTimes() = 0;
  virtual bool PaintsKeyInGroup() const { return true; }

  int Record(int byte) const;
  int X(int x) const { return m_nEditMode == DYNA_CHANNEL_LAYOUT ? x : x - m_Layout.editShift; }
  int Y(int y) const { return m_nTop + y; }
  bool OnPage() const;
  bool IsEditRecord() const { return m_nChannel < 0; }
  // After an edit of the edit record no echo comes: the section shows it at once.
  void AfterEdit(void (CCDynaSection::*refresh)());
  void RefreshOn();
  void RefreshLink();
  void RefreshKeySource();
  void RefreshKeyInName(int n);
  void RefreshMeters();
  void RefreshGraph();
  void RefreshAll();
  void ShowKnobValue(CCKnob& knob, const char* text, int position);
  void FrameRect3d(ui::DC& dc, const ui::Rect& r) const;
  void RestoreBackground(ui::DC& dc, const ui::Rect& r) const;

  CCChannelTitleBar m_TitleBar;
  CCButton m_btnOn;
  CCButton m_btnLibrary;
  std::array<CCLevelMeter, 2> m_mtrGr, m_mtrPre, m_mtrPost, m_mtrKeyIn;
  std::array<CCMeterStrip, 2> m_stpGr, m_stpLevel, m_stpLevelPopup, m_stpKeyIn;
  std::array<CCLabel, 8> m_lblMeter;
  std::array<CCLabel, 2> m_lblNumber;
  CCLabel m_lblType;
  CCDynaGraph m_Graph;
  CCLabel m_lblKeyIn, m_lblLink, m_lblSelect;
  CCButton m_btnLinkOn;
  std::array<CCButton, DYNA_KEY_SOURCES> m_btnKeySource;
  std::array<CCButton, KEY_IN_COUNT> m_btnKeySel;
  std::array<CCLabel, KEY_IN_COUNT + 1> m_lblKeySource;   // the fifth: the left channel's name
  ui::Window* m_pOwner = nullptr;
  int32_t m_nChannel = 0;
  int32_t m_nTop = 0;
  int32_t m_nEditMode = DYNA_CHANNEL_LAYOUT;
  bool m_bOutput = false;
  uint32_t m_nLevel = 0;
  bool m_bLeftCh = false;
  bool m_bModified = false;
  int32_t m_nFirst = 0;   // the first channel of the shown pair
  const DynaSectionLayout& m_Layout;
  // Frames painted by Paint.
  std::array<ui::Rect, 2> m_rcGroupA{}, m_rcGroupB{}, m_rcGroupC{};
  ui::Rect m_rcKeyArea, m_rcLink, m_rcSelect, m_rcLeftCh, m_rcType;
  std::array<ui::Rect, KEY_IN_COUNT> m_rcKeyIn{};

 private:
  void CreateTitleAndMeters();
  void CreateKeyInArea();
  void OpenKeyInSelect(int mode);
};

// The remembered Common Setup byte 48 (the console's rate), shared by both sections: the time
// knobs refresh when it changes.
int& DynaRememberedRate();
