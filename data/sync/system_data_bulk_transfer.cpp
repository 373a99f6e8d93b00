/*
 * Moves setup images, scenes and library entries over the link in chunks of 128 bytes, each sent
 * only when the receiver asks for it. Messages enter through OnTransferMessage and are split into
 * requests (this side sends), data (this side stores) and answers (lists and sample names). An
 * upload sends the system areas, fetches the other side's lists, compares checksums in
 * BuildSceneTransferTable, then sends the scenes and library items that differ. One static
 * BulkTransfer holds the position, the tables and the staging buffer, so one transfer runs at a
 * time and a Start function must set it up first.
 */
#include "data/sync/system_data_bulk_transfer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/data_file_names.h"
#include "data/records/library_layout.h"
#include "data/store/data_file_hooks.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "data/sync/sync_support.h"

namespace {

// ---- Transfer addresses ----------------------------------------------------------------------

constexpr int kSceneHeaderAddress = 0;
constexpr int kEndSignalAddress = 19;
constexpr int kStatusAddress = 260;
constexpr int kSceneListAddress = 272;
constexpr int kFirstListType = 273;
constexpr int kLastListType = 287;
constexpr int kFirstSystemArea = 768;
constexpr int kLastSystemArea = 781;
constexpr int kSceneDataBase = 4096;
constexpr int kSceneDataEnd = 8192;
constexpr int kUnitDataBase = 8192;
constexpr int kPatchDataBase = 12288;
constexpr int kNameDataBase = 16384;
constexpr int kDataEntriesEnd = 20480;
// A data address is a base plus the entry number: patch entry 5 is 12288 + 5 = 12293 (0x3005),
// which the masks split back into 0x3000 and 5.
constexpr int kDataBaseMask = 0xF000;
constexpr int kDataEntryMask = 0x0FFF;
constexpr int kKindAddressFirst = 1;
constexpr int kKindAddressEnd = 13;   // past kind 12: the transfer is finished

// Request codes.
constexpr uint8_t kCodeStart = 0;
constexpr uint8_t kCodeNext = 1;
constexpr uint8_t kCodeNoAnswer = 2;   // a scene-list request that gets no answer
constexpr uint8_t kCodeAcknowledge = 3;
constexpr uint8_t kStatusError = 2;

constexpr int kChunkSize = 128;
constexpr int kIndexSize = 2;
constexpr uint16_t kNotBegun = 0xFFFF;   // also the end marker's chunk index
// The stage must hold the largest item that passes through it. Among the library blocks that is
// type 284, with 200 x 233 = 46600 bytes.
constexpr int kStageSize = 53248;

// Plain division, unlike ChunksOf: the scene code counts on the image being a whole number of
// chunks and sends each one at the full 128 bytes.
constexpr int kSceneChunks = SCENE_IMAGE_SIZE / kChunkSize;
constexpr int kSceneWorkUnits = 35;
constexpr int kSceneSectionSums[] = {2686, 10046, 20478};

constexpr int kSceneRecordSize = 26;
constexpr int kSceneListRoom = 234;       // nine records
constexpr int kSceneTerminatorRoom = 208;
// A multiple of both record sizes (12 x 20 or 60 x 4), so a loop that tests only for used < 240
// cannot write past the answer buffer.
constexpr int kLibraryListRoom = 240;
constexpr uint16_t kListEnd = 0xFFFF;
constexpr uint16_t kEmptyBit = 0x8000;

constexpr uint8_t kStateUndecided = 0, kStateSkip = 1, kStateSend = 2;

// Progress reported to the console while the system areas go out, and at the end.
constexpr int kProgressAreasEnd = 50;
constexpr int kProgressFirstNames = 46, kProgressSecondNames = 47;
constexpr int kProgressDone = 100;

// ---- Library types --------------------------------------------------------------------------

struct LibraryType {
  int type;
  int address;       // item address; data types add the entry number
  int kind;          // 1-12: the kind whose block or directory holds the entries
  int entries;
  int entrySize;
  // Where this is 1, entry 0 is left out of the lists and the comparison, yet it still travels
  // inside the block, which is sent whole.
  int firstListed;
  // Weight of the item in the progress figure.
  int workUnits;
  bool data;         // a unit, patch or name data entry (types 273-275)
};
constexpr LibraryType kLibraryTypes[] = {
    {273, kUnitDataBase, 1, 100, 2976, 0, 7, true},
    {274, kPatchDataBase, 2, 100, 1280, 0, 3, true},
    {275, kNameDataBase, 3, 100, 2560, 0, 6, true},
    {276, 1, 1, 100, 21, 0, 5, false},
    {277, 2, 2, 100, 21, 0, 5, false},
    {278, 3, 3, 100, 21, 0, 5, false},
    {279, 4, 4, 200, 40, 1, 20, false},
    {280, 5, 5, 100, 45, 1, 10, false},
    {281, 6, 6, 100, 29, 1, 7, false},
    {282, 7, 7, 100, 29, 1, 7, false},
    {283, 8, 8, 100, 29, 1, 7, false},
    {284, 9, 9, 200, 233, 0, 108, false},
    {285, 10, 10, 100, 138, 0, 32, false},
    {286, 11, 11, 200, 66, 1, 31, false},
    {287, 12, 12, 100, 61, 1, 14, false},
};
constexpr int kLibraryTypeCount = static_cast<int>(std::size(kLibraryTypes));
constexpr int kKindCount = 12;
// The rows take 14 to 28, and scenes follow at 29.
constexpr int kItemKindBase = 14;   // StoreTransferredItem kind of row 0
constexpr int kItemScene = 29;
constexpr int kDataTypeCount = 3;

// Where each kind 1-12 keeps its entries in the library memory block.
constexpr size_t kKindOffsets[kKindCount] = {
    kUnitIndexRegion.offset,  kPatchIndexRegion.offset, kNameIndexRegion.offset,  kInputEqRegion.offset,
    kOutputEqRegion.offset,   kGateRegion.offset,       kInputCompRegion.offset,  kOutputCompRegion.offset,
    kInputViewRegion.offset,  kOutputViewRegion.offset, kEffectRegion.offset,     kGeqRegion.offset};
constexpr size_t kDataOffsets[kDataTypeCount] = {kUnitDataRegion.offset, kPatchDataRegion.offset,
                                                 kNameDataRegion.offset};

// Rounds up: 2976 bytes give 24 chunks, 23 full ones and a last one of 32 bytes.
constexpr int ChunksOf(int bytes) { return (bytes + kChunkSize - 1) / kChunkSize; }
// A data type sends each entry as an item of its own; the other types send all entries as one
// block, for type 279 200 x 40 = 8000 bytes.
int ItemBytes(const LibraryType& t) { return t.data ? t.entrySize : t.entries * t.entrySize; }
int ItemChunks(const LibraryType& t) { return ChunksOf(ItemBytes(t)); }
// Both forms begin with the entry number and end with the checksum; the 20-byte form has the title
// in between.
int RecordSize(const LibraryType& t) { return t.data ? 4 : 20; }

// Null for a number outside 273-287. Callers that dereference the result at once must have checked
// the range before.
const LibraryType* TypeOf(int type) {
  return type >= kFirstListType && type <= kLastListType ? &kLibraryTypes[type - kFirstListType] : nullptr;
}
// The row of an item position: a data base or a kind address.
const LibraryType* TypeAt(int position) {
  for (const LibraryType& t : kLibraryTypes) {
    if (t.address == position) return &t;
  }
  return nullptr;
}
int RowOf(const LibraryType& t) { return static_cast<int>(&t - kLibraryTypes); }

// ---- System areas ---------------------------------------------------------------------------

enum class Image { Common, EngineA, EngineB, ConsoleA, ConsoleB, Midi, TcEvent, Tracking, Unit, Patch, Name, Scene,
                   ShortNames, LongNames };
struct SystemArea {
  int address;
  Image image;
  int size;
  int progress;   // reported when the item is complete
};
// Indexed by address minus 768, so the rows must stay consecutive and in address order.
constexpr SystemArea kSystemAreas[] = {
    {768, Image::Common, COMMON_SETUP_IMAGE_SIZE, 0},     {769, Image::EngineA, ENGINE_SETUP_IMAGE_SIZE, 0},
    {770, Image::EngineB, ENGINE_SETUP_IMAGE_SIZE, 0},    {771, Image::ConsoleA, CONSOLE_SETUP_IMAGE_SIZE, 5},
    {772, Image::ConsoleB, CONSOLE_SETUP_IMAGE_SIZE, 5},  {773, Image::Midi, MIDI_IMAGE_SIZE, 10},
    {774, Image::TcEvent, TC_EVENT_IMAGE_SIZE, 15},       {775, Image::Tracking, TRACKING_IMAGE_SIZE, 20},
    {776, Image::Unit, UNIT_IMAGE_SIZE, 25},              {777, Image::Patch, PATCH_IMAGE_SIZE, 30},
    {778, Image::Name, NAME_IMAGE_SIZE, 35},              {779, Image::Scene, SCENE_IMAGE_SIZE, 40},
    {780, Image::ShortNames, SAMPLE_NAME_COUNT * SAMPLE_SHORT_NAME_SIZE, 45},
    {781, Image::LongNames, SAMPLE_NAME_COUNT * SAMPLE_LONG_NAME_SIZE, 50},
};

const SystemArea* SystemAreaAt(int address) {
  return address >= kFirstSystemArea && address <= kLastSystemArea ? &kSystemAreas[address - kFirstSystemArea] : nullptr;
}

uint8_t* ImageOf(CSystemData& sd, Image image) {
  switch (image) {
    case Image::Common: return sd.m_abyCommonSetup;
    case Image::EngineA: return sd.m_abyEngineSetup[0];
    case Image::EngineB: return sd.m_abyEngineSetup[1];
    case Image::ConsoleA: return sd.m_abyConsoleSetup[0];
    case Image::ConsoleB: return sd.m_abyConsoleSetup[1];
    case Image::Midi: return sd.m_abyMidi;
    case Image::TcEvent: return sd.m_abyTcEvent;
    case Image::Tracking: return sd.m_abyTracking;
    case Image::Unit: return sd.m_abyUnit;
    case Image::Patch: return sd.m_abyPatch;
    case Image::Name: return sd.m_abyName;
    case Image::Scene: return sd.m_abyScene;
    case Image::ShortNames: return sd.m_abySampleShortNames;
    case Image::LongNames: return sd.m_abySampleLongNames;
  }
  return nullptr;
}

// ---- Module state ---------------------------------------------------------------------------

struct SceneTransferEntry {
  uint16_t pcSum = 0;
  uint16_t consoleSum = 0;
  uint16_t consoleSections[3] = {};
  char title[kTitleSize] = {};
  uint8_t consoleHas = 0;
  uint8_t state = kStateUndecided;
};
struct LibraryTransferEntry {
  uint16_t pcSum = 0;
  uint16_t consoleSum = 0;
  char title[kTitleSize] = {};
  uint8_t consoleHas = 0;
  uint8_t state = kStateUndecided;
};

struct BulkTransfer {
  // Sizes the tables from the rows of kinds 1-12 only; the three data rows share the tables of
  // kinds 1-3.
  BulkTransfer() {
    for (int row = kDataTypeCount; row < kLibraryTypeCount; ++row) {
      kinds[size_t(kLibraryTypes[row].kind - 1)].resize(size_t(kLibraryTypes[row].entries));
    }
  }
  std::array<SceneTransferEntry, SCENE_COUNT> scenes;
  std::array<std::vector<LibraryTransferEntry>, kKindCount> kinds;
  std::array<std::array<uint16_t, 100>, kDataTypeCount> consoleDataSums{};
  std::array<int32_t, kKindCount> transferCount{};
  int32_t scenesToSend = 0;
  int32_t workTotal = 0;
  int32_t workDone = 0;
  // Item position: a system area, a list, a data base or a kind address, depending on the phase.
  // The entry number is kept apart from it in `entry`.
  int32_t address = 0;
  int32_t entry = 0;
  // When sending, kNotBegun means that nothing of the item is loaded or sent, 0 to chunks - 1 is
  // the next chunk, chunks means the end marker is due, and chunks + 1 means it has gone out, so
  // the next request confirms the item. When receiving, it is the index expected next.
  int32_t chunk = kNotBegun;
  AreaCode area = AREA_TRANSFER;
  std::vector<uint8_t> stage = std::vector<uint8_t>(kStageSize);
  // The directory entry of the scene being received. It waits here until the scene's last chunk,
  // so a broken transfer does not leave a half-updated directory.
  uint8_t incomingEntry[kSceneDirRecordSize] = {};
  uint16_t incomingFile = kNotBegun;

