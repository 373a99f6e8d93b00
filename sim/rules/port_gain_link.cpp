/*
 * Carries one gain write on to the ports ganged with it, keeps the group inside its limits and
 * moves the selected attenuators the opposite way. The handlers turn a message into a port, have
 * the current images in place and note the port's usability; the scene and console ones also set
 * gbOldGain. VirtualCmuPortGainLink then finds or builds the group, shortens the step, writes the
 * members and answers the changed blocks, and SendUnitGainBlock follows with the card gains. Group
 * links and extreme members are remembered in cmu.portCaches. GainSnapshot must be filled before
 * gains change, because the attenuator step is the difference from it.
 */
#include "sim/rules/port_gain_link.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "sim/answers.h"
#include "sim/handler_support.h"
#include "sim/scene_handlers.h"
#include "sim/unit_port_table.h"

namespace {

// In the down links 0xFFFF means that the group is not worked out yet, and 0xFFFE that it is and
// the port stands alone. Both have bit 15 set like a marked member, so test for them before
// masking an entry with kPortMask.
constexpr uint16_t kNotKnown = 0xFFFF;
constexpr uint16_t kNoGroup = 0xFFFE;
constexpr uint16_t kNone = 0xFFFF;
constexpr uint16_t kMark = 0x8000;   // a member limited to 20 (kind 3 and up)
constexpr uint16_t kPortMask = 0x7FFF;
constexpr int kCardPorts = 320;
constexpr int kSlotPorts = 32;
constexpr uint16_t kSlotGains = 154;
constexpr uint8_t kUnitTypeUnknown = 255;
constexpr uint8_t kUnitTypeDetected = 0x80;
constexpr uint8_t kUnitTypeEight = 7, kUnitTypeFour = 8;
constexpr int kConsoleInputs = 12;
constexpr uint16_t kGainAdjustSelect = 360;
constexpr int kPatchPoints = 300;
// Unmarked members may rise to 68 and marked ones to 20; the floor of -10 is shared.
constexpr int kHighLimit = 68, kCappedLimit = 20, kLowLimit = -10;
constexpr int kAttMin = -96, kAttMax = 24;
constexpr uint8_t kClassCard = 1, kClassConsole = 2, kClassEffect = 4, kClassGeq = 8;
constexpr uint16_t kUnitGainBlock = 148, kUnitGainBlockEnd = 528, kUnitGainChunk = 190;
constexpr uint8_t kAttenuatorSource = 16;
constexpr uint8_t kPreviewAnswerDest = 2;
constexpr uint16_t kParameterLock = 118;
constexpr uint16_t kLockBits = 0x8008;

constexpr int kModels3[] = {1, 2, 4, 5, 6, 18, 126};
constexpr int kModels1[] = {112, 125};
constexpr int kModel2 = 118;

template <class T, size_t N>
bool In(const T (&a)[N], int v) {
  return std::find(std::begin(a), std::end(a), v) != std::end(a);
}

// Follows gbPreviewMode alone, whereas GangScene also looks at gbForceLive.
SimImage CurrentUnit(VirtualCmu& cmu) {
  VirtualCmuImage& images = cmu.engines[cmu.gbCmuEngine];
  return (cmu.gbPreviewMode ? images.setB : images.setA).Unit();
}

// Gives the card position 0 to 7 within the slot. Types 7 and 8 have eight ports per position,
// type 8 counting from position 4; other types have four. Port 45 is port 13 of slot 1, so it
// gives 1 for type 7, 5 for type 8 and 3 otherwise.
int CardPosition(SimImage unit, int port) {
  const int slot = port / kSlotPorts;
  uint8_t type = unit[UNIT_TYPES_AT + slot];
  // 255 has the detected bit set as well, so it is left whole; masked, it would turn into 127.
  if (type != kUnitTypeUnknown) type &= static_cast<uint8_t>(~kUnitTypeDetected);
  const int within = port % kSlotPorts;
  if (type == kUnitTypeEight) return within / 8;
  if (type == kUnitTypeFour) return within / 8 + 4;
  return within / 4;
}

int PortCardModel(SimImage unit, int port) {
  if (port < 0 || port >= kCardPorts) return 0;
  return unit[UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * (port / kSlotPorts) + CardPosition(unit, port)];
}

struct GainPlace {
  int kind;
  uint16_t address;     // in the unit, Console Setup A or the scene by kind
  uint16_t selector;    // kind 1
  uint8_t selectorBit;  // kind 1
};

// The A/B selector bit of a two-gain card port: where it lies follows from the port alone.
struct SelectorPlace {
  uint16_t address;
  uint8_t bit;
};
// Each group of four ports owns two selector bits, so one byte serves 16 ports. Port 57 is port 25
// of slot 1: c is 6, which gives the slot's second selector byte and bit (1 + 12) % 8 = 5.
SelectorPlace PortSelector(int port) {
  const int slot = port / kSlotPorts;
  const int c = (port % kSlotPorts) / 4;
  return {static_cast<uint16_t>(UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * slot + c / 4),
          static_cast<uint8_t>(((port & 1) + 2 * c) % 8)};
}

// For kind 1 the address is that of the A gain, with the B gain in the next byte. Port 45 lies at
// c = 3 with an odd number, so its A gain is 2 + 12 = 14 bytes into the slot's gains and its B
// gain 15.
GainPlace VirtualCmuPortGainAddress(VirtualCmu& cmu, int port) {
  const int kind = PortKind(cmu, port);
  if (kind == 4) return {kind, static_cast<uint16_t>(CS_TWO_TRACK_GAINS + port - PORT_CONSOLE_INPUT_FIRST), 0, 0};
  if (kind == 5) return {kind, static_cast<uint16_t>(SC_EFFECT_RETURN_GAINS + port - PORT_EFFECT_RETURN_FIRST), 0, 0};
  if (kind == 6) return {kind, static_cast<uint16_t>(SC_GEQ_RETURN_GAINS + port - PORT_GEQ_RETURN_FIRST), 0, 0};
  if (kind == 0) return {0, 0, 0, 0};
  const int slot = port / kSlotPorts;
  const uint16_t gains = static_cast<uint16_t>(kSlotGains + UNIT_PORT_SETTINGS_SIZE * slot);
  if (kind != 1) return {kind, static_cast<uint16_t>(gains + port % kSlotPorts), 0, 0};
  const int c = (port % kSlotPorts) / 4;
  const SelectorPlace selector = PortSelector(port);
  return {kind, static_cast<uint16_t>(gains + 2 * (port & 1) + 4 * c), selector.address, selector.bit};
}

uint16_t PortValueAddress(VirtualCmu& cmu, SimImage unit, int port) {
  const GainPlace g = VirtualCmuPortGainAddress(cmu, port);
  // A set selector bit means that the B byte is the gain in use.
  if (g.kind == 1 && ((unit[g.selector] >> g.selectorBit) & 1)) return static_cast<uint16_t>(g.address + 1);
  return g.address;
}

// Returns 1 when the slot type carries no detected bit, 2 when the slot is detected, its status
// byte is 0xFF and a card is entered there, and 0 otherwise. It reads gpCurUnit and
// gpCurEngineStatus, so those pointers must be in place first.
int IsPortUsable(VirtualCmu& cmu, int port) {
  if (port < 0 || port >= kCardPorts) return 0;
  const SimImage unit{cmu.gpCurUnit, UNIT_IMAGE_SIZE};
  const int slot = port / kSlotPorts;
  const int c = (port % kSlotPorts) / 4;
  if ((unit[UNIT_TYPES_AT + slot] & kUnitTypeDetected) == 0) return 1;
  const uint8_t state =
      cmu.gpCurEngineStatus[STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * slot + STATUS_SLOT_HEADER + c];
  return state == 0xFF && unit[UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot + c] != 0xFF ? 2 : 0;
}

// The usability of the port being written decides which card partners may join its group;
// every gain write notes it afresh, so no earlier write's port lends it its own.
void NoteWrittenPortUsability(VirtualCmu& cmu, int port) {
  // A port outside the card range gives 0 here, so its card partners have to pass their own check
  // in FindGangPartners.
  cmu.gbPortUsable = static_cast<uint8_t>(IsPortUsable(cmu, port));
}

// The scene the gang works in.
SimImage GangScene(VirtualCmu& cmu) {
  VirtualCmuImage& images = cmu.engines[cmu.gbCmuEngine];
  // gbForceLive brings the live scene back during preview, which a console input write relies on.
  return (cmu.gbPreviewMode && !cmu.gbForceLive ? images.setB : images.setA).Scene();
}

// The pair flag of an input patch point's channel pair, GAIN GANG (mode 0) or A/B LINK (1).
struct PointRun {
  // The second run of a pair keeps the indexBase of the first, so its index runs past 48 or 8 and
  // the modulo in PairFlagOfPatchPoint brings it back to the start of its own bytes.
  int first, last, indexBase;
  uint16_t base;
  bool eightRun;
  int abShift;   // A/B LINK: bytes further on (48-runs) or bits to the right (8-runs)
};
constexpr PointRun kPointRuns[] = {
    {0, 47, 0, 432, false, 3},     {48, 95, 0, 1320, false, 3},  {96, 103, 96, 1184, true, 4},
    {104, 111, 96, 2072, true, 4}, {112, 159, 112, 438, false, 3}, {160, 207, 112, 1326, false, 3},
    {208, 215, 208, 1185, true, 4}, {216, 223, 208, 2073, true, 4}, {224, 271, 224, 2211, false, 3},
    {272, 295, 272, 2300, false, 2}, {296, 299, 296, 2292, true, 2},
};

// Two neighbouring points share one flag bit. Point 20 uses byte 432 + 1 = 433, bit 2, for GAIN
// GANG and byte 436, bit 2, for A/B LINK. Point 106 is in an 8-run: index 10 gives bit 1 of byte
// 2072, and bit 5 for A/B LINK.
bool PairFlagOfPatchPoint(SimImage scene, int point, int mode) {
  for (const PointRun& r : kPointRuns) {
    if (point < r.first || point > r.last) continue;
    const int i = point - r.indexBase;
    if (r.eightRun) {
      const int bit = (i % 8) / 2 + (mode ? r.abShift : 0);
      return (scene[r.base] >> bit) & 1;
    }
    const uint16_t byte = static_cast<uint16_t>(r.base + (i % 48) / 16 + (mode ? r.abShift : 0));
    return (scene[byte] >> (((i % 48) / 2) % 8)) & 1;
  }
  return false;
}

uint16_t PatchWord(SimImage patch, int point) {
  return static_cast<uint16_t>(patch[PATCH_INPUT_SOURCES + 2 * point] << 8 | patch[PATCH_INPUT_SOURCES + 2 * point + 1]);
}

// Looks up each patch point that carries port q and takes the port patched to the other half of
// its channel pair, if the pair flag is set. One port may be patched to several points, so it can
// have several partners, and the same one can come up twice; callers remove the repeats.
std::vector<uint16_t> FindGangPartners(VirtualCmu& cmu, int mode, int q) {
  const SimImage patch{cmu.gpCurPatch, PATCH_IMAGE_SIZE};
  const SimImage scene = mode == 0 ? GangScene(cmu) : VirtualCmuCurrentScene(cmu);
  std::vector<uint16_t> partners;
  for (int i = 0; i < kPatchPoints; ++i) {
    if ((PatchWord(patch, i) & kPortMask) != (q & kPortMask)) continue;
    if (!PairFlagOfPatchPoint(scene, i, mode)) continue;
    // An even point pairs with the next odd one, so flipping bit 0 finds the other half. A word of
    // 0xFFFF masks to 0x7FFF, which PortKind reports as 0, and is skipped.
    const int r = PatchWord(patch, i ^ 1) & kPortMask;
    const int k = PortKind(cmu, r);
    if (k == 0) continue;
    // When the written port itself rated 2, card partners join without a check; otherwise an
    // unusable card port stays out.
    if (k < 4 && cmu.gbPortUsable != 2 && IsPortUsable(cmu, r) == 0) continue;
    partners.push_back(static_cast<uint16_t>(k >= 3 ? r | kMark : r));
  }
  return partners;
}

int GainValue(VirtualCmu& cmu, SimImage unit, SimImage scene, int port) {
  const GainPlace g = VirtualCmuPortGainAddress(cmu, port);
  switch (g.kind) {
    // Gain bytes are signed: 0xF6 reads as -10.
    case 4: return static_cast<int8_t>(cmu.areas.consoleSetupA[g.address]);
    case 5: case 6: return static_cast<int8_t>(scene[g.address]);
    case 0: return 0;
    default: return static_cast<int8_t>(unit[PortValueAddress(cmu, unit, port)]);
  }
}

void SetGainValue(VirtualCmu& cmu, SimImage unit, SimImage scene, int port, int value) {
  const GainPlace g = VirtualCmuPortGainAddress(cmu, port);
  const uint8_t v = static_cast<uint8_t>(value);
  switch (g.kind) {
    case 4: cmu.areas.consoleSetupA[g.address] = v; break;
    case 5: case 6: scene[g.address] = v; break;
    case 0: break;
    default: unit[PortValueAddress(cmu, unit, port)] = v; break;
  }
}

struct Extremes {
  uint16_t maxPort = kNone, minPort = kNone, cappedPort = kNone;
};

struct ExtremeWalk {
  int max = kLowLimit, capped = kLowLimit, min = kHighLimit;
  Extremes e;
  // The highest unmarked, highest marked and lowest member are kept apart because their limits
  // differ. The comparisons differ at the edge: an unmarked member at exactly -10 is not recorded
  // as maximum, while a marked one at -10 is recorded. On equal gains the later member wins for
  // the marked maximum and for the minimum.
  void Visit(int member, bool marked, int x) {
    if (marked) {
      if (x >= capped) capped = x, e.cappedPort = static_cast<uint16_t>(member);
    } else if (x > max) {
      max = x, e.maxPort = static_cast<uint16_t>(member);
    }
    if (x <= min) min = x, e.minPort = static_cast<uint16_t>(member);
  }
};

// Walks the other members of p's ring: down from p, then up from p.
template <class F>
void WalkRing(const VirtualCmuPortCaches& caches, int p, F f) {
  int x = p;
  while ((caches.down[x] & kPortMask) != x) {
    const uint16_t next = caches.down[x];
    x = next & kPortMask;
    f(x, (next & kMark) != 0);
  }
  x = p;
  while ((caches.up[x] & kPortMask) != x) {
    const uint16_t next = caches.up[x];
    x = next & kPortMask;
    f(x, (next & kMark) != 0);
  }
}

// Collects the group by following partners of partners until no new port turns up. The written
// port stays first and the others keep the order in which they were found. The loop goes by index
// because the list grows while it runs.
std::vector<uint16_t> BuildGangGroup(VirtualCmu& cmu, int p) {
  std::vector<uint16_t> list{static_cast<uint16_t>(p)};
  const bool pConsole = p >= PORT_CONSOLE_INPUT_FIRST && p < PORT_EFFECT_RETURN_FIRST;
  for (size_t i = 0; i < list.size(); ++i) {
    for (uint16_t partner : FindGangPartners(cmu, 0, list[i] & kPortMask)) {
      auto listed = std::find_if(list.begin(), list.end(),
                                 [&](uint16_t m) { return (m & kPortMask) == (partner & kPortMask); });
      // The written port enters the list unmarked, so meeting it again as somebody's partner is
      // how it gets its mark.
      if (listed != list.end()) {
        *listed |= partner & kMark;
        continue;
      }
      const int r = partner & kPortMask;
      // In preview a console input joins only when the write itself came from a console input;
      // leaving it out also cuts the chain that would run through it.
      if (cmu.gbPreviewMode && r >= PORT_CONSOLE_INPUT_FIRST && r < PORT_EFFECT_RETURN_FIRST && !pConsole) continue;
      list.push_back(partner);
    }
  }
  return list;
}

void BuildGangRings(VirtualCmuPortCaches& caches, std::vector<uint16_t> list) {
  // Sorting ignores the mark bit, otherwise marked members would all land behind the unmarked
  // ones. The list is a copy, so the caller's order with p in front survives.
  std::sort(list.begin(), list.end(), [](uint16_t a, uint16_t b) { return (a & kPortMask) < (b & kPortMask); });
  for (size_t i = 0; i < list.size(); ++i) {
    const uint16_t self = list[i];
    const uint16_t prev = i > 0 ? list[i - 1] : self;
    const uint16_t next = i + 1 < list.size() ? list[i + 1] : self;
    // Each link keeps the neighbour's mark, and an end links to itself. Both directions are
    // written together, which lets Clear reset the down links alone.
    caches.down[self & kPortMask] = prev;
    caches.up[self & kPortMask] = next;
  }
}

void MarkClass(VirtualCmu& cmu, int port) {
  if (port < kCardPorts) cmu.gbChangedClasses |= kClassCard;
  else if (port < PORT_EFFECT_RETURN_FIRST) cmu.gbChangedClasses |= kClassConsole;
  else if (port < PORT_GEQ_RETURN_FIRST) cmu.gbChangedClasses |= kClassEffect;
  else cmu.gbChangedClasses |= kClassGeq;
}

// Channels below 96 lie in rows of 24 and the rest in rows of 8: channel 50 is the third row plus
// 2, channel 109 the sixth row plus 5.
uint16_t AttenuatorAddress(int i) {
  if (i < 0 || i >= INPUT_CHANNELS) return 0;
  if (i < 96) return static_cast<uint16_t>(kInputAttRow[i / 24] + i % 24);
  return static_cast<uint16_t>(kInputAttRow[4 + (i - 96) / 8] + (i - 96) % 8);
}

// The snapshot index of a port's current gain byte.
int SnapshotIndex(VirtualCmu& cmu, SimImage unit, int port) {
  if (port >= kCardPorts) return port;
  const int slot = port / kSlotPorts;
  return kSlotPorts * slot + PortValueAddress(cmu, unit, port) - (kSlotGains + UNIT_PORT_SETTINGS_SIZE * slot);
}

// `selected`: one bit per input channel, the channels whose attenuator follows its port.
void CompensateSelectedAttenuators(VirtualCmu& cmu, SimImage unit, SimImage patch, SimImage scene, const uint8_t* selected) {
  for (int i = 0; i < INPUT_CHANNELS; ++i) {
    if (!((selected[i / 8] >> (i % 8)) & 1)) continue;
    const uint16_t word = PatchWord(patch, i);
    if (word == 0xFFFF) continue;
    const int port = word & kPortMask;
    const int kind = PortKind(cmu, port);
    // GEQ returns are not in the snapshot, so there is no old value to compare with.
    if (kind == 0 || kind == 6) continue;
    const int index = SnapshotIndex(cmu, unit, port);
    if (index < 0 || index >= CMU_GAIN_SNAPSHOT_PORTS) continue;
    // The byte selected now is compared with the old value of that same byte, so moving the
    // selector alone gives no difference.
    const int d = GainValue(cmu, unit, scene, port) - cmu.GainSnapshot[index];
    if (d == 0) continue;
    const uint16_t att = AttenuatorAddress(i);
    // A gain going from 10 to 16 gives d = 6 and takes an attenuator from -3 to -9. At the ends of
    // the attenuator range the rest of the step is lost.
    scene[att] = static_cast<uint8_t>(std::clamp(static_cast<int8_t>(scene[att]) - d, kAttMin, kAttMax));
    cmu.gbChangedGroups |= static_cast<uint8_t>(i < 96 ? 1 << (i / 24) : 1 << (4 + (i - 96) / 8));
  }
}

void CompensateAttenuators(VirtualCmu& cmu, SimImage unit, SimImage patch, SimImage scene) {
  CompensateSelectedAttenuators(cmu, unit, patch, scene, scene.data() + kGainAdjustSelect);
}

void SendAttenuatorGroups(VirtualCmu& cmu, SimImage scene) {
  // Uses the shared send buffer, so a message still needed from there must be copied before the
  // call.
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  for (int g = 0; g < 6; ++g) {
    if (!((cmu.gbChangedGroups >> g) & 1)) continue;
    const uint16_t first = AttenuatorAddress(g < 4 ? 24 * g : 96 + 8 * (g - 4));
    const size_t n = g < 4 ? 24 : 8;
    SetLinkHeader(m, n, AREA_SCENE | LINK_OP_DATA, LINK_ID_SIMULATION, kAttenuatorSource, first);
    std::memcpy(LinkData(m), scene.data() + first, n);
    if (cmu.gbPreviewMode) VirtualCmuApplyOnly(cmu, m, scene); else VirtualCmuSendToPc(cmu, m, scene);
  }
}

void AnswerBlock(VirtualCmu& cmu, uint8_t area, uint16_t address, size_t n, SimImage image, bool applyOnly) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, n, area | LINK_OP_DATA, cmu.gbMsgDestination, 0, address);
  std::memcpy(LinkData(m), image.data() + address, n);
  if (applyOnly) VirtualCmuApplyOnly(cmu, m, image); else VirtualCmuSendToPc(cmu, m, image);
}

