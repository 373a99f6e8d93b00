/*
 * Handles the PC's writes to the Engine Setup, the Console Setup and the scene's recall masks. The
 * two Setup entry points look up the write's start address in their half of one table and hand the
 * row's start to the handler, which works out byte and channel from it; a write with no row goes
 * to VirtualCmuSendToPc() directly. Bit rows put a pair partner into the same message, while group
 * rows send a second message for it. Handlers may edit the message in place, so a caller cannot
 * count on its contents afterwards.
 */
#include "sim/rules/change_handlers.h"

#include "data/maps/setup_addresses.h"
#include "sim/answers.h"
#include "sim/handler_support.h"
#include "sim/pair_state.h"
#include "sim/recall/scene_operations.h"
#include "sim/rules/block_list_sender.h"
#include "sim/rules/cue_rules.h"
#include "sim/rules/port_gain_link.h"

namespace {

constexpr int kBlocksBytes = 3;          // three bytes of bits per 24-channel block

bool IsOneCommandBitWrite(const uint8_t* m) { return LinkOperation(m) == LINK_OP_BIT && LinkDataLength(m) == 1; }
bool IsOneByteDataWrite(const uint8_t* m) { return LinkOperation(m) == LINK_OP_DATA && LinkDataLength(m) == 1; }

// The channel kind of a bit row by its start (the stereo input rows by their byte: the first
// holds ST IN 1-4, the second ST IN 5-8; the input rows by their three-byte block).
struct RowKind {
  uint16_t rowStart;
  int8_t kind;   // KIND_NONE: the input block by offset
  bool stereoSides;
};
// BitRowChannel() matches these starts exactly. A bit row whose start is not listed yields
// KIND_NONE and so gets no pair partner.
constexpr RowKind kRowKinds[] = {
    {190, KIND_NONE, false},   {82, KIND_NONE, false},    {110, KIND_NONE, false},  {176, KIND_NONE, false},
    {202, KIND_NONE, true},    {94, KIND_NONE, true},     {122, KIND_NONE, true},   {188, KIND_NONE, true},
    {204, KIND_MIX, false},    {96, KIND_MIX, false},     {124, KIND_MIX, false},   {210, KIND_MATRIX, false},
    {102, KIND_MATRIX, false}, {130, KIND_MATRIX, false}, {196, KIND_MATRIX, false}, {214, KIND_GEQ, false},
    {106, KIND_GEQ, false},
};

struct Channel {
  int kind;
  int index;
};

// The scene's input row 190 and the Engine Setup's MIX solo row share a start, as do the
// scene's DCA row 188 and the Engine Setup's stereo input solo row.
Channel BitRowChannel(uint16_t rowStart, int bytePosition, int bit, bool engineSetup) {
  if (engineSetup && rowStart == 190) return {KIND_MIX, bit + 8 * bytePosition};
  if (!engineSetup && rowStart == 188) return {KIND_NONE, 0};
  for (const RowKind& r : kRowKinds) {
    if (r.rowStart != rowStart) continue;
    if (r.stereoSides) return {bytePosition == 0 ? KIND_ST_IN_1_4 : KIND_ST_IN_5_8, bit};
    if (r.kind != KIND_NONE) return {r.kind, bit + 8 * bytePosition};
    // The block number doubles as the channel kind. With 24 channels to a block, byte 4, bit 3 of
    // an input row is position 35, which gives kind 1 and channel 11.
    return {bytePosition / kBlocksBytes, (bit + 8 * bytePosition) % CH_PER_BLOCK};
  }
  return {KIND_NONE, 0};
}

// KIND_NONE is ruled out first, so the pair lookup is not asked about rows without channels.
bool Paired(const Channel& c, SimImage scene) { return c.kind != KIND_NONE && VirtualCmuIsPaired(c.kind, c.index, scene); }

// The scene a pairing test reads: the set the write goes to for scene rows, the live set for
// setup rows.
SimImage PairScene(VirtualCmu& cmu, bool engineSetup) {
  return engineSetup ? VirtualCmuLiveScene(cmu) : VirtualCmuCurrentScene(cmu);
}

void PairedBits(VirtualCmu& cmu, uint8_t* m, SimImage image, uint16_t rowStart, bool engineSetup) {
  if (IsOneCommandBitWrite(m)) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(m)[0]);
    const int position = code.offset + LinkAddress(m) - rowStart;
    const Channel c = BitRowChannel(rowStart, position, code.bit, engineSetup);
    if (Paired(c, PairScene(cmu, engineSetup))) VirtualCmuAddPartnerBit(m, code.value, code.offset, code.bit);
  }
  VirtualCmuSendToPc(cmu, m, image);
}

