/*
 * Keeps the simulated console's memory images up to date and sends its messages to the PC.
 * VirtualCmuSendToPc stores a message in an image and then sends it, either through
 * VirtualCmuTransmit, which sets ids and engine bit in the message itself, or wrapped in an event
 * when a remote origin is set. Events and table-driven replies build their own headers. All of
 * them leave through SendStep, which drops them while the line is closed. The send buffer, answer
 * mode, engine number and remote origin are shared state in VirtualCmu, so they must be set before
 * the call.
 */
#include "sim/answers.h"

#include <algorithm>
#include <cstring>

#include "data/link/link_message.h"
#include "sim/reply_table.h"

namespace {

// One run of bytes at the same offset in both images: {44, 12} covers bytes 44 to 55.
struct MirrorRange {
  uint16_t offset;
  uint16_t length;
};
// The Console Setup bytes both consoles' images hold alike.
constexpr MirrorRange ConsoleSetupMirrorRanges[] = {
    {44, 12}, {126, 2}, {128, 1}, {130, 1}, {220, 20}, {240, 4}, {244, 2},
};

constexpr int kLinkModeOffline = 0;
constexpr int kOfflineReasonSendRefused = 2;

constexpr uint8_t kAreaKindMask = 0x0F;
constexpr uint8_t kAddressMarkBit = 0x80;   // bit 15 of the address, in its high byte
constexpr uint8_t kLastImageArea = AREA_NAME;   // scene, patch, unit and name share the kind test

// Areas whose answers never gain the engine bit: the console's own setup and status, and the
// areas the PC keeps one image per engine of (the code already names the engine).
bool KeepsAreaCode(AreaCode area) {
  return area == AREA_CONSOLE_SETUP || area == AREA_CONSOLE_STATUS ||
         area == AREA_ENGINE_SETUP || area == AREA_ENGINE_STATUS;
}

// An answer is not a write here: VirtualCmuApply stores it like data, but VirtualCmuTransmit does
// not send it.
bool IsWrite(uint8_t operation) { return operation == LINK_OP_DATA || operation == LINK_OP_BIT; }

// Hands one finished message to the interface library while a line is open.
void SendStep(VirtualCmu& cmu, uint8_t* message) {
  VirtualCmuHost& host = cmu.Host();
  // With no open line the message is dropped quietly and the link mode stays as it is. Only a
  // refusal by the host, a return of 0, reports the link as offline.
  if (!host.IsLineOpen()) return;
  if (host.MessageSend(message, static_cast<int>(LinkTotalLength(message))) == 0) {
    host.PostLinkMode(kLinkModeOffline, kOfflineReasonSendRefused);
  }
}

uint8_t OfflineOrOnlineDestination(VirtualCmu& cmu) {
  return cmu.Host().IsOffline() ? LINK_ID_SIMULATION : LINK_ID_CMU_ONLINE;
}

// A preview goes out plain even when a remote origin is set. VirtualCmuForward makes no such
// exception.
void SendOrWrap(VirtualCmu& cmu, uint8_t* message) {
  if (cmu.gbRemoteOrigin != 0 && cmu.gbPreviewMode == 0) {
    SendRemoteOriginEvent(cmu, message);
  } else {
    VirtualCmuTransmit(cmu, message);
  }
}

}  // namespace

// The image is updated whatever happens to the sending, so it also changes when the silent answer
// mode or a closed line keeps the message back.
void VirtualCmuSendToPc(VirtualCmu& cmu, uint8_t* message, SimImage image) {
  VirtualCmuApply(cmu, message, image);
  SendOrWrap(cmu, message);
}

// Sends a message without storing it in any image.
void VirtualCmuForward(VirtualCmu& cmu, uint8_t* message) {
  if (cmu.gbRemoteOrigin != 0) {
    SendRemoteOriginEvent(cmu, message);
  } else {
    VirtualCmuTransmit(cmu, message);
  }
}

void VirtualCmuApplyOnly(VirtualCmu& cmu, const uint8_t* message, SimImage image) {
  VirtualCmuApply(cmu, message, image);
}