  // A received item begins: nothing of the previous one stays in the stage.
  void BeginItem(int itemAddress, int itemEntry) {
    address = itemAddress;
    entry = itemEntry;
    chunk = 0;
    std::fill(stage.begin(), stage.end(), uint8_t{0});
  }
  // Chunk `index` of an item of `itemBytes` into the stage: each chunk carries 128 bytes, the
  // last the rest. A shorter one would leave a hole in the item, so it is refused.
  bool StageChunk(int index, const uint8_t* bytes, int length, int itemBytes) {
    // In an item of 2976 bytes, chunk 23 must bring 2976 - 2944 = 32 bytes; chunk 24 would give
    // -96 and is refused. Surplus bytes in a message are ignored.
    const int expected = std::min(kChunkSize, itemBytes - index * kChunkSize);
    if (expected <= 0 || length < expected) return false;
    std::memcpy(stage.data() + index * kChunkSize, bytes, size_t(expected));
    return true;
  }
};

// Created on first use and kept until the program ends, shared by whichever CSystemData is passed
// in. Anything left from an earlier transfer stays until Begin and the reset functions clear it.
BulkTransfer& State() {
  static BulkTransfer state;
  return state;
}

// ---- Library memory access ------------------------------------------------------------------

uint8_t* KindEntry(CSystemData& sd, int kind, int e) {
  const LibraryType& t = kLibraryTypes[kDataTypeCount + kind - 1];
  return sd.m_pLibMemory.get() + kKindOffsets[kind - 1] + size_t(t.entrySize) * size_t(e);
}
uint8_t* DataEntry(CSystemData& sd, int library, int e) {
  return sd.m_pLibMemory.get() + kDataOffsets[library] + size_t(kLibraryTypes[library].entrySize) * size_t(e);
}
// The scene directory lies at the very start of the library memory block.
uint8_t* SceneEntry(CSystemData& sd, int n) { return sd.m_pLibMemory.get() + kSceneDirRecordSize * size_t(n); }

// The four operations of a row: status, title, checksum, and chunk n of an entry.
uint8_t EntryStatus(CSystemData& sd, const LibraryType& t, int e) { return KindEntry(sd, t.kind, e)[kLibraryStatusAt]; }
const uint8_t* EntryTitle(CSystemData& sd, const LibraryType& t, int e) { return KindEntry(sd, t.kind, e); }
uint16_t EntryChecksum(CSystemData& sd, const LibraryType& t, int e) {
  // A data entry carries its own checksum in its last two bytes, high byte first. Other entries
  // are summed byte by byte, modulo 65536.
  if (t.data) return uint16_t(BigEndianWord(DataEntry(sd, RowOf(t), e) + t.entrySize - 2));
  const uint8_t* entry = KindEntry(sd, t.kind, e);
  uint16_t sum = 0;
  for (int i = 0; i < t.entrySize; ++i) sum = uint16_t(sum + entry[i]);
  return sum;
}
// The bytes of chunk n of an item and how many there are (at most 128, 0 past the end).
int EntryChunk(CSystemData& sd, const LibraryType& t, int e, int n, const uint8_t** bytes) {
  // For a block type the entry number is ignored and the chunks run from entry 0. The pointer
  // leads straight into library memory, so no copy is made.
  const uint8_t* start = t.data ? DataEntry(sd, RowOf(t), e) : KindEntry(sd, t.kind, 0);
  const int offset = n * kChunkSize;
  *bytes = start + offset;
  return std::clamp(ItemBytes(t) - offset, 0, kChunkSize);
}

// Leaves out the two file number bytes, which only say in which file this side keeps the scene.
// Equal scenes stored under different numbers therefore still compare as equal.
uint16_t ComputeSceneChecksum(CSystemData& sd, int n) {
  const uint8_t* entry = SceneEntry(sd, n);
  uint16_t sum = 0;
  for (size_t i = 0; i < kSceneDirRecordSize; ++i) {
    if (i != kSceneDirFileNumberAt && i != kSceneDirFileNumberAt + 1) sum = uint16_t(sum + entry[i]);
  }
  return sum;
}
uint16_t SceneSection(CSystemData& sd, int n, int s) {
  // Section sums are kept low byte first in the directory but travel high byte first in list
  // records, so they are converted on the way in and out.
  const uint8_t* at = SceneEntry(sd, n) + kSceneDirSumsAt + 2 * s;
  return uint16_t(at[0] | at[1] << 8);
}

void PutWordBigEndian(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v >> 8);
  at[1] = uint8_t(v);
}

