/*
 * Receives link event messages for the simulated CMU and runs the request-and-answer exchange with
 * the PC. VirtualCmuReceiveEvent takes the lock, finds the event number in a sorted range table
 * and hands a copy of the message to the row's handler. Two single slots hold what is waiting:
 * gvpRcvEntry with gwRespAdr for an answer from the PC, and gpBlockContinuation for a block
 * answer. Each is filled before its request goes out, and a newer request replaces an older one.
 * Cascaded messages are unwrapped and passed to the area entries, which can lead back into
 * VirtualCmuReceiveEvent.
 */
#include "sim/events/event_entry.h"

#include <cstdio>
#include <cstring>

#include "data/sync/event_numbers.h"
#include "sim/answers.h"
#include "sim/area_entries.h"
#include "sim/events/event_handlers.h"
#include "sim/recall/scene_operations.h"
#include "sim/reply_table.h"
#include "sim/rules/tracking.h"
#include "sim/simulation_services.h"

namespace {

constexpr uint16_t kEventCascadeWrite = 421;
constexpr uint8_t kMapTypeApplied = 2;
constexpr uint8_t kBlockKindAnnounce = 0x40;
constexpr int kBlockKindEngineOnlyMap = 6;
constexpr size_t kCascadeOriginBytes = 2;

// Engine Setup bytes the two engines hold alike once the PC hands over its map.
struct EngineSetupRange {
  uint16_t first;
  uint16_t length;
};
// Given as start and length, so these are bytes 80-171 and 176-687; bytes 172-175 between them
// stay separate for each engine.
constexpr EngineSetupRange kEngineSetupSharedRanges[] = {{80, 92}, {176, 512}};

// Class bits of the block list that each block kind takes.
struct BlockKindClass {
  int kind;
  uint8_t classBits;
};
// Kind 11 takes the bits of the other four kinds plus 0x10. A kind not listed here yields 0, which
// matches no row of the block list.
constexpr BlockKindClass kBlockKindClasses[] = {{3, 0x01}, {4, 0x02}, {5, 0x04}, {6, 0x08}, {11, 0x1F}};

uint8_t ClassBitsOfKind(int kind) {
  for (const BlockKindClass& k : kBlockKindClasses) {
    if (k.kind == kind) return k.classBits;
  }
  return 0;
}

void Trace(VirtualCmu& cmu, const char* format, unsigned value) {
  char line[128];
  std::snprintf(line, sizeof line, format, value);
  cmu.Host().LogLoad(line);
}
void Trace(VirtualCmu& cmu, const char* text) { cmu.Host().LogLoad(text); }

// The trace shows which continuation waits: 0 none, all ones to discard, 1 any other.
unsigned EntryTraceValue(VirtualCmuAnswerEntry entry) {
  if (!entry) return 0;
  return entry == &VirtualCmuDiscardAnswer ? 0xFFFFFFFFu : 1u;
}

void SendInitReq(VirtualCmu& cmu, uint8_t value) {
  VirtualCmuBuildReply(cmu, CMU_REPLY_INIT_REQ, LINK_ID_SIMULATION, &value);
}

// Second half of GetMapFromPC in engine-only mode, parked as the block continuation so that
// INIT_REQ_APPLIED follows the blocks instead of preceding them.
void AfterEngineOnlyMap(VirtualCmu& cmu) {
  VirtualCmuSendBlockKind(cmu, kBlockKindEngineOnlyMap);
  Trace(cmu, "[Virtual CMU]GetMapFromPC: wSendData = %#x", INIT_REQ_APPLIED);
  SendInitReq(cmu, INIT_REQ_APPLIED);
}

// Only type 2 has an effect; other values are traced and dropped without a reply. The engine
// selected in console setup A is the source of the copy, so a nonzero selection copies image 1
// over image 0.
void GetMapFromPC(VirtualCmu& cmu, uint8_t type) {
  Trace(cmu, "[Virtual CMU]GetMapFromPC: bType = %#x", type);
  if (type != kMapTypeApplied) return;
  VirtualCmuHost& host = cmu.Host();
  if (host.IsVirtualCmuActive()) {
    const bool fromB = cmu.areas.consoleSetupA[CS_SELECTED_ENGINE] != 0;
    const SimImage from = EngineSetupImage(cmu, fromB ? 1 : 0);
    const SimImage to = EngineSetupImage(cmu, fromB ? 0 : 1);
    // Both ranges are copied under one hold of the store, which ends with this block, before the
    // index sync and the replies.
    auto store = host.LockStore();
    for (const EngineSetupRange& r : kEngineSetupSharedRanges) {
      std::memcpy(to.data() + r.first, from.data() + r.first, r.length);
    }
  }
  VirtualCmuSyncEngineIndex(cmu);
  if (host.IsEngineOnlyMode()) {
    Trace(cmu, "[Virtual CMU]GetMapFromPC: EngineOnly");
    VirtualCmuRequestBlockKind(cmu, kBlockKindEngineOnlyMap, &AfterEngineOnlyMap);
    // Returning here keeps INIT_REQ_APPLIED from going out at once; AfterEngineOnlyMap sends it.
    return;
  }
  Trace(cmu, "[Virtual CMU]GetMapFromPC: wSendData = %#x", INIT_REQ_APPLIED);
  SendInitReq(cmu, INIT_REQ_APPLIED);
}

// An empty answer is traced as 0 but does not reach GetMapFromPC, so a missing byte is not taken
// for a map type.
void PcInitRcv(VirtualCmu& cmu, const uint8_t* data, int length) {
  const uint8_t first = length >= 1 ? data[0] : 0;
  Trace(cmu, "[Virtual CMU]PcInitRcv: bpData = %#x", first);
  Trace(cmu, "[Virtual CMU]PcInitRcv: Pc_Init_Seq_No = %#x", cmu.Pc_Init_Seq_No);
  if (cmu.Pc_Init_Seq_No == 1 && length >= 1) GetMapFromPC(cmu, first);
}

// Opens the handshake: it sends INIT_REQ_LOADED and parks PcInitRcv for the next EVT_INIT_REQ. The
// sequence number has to be 1 by then, because PcInitRcv ignores the answer otherwise.
void VirtualCmuStartPcInit(VirtualCmu& cmu) {
  cmu.gvpRcvEntry = nullptr;
  cmu.Pc_Init_Seq_No = 1;
  ReqDataToPC(cmu, CMU_REPLY_INIT_REQ, INIT_REQ_LOADED, EVT_INIT_REQ, &PcInitRcv);
}

// The same event both starts the handshake and answers it. INIT_REQ_LOADED starts it afresh, even
// while an answer is awaited; another value goes to DataRcvFromPC, which passes it to the parked
// continuation.
bool EventRecv(VirtualCmu& cmu, uint8_t* message) {
  if (LinkDataLength(message) < 1) return true;
  const uint8_t value = LinkData(message)[0];
  Trace(cmu, "[Virtual CMU]EventRecv: EVT_INIT_REQ = %d", value);
  if (value == INIT_REQ_LOADED) {
    VirtualCmuStartPcInit(cmu);
  } else {
    DataRcvFromPC(cmu, message);
  }
  return true;
}

bool OnBlockAnswer(VirtualCmu& cmu, uint8_t*) {
  VirtualCmuRunBlockContinuation(cmu);
  return true;
}

bool EchoMidiTables(VirtualCmu& cmu, uint8_t*) {
  const uint8_t zero = 0;
  VirtualCmuBuildReply(cmu, CMU_REPLY_MIDI_TABLES, cmu.Host().OwnLinkId(), &zero);
  return true;
}

bool Accept(VirtualCmu&, uint8_t*) { return true; }

bool OnCueRecordEvent(VirtualCmu& cmu, uint8_t* message) {
  // A short message is dropped whole, since the copy below takes the full record size whatever the
  // message holds.
  if (LinkDataLength(message) < static_cast<int>(CMU_CUE_RECORDS_SIZE)) return true;
  auto store = cmu.Host().LockStore();
  std::memcpy(cmu.areas.cueRecords, LinkData(message), CMU_CUE_RECORDS_SIZE);
  return true;
}

// The entries a cascaded message is handed to, by its area code.
using AreaEntry = int (*)(VirtualCmu&, const uint8_t*);
// Both copies of an area lead to the same entry, which tells them apart by the message itself. An
// unknown area gives null, and CasEvtRecv then drops the message.
AreaEntry CascadeEntryOf(AreaCode area) {
  switch (area) {
    case AREA_SCENE: case AREA_SCENE + AREA_SECOND_OFFSET: return &VirtualCmuReceiveScene;
    case AREA_PATCH: case AREA_PATCH + AREA_SECOND_OFFSET: return &VirtualCmuReceivePatch;
    case AREA_UNIT: case AREA_UNIT + AREA_SECOND_OFFSET: return &VirtualCmuReceiveUnit;
    case AREA_NAME: case AREA_NAME + AREA_SECOND_OFFSET: return &VirtualCmuReceiveName;
    case AREA_ENGINE_SETUP: case AREA_ENGINE_SETUP + AREA_SECOND_OFFSET: return &VirtualCmuReceiveEngineSetup;
    case AREA_CONSOLE_SETUP: case AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET: return &VirtualCmuReceiveConsoleSetup;
    case AREA_TRACKING: case AREA_TRACKING + AREA_SECOND_OFFSET: return &VirtualCmuReceiveTracking;
    case AREA_COMMON_SETUP: return &VirtualCmuReceiveCommonSetup;
    case AREA_EVENT: return &VirtualCmuReceiveEvent;
    default: return nullptr;
  }
}

// A change made on the cascaded console: two bytes of origin, then a whole link message,
// which is applied here and never passed on.
bool CasEvtRecv(VirtualCmu& cmu, uint8_t* message) {
  const int length = LinkDataLength(message);
  // The outer data must hold the origin and a full inner header before the inner count and length
  // may be read. The inner length is then checked against what remains: with 20 bytes of outer
  // data, the inner message may take at most 18.
  if (length < static_cast<int>(kCascadeOriginBytes + LINK_HEADER_SIZE)) return true;
  const uint8_t* inner = LinkData(message) + kCascadeOriginBytes;
  if (LinkCount(inner) <= LINK_COUNT_OVERHEAD) return true;
  if (LinkTotalLength(inner) > static_cast<size_t>(length) - kCascadeOriginBytes) return true;
  const AreaEntry entry = CascadeEntryOf(LinkArea(inner));
  if (!entry) return true;
  LinkMessage m;
  std::memcpy(m.bytes, inner, LinkTotalLength(inner));
  // An inner message may itself be an event and reach this function again, so the previous echo
  // state is put back afterwards instead of being cleared. The word stored next is the first two
  // inner bytes, high byte first.
  VirtualCmuCascadeEcho saved = cmu.CascadeEcho;
  cmu.CascadeEcho = {true, static_cast<uint16_t>(m.bytes[0] << 8 | m.bytes[1]), m.Address()};
  entry(cmu, m.bytes);
  cmu.CascadeEcho = saved;
  return true;
}

// Sorted; a row without handler lets its events pass.
constexpr VirtualCmuEventRow VirtualCmuEventTable[] = {
    {0, 1, &VirtualCmuOnSceneEvent}, {2, 3, &VirtualCmuOnChecksumErrorEvent},
    {4, 6, nullptr},          {6, 7, &VirtualCmuOnSceneAnswerEvent},
    {7, 8, &EventRecv},       {12, 14, nullptr},
    {14, 16, &VirtualCmuOnPairEvent}, {19, 20, &OnBlockAnswer},
    {20, 22, nullptr},        {22, 23, nullptr},
    {23, 24, nullptr},        {30, 31, nullptr},
    {58, 284, nullptr},       {284, 287, nullptr},
    {288, 292, &VirtualCmuOnProgramRecallEvent},      {298, 299, nullptr},
    {299, 300, nullptr},      {332, 334, nullptr},
    {336, 338, nullptr},      {338, 340, &VirtualCmuOnSceneUpdateEvent},
    {340, 341, &VirtualCmuOnGeqLinkEvent}, {354, 356, nullptr},
    {386, 387, nullptr},      {390, 391, &EchoMidiTables},
    {398, 399, nullptr},      {404, 405, &Accept},
    {414, 416, nullptr},      {416, 418, &VirtualCmuOnLrMonoEvent},
    {kEventCascadeWrite, kEventCascadeWrite + 1, &CasEvtRecv},
    {424, 426, &VirtualCmuOnBulkSendEvent},
    {428, 431, &VirtualCmuOnBulkSendEvent}, {432, 435, &VirtualCmuOnBulkSendEvent},
    {436, 439, &VirtualCmuOnBulkSendEvent}, {440, 441, &VirtualCmuOnChannelCopyEvent},
    {442, 443, &VirtualCmuOnChannelMoveEvent}, {512, 513, &OnCueRecordEvent},
    {1024, 3583, &VirtualCmuOnChannelBlockEvent},
    {0x8000, 0x8001, nullptr},   // sentinel
};
// Index of the last row, which bounds the search and is never itself a match. The assertion must
// be changed along with the table when rows are added or removed.
constexpr uint16_t kSentinelRow = std::size(VirtualCmuEventTable) - 1;
static_assert(kSentinelRow == 37);

bool Holds(uint16_t row, uint16_t event) {
  return row < kSentinelRow && VirtualCmuEventTable[row].first <= event && event < VirtualCmuEventTable[row].end;
}

}  // namespace

