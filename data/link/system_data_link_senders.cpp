// The link senders: every change the PC makes to the console leaves through here. A sender
// builds the message and routes it to the offline simulation when that answers in the
// console's place, otherwise to the interface library. Senders never wait for an answer and
// never change an image.
#include <algorithm>
#include <cstring>

#include "data/link/interface_entry_points.h"
#include "data/link/simulation_route_table.h"
#include "data/store/system_data.h"
#include "data/store/view_messages.h"

std::atomic<int32_t> gnExpectedAdr{0};

namespace {

constexpr int kWholeRangeRequest = 1200;   // bytes per request when a whole range is asked
constexpr int kUsbBlock = 480;             // block of a block-mode request on USB-MIDI
constexpr int kSerialBlock = 240;
constexpr int kUsbAnswerStep = 240;        // the USB answer of a block comes in 240-byte writes
constexpr int kStatusAnswerExtra = 2;      // status areas answer 2 bytes further on USB
constexpr uint32_t kAddressSpace = 0x10000;
constexpr int kSourceDefaultByte = 0xFF;   // a request source of 255 takes the default

uint8_t ResolveId(int id, uint8_t defaultId) {
  return id == LINK_ID_DEFAULT ? defaultId : static_cast<uint8_t>(id & 0xFF);
}

bool IsStatusArea(AreaCode area) {
  AreaCode base = area & ~AREA_SECOND_OFFSET;
  return area < AREA_SECOND_OFFSET * 2 &&
         (base == AREA_ENGINE_STATUS || base == AREA_CONSOLE_STATUS);
}

void PutWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value & 0xFF);
}

// Hands the message to the simulation entry of its area; true when the entry took it.
bool OfferToSimulation(uint8_t* message) {
  const SimulationRoute* route = FindSimulationRoute(LinkArea(message));
  if (!route) return false;
  SimulationEntry entry = GetSimulationEntries().*(route->entry);
  if (!entry) return false;
  int result = entry(message);
  switch (route->take) {
    case SimulationTake::Always: return true;
    case SimulationTake::WhenZero: return result == 0;
    case SimulationTake::WhenNonzero: return result != 0;
  }
  return false;
}

// A Scene write's address may carry the mark of a copy's write (bit 15), which the console
// strips: the range is that of the address without it.
int RangeAddress(AreaCode area, int address) {
  const bool scene = area == AREA_SCENE || area == AREA_SCENE + AREA_SECOND_OFFSET;
  return scene ? address & ~LINK_SCENE_COPY_MARK : address;
}

}  // namespace

bool CSystemData::CheckRange(AreaCode area, int address, int length, const char* what) const {
  size_t size = AreaSize(area);
  uint32_t limit = size != 0 ? static_cast<uint32_t>(size) : kAddressSpace;
  bool inside = address >= 0 && length >= 0 &&
                static_cast<uint32_t>(address) + static_cast<uint32_t>(length) <= limit;
  if (!inside) {
    m_ErrorLog.LogOut("%s refused: area %d address %d length %d", what, area, address, length);
  }
  return inside;
}

bool CSystemData::SendToLine(uint8_t* message, size_t length) {
  MonitorMessage(message, LINK_DIRECTION_SENT);
  MessageSendFn send = gInterfaceEntryPoints.MessageSend;
  if (!send) return false;
  if (send(message, static_cast<int>(length)) == 0) {
    PostLinkMode(0, LINK_MODE_REASON_SEND_FAILED);
    return false;
  }
  return true;
}

void CSystemData::RouteMessage(uint8_t* message, bool simulationAllowed, bool callerDest) {
  const uint8_t lineDest = LinkDestId(message);
  if (simulationAllowed && (IsVirtualCmuActive() || IsPreviewOn())) {
    if (!callerDest) message[LINK_OFS_DEST] = LINK_ID_SIMULATION;
    if (OfferToSimulation(message)) return;
    message[LINK_OFS_DEST] = lineDest;
  }
  if (!m_bLineOpen) return;

  const SimulationEntries& sim = GetSimulationEntries();
  AreaCode area = LinkArea(message);
  uint8_t origin = sim.getRemoteOrigin ? sim.getRemoteOrigin() : 0;
  if (origin != 0 && !IsPreviewOn() && area != AREA_EVENT && area != AREA_REMOTE_EXEMPT &&
      sim.sendRemoteOriginEvent) {
    sim.sendRemoteOriginEvent(message);
    return;
  }
  SendToLine(message, LinkTotalLength(message));
}

