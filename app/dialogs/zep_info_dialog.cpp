/*
 * Displays live counters of the communication interface in a form and lets the user switch active
 * sensing and the send/receive option. The form is generated from a table of groups, and the item
 * ids in that table are what the timer handlers later use to fill in values. OnInitDialog reads
 * the values that are shown once, including the queue slot counts needed for later fill
 * calculations, and then starts four timers. OnTimer sends each tick to its own set of fields. The
 * interface is reached through function pointers that may be null, so reads go through Call, which
 * yields 0 for a missing one. Choosing a radio button writes the option into the shared
 * CSystemData.
 */
#include "app/dialogs/zep_info_dialog.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/view/marovin_view.h"
#include "data/link/interface_entry_points.h"
#include "data/store/system_data.h"

namespace {

// The value fields, by id.
constexpr int kVersion = 1073, kActiveSense = 1068, kLoopBack = 1069, kSenseSent = 1082, kTxPassage = 1083,
              kRxPassage = 1084, kTxLoops = 1085, kRxLoops = 1086;
constexpr int kRxCount = 1079, kRxSize = 1075, kRxWrite = 1067, kRxRead = 1066, kRxWriteSema = 1088, kRxReadSema = 1078,
              kRxFill = 1071, kRxRate = 1072;
constexpr int kTxCount = 1081, kTxSize = 1080, kTxWrite = 1065, kTxRead = 1064, kTxWriteSema = 1102, kTxReadSema = 1089,
              kTxFill = 1070, kTxRate = 1074;
// Each constant is the first of three consecutive ids: 1093 to 1095, 1096 to 1098 and 1099 to
// 1101. The next id, 1102, is already kTxWriteSema, so the last run cannot grow.
constexpr int kTxThreadInfo = 1093, kRxThreadInfo = 1096, kLogThreadInfo = 1099;   // + 0 Tx, 1 Rx, 2 Log
constexpr int kSenseTimeout = 1076, kSenseLastTick = 1077, kSendCalls = 1087;
// Eight bits per byte divided by two seconds. The factor is right as long as ZEP_RATE_TICKS
// refreshes of kRefreshMs last two seconds, which means 20 ticks of 100 ms.
constexpr int kBitsPerByteOverTwoSeconds = 4;
constexpr int kRefreshMs = 100, kThreadMs = 50, kPassageMs = 1;

struct Row {
  const char* label;
  int id;
};
struct Group {
  const char* title;
  std::vector<Row> rows;
};

// Each group is a box of label and value rows; three columns of boxes.
ui::FormTemplate ZepTemplate() {
  using K = ui::FormItemKind;
  // The outer array runs from left to right and the groups in it from top to bottom, so this order
  // is the layout. Of the two rows labelled "semaphore" in a queue group, the first is the write
  // side and the second the read side.
  const std::array<std::vector<Group>, 3> columns = {{
      {{"Common",
        {{"DLL Version", kVersion}, {"Active Sense Sw", kActiveSense}, {"LoopBack Mode", kLoopBack},
         {"ActiveSense Sent", kSenseSent}, {"TX Thread Passage Ptr", kTxPassage}, {"RX Thread Passage Ptr", kRxPassage},
         {"Tx Thread Cnt", kTxLoops}, {"RX Thread Cnt", kRxLoops}}},
       {"PC Information", {{"Active Sense Timeout", kSenseTimeout}, {"Active Sense Last Tick", kSenseLastTick},
                           {"MessageSend Cnt", kSendCalls}}}},
      {{"Rx Que Info",
        {{"Que Cnt", kRxCount}, {"Que Size", kRxSize}, {"Write Ptr", kRxWrite}, {"Read Ptr", kRxRead},
         {"semaphore", kRxWriteSema}, {"semaphore", kRxReadSema}, {"Write Ptr - Read Ptr", kRxFill}, {"BPS Rate [bps]", kRxRate}}},
       {"Tx Thread Info", {{"Tx", kTxThreadInfo}, {"Rx", kTxThreadInfo + 1}, {"Log", kTxThreadInfo + 2}}}},
      {{"Tx Que Info",
        {{"Que Cnt", kTxCount}, {"Que Size", kTxSize}, {"Write Ptr", kTxWrite}, {"Read Ptr", kTxRead},
         {"semaphore", kTxWriteSema}, {"semaphore", kTxReadSema}, {"Write Ptr - Read Ptr", kTxFill}, {"BPS Rate [bps]", kTxRate}}},
       {"Rx Thread Info", {{"Tx", kRxThreadInfo}, {"Rx", kRxThreadInfo + 1}, {"Log", kRxThreadInfo + 2}}},
       {"Log Thread Info", {{"Tx", kLogThreadInfo}, {"Rx", kLogThreadInfo + 1}, {"Log", kLogThreadInfo + 2}}}},
  }};
  // The columns must fit the form's width of 419: the third starts at 4 + 2 * 138 = 280 and ends
  // at 416.
  constexpr int kColumnWidth = 136, kRowHeight = 10, kGroupGap = 4, kLabelWidth = 84;
  ui::FormTemplate t{"ZEP Information", {419, 222}, "Arial", 9, {}};
  for (size_t c = 0; c < columns.size(); ++c) {
    const int x = 4 + static_cast<int>(c) * (kColumnWidth + 2);
    int y = 4;
    for (const Group& group : columns[c]) {
      // Eight rows give a height of 12 + 80 = 92, so the first box spans 4 to 96 and the next one
      // starts at 100.
      const int height = 12 + kRowHeight * static_cast<int>(group.rows.size());
      t.items.push_back({K::GroupBox, group.title, {x, y, x + kColumnWidth, y + height}});
      int rowY = y + 10;
      for (const Row& row : group.rows) {
        t.items.push_back({K::Static, row.label, {x + 4, rowY, x + 4 + kLabelWidth, rowY + 8}});
        t.items.push_back({K::Static, "", {x + 6 + kLabelWidth, rowY, x + kColumnWidth - 4, rowY + 8}, row.id});
        rowY += kRowHeight;
      }
      y += height + kGroupGap;
    }
  }
  t.items.push_back({K::Button, "SW", {110, 16, 136, 26}, ZEP_SWITCH_ID});
  // Placed by fixed coordinates, unlike the boxes above. The first column's groups end at 142, so
  // about two more rows fit before they reach this box at 168.
  t.items.push_back({K::GroupBox, "PC Comm Option", {4, 168, 140, 216}});
  t.items.push_back({K::Radio, "SEND && RECEIVE", {10, 178, 136, 188}, ZEP_SEND_RECEIVE_ID});
  t.items.push_back({K::Radio, "SEND ONLY", {10, 190, 136, 200}, ZEP_SEND_ONLY_ID});
  t.items.push_back({K::Radio, "RECEIVE ONLY", {10, 202, 136, 212}, ZEP_RECEIVE_ONLY_ID});
  return t;
}

// A missing entry point reads as 0, so the form still works with an interface that lacks some
// functions. The overload is picked by the pointer type, and the one for clearing does nothing on
// null.
uint32_t Call(ZepValueFn fn) { return fn ? fn() : 0; }
void Call(ZepClearFn fn) {
  if (fn) fn();
}

}  // namespace

