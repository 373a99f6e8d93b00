#pragma once
// CFGlobalPaste: the GLOBAL PASTE page of the SCENE function. The user chooses a paste
// category, its parameter groups, the channels, ports or items, the send destinations and a
// range of destination scenes; PASTE carries those settings of the current scene into every
// stored scene of the range (and into the linked library entries), UNDO takes the last paste
// back. The choices live in the selection record and outlast the page.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/message_popup.h"
#include "controls/text/label.h"
#include "controls/text/text_draw.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "sections/channel/channel_list_select.h"
#include "sections/scene/scene_list_panel.h"

constexpr ui::UINT GP_CATEGORY_FIRST_ID = 1536;
constexpr ui::UINT GP_CURRENT_SCENE_ID = 1540;
constexpr ui::UINT GP_GROUP_FIRST_ID = 1542;
constexpr ui::UINT GP_DESTINATION_FIRST_ID = 1557;
constexpr ui::UINT GP_HOLD_ID = 1605;
constexpr ui::UINT GP_PASTE_ID = 1606;
constexpr ui::UINT GP_UNDO_ID = 1607;
constexpr ui::UINT GP_CHANNEL_LIST_ID = 1792;
constexpr ui::UINT GP_SCENE_PANEL_ID = 2048;
constexpr int GP_BACKGROUND_BITMAP = 809;
constexpr int GP_GROUPS = 15;
constexpr int GP_DESTINATIONS = 48;
constexpr int GP_CATEGORIES = 4;

// The category the page shows, for the rest of the run (INPUT at start).
int& GlobalPasteCategory();

class CGlobalPaste;

class CFGlobalPaste : public ui::Window {
 public:
  CFGlobalPaste();
  ~CFGlobalPaste() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCButton& CategoryButton(int n) { return m_aCategory[size_t(n)]; }
  CCButton& GroupButton(int n) { return m_aGroup[size_t(n)]; }
  CCButton& DestinationButton(int n) { return m_aDestination[size_t(n)]; }
  CCButton& HoldButton() { return m_Hold; }
  CCButton& PasteButton() { return m_Paste; }
  CCButton& UndoButton() { return m_Undo; }
  CCChannelListSelect& ChannelList() { return m_ChannelList; }
  CCSceneListPanel& ScenePanel() { return m_ScenePanel; }
  CPMessage* Confirmation() { return m_pConfirm.get(); }
  CPMessage* ResultBox() { return m_pResult.get(); }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void FullRefresh();
  void LayoutCategory();
  void OnClicked(ui::UINT id);
  void OnGroupClick(int n);
  void ToggleDestination(int i);
  void ApplySurroundRule();
  void OnPairingChanged(bool output, int c);
  void OpenConfirmation(int mode);
  void RunConfirmed();
  void ShowResult(int code, int keptTcEvent);
  void OnPopupResult(int result);
  void EnablePaste();
  void EnableUndo();
  void EnableHold();
  bool PasteAllowed() const;
  bool Idle() const;
  int Side() const;

  // Keys and the data wheel: the control a cursor key moves the focus to, -1 for none.
  void OnKey(int key, bool shift);
  void OnJog(int steps, bool shift);
  void OnSelectedChannel(bool output, int channel);
  int KeyTarget(int key, int id, bool shift);
  int CategoryMove(int c, int key);
  int GroupMove(int n, int key, bool shift);
  int DestinationMove(int i, int key, bool shift);
  int ButtonMove(int id, int key);
  int ChannelListMove(int id, int key, bool shift);
  int ScenePanelMove(int id, int key, bool shift);
  int ChannelListEntry(int category);
  int ChannelListSide(int y);
  int NextGroup(int n, int direction);
  int NearestGroup(int y);
  int NearestInHeight(int y, int first, int last, int step);
  int PasteLeft();
  int CentreY(int id);
  bool Shown(int id);
  void FocusTo(int id);
  CPMessage* OpenPopup() const;

  CCGroupPanel m_ModePanel;
  std::array<CCButton, GP_CATEGORIES> m_aCategory;
  CCLabel m_CurrentScene;
  ui::Bitmap m_Background;
  std::array<CCButton, GP_GROUPS> m_aGroup;
  std::array<CCButton, GP_DESTINATIONS> m_aDestination;
  CCButton m_Hold;
  CCButton m_Paste;
  CCButton m_Undo;
  CCTextDraw m_Caption;
  CCChannelListSelect m_ChannelList;
  CCSceneListPanel m_ScenePanel;
  std::unique_ptr<CPMessage> m_pConfirm;
  std::unique_ptr<CPMessage> m_pResult;
  std::unique_ptr<CGlobalPaste> m_pEngine;
  int m_nMode = 0;
};