// ---- Senders --------------------------------------------------------------------------------

void SendTransferRequest(CSystemData& sd, int address, const uint8_t* code, int length) {
  sd.SendAreaData(State().area, address, code, length, LINK_OP_REQUEST, TRANSFER_SOURCE_ID);
}
void RequestTransferData(CSystemData& sd, int address, uint8_t code) {
  const uint8_t request[2] = {code, 0};
  SendTransferRequest(sd, address, request, 2);
}
void SendTransferStatus(CSystemData& sd, uint8_t status) {
  sd.SendAreaData(State().area, kStatusAddress, &status, 1, LINK_OP_DATA, TRANSFER_SOURCE_ID);
}
// The chunk index goes out as the message's second address. A receiver here finds it as the first
// two data bytes, high byte first, and an index of 0xFFFF without data marks the end of the item.
void SendTransferChunk(CSystemData& sd, int address, int index, const uint8_t* data, int length) {
  sd.SendTwoAddressMessage(uint8_t(State().area | LINK_OP_DATA), address, index, data, length, TRANSFER_SOURCE_ID);
}
void SendEndMarker(CSystemData& sd, int address) { SendTransferChunk(sd, address, kNotBegun, nullptr, 0); }
void ReportTransferProgress(CSystemData& sd, int percent) { ReportSetupProgress(sd, percent); }

void Finish(CSystemData& sd, int32_t result) {
  // Must be stored first, because EndFileTransfer reads the result to decide what it reports.
  sd.m_nTransferResult = result;
  sd.EndFileTransfer();
}

// ---- Tables ---------------------------------------------------------------------------------

void ClearSceneTransferTable() {
  for (SceneTransferEntry& e : State().scenes) {
    std::memset(e.title, ' ', kTitleSize);
    e.consoleSum = 0;
    std::fill(std::begin(e.consoleSections), std::end(e.consoleSections), 0);
    e.consoleHas = 0;
    e.state = kStateUndecided;
  }
}

void ClearLibraryTransferTable(const LibraryType& t) {
  auto& table = State().kinds[size_t(t.kind - 1)];
  table.resize(size_t(t.entries));
  for (LibraryTransferEntry& e : table) {
    std::memset(e.title, ' ', kTitleSize);
    e.consoleSum = 0;
    e.consoleHas = 0;
    e.state = kStateUndecided;
  }
}