// Online with a console in preview, each console input the gang moved is answered on its
// own, once per time the last group listed it; the written one once.
void AnswerConsoleInputsOneByOne(VirtualCmu& cmu, SimImage consoleA, int written) {
  for (int i = 0; i < kConsoleInputs; ++i) {
    const int port = PORT_CONSOLE_INPUT_FIRST + i;
    int times = 0;
    if (port == written) {
      times = 1;
    } else if (cmu.portCaches.down[port] != kNoGroup) {
      // GangWorkList holds the group built last and ends with kNone; a group taken from the cache
      // does not refill it.
      for (const uint16_t* e = cmu.GangWorkList; *e != kNone; ++e) times += (*e & kPortMask) == port;
    }
    for (int t = 0; t < times; ++t) {
      AnswerBlock(cmu, AREA_CONSOLE_SETUP, static_cast<uint16_t>(CS_TWO_TRACK_GAINS + i), 1, consoleA, false);
    }
  }
}

// The gang for a write of `value` at `address` of port p.
void VirtualCmuPortGainLink(VirtualCmu& cmu, int p, SimImage unit, uint16_t address, int value) {
  cmu.gbChangedClasses = 0;
  const SimImage scene = GangScene(cmu);
  const bool autoGain = scene[SC_AUTO_GAIN] != 0;
  // The snapshot has to be taken before the new value is stored below, or the written port would
  // show no change. It also clears gbChangedGroups.
  if (autoGain) VirtualCmuSaveUnitLayout(cmu, unit, scene);
  int k = PortKind(cmu, p);
  if (k <= 3) unit[address] = static_cast<uint8_t>(value);
  if (k == 5 || k == 6) scene[address] = static_cast<uint8_t>(value);
  if (k == 1) {
    // On a two-gain card p counted bytes, two to each port, and is folded to the port here: bytes
    // 14 and 15 both give port 13.
    p = (p & ~3) | ((p & 3) / 2);
    // A write to the gain that is not selected is stored but moves nobody, so kind 0 skips the
    // gang.
    if (PortValueAddress(cmu, unit, p) != address) k = 0;
  }
  const int oldGain = static_cast<int8_t>(cmu.gbOldGain);
  VirtualCmuPortCaches& caches = cmu.portCaches;
  if (k != 0) {
    // The links hold for one preview mode and one engine; a change of either forgets them.
    if (caches.previewMode != cmu.gbPreviewMode || caches.engine != cmu.gbCmuEngine) {
      caches.Clear();
      caches.previewMode = cmu.gbPreviewMode;
      caches.engine = cmu.gbCmuEngine;
    }
    auto limitWritten = [&] {
      // A marked port is held at 20 before the step is measured, so the others do not follow the
      // part cut off. A console input is not stored here but further down, with the console
      // answer.
      if (k < 3 || value <= kCappedLimit) return;
      value = kCappedLimit;
      if (k != 4) SetGainValue(cmu, unit, scene, p, value);
    };
    Extremes e;
    bool group = false;
    if (caches.down[p] == kNotKnown) {
      const std::vector<uint16_t> list = BuildGangGroup(cmu, p);
      const size_t kept = std::min(list.size(), static_cast<size_t>(CMU_PORT_COUNT));
      std::copy_n(list.begin(), kept, cmu.GangWorkList);
      // The list is cut at CMU_PORT_COUNT entries and then closed, so GangWorkList needs room for
      // one element more than that.
      cmu.GangWorkList[kept] = kNone;
      if (list.size() < 2) {
        caches.down[p] = kNoGroup;
        limitWritten();
      } else {
        BuildGangRings(caches, list);
        ExtremeWalk walk;
        // Starts at 1 to leave out the written port, which already holds its new value.
        for (size_t i = 1; i < list.size(); ++i) {
          const int member = list[i] & kPortMask;
          walk.Visit(member, (list[i] & kMark) != 0, GainValue(cmu, unit, scene, member));
        }
        e = walk.e;
        group = true;
      }
    } else if (caches.down[p] == kNoGroup) {
      limitWritten();
    } else {
      group = true;
      // The extremes are stored for the written port alone, so the first write to another member
      // of a known group finds none. kNone can also mean that the unmarked members all stood at
      // -10 at the last walk. Either way the ring is walked again.
      if (caches.maxPort[p] == kNone || caches.cappedPort[p] == kNone) {
        ExtremeWalk walk;
        WalkRing(caches, p, [&](int member, bool marked) { walk.Visit(member, marked, GainValue(cmu, unit, scene, member)); });
        e = walk.e;
      } else {
        // What is remembered is which port is highest or lowest, not its gain; a common step
        // leaves that order alone, and the gains are read afresh below.
        e = {caches.maxPort[p], caches.minPort[p], caches.cappedPort[p]};
      }
    }
    if (group) {
      caches.maxPort[p] = e.maxPort;
      caches.minPort[p] = e.minPort;
      caches.cappedPort[p] = e.cappedPort;
      limitWritten();
      // The step is counted downwards: d is negative when the gain rises, and members take their
      // gain minus d.
      int d = oldGain - value;
      auto valueOf = [&](uint16_t member) { return GainValue(cmu, unit, scene, member); };
      const bool hasMax = e.maxPort != kNone, hasCapped = e.cappedPort != kNone;
      bool writeBack = false;
      if (d <= 0 && (hasMax || hasCapped)) {
        // With a write from 10 to 20, d is -10: an unmarked top member at 62 would reach 72, a
        // marked one at 15 would reach 25. Their limits allow -6 and -5, and the larger of the
        // two, -5, is the shorter rise that suits both.
        const int h = hasMax ? valueOf(e.maxPort) - d : kLowLimit;
        const int hc = hasCapped ? valueOf(e.cappedPort) - d : kLowLimit;
        if (h > kHighLimit || hc > kCappedLimit) {
          if (h > kHighLimit) d = valueOf(e.maxPort) - kHighLimit;
          if (hc > kCappedLimit) {
            const bool self = e.cappedPort == p;
            const int cut = self ? oldGain - kCappedLimit : valueOf(e.cappedPort) - kCappedLimit;
            if (h <= kHighLimit) {
              d = cut;
              if (self && hasMax) d = std::max(d, valueOf(e.maxPort) - kHighLimit);
            } else {
              d = std::max(d, cut);
            }
          }
          writeBack = true;
        }
      } else if (d > 0 && e.minPort != kNone && valueOf(e.minPort) - d < kLowLimit) {
        // Lowering stops when the lowest member reaches -10. With old gain 10, new value 5 and a
        // member at -8, d shrinks from 5 to 2 and the written port ends at 8.
        d = valueOf(e.minPort) - kLowLimit;
        writeBack = true;
      }
      if (writeBack) {
        // The written port takes the shortened step too, which keeps its distance from the rest of
        // the group.
        value = oldGain - d;
        SetGainValue(cmu, unit, scene, p, value);
      }
      WalkRing(caches, p, [&](int member, bool) {
        int x = valueOf(static_cast<uint16_t>(member)) - d;
        const int kind = PortKind(cmu, member);
        // A last clamp for card members, needed for instance when no unmarked maximum was recorded
        // above.
        if (kind <= 2 && x > kHighLimit) x = kHighLimit;
        if (kind == 3 && x > kCappedLimit) x = kCappedLimit;
        SetGainValue(cmu, unit, scene, member, x);
        MarkClass(cmu, member);
      });
    }
  }
  // The written port's class is marked even without a group, so its own block is answered as well.
  MarkClass(cmu, p);
  const bool consoleInput = p >= PORT_CONSOLE_INPUT_FIRST && p < PORT_EFFECT_RETURN_FIRST;
  const bool preview = cmu.gbPreviewMode != 0;
  if (cmu.gbChangedClasses & kClassConsole) {
    const SimImage consoleA = ConsoleSetupImage(cmu, 0);
    // Stored after the gang so that the limited and shortened value goes out, not the one
    // received.
    if (consoleInput) consoleA[address] = static_cast<uint8_t>(value);
    if (!preview || cmu.Host().IsVirtualCmuActive()) {
      AnswerBlock(cmu, AREA_CONSOLE_SETUP, CS_TWO_TRACK_GAINS, kConsoleInputs, consoleA, false);
    } else {
      AnswerConsoleInputsOneByOne(cmu, consoleA, p);
    }
  }
  if (cmu.gbChangedClasses & kClassEffect) {
    AnswerBlock(cmu, AREA_SCENE, SC_EFFECT_RETURN_GAINS, SC_EFFECT_RETURN_COUNT, scene, consoleInput && preview);
  }
  if (cmu.gbChangedClasses & kClassGeq) {
    if (consoleInput && preview) cmu.gbMsgDestination = kPreviewAnswerDest;
    AnswerBlock(cmu, AREA_SCENE, SC_GEQ_RETURN_GAINS, SC_GEQ_RETURN_COUNT, scene, consoleInput && preview);
  }
  if (autoGain) {
    // Must come after the members are written, as it compares their final gains with the snapshot.
    CompensateAttenuators(cmu, unit, SimImage{cmu.gpCurPatch, PATCH_IMAGE_SIZE}, scene);
    if (cmu.gbChangedGroups) SendAttenuatorGroups(cmu, scene);
  }
}

