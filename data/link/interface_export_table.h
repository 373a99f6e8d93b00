#pragma once
// The interface library files by index and the exports the loader binds, in binding order.
#include <span>

#include "data/link/interface_entry_points.h"

struct InterfaceFile {
  const char* name;           // the program's own name of the library, as the settings use it
  const char* sharedObject;   // the file built beside the program; nullptr: not part of this system
};

constexpr int INTERFACE_FILE_CARD = 0;
constexpr int INTERFACE_FILE_SERIAL = 1;
constexpr int INTERFACE_FILE_USB_MIDI = 2;
extern const InterfaceFile InterfaceFileTable[3];

// One export: its name and where it goes in the entry-point table.
struct ExportBinding {
  const char* name;
  void (*bind)(InterfaceEntryPoints& table, void* symbol);
};

// Every library kind: bound first, each required.
extern const std::span<const ExportBinding> CoreExports;
// Bound after the core, each required.
extern const std::span<const ExportBinding> LineControlExports;
// The serial library only: its modem-line control and diagnostics, each required.
extern const std::span<const ExportBinding> SerialExports;
// The USB-MIDI library only.
extern const std::span<const ExportBinding> UsbMidiExports;

constexpr const char* SERIAL_VERSION_EXPORT = "GetZEPProductVer";
constexpr const char* LIBRARY_VERSION_EXPORT = "GetDLLProductVer";