void ResetTransferTables() {
  ClearSceneTransferTable();
  for (int row = kDataTypeCount; row < kLibraryTypeCount; ++row) ClearLibraryTransferTable(kLibraryTypes[row]);
  for (auto& sums : State().consoleDataSums) sums.fill(0);
}

// Covers the scenes and kinds 1-12. The checksums of unit, patch and name data are not kept here;
// the comparison reads them from the entries when it needs them.
void ResetTransferChecksums(CSystemData& sd) {
  BulkTransfer& s = State();
  for (int row = kDataTypeCount; row < kLibraryTypeCount; ++row) {
    const LibraryType& t = kLibraryTypes[row];
    for (int e = 0; e < t.entries; ++e) s.kinds[size_t(t.kind - 1)][size_t(e)].pcSum = EntryChecksum(sd, t, e);
  }
  for (int n = 0; n < SCENE_COUNT; ++n) s.scenes[size_t(n)].pcSum = ComputeSceneChecksum(sd, n);
}

void Begin(AreaCode area, int address) {
  BulkTransfer& s = State();
  s.area = area;
  s.address = address;
  s.entry = 0;
  s.chunk = kNotBegun;
  s.workDone = 0;
}

// ---- Upload: system areas -------------------------------------------------------------------

void BeginSystemAreaSend(CSystemData& sd, int address) {
  BulkTransfer& s = State();
  const SystemArea& item = *SystemAreaAt(address);
  s.address = address;
  s.entry = 0;
  s.chunk = 0;
  std::memcpy(s.stage.data(), ImageOf(sd, item.image), size_t(item.size));
}

void RequestSceneList(CSystemData& sd, uint8_t code);

// Sends only the selected engine's setup: the order is 768, 769, 771, 773 with engine A selected
// and 768, 770, 771, 773 with engine B. Must not be asked for the area after 781, which has no
// row.
int NextSystemArea(CSystemData& sd, int address) {
  const bool engineB = sd.m_abyConsoleSetup[0][CS_SELECTED_ENGINE] != 0;
  switch (address) {
    case 768: return engineB ? 770 : 769;
    case 769: return engineB ? 770 : 771;
    case 771: return 773;   // Console Setup B stays the console's own
    default: return address + 1;
  }
}

// The address counts only with the start code, which begins that area again; otherwise sending
// goes on from the stored position. Each call sends one message. The request that follows the end
// marker confirms the area, so it reports progress and sends the first chunk of the next area at
// once.
void SendSystemAreaChunk(CSystemData& sd, int address, uint8_t code) {
  BulkTransfer& s = State();
  if (code == kCodeStart && SystemAreaAt(address)) BeginSystemAreaSend(sd, address);
  const SystemArea* item = SystemAreaAt(s.address);
  if (!item) return;
  const int chunks = ChunksOf(item->size);
  if (s.chunk == chunks + 1) {
    ReportTransferProgress(sd, item->progress);
    if (s.address == kLastSystemArea) {
      RequestSceneList(sd, kCodeStart);
      return;
    }
    BeginSystemAreaSend(sd, NextSystemArea(sd, s.address));
    // The row has to be looked up again, or the size test below would use the previous area's
    // size.
    item = SystemAreaAt(s.address);
  }
  if (s.chunk == ChunksOf(item->size)) {
    SendEndMarker(sd, s.address);
  } else {
    const int offset = s.chunk * kChunkSize;
    SendTransferChunk(sd, s.address, s.chunk, s.stage.data() + offset, std::min(kChunkSize, item->size - offset));
  }
  ++s.chunk;
}

// ---- Upload: lists --------------------------------------------------------------------------

void RequestSceneList(CSystemData& sd, uint8_t code) {
  if (code == kCodeStart) ClearSceneTransferTable();
  SendTransferRequest(sd, kSceneListAddress, &code, 1);
}

void RequestLibraryList(CSystemData& sd, int type, uint8_t code) {
  // Types 273-275 have no table of their own. Clearing for them would wipe the table shared with
  // the directory of the same kind.
  if (code == kCodeStart && type > kFirstListType + kDataTypeCount - 1) ClearLibraryTransferTable(*TypeOf(type));
  SendTransferRequest(sd, type, &code, 1);
}

// Stores one answer of the other side's scene list and asks for more until an end record arrives;
// then the library lists follow, from type 273 on. A record holds the number at 0, the title at 2,
// the checksum at 18 and three section sums at 20, 22 and 24.
void OnSceneListReceived(CSystemData& sd, const uint8_t* data, int length) {
  if (length < kSceneRecordSize) {
    SendTransferStatus(sd, kStatusError);   // an answer without a record
    return;
  }
  BulkTransfer& s = State();
  bool ended = false;
  for (int at = 0; !ended && at + kSceneRecordSize <= length; at += kSceneRecordSize) {
    const uint8_t* r = data + at;
    const uint16_t word = uint16_t(BigEndianWord(r));
    const int n = word & ~kEmptyBit;
    // A number beyond the table also ends the list, so n is a valid index below.
    if (word == kListEnd || n >= SCENE_COUNT) {
      ended = true;
      break;
    }
    SceneTransferEntry& e = s.scenes[size_t(n)];
    std::memcpy(e.title, r + 2, kTitleSize);
    e.consoleSum = uint16_t(BigEndianWord(r + 18));
    for (int i = 0; i < 3; ++i) e.consoleSections[i] = uint16_t(BigEndianWord(r + 20 + 2 * i));
    e.consoleHas = (word & kEmptyBit) ? 0 : 1;
  }
  if (ended) RequestLibraryList(sd, kFirstListType, kCodeStart);
  else RequestSceneList(sd, kCodeNext);
}

// Works through types 273 to 287 one after the other: the end of one list requests the next, and
// the end of the last one starts the comparison. An answer without an end record only asks for the
// rest of the same list.
void OnLibraryListReceived(CSystemData& sd, int type, const uint8_t* data, int length) {
  const LibraryType& t = *TypeOf(type);
  const int size = RecordSize(t);
  if (length < size) {
    SendTransferStatus(sd, kStatusError);
    return;
  }
  BulkTransfer& s = State();
  bool ended = false;
  for (int at = 0; at + size <= length; at += size) {
    const uint8_t* r = data + at;
    const uint16_t word = uint16_t(BigEndianWord(r));
    const int n = word & ~kEmptyBit;
    if (word == kListEnd || n >= t.entries) {
      ended = true;
      break;
    }
    if (t.data) {
      // Data records bring nothing but a checksum; title and presence of these entries come from
      // the directory lists 276-278.
      s.consoleDataSums[size_t(RowOf(t))][size_t(n)] = uint16_t(BigEndianWord(r + 2));
      continue;
    }
    LibraryTransferEntry& e = s.kinds[size_t(t.kind - 1)][size_t(n)];
    std::memcpy(e.title, r + 2, kTitleSize);
    e.consoleSum = uint16_t(BigEndianWord(r + 18));
    e.consoleHas = (word & kEmptyBit) ? 0 : 1;
  }
  if (!ended) {
    RequestLibraryList(sd, type, kCodeNext);
  } else if (type == kLastListType) {
    BuildSceneTransferTable(sd);
  } else {
    RequestLibraryList(sd, type + 1, kCodeStart);
  }
}