void GroupBytes(VirtualCmu& cmu, uint8_t* m, SimImage image, uint16_t rowStart, bool engineSetup) {
  // A bit write with more or fewer than one command ends here without an echo; a data write of
  // several bytes is echoed but gets no partner.
  if (LinkOperation(m) == LINK_OP_BIT && LinkDataLength(m) != 1) return;
  VirtualCmuSendToPc(cmu, m, image);
  if (!IsOneByteDataWrite(m) && !IsOneCommandBitWrite(m)) return;
  const int offset = LinkAddress(m) - rowStart;
  // One byte per channel: offset 30 is kind 1, channel 6.
  const Channel c{offset / CH_PER_BLOCK, offset % CH_PER_BLOCK};
  if (!Paired(c, PairScene(cmu, engineSetup))) return;
  // Flipping the lowest address bit finds the partner as long as the row starts at an even
  // address: 514 in the row at 484 goes to 515.
  SetLinkAddress(m, static_cast<uint16_t>(LinkAddress(m) ^ 1));
  VirtualCmuSendToPc(cmu, m, image);
}

void GroupNibbles(VirtualCmu& cmu, uint8_t* m, SimImage image, uint16_t rowStart, bool engineSetup) {
  // 322 is the scene's MIX row and 588 the Engine Setup's; the other nibble rows are MATRIX.
  const int kind = (rowStart == 322 || rowStart == 588) ? KIND_MIX : KIND_MATRIX;
  const SimImage scene = PairScene(cmu, engineSetup);
  if (LinkOperation(m) == LINK_OP_BIT) {
    if (LinkDataLength(m) != 1) return;
    VirtualCmuSendToPc(cmu, m, image);
    const BitWriteCode code = SplitBitWriteCode(LinkData(m)[0]);
    // A byte holds two members, the even one in bits 0 to 3 and the odd one in bits 4 to 7. Byte
    // 3, bit 5 is member 7, and its partner, member 6, has bit 1 of the same byte.
    const int member = 2 * (code.offset + LinkAddress(m) - rowStart) + (code.bit >= 4 ? 1 : 0);
    if (!VirtualCmuIsPaired(kind, member, scene)) return;
    LinkData(m)[0] = MakeBitWriteCode(code.value, code.offset, code.bit >= 4 ? code.bit - 4 : code.bit + 4);
    VirtualCmuSendToPc(cmu, m, image);
    return;
  }
  VirtualCmuSendToPc(cmu, m, image);
  if (!IsOneByteDataWrite(m) || !VirtualCmuIsPaired(kind, 2 * (LinkAddress(m) - rowStart), scene)) return;
  // The pair takes the odd member's nibble.
  const uint8_t byte = LinkData(m)[0];
  const uint8_t high = byte >> 4;
  // 0x52 becomes 0x55, while 0x50 becomes 0: an empty low nibble clears both members.
  LinkData(m)[0] = (byte & 0x0F) == 0 ? 0 : static_cast<uint8_t>(high | high << 4);
  VirtualCmuSendToPc(cmu, m, image);
}

// ---- Engine Setup rows ----------------------------------------------------------------

void EsBits(VirtualCmu& cmu, uint8_t* m, SimImage es, uint16_t rowStart) {
  if (rowStart == 80 && LinkOperation(m) == LINK_OP_BIT) {
    VirtualCmuSendToPc(cmu, m, es);   // DCA and STEREO keep bits have no pairs
    return;
  }
  PairedBits(cmu, m, es, rowStart, true);
}
void EsGroups(VirtualCmu& cmu, uint8_t* m, SimImage es, uint16_t rowStart) { GroupBytes(cmu, m, es, rowStart, true); }
void EsNibbles(VirtualCmu& cmu, uint8_t* m, SimImage es, uint16_t rowStart) { GroupNibbles(cmu, m, es, rowStart, true); }
void EsCue(VirtualCmu& cmu, uint8_t* m, SimImage es, uint16_t rowStart) { VirtualCmuOnCueWrite(cmu, m, es, rowStart); }

// ---- Console Setup rows -----------------------------------------------------------------

constexpr uint8_t kMirrorModeBit = 0x01, kOperationCueBit = 0x02;
constexpr uint8_t kDestSimulation = LINK_ID_SIMULATION;

