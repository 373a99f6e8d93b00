// What the PC does when the console changed its own data: the reload sequences that re-read
// whole areas (run through the pending-event ring), wrapped writes of remote origin, the
// console's current memory read in preview mode, unit port names and remote scene recalls.
#include <algorithm>
#include <cstring>

#include "data/io/unit_reconcile.h"
#include "data/io/unit_types.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"

namespace {

// Area code of the second engine's setup. It is a case label in RunReloadSequence, so it must
// remain a compile-time constant and differ from the other area codes there.
constexpr AreaCode kEngineSetupB = AREA_ENGINE_SETUP + AREA_SECOND_OFFSET;

// Progress of a reload.
constexpr int kReloadEngineLink = 20, kReloadConsoleLink = 10;
constexpr int kReloadEngineB = 20;
constexpr int kReloadTracking = 25;
constexpr int kReloadPatch = 30;
constexpr int kReloadUnit = 40;
constexpr int kReloadName = 50;
constexpr int kSceneProgressSetup = 50, kSceneProgressOther = 40;
constexpr int kSceneProgressStep = 10;
// During a scene read the progress counter rises at addresses that are multiples of this.
constexpr int kSceneCounterBlock = 4800;
constexpr int kCounterAfterPatch = 1, kCounterAfterName = 0, kCounterReset = 1;
constexpr int kMaskReasonRecall = 5;

// Engine Setup bytes the remote link follows after a reload, from ES_CUE_FIRST on.
constexpr int kRemoteSetupLength = 30;

// Wrapped writes go to areas up to this code.
constexpr AreaCode kLastWrappedArea = 58;

// Console memory read (events 344-347).
struct MemoryBlockStep {
  // Also the address of the request in the event area.
  int event;
  size_t size;
  int progress;   // at the end; 0 at the last one
};
// Order matters: the index of an entry picks the image buffer in OnConsoleMemoryBlock, and the
// next image is requested as event + 1, so the event numbers must be consecutive.
constexpr MemoryBlockStep kMemorySteps[] = {
    {EVENT_MEMORY_BLOCK_FIRST, UNIT_IMAGE_SIZE, 40},
    {EVENT_MEMORY_BLOCK_FIRST + 1, PATCH_IMAGE_SIZE, 50},
    {EVENT_MEMORY_BLOCK_FIRST + 2, NAME_IMAGE_SIZE, 70},
    {EVENT_MEMORY_BLOCK_LAST, SCENE_IMAGE_SIZE, 0},
};
constexpr int kMemoryBlock = static_cast<int>(LINK_MAX_DATA);
constexpr int kSceneBlocksPerStep = 25;
constexpr int kSceneMemoryProgressBase = 70;

// Unit port names (event 465).
constexpr int kPortNamesFirst = 912;
// Exclusive end: the last byte that may be written is 2191.
constexpr int kPortNamesEnd = 2192;
constexpr int kPortLabelSize = 4;
constexpr uint8_t kLabelFlag = 0x80;

// Unit slot changes (event 418): byte 0 0xFF all slots, else bit 7 output side, bits 0-6
// the slot; byte 1 nonzero resets the slot.
constexpr uint8_t kAllSlots = 0xFF;
constexpr uint8_t kOutputSlot = 0x80;
constexpr int kSlotMask = 0x7F;

// Remote scene recalls (event 288).
constexpr int kRecallUndo = 0xFFFF;
constexpr int kUndoToggleByte = 128;
constexpr int kUndoDestination = 16;
constexpr int kMaskUndo = 3, kMaskRecall = 2;

// In these two reloads the scenes are read before the tracking area, so tracking closes the
// sequence instead of leading on to the patch.
bool EndsAfterTracking(int state) { return state == SYNC_RELOAD_SCENE || state == SYNC_RELOAD_NAME; }

}  // namespace

// Resting value of the scene progress counter: 1, or 2 over USB MIDI.
int ReloadCounterAtRest(const CSystemData& sd) {
  return kCounterReset + (sd.m_nInterfaceType == INTERFACE_USB_MIDI ? 1 : 0);
}

// The buffer must exist before the first request, because OnConsoleMemoryBlock drops blocks while
// it is empty. Both progress counters and the block offset start again from 0.
void StartConsoleMemoryRead(CSystemData& sd) {
  sd.m_Transfer.consoleMemory.Ensure();
  sd.m_Transfer.blockCount = sd.m_Transfer.groupCount = 0;
  sd.m_wEventBlockOffset = 0;
  sd.SendRequest(AREA_EVENT, EVENT_MEMORY_BLOCK_FIRST, kMemoryBlock, sd.m_byOwnId);
}