void SendUnitGainBlock(VirtualCmu& cmu, SimImage unit, int engine) {
  if (!(cmu.gbChangedClasses & kClassCard)) return;
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  const uint8_t area = engine ? AREA_UNIT + AREA_SECOND_OFFSET : AREA_UNIT;
  // Two messages cover the block: 148 to 337 and 338 to 527.
  for (uint16_t at = kUnitGainBlock; at < kUnitGainBlockEnd; at += kUnitGainChunk) {
    SetLinkHeader(m, kUnitGainChunk, area | LINK_OP_DATA, 0, 0, at);
    std::memcpy(LinkData(m), unit.data() + at, kUnitGainChunk);
    // This depends on gbForceLive, so the console handler clears that flag only after this call.
    if (cmu.gbPreviewMode && cmu.gbForceLive) VirtualCmuApplyOnly(cmu, m, unit); else VirtualCmuForward(cmu, m);
  }
}

// Spreads one selector setting over the ports joined by A/B LINK, following partners of partners
// as the gain gang does. Ports without a selector stay in the list, since the chain may run on
// through them, but have no bit to set.
void SetABLinkBits(VirtualCmu& cmu, int port, SimImage unit, uint8_t code) {
  const bool on = SplitBitWriteCode(code).value != 0;
  std::vector<uint16_t> list{static_cast<uint16_t>(port)};
  for (size_t i = 0; i < list.size(); ++i) {
    for (uint16_t partner : FindGangPartners(cmu, 1, list[i])) {
      const uint16_t r = partner & kPortMask;
      if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
    }
  }
  for (uint16_t member : list) {
    const GainPlace g = VirtualCmuPortGainAddress(cmu, member);
    if (g.kind != 1) continue;
    const uint8_t mask = static_cast<uint8_t>(1u << g.selectorBit);
    unit[g.selector] = on ? (unit[g.selector] | mask) : (unit[g.selector] & ~mask);
  }
}