// ---- Upload: scenes and library items -------------------------------------------------------

int FindNextSceneToSend(int from) {
  for (int n = std::max(from, int(kBuiltInSceneCount)); n < SCENE_COUNT; ++n) {
    if (State().scenes[size_t(n)].state == kStateSend) return n;
  }
  return -1;
}

void SendNextLibraryEntry(CSystemData& sd, uint8_t code);

void SendSceneHeader(CSystemData& sd, int n) {
  uint8_t record[kSceneHeaderRecordSize];
  CSystemData::BuildSceneHeader(SceneEntry(sd, n), n, record);
  sd.SendAreaData(State().area, kSceneHeaderAddress, record, kSceneHeaderRecordSize, LINK_OP_DATA, TRANSFER_SOURCE_ID);
}

// Sends only the header. With the chunk at kNotBegun, the next request makes SendNextScene load
// the scene and send its first chunk.
void StartScene(CSystemData& sd, int n) {
  BulkTransfer& s = State();
  s.address = kSceneDataBase;
  s.entry = n;
  s.chunk = kNotBegun;
  SendSceneHeader(sd, n);
}

void ReportWorkDone(CSystemData& sd, int units) {
  BulkTransfer& s = State();
  s.workDone += units;
  // The system areas fill the first 50 percent, this the second. With a total of 140, a first
  // scene of 35 gives 50 + 35 * 50 / 140 = 62. The lower bound of 1 keeps the division valid when
  // the total is 0.
  ReportTransferProgress(sd, kProgressAreasEnd + (s.workDone * kProgressAreasEnd) / std::max(s.workTotal, 1));
}

// Sends one message per request: the chunks, then the end marker. The request after that counts
// the scene as done and goes on to the next marked one, or to the library items when none is left.
void SendNextScene(CSystemData& sd, uint8_t code) {
  BulkTransfer& s = State();
  if (code == kCodeStart) {
    const int n = FindNextSceneToSend(int(kBuiltInSceneCount));
    if (n < 0) SendNextLibraryEntry(sd, kCodeStart);
    else StartScene(sd, n);
    return;
  }
  if (s.address != kSceneDataBase) return;
  const int address = kSceneDataBase + s.entry;
  if (s.chunk == kNotBegun) {
    const uint8_t* entry = SceneEntry(sd, s.entry);
    // An empty entry has no file to read, so the end marker follows the header directly. Setting
    // the chunk past the end makes the next request move on to the next scene.
    if (entry[kSceneDirStatusAt] == 0) {
      SendEndMarker(sd, address);
      s.chunk = kSceneChunks + 1;
      return;
    }
    // The file is read once per scene, and the chunks are then cut from the stage. If reading
    // fails, the chunk stays at kNotBegun.
    const std::string name = SceneFileName(entry[kSceneDirFileNumberAt] | entry[kSceneDirFileNumberAt + 1] << 8);
    if (!DataFileSlot::Get().ReadDataFile(sd, s.stage.data(), SCENE_IMAGE_SIZE, name)) {
      // Never another scene's bytes under this scene's name.
      sd.m_ErrorLog.LogOut("Bulk transfer: %s could not be read", name.c_str());
      SendTransferStatus(sd, kStatusError);
      return;
    }
    s.chunk = 0;
  }
  if (s.chunk < kSceneChunks) {
    SendTransferChunk(sd, address, s.chunk, s.stage.data() + s.chunk * kChunkSize, kChunkSize);
    ++s.chunk;
  } else if (s.chunk == kSceneChunks) {
    SendEndMarker(sd, address);
    ++s.chunk;
  } else {
    ReportWorkDone(sd, kSceneWorkUnits);
    const int next = FindNextSceneToSend(s.entry + 1);
    if (next < 0) SendNextLibraryEntry(sd, kCodeStart);
    else StartScene(sd, next);
  }
}

int FindNextLibraryEntryToSend(const LibraryType& t, int from) {
  const auto& table = State().kinds[size_t(t.kind - 1)];
  if (t.data) {
    for (int e = from; e < t.entries; ++e) {
      if (table[size_t(e)].state == kStateSend) return e;
    }
    return -1;
  }
  // `from` plays no part for a block: one marked entry is enough to send all of it. The caller
  // must therefore move to the next address after the block, or it would be found again.
  for (int e = t.firstListed; e < t.entries; ++e) {
    if (table[size_t(e)].state == kStateSend) return 0;   // the whole block is the item
  }
  return -1;
}

// Contents go before directories: unit, patch and name data first, then addresses 1 to 12. 13 ends
// the walk.
int NextItemAddress(int address) {
  switch (address) {
    case kUnitDataBase: return kPatchDataBase;
    case kPatchDataBase: return kNameDataBase;
    case kNameDataBase: return kKindAddressFirst;
    default: return address + 1;
  }
}

void FinishTransfer(CSystemData& sd) {
  ReportTransferProgress(sd, kProgressDone);
  Finish(sd, TRANSFER_COMPLETED);
}

// Sends one library message per request. A unit data entry takes 24 chunks: requests at chunk 0 to
// 23 send data, the one at 24 sends the end marker, and the one at 25 counts the work and sends
// the first chunk of the next marked item in the same call.
void SendNextLibraryEntry(CSystemData& sd, uint8_t code) {
  BulkTransfer& s = State();
  if (code == kCodeStart) {
    s.address = kUnitDataBase;
    s.entry = 0;
    s.chunk = kNotBegun;
  }
  const LibraryType* t = TypeAt(s.address);
  if (!t && s.address != kKindAddressEnd) return;
  if (t && s.chunk != kNotBegun) {
    const int chunks = ItemChunks(*t);
    if (s.chunk == chunks) {
      SendEndMarker(sd, s.address + s.entry);
      ++s.chunk;
      return;
    }
    if (s.chunk == chunks + 1) {
      ReportWorkDone(sd, t->workUnits);
      if (!t->data || s.entry + 1 >= t->entries) {
        s.address = NextItemAddress(s.address);
        s.entry = 0;
      } else {
        ++s.entry;
      }
      s.chunk = kNotBegun;
    }
  }
  if (s.chunk == kNotBegun) {
    // Skips items with nothing marked until one is found or address 13 is reached, which ends the
    // upload. Each address before 13 has a row, so the lookup does not yield null here.
    for (;;) {
      if (s.address == kKindAddressEnd) {
        FinishTransfer(sd);
        return;
      }
      t = TypeAt(s.address);
      const int e = FindNextLibraryEntryToSend(*t, s.entry);
      if (e >= 0) {
        s.entry = e;
        s.chunk = 0;
        break;
      }
      s.address = NextItemAddress(s.address);
      s.entry = 0;
    }
  }
  const uint8_t* bytes = nullptr;
  const int length = EntryChunk(sd, *t, s.entry, s.chunk, &bytes);
  SendTransferChunk(sd, s.address + s.entry, s.chunk, bytes, length);
  ++s.chunk;
}

