#pragma once
// CCChannelListSelect: a window of toggles that ticks a set of channels, buses or other
// items, each toggle a bit of the selection record. It shows one of four lists, one kind for
// every instance: the input ports patched to the 112 input channels in a scrolling table
// (kind 0), the input channels (1), the output buses (2), or the DCA groups, GEQs and effects
// (3). The copy pages use it for their destinations, the global paste for its sources.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/text/text_draw.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

enum ChannelListKind : int {
  CHANNEL_LIST_PORTS = 0,
  CHANNEL_LIST_INPUTS = 1,
  CHANNEL_LIST_OUTPUTS = 2,
  CHANNEL_LIST_GROUPS = 3,   // DCA, GEQ and EFFECT
};
enum ChannelListMode : int { CHANNEL_LIST_SOURCE = 0, CHANNEL_LIST_DESTINATION = 1 };

// The list kind every instance shows; 1 at start, and a value outside 0-3 reads as 1.
int& ChannelListKindWord();
int CurrentChannelListKind();
void ResetChannelListKind();

constexpr int CHANNEL_LIST_ITEMS = 106;
constexpr int CHANNEL_LIST_PORT_ROWS = 12;
constexpr int CHANNEL_LIST_CHANNELS = 112;
constexpr int CHANNEL_LIST_MAX_OFFSET = CHANNEL_LIST_CHANNELS - CHANNEL_LIST_PORT_ROWS;
constexpr int CHANNEL_LIST_NOTHING = 255;   // GetFirstSelected: nothing is selected
constexpr int CHANNEL_LIST_MORE = 0x80;     // GetFirstSelected: a second item is selected
// Relative control ids: item n at 1 + n, then the buttons and the port table.
constexpr int LIST_ID_ITEM = 1;
constexpr int LIST_ID_SET_ALL = 107;
constexpr int LIST_ID_CLEAR_ALL = 108;
constexpr int LIST_ID_CH_HEADER = 109;
constexpr int LIST_ID_ROW_LABEL = 110;
constexpr int LIST_ID_UNIT_HEADER = 122;
constexpr int LIST_ID_PORT = 123;
constexpr int LIST_ID_SCROLL = 135;
constexpr int LIST_ID_ALL = 136;
constexpr int LIST_ID_NONE = 137;
constexpr int CHANNEL_LIST_WIDTH = 303;
constexpr int CHANNEL_LIST_HEIGHT = 330;
constexpr int CHANNEL_LIST_PORT_BITMAP = 810;
// The all/none state of the port table.
enum PortSelectionState : uint8_t { PORTS_PARTIAL = 0, PORTS_ALL = 1, PORTS_NONE = 2 };

class CCChannelListSelect : public ui::Window {
 public:
  CCChannelListSelect();
  ~CCChannelListSelect() override;

  CCChannelListSelect* Create(int x, int y, ui::Window* parent, ui::UINT id, int mode);
  void SetListKind(int kind);
  void Reset();
  void EnableInputCopyTargets(int source);
  void EnableOutputCopyTargets(int source);
  void EnableInputMoveTargets(int source);
  void EnableOutputMoveTargets(int source);
  void SetLocked(bool locked);
  // The channel of the first selected item, | 0x80 when another one is selected; 255 for none.
  int GetFirstSelected(bool byPairs) const;
  // Kind 1: 12 channel bytes and the ST IN byte; kind 2: 6 MIX, 3 MATRIX and the STEREO byte.
  void GetSelectionBytes(uint8_t* destination) const;
  void ClearAll();
  void SetAll();
  void ToggleChannelItem(int n);
  bool IsPortSelectionUniform(bool all) const;
  int FocusChannel(int channel);
  int FocusOutputChannel(int channel);
  void FocusControl(int id);
  // The new absolute id, or -1 when the list has no move from `id`.
  int FocusUp(int id, bool shift);
  int FocusDown(int id, bool shift);
  int FocusLeft(int id, bool shift);
  int FocusRight(int id, bool shift);
  // Jump targets of the owner's page keys, as absolute ids (-1 for none).
  int GetBlockTopId(int id) const;
  int GetBlockBottomId(int id) const;
  int GetRowStartId(int id) const;
  int GetSideButtonId(int id) const;
  // Steps the focus through the port rows (12 with `page`); the new id, or -1.
  int OnDataWheel(bool up, bool page);

  const CCButton& Item(int n) const { return m_aItem[static_cast<size_t>(n)]; }
  const CCButton& SetAllButton() const { return m_SetAll; }
  const CCButton& ClearAllButton() const { return m_ClearAll; }
  const CCButton& PortButton(int row) const { return m_aPort[static_cast<size_t>(row)]; }
  const CCLabel& RowLabel(int row) const { return m_aRowLabel[static_cast<size_t>(row)]; }
  const CCButton& AllPortsButton() const { return m_AllPorts; }
  const CCButton& NoPortsButton() const { return m_NoPorts; }
  int Offset() const { return m_nOffset; }
  bool IsLocked() const { return m_bLocked; }
  int Kind() const { return CurrentChannelListKind(); }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnClick(ui::UINT id, ui::LPARAM value);
  void OnVScroll(int code, int position);
  void OnGeqLinkChange(int address, int bit);
  void ToggleItem(int n);
  void ShowItems(int kind);
  void ShowPortTable(bool show);
  void RebuildPortList();
  void ShowPortRows();
  void ScrollTo(int offset);
  int ItemBit(int n) const;
  void SetItemBit(int n, bool on);
  void SetItem(int n, bool on);
  void EnableItem(int n, bool enable);
  void EnableRange(int first, int end, bool enable);
  bool Visible(int relative) const;
  ui::Window* ByRelative(int relative);
  int Absolute(int relative) const { return relative < 0 ? -1 : static_cast<int>(m_nId) + relative; }
  int Relative(int id) const { return id - static_cast<int>(m_nId); }
  int FocusRelative(int relative);
  int Up(int r, bool shift);
  int Down(int r, bool shift);
  int Left(int r) const;
  int Right(int r) const;
  template <class Step>
  int Walk(int r, Step step) const;

  int m_nOffset = 0;
  std::array<bool, CHANNEL_LIST_CHANNELS> m_abPortOn{};
  std::array<std::array<char, 11>, CHANNEL_LIST_CHANNELS> m_aszPortName{};
  uint8_t m_byPortState = PORTS_NONE;
  ui::UINT m_nId = 0;
  int m_nMode = CHANNEL_LIST_DESTINATION;
  bool m_bLocked = false;
  std::array<CCButton, CHANNEL_LIST_ITEMS> m_aItem;
  CCButton m_SetAll;
  CCButton m_ClearAll;
  CCLabel m_ChHeader;
  std::array<CCLabel, CHANNEL_LIST_PORT_ROWS> m_aRowLabel;
  CCLabel m_UnitHeader;
  std::array<CCButton, CHANNEL_LIST_PORT_ROWS> m_aPort;
  CCScrollBar m_Scroll;
  ui::Bitmap m_PortPicture;
  CCButton m_AllPorts;
  CCButton m_NoPorts;
  CCTextDraw m_Title;
};