// Data and answers are stored alike, and bit writes are applied bit by bit. Other operations, such
// as requests, leave the image untouched.
void VirtualCmuApply(VirtualCmu& cmu, const uint8_t* message, SimImage image) {
  switch (LinkOperation(message)) {
    case LINK_OP_DATA:
    case LINK_OP_ANSWER:
      VirtualCmuApplyData(cmu, message, image);
      break;
    case LINK_OP_BIT:
      VirtualCmuApplyBits(cmu, message, image);
      break;
    default:
      break;
  }
}

// Data running past the end of the image is cut off: 8 bytes at address 96 of a 100-byte image
// store only the first 4. A message with no data, or one starting beyond the end, changes nothing.
void VirtualCmuApplyData(VirtualCmu& cmu, const uint8_t* message, SimImage image) {
  const int length = LinkDataLength(message);
  const size_t address = LinkAddress(message);
  if (length <= 0 || address >= image.size()) return;
  const size_t n = std::min(static_cast<size_t>(length), image.size() - address);
  std::memcpy(image.data() + address, LinkData(message), n);
  MirrorConsoleSetup(cmu, image);
}

// Each data byte is a bit write of its own, with an offset counted from the message's address. One
// that falls outside the image is skipped and the rest still apply. Bit 3 gives the mask 0x08,
// which is set or cleared without touching the other bits.
void VirtualCmuApplyBits(VirtualCmu& cmu, const uint8_t* message, SimImage image) {
  const int length = LinkDataLength(message);
  const size_t address = LinkAddress(message);
  for (int i = 0; i < length; ++i) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[i]);
    const size_t at = address + code.offset;
    if (at >= image.size()) continue;
    const uint8_t mask = static_cast<uint8_t>(1u << code.bit);
    image[at] = code.value ? (image[at] | mask) : (image[at] & ~mask);
  }
  MirrorConsoleSetup(cmu, image);
}

// The image is recognised by its start address, so only a span that begins exactly at one of the
// two Console Setup images is mirrored. If both names point to the same memory nothing is copied,
// as memcpy must not work on overlapping ranges.
void MirrorConsoleSetup(VirtualCmu& cmu, SimImage image) {
  uint8_t* from = image.data();
  uint8_t* to = nullptr;
  if (from == cmu.areas.consoleSetupA) to = cmu.areas.consoleSetupB;
  else if (from == cmu.areas.consoleSetupB) to = cmu.areas.consoleSetupA;
  if (!to || to == from) return;
  CopyConsoleSetupMirrorRanges(from, to);
}

// Copies all ranges whatever was changed and checks no sizes: both buffers must hold at least 246
// bytes, the end of the last range.
void CopyConsoleSetupMirrorRanges(const uint8_t* from, uint8_t* to) {
  for (const MirrorRange& r : ConsoleSetupMirrorRanges) std::memcpy(to + r.offset, from + r.offset, r.length);
}