void Echo(VirtualCmu& cmu, uint8_t* m, SimImage cs, uint16_t) { VirtualCmuSendToPc(cmu, m, cs); }
void Drop(VirtualCmu&, uint8_t*, SimImage, uint16_t) {}
void InternalPorts(VirtualCmu& cmu, uint8_t* m, SimImage, uint16_t) { VirtualCmuOnConsoleInputGain(cmu, m); }

// The word is high byte first and is replaced in the message before the send, so the PC gets the
// value the simulation settled on. Bit writes, writes under two bytes and writes to another
// destination pass unchanged.
void RecallSceneWord(VirtualCmu& cmu, uint8_t* m, SimImage cs, uint16_t) {
  if (LinkDestId(m) == kDestSimulation && LinkOperation(m) == LINK_OP_DATA && LinkDataLength(m) >= 2) {
    const uint16_t value = VirtualCmuCurrentSceneWord(cmu, static_cast<uint16_t>(LinkData(m)[0] << 8 | LinkData(m)[1]));
    LinkData(m)[0] = static_cast<uint8_t>(value >> 8);
    LinkData(m)[1] = static_cast<uint8_t>(value & 0xFF);
  }
  VirtualCmuSendToPc(cmu, m, cs);
}

void CueConsole(VirtualCmu& cmu, uint8_t* m, SimImage cs, uint16_t address) {
  if (LinkDataLength(m) < 1) return;
  const bool cueOperation = CommonSetupImage(cmu)[CM_SYSTEM] & kOperationCueBit;
  // Without the operation bit a write clears the cues in any case; with it, only when bit 0
  // differs. The test comes before the send, while cs still holds the previous value.
  if (!cueOperation || ((LinkData(m)[0] ^ cs[address]) & 1)) VirtualCmuClearAllCues(cmu);
  VirtualCmuSendToPc(cmu, m, cs);
}

void DirectRecallKeys(VirtualCmu& cmu, uint8_t* m, SimImage cs, uint16_t) {
  if (cs[CS_MUTE_DIRECT_RECALL] == 0) VirtualCmuDirectRecall(cmu, m);
}

void RecallUndoKey(VirtualCmu& cmu, uint8_t* m, SimImage, uint16_t) {
  if (LinkOperation(m) == LINK_OP_DATA) VirtualCmuRecallUndo(cmu, m);
}

// The engine switches, and in mirror mode its blocks go out, before the write is echoed: the
// data store learns of the change only once the engine's images are there.
void SelectedEngine(VirtualCmu& cmu, uint8_t* m, SimImage cs, uint16_t address) {
  // Applying the write first lets the next line read the new engine number from the image, whether
  // it came as a bit or a data write.
  VirtualCmuApply(cmu, m, cs);
  const uint8_t engine = cs[address] & 1;
  if (engine != cmu.gbCmuEngine) {
    VirtualCmuSetEngineIndex(cmu, engine);
    VirtualCmuSelectEngineImage(cmu, engine);
    VirtualCmuSelectPortImages(cmu);
    // This has to follow the switch, because the list copies from the other engine into the
    // modelled one: going from engine 0 to 1, it carries engine 0's blocks into engine 1.
    if (CommonSetupImage(cmu)[CM_SYSTEM] & kMirrorModeBit) VirtualCmuSendBlockList(cmu, REFRESH_MIRROR_BACK);
  }
  VirtualCmuSendToPc(cmu, m, cs);
}

void PreviewBits(VirtualCmu& cmu, uint8_t* m, SimImage cs, uint16_t) {
  // For a bit write the result of VirtualCmuSetPreview() decides whether the message goes out;
  // other writes skip that call.
  if (LinkOperation(m) != LINK_OP_BIT || VirtualCmuSetPreview(cmu, m)) VirtualCmuSendToPc(cmu, m, cs);
}

constexpr uint16_t kPatternFirst = 246, kPatternLast = 261;

}  // namespace