// The reverse of PortSelector: selector bit to port within a group of 16. Bit 5 of slot 1's second
// byte gives 32 + 16 + 9 = port 57.
constexpr int kSelectorPorts[8] = {0, 1, 4, 5, 8, 9, 12, 13};

// The scene gain handlers: port from the row, old value from the image.
void SceneReturnGain(VirtualCmu& cmu, uint8_t* message, SimImage scene, int port) {
  if (LinkDataLength(message) != 1 || LinkOperation(message) != LINK_OP_DATA) {
    VirtualCmuSendToPc(cmu, message, scene);
    return;
  }
  const uint16_t address = LinkAddress(message);
  const SimImage unit = VirtualCmuUnitImageFor(cmu, message);
  VirtualCmuSelectPortImages(cmu);
  if (cmu.gbPreviewMode) cmu.portCaches.Clear();
  // Read before VirtualCmuPortGainLink overwrites the byte.
  cmu.gbOldGain = GangScene(cmu)[address];
  NoteWrittenPortUsability(cmu, port);
  VirtualCmuPortGainLink(cmu, port, unit, address, static_cast<int8_t>(LinkData(message)[0]));
  SendUnitGainBlock(cmu, unit, cmu.gbCmuEngine);
}

}  // namespace

// The up links need no reset: they are followed only for ports whose down link shows a group, and
// both are written together.
void VirtualCmuPortCaches::Clear() {
  std::fill(std::begin(down), std::end(down), kNotKnown);
  std::fill(std::begin(maxPort), std::end(maxPort), kNone);
  std::fill(std::begin(minPort), std::end(minPort), kNone);
  std::fill(std::begin(cappedPort), std::end(cappedPort), kNone);
}

