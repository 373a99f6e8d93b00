#pragma once
// COptionDlg: the "Option" dialog: the communication port (a serial port, typed by its path
// if need be, or a USB-MIDI device), the meter request switch, the remote control link's MIDI
// ports and the initialisation of the PC's memories. It hands back what changed; the data
// store applies it.
#include <string>

#include "data/store/startup_hooks.h"
#include "platform/ui/form_dialog.h"

class CSystemData;

constexpr int OPTION_PORT_ID = 1008;
constexpr int OPTION_METER_ON_ID = 1019;
constexpr int OPTION_METER_OFF_ID = 1020;
constexpr int OPTION_REMOTE_OUT_ID = 1121;
constexpr int OPTION_REMOTE_IN_ID = 1122;
constexpr int OPTION_INIT_ALL_ID = 1013;
constexpr int OPTION_INIT_CURRENT_ID = 1016;
constexpr int OPTION_OK_ID = 1014;
constexpr int OPTION_CANCEL_ID = 1015;
constexpr int OPTION_DEVICE_TIMER = 1000;
constexpr int OPTION_DEVICE_TIMER_MS = 2000;

class COptionDlg : public ui::FormDialog {
 public:
  explicit COptionDlg(CSystemData& sd);
  const OptionDialogResult& Result() const { return m_Result; }
  const std::string& PortName() const { return m_strPortName; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notification) override;
  void OnTimer(int id) override;
  void OnCancel() override;

 private:
  bool PortChoosable() const;
  void FillPortList();
  void ChoosePort(int index);
  void FillRemoteList(int id, const std::vector<std::string>& names, const std::string& stored, int& index);
  void InitializeMemories(bool all);
  void OnOk();

  CSystemData& m_Store;
  OptionDialogResult m_Result;
  int m_nPortIndex = -1;
  int m_nPortIndexAtOpening = -1;
  int m_nMeterAtOpening = 0;
  int m_nIntervalAtOpening = 0;
  int m_nMidiCount = 0;
  std::string m_strPortName;
  bool m_bTyped = false;
  static void RemoteDeviceLists(std::vector<std::string>& out, std::vector<std::string>& in);
  std::vector<std::string> m_RemoteOut;
  std::vector<std::string> m_RemoteIn;
  int m_nRemoteOut = 0;
  int m_nRemoteIn = 0;
};
