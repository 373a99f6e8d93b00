// The dispatcher of received link messages: data and bit writes into the images, events and
// transfer messages to their handlers, answers to the console's requests, and the view told
// what changed. Runs on the data-receive thread.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "data/io/port_lists.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/link/meter_frames.h"
#include "data/link/meter_wake_events.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/maps/status_addresses.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"

namespace {

constexpr AreaCode kLastDispatchedArea = AREA_TRANSFER_ENGINE_B;
constexpr AreaCode kEngineBUnit = AREA_UNIT + AREA_SECOND_OFFSET;
constexpr AreaCode kEngineBStatus = AREA_ENGINE_STATUS + AREA_SECOND_OFFSET;
constexpr AreaCode kModifiedMarkAreas = 21;   // area codes below this can mark a memory

// Status addresses the dispatcher watches.
constexpr int kUnitsReportLast = STATUS_SLOT_RECORD + UNIT_SLOTS * STATUS_SLOT_RECORD_SIZE;

// Unit and Patch ranges with derived data.
constexpr int kUnitWholeLength = 148;   // a write from 0 longer than this renews everything
constexpr int kUnitInputCardsLast = 99;
constexpr int kUnitOutputCardsLast = 147;
constexpr int kPatchInputLast = PATCH_OUTPUT_PORTS - 1;
constexpr int kPatchOutputLast = PATCH_END - 1;
struct AddressRange {
  int first;
  int last;
};
// Both ends are inclusive and only the start address of a write is tested: one starting at 720
// falls between the first two ranges and marks nothing.
constexpr AddressRange kUnitMarkRanges[] = {{148, 717}, {742, 751}, {768, 2973}};
constexpr int kSceneMarkFirst = 56;
// Scene bytes from here may be the one parameter whose change marks nothing.
constexpr int kSceneUnmarkedFirst = 19828;
constexpr int kSceneUnmarkedParam = 19860;

// Linked to an engine alone, Unit writes of a port block (32 bytes) or a port header
// (6 bytes) are mirrored into the simulation.
constexpr int kMirrorLast = 527;
constexpr int kMirrorBlockBase = 154;
constexpr int kMirrorBlockLength = 32;
constexpr int kMirrorHeaderLength = 6;
constexpr int kSimulatedUnitLength = 32;

constexpr uint16_t kBitAddressMask = 0x7FFF;
constexpr int kRequestLengthBytes = 2;

// Either engine's code of an area with one image.
bool IsUnitArea(AreaCode a) { return CSystemData::ImageArea(a) == AREA_UNIT; }
bool IsMeterArea(AreaCode a) { return CSystemData::ImageArea(a) == AREA_METER; }
bool IsPatchArea(AreaCode a) { return CSystemData::ImageArea(a) == AREA_PATCH; }
bool IsSceneArea(AreaCode a) { return CSystemData::ImageArea(a) == AREA_SCENE; }
bool IsNameArea(AreaCode a) { return CSystemData::ImageArea(a) == AREA_NAME; }
bool IsEngineStatusArea(AreaCode a) { return a == AREA_ENGINE_STATUS || a == kEngineBStatus; }
bool InRange(int v, int first, int last) { return v >= first && v <= last; }
// The end is exclusive: five bytes from 2135 stop at 2139 and do not cover 2140, six do.
bool Covers(int address, int length, int byte) { return address <= byte && byte < address + length; }

// The length tells the two forms apart, and each must start exactly on its own grid, one step per
// port. A write of another length, or one starting inside a block, is not mirrored.
bool IsMirroredUnitWrite(int address, int length) {
  if (!InRange(address, UNIT_AB_SELECT_FIRST, kMirrorLast)) return false;
  return ((address - kMirrorBlockBase) % UNIT_PORT_SETTINGS_SIZE == 0 && length == kMirrorBlockLength) ||
         ((address - UNIT_AB_SELECT_FIRST) % UNIT_PORT_SETTINGS_SIZE == 0 && length == kMirrorHeaderLength);
}

void MarkModified(CSystemData& sd, int kind) { StoreStateSlot::Get().SetCurrentDataModified(sd, kind); }

void WakeMeterThreads(const CSystemData& sd) {
  if (sd.m_bMeterRequest) SignalMeterWakeEvents();
}

}  // namespace