int PortKind(VirtualCmu& cmu, int port) {
  if (port >= PORT_CONSOLE_INPUT_FIRST && port < PORT_EFFECT_RETURN_FIRST) return 4;
  if (port >= PORT_EFFECT_RETURN_FIRST && port < PORT_GEQ_RETURN_FIRST) return 5;
  if (port >= PORT_GEQ_RETURN_FIRST && port < PORT_END) return 6;
  if (port < 0 || port >= kCardPorts) return 0;
  const int model = PortCardModel(CurrentUnit(cmu), port);
  if (In(kModels3, model)) return 3;
  if (In(kModels1, model)) return 1;
  if (model == kModel2) return 2;
  return 0;
}

void VirtualCmuClearPortCaches(VirtualCmu& cmu) {
  auto lock = cmu.Lock();
  cmu.portCaches.Clear();
}

void VirtualCmuResetPorts(VirtualCmu& cmu) { VirtualCmuClearPortCaches(cmu); }

void VirtualCmuUnitPortWrite(VirtualCmu& cmu, int row, uint8_t* message, SimImage unit) {
  const UnitPortRow& r = VirtualCmuUnitPortTable[row];
  const uint16_t address = LinkAddress(message);
  int port = -1;
  if (r.part == 1) {
    // For gain bytes this is a byte offset, which VirtualCmuPortGainLink turns into a port on
    // two-gain cards.
    port = kSlotPorts * r.slot + (address - r.first);
  } else if (LinkOperation(message) == LINK_OP_BIT) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
    port = kSlotPorts * r.slot + 16 * (address - r.first) + kSelectorPorts[code.bit];
  }
  if (port < 0) return;
  VirtualCmuSelectPortImages(cmu);
  NoteWrittenPortUsability(cmu, port);
  // A write to an unusable port ends here, neither stored nor answered.
  if (cmu.gbPortUsable == 0) return;
  cmu.gbChangedClasses = 0;
  if (r.part == 0) {
    SetABLinkBits(cmu, port, unit, LinkData(message)[0]);
    VirtualCmuSendToPc(cmu, message, unit);
    cmu.gbChangedClasses |= kClassCard;
    // Switching between A and B changes which byte counts as the gain, so a remembered highest or
    // lowest port may no longer be right.
    cmu.portCaches.Clear();
  } else {
    if (cmu.gbPreviewMode) cmu.portCaches.Clear();
    VirtualCmuPortGainLink(cmu, port, unit, address, static_cast<int8_t>(LinkData(message)[0]));
  }
  SendUnitGainBlock(cmu, unit, VirtualCmuEngineOfArea(cmu, message));
}

