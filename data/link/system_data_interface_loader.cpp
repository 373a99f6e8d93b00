// Loading the interface library the settings choose, binding its exports into the
// program-wide entry-point table, checking its version, and unloading it again.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/link/interface_export_table.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/store/program_flags.h"
#include "data/store/settings_keys.h"
#include "data/store/system_data.h"

namespace {

enum LoadError { kLoadFailed = 1, kExportMissing = 2, kVersionMismatch = 3 };

const char* ErrorFormat(LoadError error) {
  switch (error) {
    case kLoadFailed: return "%s Load Error";
    case kExportMissing: return "%s Function Load Error";
    case kVersionMismatch: return "%s Version Error";
  }
  return "%s Load Error";
}

constexpr uint32_t kUnloadWaitMs = 2000;
constexpr const char* kFreeLibraryErrorText = "FreeLibrary Error!";

// The file the settings choose: the card library for host kind 0, else by the device name.
int ChooseInterfaceFile(const CSystemData& sd) {
  if (sd.m_nHostKind == static_cast<int32_t>(HOST_KIND_CARD)) return INTERFACE_FILE_CARD;
  return CSystemData::IsKnownUsbOutName(sd.m_szDevice) ? INTERFACE_FILE_USB_MIDI : INTERFACE_FILE_SERIAL;
}

void BindAll(plat::DynamicLibrary& library, std::span<const ExportBinding> exports,
             InterfaceEntryPoints& table) {
  for (const ExportBinding& e : exports) {
    void* symbol = library.Symbol(e.name);
    if (!symbol) throw kExportMissing;
    e.bind(table, symbol);
  }
}

}  // namespace

int CSystemData::LoadInterfaceLibrary() {
  if (m_hInterfaceLib) return 0;
  const int index = ChooseInterfaceFile(*this);
  const InterfaceFile& file = InterfaceFileTable[index];
  m_nMaxDataLen = static_cast<int32_t>(LINK_MAX_DATA);
  LinkEndpointHooks& hooks = LinkEndpointSlot::Get();

  try {
    m_nLoadedType = index;
    if (!file.sharedObject) throw kLoadFailed;
    auto library = std::make_unique<plat::DynamicLibrary>();
    if (!library->Open(m_szAppDir + file.sharedObject)) {
      m_ErrorLog.LogOut("%s", library->Error().c_str());
      throw kLoadFailed;
    }
    m_pInterfaceModule = std::move(library);
    m_hInterfaceLib = m_pInterfaceModule.get();
    plat::DynamicLibrary& lib = *m_pInterfaceModule;

    // The version comes first: nothing else is bound from a library of the wrong version.
    InterfaceEntryPoints table;
    const bool serial = m_nInterfaceType == INTERFACE_SERIAL;
    table.GetProductVer = reinterpret_cast<GetProductVerFn>(
        lib.Symbol(serial ? SERIAL_VERSION_EXPORT : LIBRARY_VERSION_EXPORT));
    if (!table.GetProductVer) throw kExportMissing;
    char version[VX4E_VERSION_BUFFER_MIN] = {};
    table.GetProductVer(version);
    version[VX4E_VERSION_BUFFER_MIN - 1] = '\0';
    if (!CheckLibraryVersion(version)) throw kVersionMismatch;

    BindAll(lib, CoreExports, table);
    BindAll(lib, LineControlExports, table);
    BindAll(lib, serial ? SerialExports : UsbMidiExports, table);
    gInterfaceEntryPoints = table;
    return 1;
  } catch (LoadError error) {
    gbStartAllowed = 0;
    FreeInterfaceLibrary();
    char text[64];
    std::snprintf(text, sizeof text, ErrorFormat(error), file.name);
    hooks.ShowMessageBox(*this, text, {}, LinkBoxIcon::Error);
    m_hInterfaceLib = nullptr;
    m_bOffline = 1;
    return 0;
  }
}

int CSystemData::CheckLibraryVersion(const char* text) const {
  if (!text || *text == '\0') return 0;
  const std::string expected = m_VersionData.FieldText(m_nInterfaceType == INTERFACE_SERIAL ? VersionKey::SerialLibrary
                                                                                           : VersionKey::UsbMidiLibrary);
  // A shorter text is blank-padded as the expected version is.
  char reported[VX4E_VERSION_COMPARE_LEN];
  std::memset(reported, ' ', sizeof reported);
  std::memcpy(reported, text, strnlen(text, sizeof reported));
  return expected.size() >= VX4E_VERSION_COMPARE_LEN &&
         std::memcmp(reported, expected.data(), VX4E_VERSION_COMPARE_LEN) == 0;
}

void CSystemData::FreeInterfaceLibrary() {
  if (!m_pInterfaceModule) return;
  // Nothing may be inside the library when it goes.
  if (!CloseInterfacePort(kUnloadWaitMs)) {
    m_ErrorLog.LogOut("%s", "Interface library kept: the DataReceive thread did not end");
    return;
  }
  m_bLineOpen = 0;
  if (!m_pInterfaceModule->Close()) {
    // The library is still mapped: its handle stays, so a later load reports the failure.
    m_ErrorLog.LogOut("%s", m_pInterfaceModule->Error().c_str());
    LinkEndpointSlot::Get().ShowMessageBox(*this, kFreeLibraryErrorText, {}, LinkBoxIcon::Exclamation);
    return;
  }
  gInterfaceEntryPoints = {};
  m_pInterfaceModule.reset();
  m_hInterfaceLib = nullptr;
  m_nLoadedType = INTERFACE_NONE_LOADED;
}
