/*
 * Lists the exports that belong to each kind of interface library and pairs each name with a small
 * function that stores a looked-up address in the matching field of InterfaceEntryPoints. Walking
 * a span and calling bind for each row fills that part of the table. The lists are constant data;
 * the only thing changed is the table passed to bind.
 */
#include "data/link/interface_export_table.h"

#include <type_traits>

namespace {

// Each member gets its own instantiation with one common signature, so fields of different
// function types fit in the same array.
template <auto Member>
void BindTo(InterfaceEntryPoints& table, void* symbol) {
  using Fn = std::remove_reference_t<decltype(table.*Member)>;
  // The field's declared type decides the signature the address is called with; a null symbol
  // leaves the field null.
  table.*Member = reinterpret_cast<Fn>(symbol);
}

// Name and field come from one identifier, so they cannot drift apart. GetProductVer has no row
// because its export name differs from the field's.
#define VX4E_EXPORT_BINDING(name) ExportBinding{#name, &BindTo<&InterfaceEntryPoints::name>}

constexpr ExportBinding kCore[] = {
    VX4E_EXPORT_BINDING(GetDLLFullPathName), VX4E_EXPORT_BINDING(InitInterface),
    VX4E_EXPORT_BINDING(CloseInterface),     VX4E_EXPORT_BINDING(MessageReceive),
    VX4E_EXPORT_BINDING(MessageSend),
};

constexpr ExportBinding kLineControl[] = {
    VX4E_EXPORT_BINDING(ActiveSenseOnOff),
    VX4E_EXPORT_BINDING(LoopBackModeChange),
};

constexpr ExportBinding kSerial[] = {
    VX4E_EXPORT_BINDING(SetCommSignal),
    VX4E_EXPORT_BINDING(GetActiveSenseOn),
    VX4E_EXPORT_BINDING(GetLoopBackModeOn),
    VX4E_EXPORT_BINDING(GetTxQueRdPos),
    VX4E_EXPORT_BINDING(GetTxQueWrPos),
    VX4E_EXPORT_BINDING(GetRxQueRdPos),
    VX4E_EXPORT_BINDING(GetRxQueWrPos),
    VX4E_EXPORT_BINDING(GetTxSendBufLen),
    VX4E_EXPORT_BINDING(GetRxRecvBufLen),
    VX4E_EXPORT_BINDING(GetTxQueSize),
    VX4E_EXPORT_BINDING(GetTxQueCnt),
    VX4E_EXPORT_BINDING(GetRxQueSize),
    VX4E_EXPORT_BINDING(GetRxQueCnt),
    VX4E_EXPORT_BINDING(ClearTxSendBufLen),
    VX4E_EXPORT_BINDING(ClearRxRecvBufLen),
    VX4E_EXPORT_BINDING(GetActiveSenseSendFlag),
    VX4E_EXPORT_BINDING(GetTxThreadPassageFlag),
    VX4E_EXPORT_BINDING(GetRxThreadPassageFlag),
    VX4E_EXPORT_BINDING(GetTxThreadLoopCnt),
    VX4E_EXPORT_BINDING(GetRxThreadLoopCnt),
    VX4E_EXPORT_BINDING(ClearTxThreadLoopCnt),
    VX4E_EXPORT_BINDING(ClearRxThreadLoopCnt),
    VX4E_EXPORT_BINDING(GetMessageSendCallCnt),
    VX4E_EXPORT_BINDING(ClearMessageSendCallCnt),
    VX4E_EXPORT_BINDING(GetTxThreadInfo),
    VX4E_EXPORT_BINDING(GetRxThreadInfo),
    VX4E_EXPORT_BINDING(GetLogThreadInfo),
    VX4E_EXPORT_BINDING(GetRXRdSemaLastCount),
    VX4E_EXPORT_BINDING(GetRXWtSemaLastCount),
    VX4E_EXPORT_BINDING(GetTXRdSemaLastCount),
    VX4E_EXPORT_BINDING(GetTXWtSemaLastCount),
};

constexpr ExportBinding kUsbMidi[] = {
    VX4E_EXPORT_BINDING(UsbConnectOnOff),
};

#undef VX4E_EXPORT_BINDING

}  // namespace

// Indexed by the INTERFACE_FILE_ constants, so the order is fixed: 0 card, 1 serial, 2 USB-MIDI.
const InterfaceFile InterfaceFileTable[3] = {
    {"WEL.DLL", nullptr},
    {"ZEP.DLL", "libzep.so"},
    {"QUILLON.DLL", "libquillon.so"},
};

// The spans carry the array sizes, so a new row needs no count changed elsewhere.
const std::span<const ExportBinding> CoreExports{kCore};
const std::span<const ExportBinding> LineControlExports{kLineControl};
const std::span<const ExportBinding> SerialExports{kSerial};
const std::span<const ExportBinding> UsbMidiExports{kUsbMidi};