void VirtualCmuOnConsoleInputGain(VirtualCmu& cmu, uint8_t* message) {
  const int console = (LinkArea(message) & AREA_SECOND_OFFSET) ? 1 : 0;
  if (LinkDataLength(message) != 1 || LinkOperation(message) != LINK_OP_DATA) {
    VirtualCmuSendToPc(cmu, message, ConsoleSetupImage(cmu, console));
    return;
  }
  const uint16_t address = LinkAddress(message);
  const int port = PORT_CONSOLE_INPUT_FIRST + address - CS_TWO_TRACK_GAINS;
  cmu.gbOldGain = cmu.areas.consoleSetupA[address];
  SimImage unit;
  if (cmu.gbPreviewMode) {
    // During preview the pointers are set to the live set by hand, and gbForceLive makes GangScene
    // pick the live scene to match. The flag must be back at 0 on leaving, or later preview writes
    // would work on the live scene.
    VirtualCmuSet& live = cmu.engines[cmu.gbCmuEngine].setA;
    unit = cmu.engines[console].setA.Unit();
    cmu.gpCurPatch = live.Patch().data();
    cmu.gpCurUnit = live.Unit().data();
    cmu.gpCurEngineStatus = cmu.areas.engineStatus[cmu.gbCmuEngine];
    cmu.gbForceLive = 1;
  } else {
    const int engine = cmu.gbCmuEngine == 1 || console == 1 ? 1 : 0;
    unit = cmu.engines[engine].setA.Unit();
    VirtualCmuSelectPortImages(cmu);
  }
  NoteWrittenPortUsability(cmu, port);
  VirtualCmuPortGainLink(cmu, port, unit, address, static_cast<int8_t>(LinkData(message)[0]));
  SendUnitGainBlock(cmu, unit, cmu.gbCmuEngine);
  cmu.gbForceLive = 0;
}