int CountTransferWork() {
  const BulkTransfer& s = State();
  int total = s.scenesToSend * kSceneWorkUnits;
  for (int k = 1; k <= kKindCount; ++k) {
    const int count = s.transferCount[size_t(k - 1)];
    if (count == 0) continue;
    const LibraryType& kind = kLibraryTypes[kDataTypeCount + k - 1];
    // Kinds 1-3 cost their data entries plus the directory block once; other kinds cost one block
    // however many entries differ. Two scenes, three unit entries and four entries of kind 4 give
    // 70 + (3 * 7 + 5) + 20 = 116.
    total += k <= kDataTypeCount ? count * kLibraryTypes[k - 1].workUnits + kind.workUnits : kind.workUnits;
  }
  return total;
}

// ---- Download: system areas, lists, items ---------------------------------------------------

void OnSystemAreaReceived(CSystemData& sd, int address, const uint8_t* data, int length) {
  BulkTransfer& s = State();
  const SystemArea* item = SystemAreaAt(address);
  if (!item || length < kIndexSize) {
    SendTransferStatus(sd, kStatusError);
    return;
  }
  const int index = BigEndianWord(data);
  const int chunks = ChunksOf(item->size);
  // Chunk 0 restarts the item at any time, even halfway through it.
  if (index == 0) s.BeginItem(address, 0);
  if (s.address != address) {
    SendTransferStatus(sd, kStatusError);
  } else if (index == kNotBegun && s.chunk == chunks) {
    // The live image is written only once every chunk is in the stage, so an interrupted transfer
    // leaves the old names whole.
    std::memcpy(ImageOf(sd, item->image), s.stage.data(), size_t(item->size));
    const bool download = sd.m_nSyncState == SYNC_BULK_DOWNLOAD;
    if (address == kLastSystemArea - 1) {
      if (download) ReportTransferProgress(sd, kProgressFirstNames);
      // The short names are complete, so the long names are requested. After those, a 0 sent to
      // the end signal address tells the other side that the transfer is complete.
      RequestTransferData(sd, kLastSystemArea, kCodeStart);
    } else {
      if (download) ReportTransferProgress(sd, kProgressSecondNames);
      const uint8_t completed = 0;
      sd.SendAreaData(s.area, kEndSignalAddress, &completed, 1, LINK_OP_DATA, TRANSFER_SOURCE_ID);
    }
  } else if (index == s.chunk && index < chunks && s.StageChunk(index, data + kIndexSize, length - kIndexSize, item->size)) {
    RequestTransferData(sd, address, kCodeNext);
    ++s.chunk;
  } else {
    SendTransferStatus(sd, kStatusError);
  }
}

// Writes the same layout that OnSceneListReceived reads.
int PackSceneListRecord(CSystemData& sd, uint8_t* out, int n) {
  const uint8_t* entry = SceneEntry(sd, n);
  PutWordBigEndian(out, uint16_t(n | (entry[kSceneDirStatusAt] == 0 ? kEmptyBit : 0)));
  std::memcpy(out + 2, entry, kTitleSize);
  PutWordBigEndian(out + 18, ComputeSceneChecksum(sd, n));
  for (int i = 0; i < 3; ++i) PutWordBigEndian(out + 20 + 2 * i, SceneSection(sd, n, i));
  return kSceneRecordSize;
}

void SendSceneList(CSystemData& sd, uint8_t code) {
  BulkTransfer& s = State();
  if (code == kCodeStart) {
    s.address = kSceneListAddress;
    s.entry = 0;
  }
  uint8_t answer[kSceneListRoom + kSceneRecordSize] = {};
  int used = 0;
  // Empty scenes are skipped, and the position is kept between requests. Of ten stored scenes, the
  // first answer brings nine records (234 bytes) and the second the tenth plus the end record.
  for (; s.entry < SCENE_COUNT && used < kSceneListRoom; ++s.entry) {
    if (SceneEntry(sd, s.entry)[kSceneDirStatusAt] != 0) used += PackSceneListRecord(sd, answer + used, s.entry);
  }
  // With eight records (208 bytes) or more, the end record waits for an answer of its own: the
  // next request finds no scene left and gets the end record alone.
  if (s.entry >= SCENE_COUNT && used < kSceneTerminatorRoom) {
    PutWordBigEndian(answer + used, kListEnd);
    used += kSceneRecordSize;
  }
  sd.SendAreaData(s.area, kSceneListAddress, answer, used, LINK_OP_ANSWER, TRANSFER_SOURCE_ID);
}

void SendLibraryList(CSystemData& sd, int type, uint8_t code) {
  BulkTransfer& s = State();
  const LibraryType& t = *TypeOf(type);
  const int size = RecordSize(t);
  // A request for a different list also starts at the beginning, because the stored position
  // belongs to the previous list.
  if (code == kCodeStart || s.address != type) {
    s.address = type;
    s.entry = t.firstListed;
  }
  uint8_t answer[kLibraryListRoom] = {};
  int used = 0;
  for (; s.entry < t.entries && used < kLibraryListRoom; ++s.entry) {
    if (EntryStatus(sd, t, s.entry) == 0) continue;
    uint8_t* r = answer + used;
    PutWordBigEndian(r, uint16_t(s.entry));
    if (!t.data) std::memcpy(r + 2, EntryTitle(sd, t, s.entry), kTitleSize);
    // Counting from the record's end puts the checksum at 2 in a 4-byte record and at 18 in a
    // 20-byte one.
    PutWordBigEndian(r + size - 2, EntryChecksum(sd, t, s.entry));
    used += size;
  }
  // As with scenes, a nearly full answer leaves the end record to the next request: 20-byte
  // records allow it after at most 10 entries (200 < 220).
  if (s.entry >= t.entries && used < kLibraryListRoom - size) {
    PutWordBigEndian(answer + used, kListEnd);
    used += size;
    if (type == kLastListType && sd.m_nSyncState == SYNC_BULK_DOWNLOAD) ReportTransferProgress(sd, kProgressAreasEnd);
  }
  sd.SendAreaData(s.area, type, answer, used, LINK_OP_ANSWER, TRANSFER_SOURCE_ID);
}