// Decides the ids, then whether the message leaves at all, then the engine bit and the address
// mark. New ids and the engine bit stay in the caller's message afterwards.
void VirtualCmuTransmit(VirtualCmu& cmu, uint8_t* message) {
  VirtualCmuHost& host = cmu.Host();
  uint8_t destination = LinkDestId(message);
  uint8_t source = LinkSourceId(message);
  const uint8_t operation = LinkOperation(message);
  const AreaCode area = LinkArea(message);
  const bool write = IsWrite(operation);
  const uint8_t own = host.OwnLinkId();

  const VirtualCmuCascadeEcho& echo = cmu.CascadeEcho;
  // The order sets the priority: an engine preview destination wins over a cascade echo, and the
  // answer mode counts only when neither applies.
  if (cmu.gbMsgDestination == LINK_ID_ENGINE_PREVIEW) {
    destination = LINK_ID_ENGINE_PREVIEW;
    if (write) source = own;
  } else if (echo.active && echo.firstWord == (message[0] << 8 | message[1]) &&
             echo.address == LinkAddress(message)) {
    // In preview mode 1 an echo of a scene, patch, unit or name area is not sent.
    if (cmu.gbPreviewMode == 1 && (area & kAreaKindMask) <= kLastImageArea) return;
    destination = LINK_ID_SIMULATION;
    if (write) source = LINK_ID_CMU_ONLINE;
  } else {
    switch (cmu.gwAnswerMode) {
      case ANSWER_MODE_FROM_CMU_1:
      case ANSWER_MODE_FROM_CMU_2:
      case ANSWER_MODE_FROM_CMU_3:
        destination = LINK_ID_SIMULATION;
        if (write) source = LINK_ID_CMU_ONLINE;
        break;
      case ANSWER_MODE_TO_INTERFACE:
        destination = LINK_ID_CMU_ONLINE;
        if (write) source = own;
        break;
      // Nothing leaves in this mode, though VirtualCmuSendToPc has already updated the image.
      case ANSWER_MODE_SILENT:
        return;
      // The destination already in the message stands; the source is replaced only for a write to
      // the engine preview.
      case ANSWER_MODE_KEEP_DESTINATION:
        if (destination == LINK_ID_ENGINE_PREVIEW && write) source = own;
        break;
      default:
        destination = OfflineOrOnlineDestination(cmu);
        if (write) source = own;
        break;
    }
  }
  // Events and transfers leave through VirtualCmuSendEvent and VirtualCmuBuildReply only.
  if (area >= AREA_EVENT) return;

  // The ids chosen above are entered for writes only. A request goes out with the header it came
  // with.
  if (write) {
    message[LINK_OFS_DEST] = destination;
    message[LINK_OFS_SOURCE] = source;
    // Engine 1 is marked by a bit added to the area code. A code that already lies in the second
    // range, or one that KeepsAreaCode names, is left as it is.
    if (area < AREA_SECOND_OFFSET && !KeepsAreaCode(area) && cmu.gbCmuEngine == 1) {
      message[LINK_OFS_TYPE] |= AREA_SECOND_OFFSET;
    }
  } else if (operation != LINK_OP_REQUEST || host.IsOffline()) {
    return;   // answers are not repeated, and offline nobody asks the PC for data
  }

  // An engine without a console learns that a scene write came from a channel rebuild.
  const bool mark = host.IsEngineOnlyMode() && cmu.gbPreviewMode == 0 && cmu.gbSceneAddrMark == 1 &&
                    (area & kAreaKindMask) == AREA_SCENE;
  // The mark is meant for the sent copy only: address 0x0123 goes out as 0x8123, and the saved
  // byte then gives the caller its plain address back.
  const uint8_t addressHigh = message[LINK_OFS_ADDRESS];
  if (mark) message[LINK_OFS_ADDRESS] |= kAddressMarkBit;
  SendStep(cmu, message);
  message[LINK_OFS_ADDRESS] = addressHigh;
}

// Despite its name this also stores the message in the scene image before sending it.
void VirtualCmuAnswerOnly(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t) {
  VirtualCmuSendToPc(cmu, message, scene);
}

namespace {

// Builds the write in the shared send buffer, overwriting what was there. The engine number picks
// both the area code and the image, so the two must come from the same value.
void SetEngineSetupBytes(VirtualCmu& cmu, uint16_t address, const uint8_t* bytes, size_t length) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  const uint8_t area = cmu.gbCmuEngine == 1 ? AREA_ENGINE_SETUP + AREA_SECOND_OFFSET : AREA_ENGINE_SETUP;
  SetLinkHeader(m, length, area | LINK_OP_DATA, 0, 0, address);
  std::memcpy(LinkData(m), bytes, length);
  VirtualCmuSendToPc(cmu, m, EngineSetupImage(cmu, cmu.gbCmuEngine));
}

}  // namespace

void VirtualCmuSetEngineSetupWord(VirtualCmu& cmu, uint16_t address, uint16_t word) {
  // The high byte goes first: 0x1234 puts 0x12 at the address and 0x34 at the one after it.
  const uint8_t bytes[2] = {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)};
  SetEngineSetupBytes(cmu, address, bytes, sizeof bytes);
}

void VirtualCmuSetEngineSetupByte(VirtualCmu& cmu, uint16_t address, uint8_t value) {
  SetEngineSetupBytes(cmu, address, &value, 1);
}