// Number of occupied slots in a ring. With 8 slots, write 6 and read 2 give 4; once write has
// wrapped to 2 and read is at 6, the result is 2 + 8 - 6 = 4. Equal positions count as empty.
uint32_t QueueFill(uint32_t write, uint32_t read, uint32_t slots) { return write < read ? write + slots - read : write - read; }

// For example, 1000 bytes counted over the two seconds give 4000 bits per second.
uint32_t RateOverTwoSeconds(uint32_t bytes) { return bytes * kBitsPerByteOverTwoSeconds; }

CZepInfoDlg::CZepInfoDlg(CSystemData& sd, const CMarovinView& view) : ui::FormDialog(ZepTemplate()), m_Store(sd), m_View(view) {}

// The cast makes values from 0x80000000 upwards appear negative, so 0xFFFFFFFF is shown as -1.
void CZepInfoDlg::ShowNumber(int id, uint32_t value) { SetItemText(id, std::to_string(static_cast<int>(value))); }

void CZepInfoDlg::ShowSwitch(int id, uint32_t on) { SetItemText(id, on ? "ON" : "OFF"); }

bool CZepInfoDlg::OnInitDialog() {
  const InterfaceEntryPoints& zep = gInterfaceEntryPoints;
  Call(zep.ClearTxSendBufLen);
  Call(zep.ClearRxRecvBufLen);
  char version[64] = "";
  if (zep.GetProductVer) zep.GetProductVer(version);
  SetItemText(kVersion, version);
  // The slot counts are kept because each refresh passes them to QueueFill; they are not read
  // again while the form is open.
  m_nRxSlots = Call(zep.GetRxQueCnt);
  m_nTxSlots = Call(zep.GetTxQueCnt);
  ShowNumber(kRxCount, m_nRxSlots);
  ShowNumber(kRxSize, Call(zep.GetRxQueSize));
  ShowNumber(kTxCount, m_nTxSlots);
  ShowNumber(kTxSize, Call(zep.GetTxQueSize));
  // The line-open flag takes precedence over send-only. Receive-only is the fallback, so it is
  // also checked when none of the flags is set.
  const int option = m_Store.m_bLineOpen ? ZEP_SEND_RECEIVE_ID : m_Store.m_bSendOnly ? ZEP_SEND_ONLY_ID : ZEP_RECEIVE_ONLY_ID;
  CheckItem(option, true);
  m_nRefreshCount = 0;
  // Cleared again so that the first rate leaves out bytes counted while the fields above were
  // being filled.
  Call(zep.ClearTxSendBufLen);
  Call(zep.ClearRxRecvBufLen);
  StartTimer(ZEP_REFRESH_TIMER, kRefreshMs);
  StartTimer(ZEP_THREAD_TIMER, kThreadMs);
  StartTimer(ZEP_TX_PASSAGE_TIMER, kPassageMs);
  StartTimer(ZEP_RX_PASSAGE_TIMER, kPassageMs);
  return true;
}