// Row order counts: the first CMU_CHANGE_ENGINE_ROWS rows serve the Engine Setup and the rest the
// Console Setup. The halves reuse addresses, such as 130, which is a mute safe row in one and the
// engine switch in the other, so a row in the wrong half would catch foreign writes.
const VirtualCmuChangeRow VirtualCmuChangeHandlerTable[CMU_CHANGE_ROWS] = {
    // Engine Setup: recall safe.
    {80, 2, EsBits}, {82, 12, EsBits}, {94, 2, EsBits}, {96, 6, EsBits}, {102, 3, EsBits}, {106, 3, EsBits},
    {484, 96, EsGroups}, {588, 24, EsNibbles}, {614, 12, EsNibbles},
    // Mute safe, solo.
    {110, 12, EsBits}, {122, 2, EsBits}, {124, 6, EsBits}, {130, 3, EsBits},
    {176, 12, EsBits}, {188, 2, EsBits}, {190, 6, EsBits}, {196, 3, EsBits},
    // Cue.
    {202, 12, EsCue}, {214, 2, EsCue}, {216, 6, EsCue}, {222, 3, EsCue}, {225, 1, EsCue}, {226, 1, EsCue},
    {227, 2, EsCue}, {266, 12, EsCue}, {278, 2, EsCue}, {280, 6, EsCue}, {286, 3, EsCue}, {289, 1, EsCue},
    {290, 1, EsCue}, {291, 2, EsCue},
    // Console Setup.
    {44, 12, InternalPorts}, {58, 2, RecallSceneWord}, {90, 1, CueConsole}, {126, 2, DirectRecallKeys},
    {128, 1, RecallUndoKey}, {130, 1, SelectedEngine}, {132, 1, Echo}, {137, 1, Echo}, {138, 1, PreviewBits},
    {133, 1, Drop}, {139, 1, Drop}, {246, 12, VirtualCmuOnPatternContents}, {258, 1, Echo},
    {259, 1, VirtualCmuOnPatternFlags}, {260, 1, VirtualCmuOnSidePattern}, {261, 1, VirtualCmuOnSidePattern},
};

namespace {

// The range is half open and the first hit wins. Only the start address is tested, so a long write
// that runs into the next row still goes to the row it starts in.
const VirtualCmuChangeRow* FindRow(uint16_t address, int first, int end) {
  for (int i = first; i < end; ++i) {
    const VirtualCmuChangeRow& row = VirtualCmuChangeHandlerTable[i];
    if (address >= row.address && address < row.address + row.count) return &row;
  }
  return nullptr;
}

}  // namespace

void VirtualCmuOnEngineSetupWrite(VirtualCmu& cmu, uint8_t* message) {
  const SimImage es = EngineSetupImage(cmu, VirtualCmuEngineOfArea(cmu, message));
  const VirtualCmuChangeRow* row = FindRow(LinkAddress(message), 0, CMU_CHANGE_ENGINE_ROWS);
  if (row) {
    row->handler(cmu, message, es, row->address);
  } else {
    VirtualCmuSendToPc(cmu, message, es);
  }
}

void VirtualCmuOnConsoleSetupWrite(VirtualCmu& cmu, uint8_t* message) {
  const int console = (LinkArea(message) & AREA_SECOND_OFFSET) ? 1 : 0;
  const SimImage cs = ConsoleSetupImage(cmu, console);
  const uint16_t address = LinkAddress(message);
  // Console B uses the table for the panel patterns alone; its write to 130, for instance, finds
  // no row and does not switch engines.
  const bool consoleRow = console == 0 || (address >= kPatternFirst && address <= kPatternLast);
  const VirtualCmuChangeRow* row = consoleRow ? FindRow(address, CMU_CHANGE_ENGINE_ROWS, CMU_CHANGE_ROWS) : nullptr;
  if (row) {
    row->handler(cmu, message, cs, row->address);
    return;
  }
  // Console B's PREVIEW bits switch together: a bit write becomes a data write of both.
  if (address == CS_PREVIEW && LinkDataLength(message) >= 1) {
    LinkData(message)[0] = SplitBitWriteCode(LinkData(message)[0]).value ? CS_PREVIEW_BOTH : 0;
    // With the operation bits cleared, the byte set above is taken as the value itself and not as
    // a bit code.
    message[LINK_OFS_TYPE] &= static_cast<uint8_t>(~LINK_OP_MASK);
  }
  VirtualCmuSendToPc(cmu, message, cs);
}

void VirtualCmuOnSelectiveRecallBits(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (rowStart == 188 && LinkOperation(message) == LINK_OP_BIT) {
    VirtualCmuSendToPc(cmu, message, scene);
    return;
  }
  PairedBits(cmu, message, scene, rowStart, false);
}

void VirtualCmuOnSelectiveRecallGroups(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  GroupBytes(cmu, message, scene, rowStart, false);
}

void VirtualCmuOnSelectiveRecallNibbles(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  GroupNibbles(cmu, message, scene, rowStart, false);
}