void VirtualCmuApplyReceivedUnitData(VirtualCmu& cmu, const uint8_t* message, SimImage pcUnit) {
  auto lock = cmu.Lock();
  const uint16_t address = LinkAddress(message);
  const SimImage scene = VirtualCmuCurrentScene(cmu);
  // True only when the write starts exactly at the first gain byte of a slot.
  const bool gains = address >= kSlotGains && (address - kSlotGains) % UNIT_PORT_SETTINGS_SIZE == 0 &&
                     (address - kSlotGains) / UNIT_PORT_SETTINGS_SIZE < UNIT_PORT_SLOTS;
  if (scene[SC_AUTO_GAIN] == 0 || !gains) {
    VirtualCmuApply(cmu, message, pcUnit);
    return;
  }
  // Save, apply, compensate: the attenuators follow the difference between the two states, so the
  // order matters.
  VirtualCmuSaveUnitLayout(cmu, pcUnit, scene);
  VirtualCmuApply(cmu, message, pcUnit);
  CompensateAttenuators(cmu, pcUnit, VirtualCmuPatchImageFor(cmu, message), scene);
  if (cmu.gbChangedGroups) {
    const uint8_t destination = cmu.gbMsgDestination;
    // The attenuator answers go out under their own destination, and the caller's is put back
    // afterwards.
    cmu.gbMsgDestination = kPreviewAnswerDest;
    SendAttenuatorGroups(cmu, scene);
    cmu.gbMsgDestination = destination;
  }
}