// Wraps the whole message, header included, behind a zero byte and the origin, so 20 bytes become
// a payload of 22. The message may be at most LINK_MESSAGE_MAX_SIZE long, which is what the buffer
// allows for. Its source id is kept for the event.
void SendRemoteOriginEvent(VirtualCmu& cmu, const uint8_t* message) {
  uint8_t payload[2 + LINK_MESSAGE_MAX_SIZE];
  const size_t whole = LinkTotalLength(message);
  payload[0] = 0;
  payload[1] = cmu.gbRemoteOrigin;
  std::memcpy(payload + 2, message, whole);
  VirtualCmuSendEvent(cmu, AREA_EVENT, EVENT_REMOTE_ORIGIN, payload, whole + 2, LINK_OP_DATA,
                      LINK_ID_CMU_ONLINE, LinkSourceId(message));
}

void VirtualCmuSendEvent(VirtualCmu& cmu, AreaCode area, uint16_t address, const uint8_t* data,
                         size_t length, uint8_t operation, int destination, int source) {
  uint8_t type = operation | area;
  // Every area below AREA_SECOND_OFFSET gets the engine bit here, without the exceptions that
  // VirtualCmuTransmit makes.
  if (area < AREA_SECOND_OFFSET && cmu.gbCmuEngine == 1) type |= AREA_SECOND_OFFSET;
  const uint8_t dest = destination == CMU_EVENT_DEST_DEFAULT ? LINK_ID_CMU_ONLINE
                                                             : static_cast<uint8_t>(destination);
  const uint8_t src = source == CMU_EVENT_SOURCE_DEFAULT ? cmu.Host().OwnLinkId()
                                                         : static_cast<uint8_t>(source);
  // Built apart from the send buffer: the data may be a message that lives there.
  LinkMessage chunk;
  // Longer data is split and the address moves along with it: if the limit were 100, 250 bytes
  // would go out as 100, 100 and 50 at address, address + 100 and address + 200. With length 0
  // nothing is sent.
  for (size_t sent = 0; sent < length; sent += LINK_MAX_DATA) {
    const size_t n = std::min(LINK_MAX_DATA, length - sent);
    SetLinkHeader(chunk.bytes, n, type, dest, src, static_cast<uint16_t>(address + sent));
    std::memcpy(chunk.Data(), data + sent, n);
    SendStep(cmu, chunk.bytes);
  }
}

// The undo flag is taken off to find the table row and then only changes the event address. A kind
// beyond the table is ignored.
void VirtualCmuBuildReply(VirtualCmu& cmu, uint16_t kind, uint8_t source, const uint8_t* data) {
  const uint16_t row = kind & ~CMU_REPLY_UNDO_FLAG;
  if (row >= CMU_REPLY_KINDS) return;
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  if (row == CMU_REPLY_WHOLE_MESSAGE_A || row == CMU_REPLY_WHOLE_MESSAGE_B) {
    // The data is a complete message with its own header. It may lie in the send buffer itself, so
    // the copy has to allow for overlap.
    std::memmove(m, data, LinkTotalLength(data));
  } else {
    const VirtualCmuReplyRow& r = VirtualCmuReplyTable[row];
    const uint16_t address = (kind & CMU_REPLY_UNDO_FLAG) ? CMU_REPLY_UNDO_ADDRESS : r.event;
    SetLinkHeader(m, r.length, AREA_EVENT | r.operation, 0, 0, address);
    // A row of length 0 sends only a header and does not read the data pointer.
    if (r.length > 0) std::memmove(LinkData(m), data, r.length);
  }
  // Set after the copy so that the ids of a whole message are replaced too. The reply goes
  // straight to SendStep, so the answer mode, even the silent one, has no effect on it.
  m[LINK_OFS_SOURCE] = source == LINK_ID_SIMULATION ? LINK_ID_CMU_ONLINE : source;
  m[LINK_OFS_DEST] = OfflineOrOnlineDestination(cmu);
  SendStep(cmu, m);
}

// A non-zero origin makes later sends go out wrapped in an event, and 0 returns to plain messages.
void SetRemoteOrigin(VirtualCmu& cmu, uint8_t origin) {
  auto lock = cmu.Lock();
  cmu.gbRemoteOrigin = origin;
}

uint8_t GetRemoteOrigin(VirtualCmu& cmu) {
  auto lock = cmu.Lock();
  // The value is copied while the lock is still held; the lock is released only on leaving the
  // function.
  return cmu.gbRemoteOrigin;
}