// Runs once per received chunk. StepAreaRead follows the current area; when that is complete, the
// switch starts the next one and returns, or breaks to the closing steps. A setup reload goes
// through common, console and engine setup, tracking, patch, unit, name and scene, with engine B's
// setup added unless the link is to an engine. From the patch on, a common reload skips the unit
// area, and the remaining kinds go straight to the scenes.
void CSystemData::RunReloadSequence(AreaCode area, int address, int length) {
  const int state = m_nSyncState;
  const bool usb = m_nInterfaceType == INTERFACE_USB_MIDI;
  const bool preview = IsPreviewOn();
  TransferStage& t = m_Transfer;
  AreaCode completed = 0;
  // An empty message at this address stands for a finished scene area, so the sequence moves on
  // without reading it.
  if (address == RELOAD_PREVIEW_SKIP_ADDRESS && length == 0) {
    completed = AREA_SCENE;
  } else {
    const AreaRead read = StepAreaRead(*this, t.reloadArea, area, address, length);
    if (read == AreaRead::NextRequested && t.reloadArea == AREA_SCENE) {
      // USB MIDI counts by the end of the chunk, other links by its start, so address 0 already
      // counts there. In a setup reload without USB the counter goes from 0 to 1 on that chunk and
      // the progress shown is 10 * 1 + 50 = 60.
      const int at = usb ? address + length : address;
      if (at % kSceneCounterBlock == 0) ++t.reloadCounter;
      const int base = state == SYNC_RELOAD_SETUP ? kSceneProgressSetup : kSceneProgressOther;
      PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(kSceneProgressStep * t.reloadCounter + base), 0);
    }
    if (read != AreaRead::Complete) return;
    completed = t.reloadArea;
  }

  // Progress 0 means that nothing is posted, not that the display returns to 0.
  auto next = [&](AreaCode nextArea, int progress) {
    if (progress) PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(progress), 0);
    StartReloadArea(*this, nextArea);
  };
  switch (completed) {
    case AREA_COMMON_SETUP: next(AREA_CONSOLE_SETUP, 0); return;
    case AREA_CONSOLE_SETUP: next(AREA_ENGINE_SETUP, 0); return;
    case AREA_ENGINE_SETUP:
      if (IsEngineLink(*this)) {
        next(AREA_TRACKING, kReloadEngineLink);
      } else {
        next(kEngineSetupB, kReloadConsoleLink);
      }
      return;
    case kEngineSetupB: next(AREA_TRACKING, kReloadEngineB); return;
    case AREA_TRACKING:
      // Preview ends here too and reports completion itself, since no scene read follows to move
      // the progress on.
      if (EndsAfterTracking(state)) break;
      if (preview) {
        PostToView(WMU_LINK_PROGRESS, PROGRESS_DONE, 0);
        break;
      }
      next(AREA_PATCH, kReloadTracking);
      return;
    case AREA_PATCH:
      if (state == SYNC_RELOAD_COMMON) {
        next(AREA_NAME, kReloadPatch);
      } else if (state == SYNC_RELOAD_SETUP) {
        next(AREA_UNIT, kReloadPatch);
      } else {
        // USB MIDI starts one higher because its chunks are counted by their end, so the chunk at
        // address 0 does not raise the counter.
        t.reloadCounter = kCounterAfterPatch + (usb ? 1 : 0);
        next(AREA_SCENE, kReloadPatch);
      }
      return;
    case AREA_UNIT: next(AREA_NAME, kReloadUnit); return;
    case AREA_NAME:
      t.reloadCounter = kCounterAfterName + (usb ? 1 : 0);
      next(AREA_SCENE, kReloadName);
      return;
    case AREA_SCENE:
      // The scene area is not the end for these reloads; tracking is read next and then breaks out
      // above.
      if (EndsAfterTracking(state)) {
        next(AREA_TRACKING, 0);
        return;
      }
      break;
    default: return;
  }

  // End of the sequence.
  SendEventByte(EVT_RELOAD, 0);
  gnExpectedAdr = 0;
  t.reloadCounter = ReloadCounterAtRest(*this);
  SetAnswerTimeout(false, 0);
  if (state == SYNC_RELOAD_SETUP) {
    // A preview run that ended at tracking has read no scenes, so it copies no numbers.
    if (completed == AREA_SCENE) CopySceneNumbersToConsole();
    // One-shot request: the flag is cleared once the check has run. The unit configuration is sent
    // only if the reconcile reports a change to pass on.
    if (m_bReloadUnitsCheck) {
      if (ReconcileDetectedUnits()) SendUnitConfiguration(*this, false);
      MarkEditsAgainstLibraries();
      RequestView({ViewOp::SnapshotFaderLevels});
      m_bReloadUnitsCheck = 0;
    }
  }
  if (m_pView.load()) {
    SendToView(WMU_SETUP_PHASE, 0, state == SYNC_RELOAD_SETUP ? SETUP_PHASE_SETUP_RELOAD : SETUP_PHASE_CHANNEL_RELOAD);
    if (!preview) RequestView({ViewOp::CheckFaderStarts});
    // The window mask is lifted unless the virtual CMU is active and the mask has a reason other
    // than 5.
    if (!IsVirtualCmuActive() || RequestView({ViewOp::GetMaskReason}) == kMaskReasonRecall) {
      RequestView({ViewOp::SetWindowMask, 1, 0});
    }
  }
  // The tests above use the copy of the state taken on entry, so the kind of reload is still known
  // up to this point.
  m_nSyncState = SYNC_IDLE;
  RefreshAfterDataChange(0);
  RecomputeEffectTapSums(*this);
  SyncServiceHooks& services = SyncServiceSlot::Get();
  // While a remote resync is running, the setup bytes are not passed on, and neither the hold
  // timer nor the reload mark is set.
  if (!services.RemoteResyncing(*this)) {
    const AreaCode setup = SelectedEngineArea(AREA_ENGINE_SETUP);
    LinkEndpointSlot::Get().RemoteNoteEngineSetupWrite(*this, LINK_OP_DATA, setup, ES_CUE_FIRST,
                                                       m_abyEngineSetup[GetSelectedEngine()] + ES_CUE_FIRST,
                                                       kRemoteSetupLength);
    services.StartRemoteHoldTimer(*this);
    services.MarkRemoteAfterReload(*this);
  }
  // Comes last: the earlier returns leave the event in the ring while the areas are still being
  // read.
  RemovePendingEvent();
}