void OnSceneHeaderReceived(CSystemData& sd, const uint8_t* data, int length) {
  BulkTransfer& s = State();
  // A message too short for the scene number gets SCENE_COUNT, which the range test below refuses.
  const int n = length >= kIndexSize ? BigEndianWord(data) : SCENE_COUNT;
  if (length != int(kSceneHeaderRecordSize) || n >= SCENE_COUNT) {
    SendTransferStatus(sd, kStatusError);
    return;
  }
  std::memset(s.incomingEntry, 0, sizeof s.incomingEntry);
  CSystemData::StoreSceneHeader(data, s.incomingEntry, false);
  const uint8_t* pc = SceneEntry(sd, n);
  const uint8_t status = pc[kSceneDirStatusAt];
  // With status 1 or 4 the scene's present file number is used again. Otherwise kNotBegun records
  // that a number must be allocated once the scene is complete.
  s.incomingFile = status == 1 || status == 4 ? uint16_t(pc[kSceneDirFileNumberAt] | pc[kSceneDirFileNumberAt + 1] << 8)
                                              : kNotBegun;
  // Resets the expected chunk to 0 and clears the stage, so the acknowledgement below asks for the
  // scene's first chunk.
  s.BeginItem(kSceneDataBase, n);
  RequestTransferData(sd, kSceneHeaderAddress, kCodeAcknowledge);
}

void OnSceneChunkReceived(CSystemData& sd, int address, const uint8_t* data, int length) {
  BulkTransfer& s = State();
  const int index = length >= kIndexSize ? BigEndianWord(data) : -1;
  const bool current = s.address == kSceneDataBase && address == kSceneDataBase + s.entry;
  if (current && index == kNotBegun) {
    const bool empty = s.incomingEntry[kSceneDirStatusAt] == 0;
    // An empty scene ends right after its header, with no chunk received; any other needs all its
    // chunks first.
    if (s.chunk == (empty ? 0 : kSceneChunks)) {
      int fileNumber = s.incomingFile;
      if (!empty) {
        if (s.incomingFile == kNotBegun) fileNumber = DataFileSlot::Get().AllocSceneFileNumber(sd);
        // Copies the section sums out of the image, where they are stored high byte first, into
        // the directory entry, low byte first: 0x1234 becomes 0x34, 0x12.
        for (int i = 0; i < 3; ++i) {
          const uint16_t sum = uint16_t(BigEndianWord(s.stage.data() + kSceneSectionSums[i]));
          s.incomingEntry[kSceneDirSumsAt + 2 * i] = uint8_t(sum);
          s.incomingEntry[kSceneDirSumsAt + 2 * i + 1] = uint8_t(sum >> 8);
        }
      }
      s.incomingEntry[kSceneDirFileNumberAt] = uint8_t(fileNumber);
      s.incomingEntry[kSceneDirFileNumberAt + 1] = uint8_t(fileNumber >> 8);
      // A negative number from the allocation skips the store and ends in the error status below,
      // as does a store that returns anything but 0.
      if (fileNumber >= 0 &&
          DataFileSlot::Get().StoreTransferredItem(sd, kItemScene, s.entry, s.stage.data(), fileNumber,
                                                   s.incomingEntry) == 0) {
        s.chunk = kNotBegun;
        RequestTransferData(sd, address, kCodeAcknowledge);
        return;
      }
    }
  } else if (current && index == s.chunk && index < kSceneChunks &&
             s.StageChunk(index, data + kIndexSize, length - kIndexSize, SCENE_IMAGE_SIZE)) {
    RequestTransferData(sd, address, kCodeAcknowledge);
    ++s.chunk;
    return;
  }
  SendTransferStatus(sd, kStatusError);
}

// Collects one library item in the stage and stores it on its end marker. After any failure the
// chunk goes back to kNotBegun, so the item can only resume from chunk 0.
void OnLibraryChunkReceived(CSystemData& sd, int address, const uint8_t* data, int length) {
  BulkTransfer& s = State();
  const int index = length >= kIndexSize ? BigEndianWord(data) : -1;
  if (index == 0) {
    const bool dataEntry = address >= kUnitDataBase;
    s.BeginItem(dataEntry ? address & kDataBaseMask : address, dataEntry ? address & kDataEntryMask : 0);
  }
  const LibraryType* t = TypeAt(s.address);
  // The 12-bit entry part of an address can reach 4095, so the entry is also checked against the
  // type's count before anything is stored.
  const bool current = t && s.address + (t->data ? s.entry : 0) == address && s.entry < t->entries;
  if (current && index == kNotBegun && s.chunk == ItemChunks(*t)) {
    if (DataFileSlot::Get().StoreTransferredItem(sd, kItemKindBase + RowOf(*t), s.entry, s.stage.data(), -1,
                                                 nullptr) == 0) {
      s.chunk = kNotBegun;
      RequestTransferData(sd, address, kCodeAcknowledge);
      return;
    }
  } else if (current && index == s.chunk && index < ItemChunks(*t) &&
             s.StageChunk(index, data + kIndexSize, length - kIndexSize, ItemBytes(*t))) {
    RequestTransferData(sd, address, kCodeAcknowledge);
    ++s.chunk;
    return;
  }
  s.chunk = kNotBegun;
  SendTransferStatus(sd, kStatusError);
}

// ---- Dispatch -------------------------------------------------------------------------------

bool IsLibraryItemAddress(int address) {
  return (address >= kKindAddressFirst && address < kKindAddressEnd) ||
         (address >= kUnitDataBase && address < kDataEntriesEnd);
}

// For scenes and library items the request's own address and code are ignored: it only means "go
// on", and the stored position decides what is sent. Lists and system areas do use the code, and a
// request without data counts as a start.
void OnTransferRequest(CSystemData& sd, int address, const uint8_t* data, int length) {
  const uint8_t code = length > 0 ? data[0] : kCodeStart;
  if (address == kSceneHeaderAddress || (address >= kSceneDataBase && address < kSceneDataEnd)) {
    SendNextScene(sd, kCodeNext);
  } else if (IsLibraryItemAddress(address)) {
    SendNextLibraryEntry(sd, kCodeNext);
  } else if (address == kSceneListAddress) {
    if (code != kCodeNoAnswer) SendSceneList(sd, code);
  } else if (TypeOf(address)) {
    SendLibraryList(sd, address, code);
  } else if (SystemAreaAt(address)) {
    SendSystemAreaChunk(sd, address, code);
  }
}

