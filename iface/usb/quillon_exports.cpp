// The exports of the USB-MIDI interface library, forwarding to its one instance.
#include "iface/common/interface_contract.h"
#include "iface/common/library_info.h"
#include "iface/usb/quillon_library.h"

namespace {
iface::QuillonLibrary gQuillon;
}  // namespace

extern "C" {

// The baud rate means nothing on USB-MIDI, and frames are paced by their own length rather
// than by a fixed transmit pause.
int InitInterface(const char* port, int waitMs, int /*baud*/, int logMode, int sequenceNumbers,
                  int /*txPauseMs*/) {
  return gQuillon.InitInterface(port, waitMs, logMode, sequenceNumbers);
}
void CloseInterface(void) { gQuillon.CloseInterface(); }
int MessageSend(unsigned char* msg, int len) { return gQuillon.MessageSend(msg, len); }
int MessageReceive(unsigned char* buf) { return gQuillon.MessageReceive(buf); }
int ActiveSenseOnOff(int flag) { return gQuillon.ActiveSenseOnOff(flag); }
int LoopBackModeChange(int flag) { return gQuillon.LoopBackModeChange(flag); }
int GetDLLProductVer(char* buf) { return buf != nullptr && iface::CopyProductVersion(buf) ? 1 : 0; }
int GetDLLFullPathName(char* buf, int size) {
  iface::CopyLibraryFolder(buf, size);
  return 1;
}
int UsbConnectOnOff(int flag) { return gQuillon.UsbConnectOnOff(flag); }
uint32_t GetCallBackCount(void) { return gQuillon.CallBackCount(); }

}  // extern "C"
