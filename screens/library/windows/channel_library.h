#pragma once
// CPChannelLibrary: what the INPUT and OUTPUT CHANNEL LIBRARY windows share. The preview is a
// whole channel strip in framed sections, shown only for an entry that holds data; a paired
// entry shows one side at a time ("L"/"R"). Its slots of sends scroll two by two, its delay
// moves both sides with DELAY GANG, and the EQ and dynamics graphs open the full parameter
// popups on the edit buffer. RECALL is enabled by the window: an entry fits a channel only
// when their pairing (and the output's kind) match.
#include <array>
#include <memory>
#include <vector>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "controls/values/scroll_bar.h"
#include "screens/library/library_window.h"
#include "screens/library/windows/library_focus_table.h"

// The pending operations beyond the frame's: a parameter popup is open.
enum ChannelLibraryOp : int {
  CHANNEL_LIBRARY_OP_EQ = 4,
  CHANNEL_LIBRARY_OP_GATE = 5,   // the input's gate; the output's compressor uses it too
  CHANNEL_LIBRARY_OP_COMP = 6,
};

constexpr ui::UINT CHANNEL_LIBRARY_LEFT_ID = 2049;
constexpr ui::UINT CHANNEL_LIBRARY_RIGHT_ID = 2050;
constexpr ui::UINT CHANNEL_LIBRARY_PAIR_ID = 2051;
constexpr ui::UINT CHANNEL_LIBRARY_EQ_GRAPH_ID = 2052;

// What tells the two windows apart beyond the frame's layout.
struct ChannelLibrarySide {
  int selectedByte;   // Console Setup: the selected input or output channel
  int delayKind;
  int delayLimit;
  int delayOn, delayGang, delay, delaySecond, paired;   // record offsets
  int scrollMax;
  ui::UINT scrollId;
};

// One slot of the sends: its bus number and name, the caption, the knob and its "dB" label.
struct ChannelLibrarySlot {
  CCLabel number, name, caption, db;
  CCKnob knob;
};

class CPChannelLibrary : public CPLibraryWindow {
 public:
  ~CPChannelLibrary() override;

  int ShownSide() const { return m_nSide; }
  bool HasData() const { return m_bHasData; }
  int Target() const { return m_nTarget; }
  int FirstSlot() const { return m_nFirst; }
  // The edit buffer's byte at a whole-record offset.
  uint8_t& At(int recordOffset) { return EditBuffer()[static_cast<size_t>(recordOffset) - kLibraryBodyAt]; }
  int Word(int recordOffset) { return At(recordOffset) << 8 | At(recordOffset + 1); }
  void SetWord(int recordOffset, int value);
  bool IsPairedEntry() { return At(m_Side.paired) != 0; }
  // The shown side's field of a pair of fields (first at `first`, second at `second`).
  uint8_t& SideByte(int first, int second, int side) { return At(side == 0 ? first : second); }
  int Delay(int side) { return Word(side == 0 ? m_Side.delay : m_Side.delaySecond); }
  // The selected channel of the window's side (Console Setup).
  int SelectedChannel() const;
  CCScrollBar& ScrollBar() { return m_Scroll; }
  CCLabel& OriginLabel() { return m_lblOrigin; }
  CCButton& SideButton(int side) { return side == 0 ? m_btnLeft : m_btnRight; }
  ui::Window* ParameterPopup() { return m_pPopup.get(); }
  virtual bool CanRecallTo(int channel) = 0;
  // A delay knob value in the current scale: the shown side's delay, and with DELAY GANG on a
  // paired entry the other side's by the same difference, both within 0..limit.
  void SetDelay(int knobValue);

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  CPChannelLibrary(const LibraryWindowLayout& layout, const ChannelLibrarySide& side, int channel);

  void LoadSelectedRecord() override;
  void ShowPreview() override;
  void ReadCurrentData() override;
  void RecallEditBuffer() override;
  int FocusFromPanel(int leaveCode) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;