void OnTransferData(CSystemData& sd, int address, const uint8_t* data, int length) {
  if (address == kSceneHeaderAddress) {
    OnSceneHeaderReceived(sd, data, length);
  } else if (IsLibraryItemAddress(address)) {
    OnLibraryChunkReceived(sd, address, data, length);
  } else if (address == kEndSignalAddress) {
    // Only a 0 counts as success; an empty message or any other value ends the transfer as
    // aborted.
    Finish(sd, length > 0 && data[0] == 0 ? TRANSFER_COMPLETED : TRANSFER_ABORTED);
  } else if (address == kStatusAddress) {
    // Status values other than the error code are ignored.
    if (length > 0 && data[0] == kStatusError) Finish(sd, TRANSFER_ABORTED);
  } else if (address >= kSceneDataBase && address < kSceneDataEnd) {
    OnSceneChunkReceived(sd, address, data, length);
  }
}

void OnTransferAnswer(CSystemData& sd, int address, const uint8_t* data, int length) {
  if (address == kSceneListAddress) {
    OnSceneListReceived(sd, data, length);
  } else if (TypeOf(address)) {
    OnLibraryListReceived(sd, address, data, length);
  } else if (address == kLastSystemArea - 1 || address == kLastSystemArea) {
    OnSystemAreaReceived(sd, address, data, length);
  }
}

}  // namespace

void OnTransferMessage(CSystemData& sd, AreaCode area, int operation, int address, const uint8_t* data, int length) {
  if (!sd.m_pLibMemory) return;
  static const uint8_t kNothing = 0;
  // Gives the handlers a valid pointer with length 0, so that they need to check only the length.
  if (!data) {
    data = &kNothing;
    length = 0;
  }
  // Strips the operation bits and remembers the area, so that each reply goes out on the area the
  // message came from.
  State().area = area & LINK_AREA_MASK;
  switch (operation & LINK_OP_MASK) {
    case LINK_OP_DATA: OnTransferData(sd, address, data, length); break;
    case LINK_OP_ANSWER: OnTransferAnswer(sd, address, data, length); break;
    case LINK_OP_REQUEST: OnTransferRequest(sd, address, data, length); break;
    default: break;
  }
}

// Begin has to come first, since the senders take the area from the shared state. The PC sums
// computed here are the ones compared after the lists arrive. Without library memory nothing is
// started or reported.
void StartSystemDataUpload(CSystemData& sd, AreaCode area) {
  if (!sd.m_pLibMemory) return;
  Begin(area, kFirstSystemArea);
  ResetTransferTables();
  ResetTransferChecksums(sd);
  SendSystemAreaChunk(sd, kFirstSystemArea, kCodeStart);
}

// Fetches area 780 and then 781; the rest of the exchange is driven by OnSystemAreaReceived.
void StartSampleNameDownload(CSystemData& sd, AreaCode area) {
  if (!sd.m_pLibMemory) return;
  Begin(area, kLastSystemArea - 1);
  ResetTransferTables();
  ResetTransferChecksums(sd);
  RequestTransferData(sd, kLastSystemArea - 1, kCodeStart);
}

// Marks what differs between the two sides and starts sending it. An entry present on one side
// only is marked too, so a scene that only the other side has goes out as an empty one. Scenes
// count as equal when the checksum and all three section sums match.
void BuildSceneTransferTable(CSystemData& sd) {
  BulkTransfer& s = State();
  s.scenesToSend = 0;
  for (int n = 0; n < SCENE_COUNT; ++n) {
    SceneTransferEntry& e = s.scenes[size_t(n)];
    const bool pcHas = SceneEntry(sd, n)[kSceneDirStatusAt] != 0;
    bool same = false;
    if (e.consoleHas && pcHas) {
      same = e.pcSum == e.consoleSum;
      for (int i = 0; i < 3; ++i) same = same && SceneSection(sd, n, i) == e.consoleSections[i];
    }
    e.state = (e.consoleHas || pcHas) && !same ? kStateSend : kStateSkip;
    s.scenesToSend += e.state == kStateSend;
  }
  for (int row = kDataTypeCount; row < kLibraryTypeCount; ++row) {
    const LibraryType& t = kLibraryTypes[row];
    auto& table = s.kinds[size_t(t.kind - 1)];
    int& count = s.transferCount[size_t(t.kind - 1)];
    count = 0;
    for (int e = t.firstListed; e < t.entries; ++e) {
      LibraryTransferEntry& entry = table[size_t(e)];
      const bool pcHas = EntryStatus(sd, t, e) != 0;
      bool same = false;
      if (entry.consoleHas && pcHas && entry.pcSum == entry.consoleSum) {
        // For kinds 1-3 an equal directory entry is not enough: the contents may still differ, so
        // their checksums are compared as well.
        same = t.kind > kDataTypeCount ||
               s.consoleDataSums[size_t(t.kind - 1)][size_t(e)] == EntryChecksum(sd, kLibraryTypes[t.kind - 1], e);
      }
      entry.state = (entry.consoleHas || pcHas) && !same ? kStateSend : kStateSkip;
      count += entry.state == kStateSend;
    }
  }
  int marked = s.scenesToSend;
  for (int c : s.transferCount) marked += c;
  // With nothing to send there would be no further request to carry the transfer to its end, so it
  // is finished here.
  if (marked == 0) {
    ReportTransferProgress(sd, kProgressDone);
    Finish(sd, TRANSFER_COMPLETED);
    return;
  }
  s.workTotal = CountTransferWork();
  s.workDone = 0;
  SendNextScene(sd, kCodeStart);
}

// Reports the result already stored in m_nTransferResult: in an upload as an event with 0 for
// completed and 0x80 otherwise, in other states by closing the view's progress display if there is
// a view. The sync state itself is not changed here.
void CSystemData::EndFileTransfer() {
  if (m_nSyncState == SYNC_BULK_UPLOAD) {
    constexpr int kTransferFailed = 0x80;
    SendEventByte(EVT_TRANSFER_CONTROL, m_nTransferResult == TRANSFER_COMPLETED ? 0 : kTransferFailed);
  } else if (m_pView.load()) {
    SendToView(WMU_SETUP_PROGRESS, PROGRESS_CLOSE, 0);
  }
}