bool CSystemData::SendAreaData(AreaCode area, int address, const uint8_t* data, int length,
                               uint8_t operation, int source, int destination) {
  area &= LINK_AREA_MASK;
  if (!CheckRange(area, RangeAddress(area, address), length, "SendAreaData")) return false;
  const uint8_t src = ResolveId(source, m_byOwnId);
  const uint8_t dst = ResolveId(destination, m_byDestId);
  const int chunk = std::clamp(m_nMaxDataLen, 1, static_cast<int>(LINK_MAX_DATA));
  const uint8_t type = static_cast<uint8_t>(area | (operation & LINK_OP_MASK));

  for (int done = 0; done < length; done += chunk) {
    const int part = std::min(chunk, length - done);
    const int at = address + done;
    uint8_t message[LINK_MESSAGE_MAX_SIZE];
    SetLinkHeader(message, static_cast<size_t>(part), type, dst, src, static_cast<uint16_t>(at));
    std::memcpy(LinkData(message), data + done, static_cast<size_t>(part));
    // While a connection is made every write goes to the line, except the one event the
    // simulation must still see.
    bool simulationAllowed =
        !m_bConnecting || (area == AREA_EVENT && at == EVENT_CONNECT_SIMULATED);
    RouteMessage(message, simulationAllowed, destination != LINK_ID_DEFAULT);
  }
  return true;
}

bool CSystemData::SendAreaBit(AreaCode area, int address, int bit, int value, int source,
                              int destination) {
  area &= LINK_AREA_MASK;
  if (!CheckRange(area, RangeAddress(area, address), 1, "SendAreaBit")) return false;
  uint8_t message[LINK_BIT_WRITE_SIZE];
  SetLinkHeader(message, 1, static_cast<uint8_t>(area | LINK_OP_BIT), ResolveId(destination, m_byDestId),
                ResolveId(source, m_byOwnId), static_cast<uint16_t>(address));
  message[LINK_OFS_DATA] = MakeBitWriteCode(value != 0, 0, bit);
  RouteMessage(message, !m_bConnecting, destination != LINK_ID_DEFAULT);
  return true;
}

void CSystemData::RequestAreaData(AreaCode area, int address, int size, int source,
                                  bool blockMode) {
  if (area >= AREA_EVENT) {
    SendRequest(area, address, size, source);
    return;
  }
  if (blockMode) {
    const bool usb = m_nInterfaceType == INTERFACE_USB_MIDI;
    const int block = usb ? kUsbBlock : kSerialBlock;
    if (size < address) return;
    SendRequest(area, address, std::min(size - address, block), source);
    gnExpectedAdr =
        usb ? address + kUsbAnswerStep + (IsStatusArea(area) ? kStatusAnswerExtra : 0) : address;
    return;
  }
  for (int at = address; at < address + size; at += kWholeRangeRequest) {
    SendRequest(area, at, std::min(kWholeRangeRequest, address + size - at), source);
  }
}

void CSystemData::SendRequest(AreaCode area, int address, int length, int source) {
  // Offline the simulation is never asked for data.
  if (m_bOffline && !m_bConnecting) return;
  area &= LINK_AREA_MASK;
  const uint8_t src =
      (source & 0xFF) == kSourceDefaultByte ? m_byOwnId.load() : static_cast<uint8_t>(source & 0xFF);
  const uint16_t at = static_cast<uint16_t>(address);
  const uint8_t type = static_cast<uint8_t>(area | LINK_OP_REQUEST);
  uint8_t message[LINK_REQUEST_LONG_SIZE];
  uint8_t* data = LinkData(message);
  size_t total = LINK_REQUEST_NORMAL_SIZE;

  if (at == LINK_ITEM_REQUEST_ADDRESS && (length == 0 || length == 2)) {
    total = LINK_REQUEST_LONG_SIZE;
    data[0] = static_cast<uint8_t>(length);
    data[1] = 0;
    PutWord(data + 2, m_wTransferScene);
  } else if (area == AREA_EVENT && at >= EVENT_MEMORY_BLOCK_FIRST &&
             at <= EVENT_MEMORY_BLOCK_LAST) {
    total = LINK_REQUEST_LONG_SIZE;
    PutWord(data, m_wEventBlockOffset);
    PutWord(data + 2, static_cast<uint32_t>(length));
  } else {
    PutWord(data, static_cast<uint32_t>(length));
  }
  SetLinkHeader(message, total - LINK_HEADER_SIZE, type, m_byDestId, src, at);
  if (!m_bSendOnly) SendToLine(message, total);
}

void CSystemData::SendTwoAddressMessage(uint8_t type, int address1, int address2,
                                        const uint8_t* data, int length, int source,
                                        int destination) {
  const size_t total = LINK_TWO_ADDRESS_HEADER_SIZE + static_cast<size_t>(std::max(length, 0));
  if (length < 0 || total > LINK_MESSAGE_MAX_SIZE) {
    m_ErrorLog.LogOut("SendTwoAddressMessage refused: length %d", length);
    return;
  }
  if (!m_bLineOpen) return;
  uint8_t message[LINK_MESSAGE_MAX_SIZE];
  // The header is the usual one with the second address where the data would start.
  SetLinkHeader(message, total - LINK_HEADER_SIZE, type, ResolveId(destination, m_byDestId),
                ResolveId(source, m_byOwnId), static_cast<uint16_t>(address1));
  PutWord(LinkData(message), static_cast<uint32_t>(address2));
  if (length > 0) std::memcpy(message + LINK_TWO_ADDRESS_HEADER_SIZE, data, static_cast<size_t>(length));
  SendToLine(message, total);
}
