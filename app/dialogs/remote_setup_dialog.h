#pragma once
// CRemoteSetupDlg: "REMOTE CONTROL SETUP", the remote assignment settings (which local pairs,
// MIX block, matrix block, stereo bus and scene window the remote console's items stand for,
// its attenuator and EQ options and model), the link's ONLINE / OFFLINE state and
// RE-SYNCHRONIZE. Modeless: built on the first open, then shown and hidden; each change is
// written at once and marks what it affects for sending.
#include "platform/ui/form_dialog.h"

class CSystemData;

constexpr int REMOTE_SETUP_MACHINE_ID = 1148;
constexpr int REMOTE_SETUP_RESYNC_ID = 1123;
constexpr int REMOTE_SETUP_INDICATOR_ID = 1193;
constexpr int REMOTE_SETUP_AUX_LABEL_ID = 1147;
constexpr int REMOTE_SETUP_SCROLL_ID = 1145;
constexpr int REMOTE_SETUP_FIRST_ROW_LIST_ID = 1135;   // 1135-1144
constexpr int REMOTE_SETUP_SCENE_ID = 1146;
constexpr int REMOTE_SETUP_ATT_ID = 1154;
constexpr int REMOTE_SETUP_HA_GAIN_ID = 1174;
constexpr int REMOTE_SETUP_IN_EQ_LOW_ID = 1155;
constexpr int REMOTE_SETUP_IN_EQ_HPF_ID = 1175;
constexpr int REMOTE_SETUP_OUT_EQ_LOW_ID = 1156;
constexpr int REMOTE_SETUP_OUT_EQ_HIGH_ID = 1176;
constexpr int REMOTE_SETUP_EXIT_ID = 1157;
constexpr int REMOTE_SETUP_ROWS = 10;
constexpr int REMOTE_SETUP_LAST_TOP_ROW = 38;
// MIX ASSIGN blocks 0-5, MATRIX ASSIGN 0-2, STEREO A and B.
constexpr int kRemoteSetupMixIds[] = {1150, 1164, 1165, 1166, 1167, 1168};
constexpr int kRemoteSetupMatrixIds[] = {1152, 1170, 1171};
constexpr int kRemoteSetupStereoIds[] = {1153, 1173};
constexpr int kRemoteSetupRowLabelIds[REMOTE_SETUP_ROWS] = {1159, 1160, 1161, 1162, 1163, 1177, 1178, 1179, 1180, 1181};

class CRemoteSetupDlg : public ui::FormDialog {
 public:
  explicit CRemoteSetupDlg(CSystemData& sd);
  // The whole refresh other parts ask for: the indicator, the machine and pair mode, enables.
  void Refresh();
  int TopRow() const { return m_nTopRow; }
  bool ShowsOffline() const { return m_bShowsOffline; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notification) override;
  void OnScroll(int id, int code, int position) override;
  void OnCancel() override { OnExit(); }

 private:
  void FillPairLists();
  void ShowRowLabels();
  void ShowRowSelections();
  void ShowMixBlocks();
  void ShowSceneAssign();
  void DrawLinkIndicator();
  void AssignChannelPair(int pair, int row);
  void RefreshCueMaps();
  void OnReSynchronize();
  void OnExit();
  void SetTopRow(int top);

  CSystemData& m_Store;
  int m_nShownMachine = 0;
  int m_nTopRow = 0;
  int m_nShownPairMode = 0;
  bool m_bShowsOffline = false;
};

// The program's one dialog: opened on the first show, hidden on EXIT, deleted at exit.
void ShowRemoteSetupDialog(CSystemData& sd);
void HideRemoteSetupDialog();
void RefreshRemoteSetupDialog();
void DeleteRemoteSetupDialog();
CRemoteSetupDlg* CurrentRemoteSetupDialog();