// Unpacks a write and hands it to the same handlers as a direct one. Operations other than data
// and bit have no effect.
void CSystemData::OnWrappedWrite(const uint8_t* data, int length) {
  WrappedMessage m;
  if (!ParseWrappedMessage(data, length, &m)) {
    m_ErrorLog.LogOut("Wrapped write dropped: length %d", length);
    return;
  }
  if (m.area > kLastWrappedArea) return;
  // The origin is set just for the handlers below and reset to 0 afterwards, so that later writes
  // are not taken for remote ones.
  SetReceivedRemoteOrigin(m.origin);
  if (m.operation == LINK_OP_DATA) OnAreaDataReceived(m.area, m.address, m.data, m.length);
  if (m.operation == LINK_OP_BIT) OnAreaBitReceived(m.area, m.address, m.data, m.length);
  SetReceivedRemoteOrigin(0);
}

// Collects the four memory images one after another. Each message holds a big-endian offset and
// then the bytes; the handler stores them and requests the rest of the image, then the next image,
// and after the scene image loads everything into the simulation.
void CSystemData::OnConsoleMemoryBlock(int event, const uint8_t* data, int length) {
  const MemoryBlockStep* step = std::find_if(std::begin(kMemorySteps), std::end(kMemorySteps),
                                             [event](const MemoryBlockStep& s) { return s.event == event; });
  // Unknown events, messages too short for the offset, and blocks arriving before
  // StartConsoleMemoryRead has made the buffer are ignored.
  if (step == std::end(kMemorySteps) || length < 2 || m_Transfer.consoleMemory.bytes.empty()) return;
  MemoryStage& stage = m_Transfer.consoleMemory;
  uint8_t* images[] = {stage.Unit(), stage.Patch(), stage.Name(), stage.Scene()};
  const int offset = BigEndianWord(data);
  const int n = length - 2;
  const int end = offset + n;
  const int size = static_cast<int>(step->size);
  // Checked before the copy, because the offset comes from the message and could lead past the
  // image.
  if (end > size) {
    m_ErrorLog.LogOut("Memory block dropped: event %d offset %d length %d", event, offset, n);
    return;
  }
  std::memcpy(images[step - kMemorySteps] + offset, data + 2, static_cast<size_t>(n));
  // Only scene blocks are counted. Block 25 makes the group count 1 and shows 70 + 10 = 80, block
  // 50 shows 90.
  if (event == EVENT_MEMORY_BLOCK_LAST && ++m_Transfer.blockCount % kSceneBlocksPerStep == 0) {
    PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(kSceneMemoryProgressBase + kSceneProgressStep * ++m_Transfer.groupCount), 0);
  }
  if (end < size) {
    m_wEventBlockOffset = static_cast<uint16_t>(m_wEventBlockOffset + kMemoryBlock);
    // The last request of an image is cut to what is left: with 10 bytes missing it asks for 10,
    // not a full block.
    SendRequest(AREA_EVENT, event, std::min(kMemoryBlock, size - end), m_byOwnId);
    return;
  }
  // The next image starts at offset 0 again.
  m_wEventBlockOffset = 0;
  if (event != EVENT_MEMORY_BLOCK_LAST) {
    PostToView(WMU_LINK_PROGRESS, static_cast<plat::WPARAM>(step->progress), 0);
    SendRequest(AREA_EVENT, event + 1, kMemoryBlock, m_byOwnId);
    return;
  }
  CopyConsoleMemoryToSimulation();
  EndConsoleTransfer();
  RefreshAfterDataChange(0);
}