// Binary search over half-open ranges: lo stays on a row that starts at or below the event, hi on
// one that starts above it or on the sentinel. Event 421 narrows to rows 28 and 29 and matches 28.
// Event 287 ends between 284-286 and 288-291 and is not found.
uint16_t VirtualCmuFindEvent(uint16_t event) {
  uint16_t lo = 0;
  uint16_t hi = kSentinelRow;
  while (hi - lo >= 2) {
    const uint16_t mid = static_cast<uint16_t>((lo + hi) / 2);
    if (event < VirtualCmuEventTable[mid].first) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  if (Holds(hi, event)) return hi;
  if (Holds(lo, event)) return lo;
  return CMU_EVENT_NOT_FOUND;
}

// Returns 1 only if a handler ran and returned true. The destination is stored before the lookup,
// so it changes even for events that have no handler. The lock is held throughout the handler and
// must allow nesting on one thread, because a cascaded event comes back through here.
int VirtualCmuReceiveEvent(VirtualCmu& cmu, const uint8_t* message) {
  if (!message || LinkDataLength(message) < 0) return 0;
  auto lock = cmu.Lock();
  cmu.gbMsgDestination = LinkDestId(message);
  const uint16_t row = VirtualCmuFindEvent(LinkAddress(message));
  if (row == CMU_EVENT_NOT_FOUND || !VirtualCmuEventTable[row].handler) return 0;
  // Handlers take a writable message while the caller's is const, so they work on this copy.
  LinkMessage work;
  std::memcpy(work.bytes, message, LinkTotalLength(message));
  return VirtualCmuEventTable[row].handler(cmu, work.bytes) ? 1 : 0;
}

// An answer that arrives after this is ignored by DataRcvFromPC. Unlike the two functions below,
// this one takes the lock itself.
void VirtualCmuClearPendingAnswer(VirtualCmu& cmu) {
  auto lock = cmu.Lock();
  cmu.gvpRcvEntry = nullptr;
}

// The continuation and expected event are stored before the reply is built, so an answer arriving
// straight away finds them. Only one request can wait at a time.
void ReqDataToPC(VirtualCmu& cmu, uint16_t kind, uint16_t data, uint16_t answerEvent,
                 VirtualCmuAnswerEntry continuation) {
  cmu.gvpRcvEntry = continuation;
  cmu.gwRespAdr = answerEvent;
  if (answerEvent == EVT_INIT_REQ) {
    Trace(cmu, "[Virtual CMU]ReqDataToPC: gwRespAdr = %#x", answerEvent);
    Trace(cmu, "[Virtual CMU]ReqDataToPC: gvpRcvEntry = %#x", EntryTraceValue(continuation));
  }
  // The word travels high byte first: 0x0102 becomes 01 02, and a reply of length 1 sends just the
  // 02.
  const uint8_t word[2] = {static_cast<uint8_t>(data >> 8), static_cast<uint8_t>(data & 0xFF)};
  // A one-byte reply carries the low byte of the word.
  const uint8_t* payload = VirtualCmuReplyTable[kind].length == 1 ? word + 1 : word;
  VirtualCmuBuildReply(cmu, kind, LINK_ID_SIMULATION, payload);
}

void DataRcvFromPC(VirtualCmu& cmu, const uint8_t* message) {
  const uint16_t event = LinkAddress(message);
  const int length = LinkDataLength(message);
  if (event == EVT_INIT_REQ) {
    Trace(cmu, "[Virtual CMU]DataRcvFromPC: Cmd->Word.Data[0] = %#x", length >= 1 ? LinkData(message)[0] : 0u);
    Trace(cmu, "[Virtual CMU]DataRcvFromPC: gwRespAdr = %#x", cmu.gwRespAdr);
    Trace(cmu, "[Virtual CMU]DataRcvFromPC: gvpRcvEntry = %#x", EntryTraceValue(cmu.gvpRcvEntry));
  }
  const bool traced = event == EVT_INIT_REQ;
  // An answer to a different event leaves the parked continuation in place, still waiting for its
  // own.
  if (event != cmu.gwRespAdr || !cmu.gvpRcvEntry) {
    if (traced) Trace(cmu, "[Virtual CMU]DataRcvFromPC: Wait");
    return;
  }
  const VirtualCmuAnswerEntry entry = cmu.gvpRcvEntry;
  // Emptied before the call, so the continuation runs once and may park a new one through
  // ReqDataToPC without having it wiped on return.
  cmu.gvpRcvEntry = nullptr;
  if (entry == &VirtualCmuDiscardAnswer) {
    if (traced) Trace(cmu, "[Virtual CMU]DataRcvFromPC: Discard");
    return;
  }
  if (traced) Trace(cmu, "[Virtual CMU]DataRcvFromPC: Entry");
  entry(cmu, LinkData(message), length);
}

// Serves as a marker compared by address: parking it uses up the next matching answer with no
// further action, whereas a null entry means that nothing is awaited.
void VirtualCmuDiscardAnswer(VirtualCmu&, const uint8_t*, int) {}

// The added bit sets an announcement apart from the plain byte of VirtualCmuSendBlockKind: kind 6
// goes out as 0x46 here and as 0x06 there. When offline, the continuation is neither stored nor
// run.
void VirtualCmuRequestBlockKind(VirtualCmu& cmu, int kind, VirtualCmuContinuation continuation) {
  if (cmu.Host().IsOffline()) return;
  VirtualCmuAnnounceBlockKind(cmu, static_cast<uint8_t>(kind | kBlockKindAnnounce), continuation,
                              cmu.Host().OwnLinkId());
}

void VirtualCmuAnnounceBlockKind(VirtualCmu& cmu, uint8_t byte, VirtualCmuContinuation continuation,
                                 uint8_t source) {
  // Stored ahead of the reply so that OnBlockAnswer has something to resume however soon the
  // answer comes.
  cmu.gpBlockContinuation = continuation;
  VirtualCmuBuildReply(cmu, CMU_REPLY_BLOCK_KIND, source, &byte);
}

// In engine-only mode the matching blocks of the current engine go out first and the kind byte
// last; in other modes the kind byte goes alone. A row may belong to several classes, and one
// shared bit is enough: class bits 0x18 match kind 6, whose mask is 0x08.
void VirtualCmuSendBlockKind(VirtualCmu& cmu, int kind) {
  VirtualCmuHost& host = cmu.Host();
  if (host.IsEngineOnlyMode()) {
    const uint8_t classBits = ClassBitsOfKind(kind);
    for (const VirtualCmuBlockRow& row : cmu.VirtualCmuBlockList[cmu.gbCmuEngine]) {
      // The end marker is tested before the class bits, so the list stops here even if the marker
      // row would be skipped by class.
      if (row.size == CMU_BLOCK_END) break;
      if ((row.classBits & classBits) == 0) continue;
      VirtualCmuSendEvent(cmu, row.areaCode, 0, row.image, row.size, LINK_OP_DATA, LINK_ID_CMU_ONLINE,
                          host.OwnLinkId());
    }
  }
  const uint8_t byte = static_cast<uint8_t>(kind);
  VirtualCmuBuildReply(cmu, CMU_REPLY_BLOCK_KIND, host.OwnLinkId(), &byte);
}

void VirtualCmuSendEvent382(VirtualCmu& cmu, uint8_t value) {
  VirtualCmuBuildReply(cmu, CMU_REPLY_CONSOLE_MESSAGE, LINK_ID_CMU_ONLINE, &value);
}

// Needs both a host that is not offline and preview mode 0; the offline test matches the one that
// makes VirtualCmuRequestBlockKind return early.
bool VirtualCmuUsesBlockDialogue(VirtualCmu& cmu) { return !cmu.Host().IsOffline() && cmu.gbPreviewMode == 0; }
