#pragma once
// The CH COPY tabs of the input and output channel functions. One source channel (the
// console's selected channel) is copied, in the parameter groups the option panel picks, to
// the destinations the list picks (CH COPY), or moved to one destination, the channels in
// between shifting by one place or pair (CH MOVE). EXECUTE asks for confirmation; on OK the
// page sends one event and changes nothing itself: the console's echo redraws every screen.
// The two pages are twins; the output page differs where it says so.
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "platform/ui/window.h"
#include "screens/channel/copy/ch_copy_rules.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "sections/channel/ch_copy_option.h"
#include "sections/channel/channel_list_select.h"
#include "sections/support/channel_title_bar.h"

// The mode of each page (0 CH COPY, 1 CH MOVE) for the rest of the run: the function group
// builds the pages anew each time its function opens.
struct ChCopyModes {
  uint8_t gbyInChCopyMode = 0;
  uint8_t gbyOutChCopyMode = 0;
};
ChCopyModes& CopyPageModes();
void ResetCopyPageModes();

constexpr int CH_COPY_MODE = 0;
constexpr int CH_MOVE_MODE = 1;

enum ChCopyPageId : int {
  ID_CH_COPY_EXECUTE = 1224,
  ID_CH_COPY_MODE = 1225,
  ID_CH_MOVE_MODE = 1226,
  ID_WITHOUT_MIX_SEND = 1227,
  ID_WITH_MIX_SEND = 1228,
  ID_CH_COPY_TITLE = 1324,   // SEL + 1, pair button + 2
  ID_CH_COPY_SEL = 1325,
  ID_CH_COPY_PAIR = 1326,
  ID_CH_COPY_OPTION = 1424,   // its controls 1425-1488
  ID_CH_COPY_LIST = 1524,     // its controls 1525-1661
};

class CFChCopyPage : public ui::Window {
 public:
  ~CFChCopyPage() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  bool IsOutput() const { return m_bOutput; }
  int Source() const { return m_nSource; }
  bool SourcePaired() const { return m_bSourcePaired; }
  int Mode() const;
  CPDataCopy* Popup() const { return m_pPopup.get(); }
  const CCButton& Execute() const { return m_Execute; }
  const CCButton& ModeButton(int mode) const { return mode == CH_MOVE_MODE ? m_MoveMode : m_CopyMode; }
  const CCButton& WithoutMixSend() const { return m_WithoutMixSend; }
  const CCButton& WithMixSend() const { return m_WithMixSend; }
  CCChCopyOption& Options() { return m_Option; }
  CCChannelListSelect& List() { return m_List; }
  CCChannelTitleBar& TitleBar() { return m_TitleBar; }
  const ChCopyEventData& CopyEvent() const { return m_CopyEvent; }
  const ChMoveEventData& MoveEvent() const { return m_MoveEvent; }

  // The focus after `key` (0-3) from `focused`, or -1.
  int KeyTarget(int key, int focused, bool shift);

 protected:
  explicit CFChCopyPage(bool output);

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnControlClicked(ui::UINT id);
  void OnPopupResult(int result);
  void OnSelectedChannel(int channel);
  void OnPairingChanged(int side, int channel);
  void OnSceneChange(int address, int length);
  void OnKey(int key, bool shift);
  void SetSource(int channel);
  int SelectedChannel() const;
  void SetMode(int mode);
  void EnableTargets();
  bool CanExecute() const;
  void UpdateExecute() { m_Execute.SetEnable(CanExecute()); }
  void ExecuteCopy();
  void ExecuteMove();
  void OpenConfirmation(int kind, int source, bool sourcePair, int destination, bool destinationPair);
  void ChannelName(int channel, char* text) const;
  // Output page only.
  void UpdateMixSendChoice();
  void UpdateSendToggle();
  void UpdateDcaLcrToggles();
  void ChooseMixSend(bool with);
  int PanelKey(int key, int focused, bool shift);
  int ListKey(int key, int focused, bool shift);

  const bool m_bOutput;
  CCButton m_CopyMode;
  CCButton m_MoveMode;
  CCButton m_WithoutMixSend;
  CCButton m_WithMixSend;
  CCButton m_Execute;
  CCChannelTitleBar m_TitleBar;
  CCChCopyOption m_Option;
  CCChannelListSelect m_List;
  std::unique_ptr<CPDataCopy> m_pPopup;
  int m_nSource = 0;
  bool m_bSourcePaired = false;
  ChCopyEventData m_CopyEvent;
  ChMoveEventData m_MoveEvent;
  bool m_bMovePending = false;   // the open confirmation is a move's
};

class CFInChCopy : public CFChCopyPage {
 public:
  CFInChCopy() : CFChCopyPage(false) {}
};

class CFOutChCopy : public CFChCopyPage {
 public:
  CFOutChCopy() : CFChCopyPage(true) {}
};