// Routes by area first, then by operation: events and transfers go whole to their hooks, and the
// other areas split into data writes, bit writes and requests. Empty messages and areas above the
// last transfer code are dropped.
void CSystemData::DispatchReceivedMessage(const uint8_t* message) {
  const int length = LinkDataLength(message);
  const AreaCode area = LinkArea(message);
  if (length <= 0 || area > kLastDispatchedArea) return;
  const uint8_t operation = LinkOperation(message);
  const int address = LinkAddress(message);
  const uint8_t* data = LinkData(message);
  LinkEndpointHooks& hooks = LinkEndpointSlot::Get();

  if (area == AREA_EVENT) {
    hooks.EventProc(*this, operation, address, data, length);
    return;
  }
  if (area >= AREA_TRANSFER) {
    hooks.OnTransferReceived(*this, area, operation, address, data, length);
    return;
  }
  switch (operation) {
    case LINK_OP_DATA:
    case LINK_OP_ANSWER: OnAreaDataReceived(area, address, data, length); return;
    case LINK_OP_BIT: OnAreaBitReceived(area, address, data, length); return;
    default: break;
  }
  // The console asks for PC data: answer from the image, cut at its end.
  const uint8_t* image = AreaImage(area);
  const int size = static_cast<int>(AreaSize(area));
  // The first two data bytes hold the requested length, so a shorter request is dropped before
  // they are read. Testing the address here also keeps the remaining size below positive.
  if (!image || length < kRequestLengthBytes || address >= size) return;
  // The high byte comes first: 01 20 asks for 288 bytes. If only 100 remain from the address to
  // the end of the image, 100 are answered.
  const int requested = data[0] << 8 | data[1];
  const int answered = std::min(requested, size - address);
  if (answered > 0) SendAreaData(area, address, image + address, answered, LINK_OP_ANSWER);
}