  // ---- What a side adds ----------------------------------------------------------------------
  virtual bool EntryHasData() = 0;
  virtual void ReadChannel(int channel) = 0;
  virtual void Recall() = 0;
  virtual void ShowSections(bool shown) = 0;
  virtual void DrawPreview() = 0;
  virtual void ShowShownDelay() = 0;
  virtual void ResetDelayRange() = 0;
  virtual bool OnPreviewClick(ui::UINT id, int state) = 0;
  virtual bool OnPreviewValue(ui::UINT id, int value) = 0;
  virtual void OnFader(int value) = 0;
  virtual void OpenGraphPopup(ui::UINT graph) = 0;
  // The open popup's values back into the edit buffer.
  virtual void TakePopupValues() = 0;
  virtual void OnSlotsScrolled() = 0;
  virtual bool IsGraph(ui::UINT id) const = 0;
  // The neighbours of the preview's controls; a side may fit a move first.
  virtual ui::UINT Neighbour(ui::UINT focus, int key) const = 0;
  virtual ui::UINT FitMove(ui::UINT target, ui::UINT /*from*/, int /*key*/) { return target; }
  virtual ui::UINT PanelLeaveTarget(bool upper) const = 0;

  // The entry head, with "L", "R" and the pairing button; sections as framed group panels.
  void CreateHead(ui::Point origin);
  void ShowHead(const char* text, ui::COLORREF colour, bool sideButtons, bool pairButton);
  CCGroupPanel& MakeSection(CCGroupPanel& group, const char* title, const ui::Rect& rect);
  CCLabel& MakeCaption(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent);
  CCButton& MakeToggle(CCButton& button, const char* text, const ui::Rect& rect, ui::Window* parent, ui::UINT id);
  void ShowOnButton(CCButton& button, bool on, const char* onText = "ON", const char* offText = "OFF");
  void CreateSlot(ChannelLibrarySlot& slot, ui::Window* parent, ui::Point at, ui::UINT knobId);
  // The slot's bus number (from 1) and the name of bus `nameIndex`; the send byte on its knob,
  // a pan byte as its pan and text, a level in dB. True for a pan byte.
  void ShowSlotHead(ChannelLibrarySlot& slot, int bus, int nameIndex);
  bool ShowSendByte(CCKnob& knob, uint8_t byte, int levelScale);
  // A pan slot turns 0-126 between L63 and R63, a level slot 0-127 from minus infinity to +10.
  void SetSlotRange(ChannelLibrarySlot& slot, bool pan);
  // The INITIAL entry's pairing map and send pans of every even bus from the console's pairing
  // (buses from `firstOutput`): hard left and right onto a paired target, centre otherwise,
  // none to an unpaired bus.
  void FitPairedSends(int pairingAt, int sends, int sendsSecond, int count, int firstOutput, bool targetPaired);
  // A running popup on the edit buffer, answered on WMU_POPUP_RESULT while `op` is pending.
  void RunParameterPopup(std::unique_ptr<CPBase> popup, int op);
  // A preview edit: the edited mark, APPLY EDIT and the idle time.
  void Edited();
  void RefreshRecallEnable();
  bool Preview() const;
  // The selected entry's status as the list shows it.
  int EntryStatus();
  // A recall that is not in preview and has tracking on for the target: the tracking offset
  // cleared unless OFFSET LOCK is on, and the tracking byte := the recalled fader level.
  void WriteTracking(int bitAddress, int bit, int offsetAddress, int levelAddress, bool pairWord, int level);

  ChannelLibrarySide m_Side;
  int m_nTarget;
  int m_nSide = 0;
  int m_nFirst = 0;
  bool m_bHasData = false;
  CCScrollBar m_Scroll;

 private:
  void OnVScroll(int code, int position);
  void OnPopupResult(int result);
  void OnKeyMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void OnPairingChanged(int side, int channel);
  void OnCommonSetup(int address, int length);
  bool Usable(ui::UINT id);

  CCGroupPanel m_grpHead;
  CCLabel m_lblOrigin;
  CCButton m_btnLeft;
  CCButton m_btnRight;
  CCPairButton m_btnPair;
  std::unique_ptr<CPBase> m_pPopup;
};