void CZepInfoDlg::ShowQueue(const QueueFields& ids, ZepValueFn read, ZepValueFn write, ZepValueFn writeSema,
                            ZepValueFn readSema, uint32_t slots) {
  // Both positions are read once and then reused, so the fill shown agrees with the two positions
  // shown beside it.
  const uint32_t r = Call(read), w = Call(write);
  ShowNumber(ids.read, r);
  ShowNumber(ids.write, w);
  ShowNumber(ids.fill, QueueFill(w, r, slots));
  ShowNumber(ids.writeSema, Call(writeSema));
  ShowNumber(ids.readSema, Call(readSema));
}

void CZepInfoDlg::OnRefreshTimer() {
  const InterfaceEntryPoints& zep = gInterfaceEntryPoints;
  ShowSwitch(kActiveSense, Call(zep.GetActiveSenseOn));
  ShowSwitch(kLoopBack, Call(zep.GetLoopBackModeOn));
  ShowNumber(kTxLoops, Call(zep.GetTxThreadLoopCnt));
  ShowNumber(kRxLoops, Call(zep.GetRxThreadLoopCnt));
  // The ids follow the order read, write, fill, write semaphore, read semaphore. The functions
  // share one type, so a swapped pair would compile and put values under the wrong labels.
  ShowQueue({kTxRead, kTxWrite, kTxFill, kTxWriteSema, kTxReadSema}, zep.GetTxQueRdPos, zep.GetTxQueWrPos,
            zep.GetTXWtSemaLastCount, zep.GetTXRdSemaLastCount, m_nTxSlots);
  ShowQueue({kRxRead, kRxWrite, kRxFill, kRxWriteSema, kRxReadSema}, zep.GetRxQueRdPos, zep.GetRxQueWrPos,
            zep.GetRXWtSemaLastCount, zep.GetRXRdSemaLastCount, m_nRxSlots);
  // Nothing in the program keeps the last active-sense tick: a live link shows 0.
  const bool alive = m_View.LinkStateCopy() != 0;
  // Both fields depend on the link state alone: ON for any nonzero state, OFF and a blank tick
  // when it is zero.
  ShowSwitch(kSenseTimeout, alive);
  SetItemText(kSenseLastTick, alive ? "0" : " ");
  // Counts refreshes up to ZEP_RATE_TICKS, then shows both rates and starts a new period. The byte
  // counters must be read before they are cleared, or the rates would show 0.
  if (++m_nRefreshCount >= ZEP_RATE_TICKS) {
    m_nRefreshCount = 0;
    ShowNumber(kTxRate, RateOverTwoSeconds(Call(zep.GetTxSendBufLen)));
    ShowNumber(kRxRate, RateOverTwoSeconds(Call(zep.GetRxRecvBufLen)));
    Call(zep.ClearTxSendBufLen);
    Call(zep.ClearRxRecvBufLen);
  }
  ShowNumber(kSendCalls, Call(zep.GetMessageSendCallCnt));
}