// Fills GainSnapshot with the old gains in the numbering that SnapshotIndex uses, both bytes of
// two-gain ports included, and starts a fresh record of changed attenuator groups.
void VirtualCmuSaveUnitLayout(VirtualCmu& cmu, SimImage unit, SimImage scene) {
  for (int slot = 0; slot < UNIT_PORT_SLOTS; ++slot) {
    for (int j = 0; j < kSlotPorts; ++j) cmu.GainSnapshot[kSlotPorts * slot + j] = static_cast<int8_t>(unit[kSlotGains + UNIT_PORT_SETTINGS_SIZE * slot + j]);
  }
  for (int i = 0; i < kConsoleInputs; ++i) cmu.GainSnapshot[PORT_CONSOLE_INPUT_FIRST + i] = static_cast<int8_t>(cmu.areas.consoleSetupA[CS_TWO_TRACK_GAINS + i]);
  for (int i = 0; i < SC_EFFECT_RETURN_COUNT; ++i) cmu.GainSnapshot[PORT_EFFECT_RETURN_FIRST + i] = static_cast<int8_t>(scene[SC_EFFECT_RETURN_GAINS + i]);
  cmu.gbChangedGroups = 0;
}

// Starts from the inputs selected for automatic adjustment; the two drop functions then only clear
// bits, and VirtualCmuCompensateGains uses what is left.
void VirtualCmuLoadPatchKeepMask(VirtualCmu& cmu, SimImage scene) {
  std::memcpy(cmu.PatchKeepMask, scene.data() + kGainAdjustSelect, CMU_PATCH_KEEP_BYTES);
}

void VirtualCmuDropChangedPatches(VirtualCmu& cmu, SimImage oldPatch, SimImage newPatch, bool force) {
  const SimImage common = CommonSetupImage(cmu);
  const uint16_t lock = static_cast<uint16_t>(common[kParameterLock] << 8 | common[kParameterLock + 1]);
  // Both lock bits have to be set for the mask to stay untouched; one alone is not enough, and
  // force overrides them.
  if (!force && (lock & kLockBits) == kLockBits) return;
  for (int i = 0; i < INPUT_CHANNELS; ++i) {
    // The full words are compared, bit 15 included.
    if (PatchWord(oldPatch, i) != PatchWord(newPatch, i)) cmu.PatchKeepMask[i / 8] &= static_cast<uint8_t>(~(1 << (i % 8)));
  }
}

uint8_t VirtualCmuCompensateGains(VirtualCmu& cmu, SimImage unit, SimImage patch, SimImage scene) {
  CompensateSelectedAttenuators(cmu, unit, patch, scene, cmu.PatchKeepMask);
  return cmu.gbChangedGroups;
}

void VirtualCmuDropChangedPorts(VirtualCmu& cmu, SimImage oldUnit, SimImage newUnit, SimImage patch) {
  for (int i = 0; i < INPUT_CHANNELS; ++i) {
    if (!((cmu.PatchKeepMask[i / 8] >> (i % 8)) & 1)) continue;
    const int port = PatchWord(patch, i) & kPortMask;
    // Console inputs, returns and unpatched inputs have no card that could change, so they keep
    // their bit.
    if (port >= kCardPorts) continue;
    const int oldModel = PortCardModel(oldUnit, port);
    bool drop = oldModel != PortCardModel(newUnit, port);
    if (!drop && In(kModels1, oldModel)) {
      // The two images' own card decides, not the card the current unit has there.
      const SelectorPlace selector = PortSelector(port);
      // A and B are separate gains, so a flipped selector counts as a different port. The XOR
      // leaves a 1 exactly where the two images differ.
      drop = ((oldUnit[selector.address] ^ newUnit[selector.address]) >> selector.bit) & 1;
    }
    if (drop) cmu.PatchKeepMask[i / 8] &= static_cast<uint8_t>(~(1 << (i % 8)));
  }
}

void VirtualCmuOnEffectReturnGain(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  SceneReturnGain(cmu, message, scene, PORT_EFFECT_RETURN_FIRST + LinkAddress(message) - rowStart);
}

void VirtualCmuOnGeqReturnGain(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  SceneReturnGain(cmu, message, scene, PORT_GEQ_RETURN_FIRST + LinkAddress(message) - rowStart);
}