// Stores the bytes first, then mirrors, synchronizes, renews derived data, tells the view and
// marks the memory modified. The order matters: the rebuilds and view messages get no bytes, only
// an address and length at most, so the image must already be current.
void CSystemData::OnAreaDataReceived(AreaCode area, int address, const uint8_t* data, int length) {
  LinkEndpointHooks& hooks = LinkEndpointSlot::Get();
  // While connecting, a write of this byte means the console refused the connection.
  if (m_bConnecting && area == AREA_COMMON_SETUP && address == CM_TIME_CODE) {
    // The byte is not stored; the refusal is the only effect of the message.
    PostToView(WMU_LINK_REFUSED, LINK_REFUSED_DURING_CONNECT, 0);
    return;
  }
  // Packed frames end here: they skip the plain copy, the synchronization, the view message and
  // the remote note.
  if (IsMeterArea(area) && address >= METER_FRAME_ADDRESS) {
    int expanded = 0;
    {
      // The lock covers only the expansion, so the threads are woken and the lamp refreshed after
      // it is released.
      std::lock_guard lock(m_csMeter);
      expanded = ExpandMeterFrame(static_cast<uint32_t>(address), data, m_abyMeter, length);
    }
    // Zero means the frame was rejected and the Meter image is unchanged, so there is nothing to
    // draw.
    if (expanded == 0) {
      if (m_nDebugLevel > 0) m_ErrorLog.LogOut("Meter frame dropped: address %04X length %d", address, length);
      return;
    }
    WakeMeterThreads(*this);
    hooks.RefreshMeterLamp(*this);
    return;
  }

  // An area without an image skips the storing but still goes through the steps after it. A write
  // starting beyond an image is dropped entirely.
  if (uint8_t* image = AreaImage(area)) {
    const int size = static_cast<int>(AreaSize(area));
    if (address >= size) return;
    // This hook runs before the copy, while the image still holds the old bytes, and gets the
    // length as received.
    hooks.RemoteNoteEngineSetupWrite(*this, 0, area, address, data, length);
    // Ten bytes arriving four before the end become four, and the later steps work with that
    // shortened length.
    length = std::min(length, size - address);
    // The hook is called only when the other three conditions hold. When it returns true, the
    // direct copy is left out.
    const bool simulated = IsUnitArea(area) && length == kSimulatedUnitLength && IsVirtualCmuActive() &&
                           hooks.ApplyReceivedUnitData(*this, area, address, data, length);
    if (!simulated) {
      std::unique_lock lock(IsMeterArea(area) ? m_csMeter : m_csImages);
      std::memcpy(image + address, data, static_cast<size_t>(length));
    }
  }

  if (m_byOwnId == LINK_ID_PC_ENGINE && GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1) == 0 &&
      !IsPreviewOn() && IsUnitArea(area) && IsMirroredUnitWrite(address, length)) {
    hooks.MirrorEngineUnitWrite(*this, area == kEngineBUnit ? 1 : 0, address, data, length);
  }

  // Read once, so the tests below all use the state in which the write arrived, even if the
  // synchronization step changes it.
  const int state = m_nSyncState;
  if (state != 0 && state != SYNC_IDLE) {
    if ((area == AREA_COMMON_SETUP && address == CM_PERMISSION) ||
        (IsEngineStatusArea(area) && address == EST_CONSOLE_ATTACHED)) {
      // These two writes go straight to the view and do not run a synchronization step.
      SendToView(AreaMessage(area), static_cast<plat::WPARAM>(address), length);
      return;
    }
    const AreaCode base = area % AREA_SECOND_OFFSET;
    const bool tell = state > SYNC_IDLE && (base == AREA_ENGINE_STATUS || base == AREA_CONSOLE_STATUS);
    hooks.RunInitialSync(*this, area, address, length);
    // During synchronization, other writes stop here: no view message, no modified mark and no
    // remote note.
    if (!tell) return;
  } else {
    if (area == SelectedEngineArea(AREA_ENGINE_STATUS) && InRange(address, STATUS_SLOT_RECORD, kUnitsReportLast) &&
        IsVirtualCmuActive()) {
      // The result packs two numbers, with the second as the last decimal digit: 42 is sent as 4
      // and 2. The value -1 means there is nothing to tell.
      const int r = ReconcileEngineUnits(area != AREA_ENGINE_STATUS ? 1 : 0, address, length, 0);
      if (r != -1) SendToView(WMU_UNIT_STATE, static_cast<plat::WPARAM>(r / 10), r % 10);
    }
    if (IsUnitArea(area)) {
      if (address == 0 && length > kUnitWholeLength) hooks.RefreshAfterDataChange(*this, 0);
      // A card change renews the port list and then the patch use counts; the patch writes below
      // change only the counts.
      if (InRange(address, UNIT_CARDS_AT, kUnitInputCardsLast)) {
        BuildInputPortList();
        RecountInputPatchUse();
      }
      if (InRange(address, UNIT_OUTPUT_CARD_BYTE, kUnitOutputCardsLast)) {
        BuildOutputPortList();
        RecountOutputPatchUse();
      }
    }
    if (IsPatchArea(area)) {
      if (InRange(address, PATCH_INPUT_SOURCES, kPatchInputLast)) RecountInputPatchUse();
      if (InRange(address, PATCH_OUTPUT_PORTS, kPatchOutputLast)) RecountOutputPatchUse();
    }
    if (area == AREA_COMMON_SETUP && address == CM_PAIR_MODE) hooks.RefreshAfterDataChange(*this, 0);
  }

  // An area whose message number is zero has nothing to tell the view.
  if (plat::UINT msg = AreaMessage(area)) SendToView(msg, static_cast<plat::WPARAM>(address), length);

  if (area < kModifiedMarkAreas) {
    // While the console is loading, patch, unit and name writes do not mark their memory as
    // modified; scene writes still do.
    const bool loading = m_byConsoleLoading != 0;
    if (IsSceneArea(area) && address >= kSceneMarkFirst) {
      int channel = 0;
      int index = 0;
      // The address is looked up only from kSceneUnmarkedFirst on; lower scene addresses mark the
      // memory without a lookup.
      const bool unmarked = address >= kSceneUnmarkedFirst &&
                            SceneAddressToParam(address, &channel, &index, SCENE_NO_BIT) == kSceneUnmarkedParam;
      if (!unmarked) MarkModified(*this, MEMORY_SCENE);
    } else if (IsPatchArea(area) && address >= PATCH_INPUT_SOURCES) {
      if (!loading) MarkModified(*this, MEMORY_PATCH);
      // The lamp follows this word even while loading, when the mark is withheld.
      if (address == PATCH_ENGINE_WORD) hooks.RefreshMeterLamp(*this);
    } else if (IsUnitArea(area)) {
      const bool marked = std::any_of(std::begin(kUnitMarkRanges), std::end(kUnitMarkRanges),
                                      [address](const AddressRange& r) { return InRange(address, r.first, r.last); });
      if (marked && !loading) MarkModified(*this, MEMORY_UNIT);
    } else if (IsNameArea(area)) {
      if (!loading) MarkModified(*this, MEMORY_NAME);
    } else if (IsMeterArea(area)) {
      if (Covers(address, length, METER_STATUS_BYTE)) {
        hooks.RefreshMeterLamp(*this);
      } else {
        WakeMeterThreads(*this);
      }
      // Plain meter writes leave here, so they are not reported to the remote link.
      return;
    }
  }
  hooks.RemoteNoteAreaWrite(*this, 0, area, address, data, length);
}

