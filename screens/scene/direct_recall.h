#pragma once
// CFDirectRecall: the DIRECT RECALL page of the SCENE function. Whether the console's twelve
// scene keys recall scenes or act as mute masters (MODE, Console Setup byte 124), and which
// scene each key recalls (the key list, Common Setup words 0-22, 65535 unassigned), chosen
// from the list of the 1000 scene memories. Both follow the console's echo only.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

constexpr ui::UINT DR_MODE_PANEL_ID = 1537;
constexpr ui::UINT DR_DIRECT_RECALL_ID = 1538;
constexpr ui::UINT DR_MUTE_MASTER_ID = 1539;
constexpr ui::UINT DR_ASSIGN_LABEL_ID = 1540;
constexpr ui::UINT DR_SCENE_LABEL_ID = 1541;
constexpr ui::UINT DR_SCENE_LIST_ID = 1554;
constexpr ui::UINT DR_SCENE_BAR_ID = 1555;
constexpr ui::UINT DR_ASSIGN_ID = 1582;
constexpr ui::UINT DR_NO_ASSIGN_ID = 1584;
constexpr ui::UINT DR_KEY_LIST_ID = 1585;

constexpr int DIRECT_RECALL_KEYS = 12;

// The list positions the page comes back to, for the rest of the run.
struct DirectRecallMemory {
  int sceneRow = 0;
  int sceneTop = 0;
  int keyRow = 0;
};
DirectRecallMemory& DirectRecallPositions();

class CFDirectRecall : public ui::Window {
 public:
  CFDirectRecall();
  ~CFDirectRecall() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCList& KeyList() { return m_KeyList; }
  CCList& SceneList() { return m_SceneList; }
  CCButton& Assign() { return m_Assign; }
  CCButton& ModeButton(bool muteMaster) { return muteMaster ? m_MuteMaster : m_DirectRecall; }

 private:
  int OnCreate();
  void OnPageRefresh();
  void FillSceneRows();
  void SetKeyRow(int key, bool rebuilt);
  void ShowMode();
  void RefreshAssign();
  void OnClicked(ui::UINT id, int state);
  void OnListSelect(ui::UINT id, int row);
  void OnCommonSetup(int address, int length);
  void OnKey(int key, bool shift);
  void Focus(ui::UINT id);
  bool Exists(ui::UINT id) const;

  CCGroupPanel m_ModePanel;
  CCButton m_DirectRecall;
  CCButton m_MuteMaster;
  CCLabel m_AssignLabel;
  CCLabel m_SceneLabel;
  CCList m_KeyList;
  CCList m_SceneList;
  CCButton m_Assign;
  CCButton m_NoAssign;
};
