#ifndef VX4E_IFACE_INTERFACE_CONTRACT_H
#define VX4E_IFACE_INTERFACE_CONTRACT_H
/*
 * The exports of an interface library, as the program binds them by name with dlsym.
 *
 * One header for both sides so the loader and the two libraries cannot drift apart: each
 * export has a function-pointer type (for the loader's table) and a declaration (for the
 * library that defines it). Plain C types only; nothing here depends on the rest of the
 * program.
 *
 * The unit that crosses is one link message: a count byte followed by that many bytes
 * (type, destination, source, address high, address low, data...). Buffers are only read
 * or filled during a call; nothing allocated on one side is freed on the other.
 */
#include <stdint.h>

#if defined(VX4E_IFACE_BUILDING_LIBRARY)
#define VX4E_IFACE_EXPORT __attribute__((visibility("default")))
#else
#define VX4E_IFACE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Sizes at the boundary. */
enum {
  VX4E_MESSAGE_MAX = 256,         /* a message with its count byte */
  VX4E_RECEIVE_BUFFER_MIN = 258,  /* a caller's MessageReceive buffer: message + sequence number */
  VX4E_VERSION_BUFFER_MIN = 64,   /* buffer of the product-version getters */
  VX4E_VERSION_COMPARE_LEN = 10   /* the loader compares this many bytes of the version text */
};

/* MessageSend(NULL, len) with these lengths switches loop-back on and off. */
enum { VX4E_SEND_LOOPBACK_ON = 255, VX4E_SEND_LOOPBACK_OFF = 254 };

/* The status byte of the link-status message 01 s: the link its peer addresses. */
static const uint8_t LINK_STATUS_CONSOLE = 0x00;
static const uint8_t LINK_STATUS_ENGINE = 0x01;

/* InitInterface results. */
enum { VX4E_INIT_OK = 0, VX4E_INIT_FAILED = 1 };

/* SetCommSignal function codes (ZEP). */
enum {
  VX4E_SIGNAL_SET_RTS = 3,
  VX4E_SIGNAL_CLEAR_RTS = 4,
  VX4E_SIGNAL_SET_DTR = 5,
  VX4E_SIGNAL_CLEAR_DTR = 6
};

/* The record of GetTxThreadInfo / GetRxThreadInfo / GetLogThreadInfo: the last step of each
 * ZEP thread as one of them saw it at its own last step. */
typedef struct ZepThreadInfo {
  uint32_t txStep;
  uint32_t rxStep;
  uint32_t logStep;
} ZepThreadInfo;

/* ---- exports of both libraries ---- */

/* port: ZEP the serial device, QUILLON the MIDI output device name (the input is the same
 * name with its first "OUT" replaced by "IN"). waitMs: MessageReceive's wait and the idle
 * time before a keep-alive. baud: ZEP only. logMode: 0 none, 1 fixed file, other
 * time-stamped. sequenceNumbers: non-zero on. txPauseMs: ZEP's pause after each message.
 * Returns VX4E_INIT_OK or VX4E_INIT_FAILED (port not opened; the queues still loop back). */
typedef int (*InitInterfaceFn)(const char* port, int waitMs, int baud, int logMode,
                               int sequenceNumbers, int txPauseMs);
typedef void (*CloseInterfaceFn)(void);
/* msg may be readdressed in place (loop-back of destination 31 / source 18). 1 accepted,
 * 0 refused. NULL with VX4E_SEND_LOOPBACK_ON / _OFF switches loop-back. */
typedef int (*MessageSendFn)(unsigned char* msg, int len);
/* buf holds at least VX4E_RECEIVE_BUFFER_MIN bytes. Returns the bytes written before a
 * sequence number was removed (take the length from buf[0]); 0 none; ZEP -1 when the
 * queues do not exist, and once when its port has gone (hung up or failed to read: the
 * port is closed, loop-back goes on, the next InitInterface opens it again). */
typedef int (*MessageReceiveFn)(unsigned char* buf);
typedef int (*ActiveSenseOnOffFn)(int flag);
typedef int (*LoopBackModeChangeFn)(int flag);
/* Writes the library's folder, ending with its separator. Returns 1. */
typedef int (*GetDLLFullPathNameFn)(char* buf, int size);
/* GetDLLProductVer (QUILLON) / GetZEPProductVer (ZEP): "1, 0, 0, 1" into a buffer of at least
 * VX4E_VERSION_BUFFER_MIN bytes; 1 found, 0 not (buf becomes " "). */
typedef int (*GetProductVerFn)(char* buf);

/* ---- QUILLON only ---- */
typedef int (*UsbConnectOnOffFn)(int flag);
typedef uint32_t (*GetCallBackCountFn)(void);