void CZepInfoDlg::OnTimer(int id) {
  const InterfaceEntryPoints& zep = gInterfaceEntryPoints;
  switch (id) {
    case ZEP_REFRESH_TIMER: OnRefreshTimer(); return;
    case ZEP_THREAD_TIMER: {
      ShowSwitch(kSenseSent, Call(zep.GetActiveSenseSendFlag));
      const std::array<std::pair<ZepThreadInfoFn, int>, 3> threads = {
          {{zep.GetTxThreadInfo, kTxThreadInfo}, {zep.GetRxThreadInfo, kRxThreadInfo}, {zep.GetLogThreadInfo, kLogThreadInfo}}};
      for (const auto& [fn, first] : threads) {
        // Zeroed for each thread, so a missing function shows three zeros and not the steps of the
        // thread before it.
        ZepThreadInfo info{};
        if (fn) fn(&info);
        ShowNumber(first, info.txStep);
        ShowNumber(first + 1, info.rxStep);
        ShowNumber(first + 2, info.logStep);
      }
      return;
    }
    case ZEP_TX_PASSAGE_TIMER: ShowNumber(kTxPassage, Call(zep.GetTxThreadPassageFlag)); return;
    case ZEP_RX_PASSAGE_TIMER: ShowNumber(kRxPassage, Call(zep.GetRxThreadPassageFlag)); return;
    default: return;
  }
}

// Sets one of the three flags and clears the other two, so the options stay exclusive. The
// communication test is switched on for send-only and off for the other choices.
void CZepInfoDlg::ChooseCommOption(int id) {
  CSystemData& sd = m_Store;
  sd.m_bLineOpen = id == ZEP_SEND_RECEIVE_ID ? 1 : 0;
  sd.m_bSendOnly = id == ZEP_SEND_ONLY_ID ? 1 : 0;
  sd.m_bReceiveOnly = id == ZEP_RECEIVE_ONLY_ID ? 1 : 0;
  sd.SetCommTest(id == ZEP_SEND_ONLY_ID ? 1 : 0);
}

void CZepInfoDlg::OnCommand(int id, int notification) {
  if (notification != ui::FORM_CLICKED) return;
  switch (id) {
    case ZEP_SEND_RECEIVE_ID:
    case ZEP_SEND_ONLY_ID:
    case ZEP_RECEIVE_ONLY_ID: ChooseCommOption(id); return;
    case ZEP_SWITCH_ID:
      // Both pointers are tested here instead of using Call: a missing getter would read as 0, and
      // the button could then only switch on. The ON/OFF field follows at the next refresh tick.
      if (gInterfaceEntryPoints.ActiveSenseOnOff && gInterfaceEntryPoints.GetActiveSenseOn)
        gInterfaceEntryPoints.ActiveSenseOnOff(gInterfaceEntryPoints.GetActiveSenseOn() ? 0 : 1);
      return;
    default: return;
  }
}
