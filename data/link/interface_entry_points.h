#pragma once
// The program-wide table of the bound interface-library exports. The loader fills it after a
// successful load and clears it when the library is unloaded; an entry is null when no
// library is loaded or the loaded kind lacks that export. Callers test an entry before use.
#include "iface/common/interface_contract.h"

struct InterfaceEntryPoints {
  InitInterfaceFn InitInterface = nullptr;
  CloseInterfaceFn CloseInterface = nullptr;
  MessageReceiveFn MessageReceive = nullptr;
  MessageSendFn MessageSend = nullptr;
  DpmMapRWFn DpmMapRW = nullptr;
  MeterBufSetFn MeterBufSet = nullptr;
  GetProductVerFn GetProductVer = nullptr;   // GetDLLProductVer or GetZEPProductVer
  ActiveSenseOnOffFn ActiveSenseOnOff = nullptr;
  LoopBackModeChangeFn LoopBackModeChange = nullptr;
  GetDLLFullPathNameFn GetDLLFullPathName = nullptr;
  SetCommSignalFn SetCommSignal = nullptr;
  UsbConnectOnOffFn UsbConnectOnOff = nullptr;
  GetCallBackCountFn GetCallBackCount = nullptr;
  // The serial library's diagnostics, for the interface information dialog.
  ZepValueFn GetActiveSenseOn = nullptr;
  ZepValueFn GetLoopBackModeOn = nullptr;
  ZepValueFn GetTxQueRdPos = nullptr;
  ZepValueFn GetTxQueWrPos = nullptr;
  ZepValueFn GetRxQueRdPos = nullptr;
  ZepValueFn GetRxQueWrPos = nullptr;
  ZepValueFn GetTxSendBufLen = nullptr;
  ZepValueFn GetRxRecvBufLen = nullptr;
  ZepValueFn GetTxQueSize = nullptr;
  ZepValueFn GetTxQueCnt = nullptr;
  ZepValueFn GetRxQueSize = nullptr;
  ZepValueFn GetRxQueCnt = nullptr;
  ZepClearFn ClearTxSendBufLen = nullptr;
  ZepClearFn ClearRxRecvBufLen = nullptr;
  ZepValueFn GetActiveSenseSendFlag = nullptr;
  ZepValueFn GetTxThreadPassageFlag = nullptr;
  ZepValueFn GetRxThreadPassageFlag = nullptr;
  ZepValueFn GetTxThreadLoopCnt = nullptr;
  ZepValueFn GetRxThreadLoopCnt = nullptr;
  ZepClearFn ClearTxThreadLoopCnt = nullptr;
  ZepClearFn ClearRxThreadLoopCnt = nullptr;
  ZepValueFn GetMessageSendCallCnt = nullptr;
  ZepClearFn ClearMessageSendCallCnt = nullptr;
  ZepThreadInfoFn GetTxThreadInfo = nullptr;
  ZepThreadInfoFn GetRxThreadInfo = nullptr;
  ZepThreadInfoFn GetLogThreadInfo = nullptr;
  ZepValueFn GetRXRdSemaLastCount = nullptr;
  ZepValueFn GetRXWtSemaLastCount = nullptr;
  ZepValueFn GetTXRdSemaLastCount = nullptr;
  ZepValueFn GetTXWtSemaLastCount = nullptr;
};

extern InterfaceEntryPoints gInterfaceEntryPoints;