/* ---- ZEP only ---- */
/* fn one of VX4E_SIGNAL_*; the system call's result, 0 when no port or fn out of range. */
typedef int (*SetCommSignalFn)(int fn);
typedef void (*ZepClearFn)(void);
typedef uint32_t (*ZepValueFn)(void);
typedef ZepThreadInfo* (*ZepThreadInfoFn)(ZepThreadInfo* info);

/* ---- card library (not built here; the loader's table has room for it) ---- */
typedef int (*DpmMapRWFn)(uint32_t cardAddress, unsigned char* buffer, int length, int direction);
typedef int (*MeterBufSetFn)(int index, unsigned char* meterImage);

/* Declarations; each library defines the ones it exports. */
VX4E_IFACE_EXPORT int InitInterface(const char* port, int waitMs, int baud, int logMode,
                                    int sequenceNumbers, int txPauseMs);
VX4E_IFACE_EXPORT void CloseInterface(void);
VX4E_IFACE_EXPORT int MessageSend(unsigned char* msg, int len);
VX4E_IFACE_EXPORT int MessageReceive(unsigned char* buf);
VX4E_IFACE_EXPORT int ActiveSenseOnOff(int flag);
VX4E_IFACE_EXPORT int LoopBackModeChange(int flag);
VX4E_IFACE_EXPORT int GetDLLFullPathName(char* buf, int size);
VX4E_IFACE_EXPORT int GetDLLProductVer(char* buf);
VX4E_IFACE_EXPORT int GetZEPProductVer(char* buf);

VX4E_IFACE_EXPORT int UsbConnectOnOff(int flag);
VX4E_IFACE_EXPORT uint32_t GetCallBackCount(void);

VX4E_IFACE_EXPORT int SetCommSignal(int fn);
VX4E_IFACE_EXPORT void ClearTxSendBufLen(void);
VX4E_IFACE_EXPORT void ClearRxRecvBufLen(void);
VX4E_IFACE_EXPORT void ClearTxThreadLoopCnt(void);
VX4E_IFACE_EXPORT void ClearRxThreadLoopCnt(void);
VX4E_IFACE_EXPORT void ClearMessageSendCallCnt(void);
VX4E_IFACE_EXPORT uint32_t GetTxQueRdPos(void);
VX4E_IFACE_EXPORT uint32_t GetTxQueWrPos(void);
VX4E_IFACE_EXPORT uint32_t GetRxQueRdPos(void);
VX4E_IFACE_EXPORT uint32_t GetRxQueWrPos(void);
VX4E_IFACE_EXPORT uint32_t GetActiveSenseOn(void);
VX4E_IFACE_EXPORT uint32_t GetLoopBackModeOn(void);
VX4E_IFACE_EXPORT uint32_t GetTxSendBufLen(void);
VX4E_IFACE_EXPORT uint32_t GetRxRecvBufLen(void);
VX4E_IFACE_EXPORT uint32_t GetTxQueSize(void);
VX4E_IFACE_EXPORT uint32_t GetTxQueCnt(void);
VX4E_IFACE_EXPORT uint32_t GetRxQueSize(void);
VX4E_IFACE_EXPORT uint32_t GetRxQueCnt(void);
VX4E_IFACE_EXPORT uint32_t GetActiveSenseSendFlag(void);
VX4E_IFACE_EXPORT uint32_t GetTxThreadPassageFlag(void);
VX4E_IFACE_EXPORT uint32_t GetRxThreadPassageFlag(void);
VX4E_IFACE_EXPORT uint32_t GetTxThreadLoopCnt(void);
VX4E_IFACE_EXPORT uint32_t GetRxThreadLoopCnt(void);
VX4E_IFACE_EXPORT uint32_t GetMessageSendCallCnt(void);
VX4E_IFACE_EXPORT ZepThreadInfo* GetTxThreadInfo(ZepThreadInfo* info);
VX4E_IFACE_EXPORT ZepThreadInfo* GetRxThreadInfo(ZepThreadInfo* info);
VX4E_IFACE_EXPORT ZepThreadInfo* GetLogThreadInfo(ZepThreadInfo* info);
VX4E_IFACE_EXPORT uint32_t GetRXRdSemaLastCount(void);
VX4E_IFACE_EXPORT uint32_t GetRXWtSemaLastCount(void);
VX4E_IFACE_EXPORT uint32_t GetTXRdSemaLastCount(void);
VX4E_IFACE_EXPORT uint32_t GetTXWtSemaLastCount(void);

#ifdef __cplusplus
}
#endif

#endif /* VX4E_IFACE_INTERFACE_CONTRACT_H */
