#pragma once
// What the link endpoint (receive path, interface loader, line open) calls in parts of the
// program built elsewhere: the simulation, the remote link, the view's lamp and message boxes.
// The program's composition forwards what is built; the defaults of owners still to come do
// the least (writes copied into the images as received, message boxes on stderr and in the
// error log) and report it.
#include <cstdint>
#include <string>

#include "data/store/hook_slot.h"
#include "data/store/unbuilt_owner.h"
#include "data/link/link_message.h"

class CSystemData;

enum class LinkBoxIcon { Error, Exclamation };

class LinkEndpointHooks {
 public:
  virtual ~LinkEndpointHooks() = default;

  // The data store's own handlers, behind this seam so that a test can stand in for them.
  // The defaults call CSystemData::EventProc (area 48, whatever the operation),
  // OnTransferReceived (areas 56-58), RunInitialSync (a received write while a connection
  // or a transfer runs), RefreshAfterDataChange and CheckUsbConnection (every empty receive
  // pass while a USB connect keep-alive is outstanding, and after the USB-MIDI line opened).
  virtual void EventProc(CSystemData&, int operation, int event, const uint8_t* data, int length);
  virtual void OnTransferReceived(CSystemData&, AreaCode, int operation, int address, const uint8_t* data,
                                  int length);
  virtual void RunInitialSync(CSystemData&, AreaCode, int address, int length);
  virtual void RefreshAfterDataChange(CSystemData&, int mode);
  virtual void CheckUsbConnection(CSystemData&);

  // Simulation: a 32-byte Unit write while the simulation is active; true when the
  // simulation applied it (else the bytes are copied as received).
  virtual bool ApplyReceivedUnitData(CSystemData&, AreaCode, int /*address*/,
                                     const uint8_t* /*data*/, int /*length*/) {
    ReportUnbuiltOwner("ApplyReceivedUnitData", OWNER_COMPOSITION);
    return false;
  }
  // Linked to an engine alone: a Unit write mirrored into the simulation's set-A Unit image
  // of engine 0 (A) or 1 (B).
  virtual void MirrorEngineUnitWrite(CSystemData&, int /*engine*/, int /*address*/, const uint8_t* /*data*/,
                                     int /*length*/) {
    ReportUnbuiltOwner("MirrorEngineUnitWrite", OWNER_COMPOSITION);
  }

  // Remote link; without one nothing is marked. kind: 0 data write, 0x40 bit write.
  virtual void RemoteNoteEngineSetupWrite(CSystemData&, int /*kind*/, AreaCode, int /*address*/,
                                          const uint8_t* /*data*/, int /*length*/) {}
  virtual void RemoteNoteAreaWrite(CSystemData&, int /*kind*/, AreaCode, int /*address*/,
                                   const uint8_t* /*data*/, int /*length*/) {}

  // View: the top bar's meter lamp (Meter bytes 2140-2141 changed) and a plain message box
  // (caption empty: the program's title).
  virtual void RefreshMeterLamp(CSystemData&) { ReportUnbuiltOwner("RefreshMeterLamp", OWNER_COMPOSITION); }
  virtual void ShowMessageBox(CSystemData&, const std::string& text, const std::string& caption,
                              LinkBoxIcon icon);
};

using LinkEndpointSlot = HookSlot<LinkEndpointHooks>;
