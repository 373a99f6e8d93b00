#pragma once
// CZepInfoDlg: "ZEP Information", the serial interface library's queues, threads, counters,
// switches and transfer rates, refreshed by timers; it switches active sensing and chooses how
// the PC takes part in link traffic (SEND && RECEIVE, SEND ONLY, RECEIVE ONLY).
#include <cstdint>
#include <string>

#include "platform/ui/form_dialog.h"

class CSystemData;
class CMarovinView;

constexpr int ZEP_SWITCH_ID = 1104;
constexpr int ZEP_SEND_RECEIVE_ID = 1090;
constexpr int ZEP_SEND_ONLY_ID = 1091;
constexpr int ZEP_RECEIVE_ONLY_ID = 1092;
constexpr int ZEP_REFRESH_TIMER = 2000;
constexpr int ZEP_THREAD_TIMER = 2001;
constexpr int ZEP_TX_PASSAGE_TIMER = 2002;
constexpr int ZEP_RX_PASSAGE_TIMER = 2003;
constexpr int ZEP_RATE_TICKS = 20;   // refreshes between two rate readings (2 seconds)

// The fill of a slot queue: the write position less the read one, wrapped at the slot count.
uint32_t QueueFill(uint32_t write, uint32_t read, uint32_t slots);
// Bits per second from the bytes counted over the two seconds between rate readings.
uint32_t RateOverTwoSeconds(uint32_t bytes);

class CZepInfoDlg : public ui::FormDialog {
 public:
  CZepInfoDlg(CSystemData& sd, const CMarovinView& view);

  // Runs one refresh tick (what the 100 ms timer does).
  void Refresh() { OnRefreshTimer(); }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notification) override;
  void OnTimer(int id) override;
  void OnCancel() override { EndDialog(0); }

 private:
  void OnRefreshTimer();
  void ChooseCommOption(int id);
  void ShowNumber(int id, uint32_t value);
  void ShowSwitch(int id, uint32_t on);
  // One queue's positions, fill and semaphores.
  struct QueueFields {
    int read, write, fill, writeSema, readSema;
  };
  void ShowQueue(const QueueFields& ids, uint32_t (*read)(), uint32_t (*write)(), uint32_t (*writeSema)(),
                 uint32_t (*readSema)(), uint32_t slots);

  CSystemData& m_Store;
  const CMarovinView& m_View;
  uint32_t m_nTxSlots = 0;
  uint32_t m_nRxSlots = 0;
  int m_nRefreshCount = 0;
};
