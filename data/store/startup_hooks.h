#pragma once
// The steps of the system-data object's start-up and shut-down that belong to other parts of
// the program. Each part registers its hooks with its slot before CSystemData is
// constructed; the default bodies are the least working behaviour (no library, no threads).
#include <cstdint>

#include "data/store/hook_slot.h"
#include "data/store/unbuilt_owner.h"

class CSystemData;

// Devices, interface library and line.
class LinkLineHooks {
 public:
  virtual ~LinkLineHooks() = default;
  // Rebuilds CSystemData::m_DeviceList: serial ports, then the console's USB-MIDI outputs.
  virtual void EnumDevices(CSystemData&) { ReportUnbuiltOwner("EnumDevices", OWNER_COMPOSITION); }
  // Loads and binds the library the settings choose. False after a failure that has been
  // reported to the user: start-up stops and the program ends.
  virtual bool LoadInterfaceLibrary(CSystemData&) {
    ReportUnbuiltOwner("LoadInterfaceLibrary", OWNER_COMPOSITION);
    return true;
  }
  // Opens the line (loop-back on, keep-alive on) and starts the data-receive thread.
  virtual bool OpenInterface(CSystemData&) {
    ReportUnbuiltOwner("OpenInterface", OWNER_COMPOSITION);
    return false;
  }
  virtual void FreeInterfaceLibrary(CSystemData&) { ReportUnbuiltOwner("FreeInterfaceLibrary", OWNER_COMPOSITION); }
};
using LinkLineSlot = HookSlot<LinkLineHooks>;

// The remote-control link's MIDI port manager and its two threads.
class RemoteLinkHooks {
 public:
  virtual ~RemoteLinkHooks() = default;
  // Creates the port manager on the remote MIDI IN and OUT names and starts both threads;
  // the default starts no link.
  virtual void Start(CSystemData&) {}
  // Waits up to `waitMs` for each thread, closes the ports, destroys the manager and any
  // remote setup dialog.
  virtual void Stop(CSystemData&, unsigned /*waitMs*/) {}
  // The "REMOTE CONTROL SETUP" dialog: created on the first show, shown; hidden when it
  // exists. Until the remote link is built the defaults log that the dialog is missing.
  virtual void ShowSetupDialog(CSystemData&);
  virtual void HideSetupDialog(CSystemData&) {}
};
using RemoteLinkSlot = HookSlot<RemoteLinkHooks>;

// What the Option dialog hands back: the result bits (the OPTION_*_CHANGED bits; 0 after
// CANCEL) and the values chosen.
constexpr int OPTION_DEVICE_CHANGED = 1;
constexpr int OPTION_METER_SWITCH_CHANGED = 2;
constexpr int OPTION_METER_INTERVAL_CHANGED = 4;
struct OptionDialogResult {
  int bits = 0;
  int deviceIndex = -1;   // entry of CSystemData::m_DeviceList
  int32_t interfaceType = 1;
  int32_t meterRequest = 0;
  int32_t meterInterval = 0;
};

// The application shell's part: the expected-version record, read once at start-up before
// the settings check, so that it and the interface-library check read the same record; and
// the framework dialogs the data store runs.
class ShellHooks {
 public:
  virtual ~ShellHooks() = default;
  // Reads "VERSION.DAT" of the program folder into CSystemData::m_VersionData.
  virtual void LoadVersionData(CSystemData& sd);
  // The modal Option dialog.
  virtual OptionDialogResult RunOptionDialog(CSystemData&) {
    ReportUnbuiltOwner("RunOptionDialog", OWNER_COMPOSITION);
    return {};
  }
  // The modal About dialog.
  virtual void ShowAboutDialog(CSystemData&) { ReportUnbuiltOwner("ShowAboutDialog", OWNER_COMPOSITION); }
};
using ShellSlot = HookSlot<ShellHooks>;

// Session state of the data store that later parts own: transient state, keyboard focus
// bookkeeping and the modified marks of the current memories.
class StoreStateHooks {
 public:
  virtual ~StoreStateHooks() = default;
  // The defaults are the data store's own.
  virtual void ResetTransientState(CSystemData& sd, int mode);
  virtual void ResetFocusBookkeeping(CSystemData&) { ReportUnbuiltOwner("ResetFocusBookkeeping", OWNER_COMPOSITION); }
  // Marks the current Scene (3), Unit (0), Patch (1) or Name (2) memory modified.
  virtual void SetCurrentDataModified(CSystemData& sd, int kind);
};
using StoreStateSlot = HookSlot<StoreStateHooks>;