// Each data byte codes one bit change: an offset from the address, a bit number and the new value.
// The changes are applied, shown and marked one at a time, in order.
void CSystemData::OnAreaBitReceived(AreaCode area, int address, const uint8_t* data, int length) {
  address &= kBitAddressMask;
  uint8_t* image = AreaImage(area);
  const int size = static_cast<int>(AreaSize(area));
  if (!image || address >= size) return;
  LinkEndpointHooks& hooks = LinkEndpointSlot::Get();
  const plat::UINT msg = AreaBitMessage(area);

  for (int i = 0; i < length; ++i) {
    const BitWriteCode code = SplitBitWriteCode(data[i]);
    const int at = address + code.offset;
    // The rest of the message is abandoned, including the remote note, but changes already applied
    // stay in the image.
    if (at >= size) {
      char text[32];
      std::snprintf(text, sizeof text, "TYPE=%2X ADR=%4X LEN=%2X", area | LINK_OP_BIT, address, length);
      if (m_pView.load()) ShowMessage(0, text);
      return;
    }
    const uint8_t mask = static_cast<uint8_t>(1u << code.bit);
    {
      // The lock spans both the read and the write of the byte; without it, another thread
      // changing a neighbouring bit could lose its update. For bit 3 the mask is 08: setting ORs
      // it in, clearing keeps the other seven bits.
      std::lock_guard lock(IsMeterArea(area) ? m_csMeter : m_csImages);
      image[at] = code.value ? (image[at] | mask) : (image[at] & ~mask);
    }
    if (msg) {
      // This lives on the stack for one pass of the loop, and the view gets its address, so the
      // view must not keep the pointer after the call.
      BitChangeInfo info{code.bit, 1};
      SendToView(msg, static_cast<plat::WPARAM>(address), reinterpret_cast<plat::LPARAM>(&info));
    }
    if (IsSceneArea(area)) {
      // Unlike data writes, bit writes mark the memory whatever their address and also while the
      // console is loading.
      MarkModified(*this, MEMORY_SCENE);
    } else if (IsPatchArea(area)) {
      MarkModified(*this, MEMORY_PATCH);
      if (address == PATCH_ENGINE_WORD) hooks.RefreshMeterLamp(*this);
    } else if (IsUnitArea(area)) {
      MarkModified(*this, MEMORY_UNIT);
    } else if (IsNameArea(area)) {
      MarkModified(*this, MEMORY_NAME);
    } else if (IsMeterArea(area)) {
      WakeMeterThreads(*this);
      if (Covers(address, length, METER_STATUS_BYTE)) hooks.RefreshMeterLamp(*this);
    }
  }
  // Sent once for the whole message, with the undecoded bit codes and the masked address.
  hooks.RemoteNoteAreaWrite(*this, LINK_OP_BIT, area, address, data, length);
}