void CSystemData::CopyConsoleMemoryToSimulation() {
  SyncServiceSlot::Get().LoadSimulationMemory(*this, m_Transfer.consoleMemory.bytes.data());
}

// Takes names in preview mode only. The first two bytes are the unit address, and the whole range
// must lie within the port names, otherwise nothing is written.
void CSystemData::OnUnitPortNames(const uint8_t* data, int length) {
  if (length < 2 || !IsPreviewOn()) return;
  const int address = BigEndianWord(data);
  const int n = length - 2;
  if (address < kPortNamesFirst || address + n > kPortNamesEnd || n <= 0) return;
  // A single label replaces the stored one only if the stored first byte has bit 7 set: 0x41
  // stays, 0xC1 is overwritten. Other lengths skip this test.
  if (n == kPortLabelSize && !(m_abyUnit[address] & kLabelFlag)) return;
  SetUnitStr(address, data + 2, n);
}

void CSystemData::OnUnitSlotChanged(const uint8_t* data, int length) {
  if (length < 1 || !IsPreviewOn()) return;
  // Must be tested before the byte is split up, since 0xFF would otherwise read as output slot
  // 127.
  if (data[0] == kAllSlots) {
    if (ReconcileDetectedUnits()) SendUnitConfiguration(*this, false);
    return;
  }
  const bool reset = length >= 2 && data[1] != 0;
  const int engine = GetSelectedEngine();
  // For example, 0x85 is slot 5 on the output side and 0x05 is slot 5 on the input side.
  const int isOutput = (data[0] & kOutputSlot) != 0;
  const int unit = data[0] & kSlotMask;
  ApplyUnitSlotChange(engine, isOutput, unit, reset,
                       SyncServiceSlot::Get().SimulatedUnitTypeByte(*this, engine, UnitSlot(unit, isOutput)));
}

// The scene number is in bytes 2 and 3, high byte first. Bytes 0 and 1 are not examined here but
// go out again with the closing event.
void CSystemData::OnRemoteSceneRecall(const uint8_t* data, int length) {
  if (length < 4) return;
  const int scene = BigEndianWord(data + 2);
  if (scene == kRecallUndo) {
    RequestView({ViewOp::SetWindowMask, 0, kMaskUndo});
    if (ViewPopupsYieldToConsole()) RequestView({ViewOp::CloseAllPopups});
    // Undo is signalled by flipping this byte: 0 becomes 1 and any other value becomes 0. The new
    // value is stored locally and then sent.
    const uint8_t toggled = m_abyConsoleSetup[0][kUndoToggleByte] == 0 ? 1 : 0;
    m_abyConsoleSetup[0][kUndoToggleByte] = toggled;
    SendAreaData(AREA_CONSOLE_SETUP, kUndoToggleByte, &toggled, 1, LINK_OP_DATA, LINK_ID_DEFAULT, kUndoDestination);
    return;
  }
  RequestView({ViewOp::ClearRecallField});
  // A result of -1 means the recall was not carried out; the refusal is reported and the window is
  // neither masked nor its popups closed.
  if (RequestView({ViewOp::RecallScene, GetSelectedEngine(), scene, 0}) == -1) {
    SendEventByte(EVT_CASCADE_REFUSED, 0);
    return;
  }
  RequestView({ViewOp::SetWindowMask, 0, kMaskRecall});
  if (ViewPopupsYieldToConsole()) RequestView({ViewOp::CloseAllPopups});
  // Sends the first four bytes on as received, whatever the length of the message.
  SendEventStr(EVT_PGMEFF_RCL, data, 4);
}
