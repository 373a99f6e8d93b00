/*
 * Brings the memories of the simulated console into line with one another by walking constant
 * tables of copy and send rows. The preview flag and the mirror mode bit pick one of four row
 * sets, the list index picks a window of rows in it, and a row's own list bits decide whether it
 * takes part. Block() turns a row's symbolic location into an image when the row runs, relative to
 * gbCmuEngine, so a caller that switches engines has to do so first. Send rows act in engine-only
 * mode alone.
 */
#include "sim/rules/block_list_sender.h"

#include <cstring>

#include "data/maps/setup_addresses.h"
#include "sim/answers.h"

namespace {

// Where a row's block lives: a set of the modelled engine e or the other engine f, the PC's
// own images, the two engines' Engine Setup images, or the Tracking image.
enum class Loc : uint8_t { EA, EB, FA, FB, EU0, EU1, FU0, FU1, Pc, EsE, EsF, Trk };
// Which block of the location.
enum class Part : uint8_t { Scene, Patch, Unit, Name, Set, EsLow, EsHigh, Es, Tracking };

struct RefreshRow {
  bool copy;
  Loc from;
  Part part;
  Loc to;          // copy rows only
  uint16_t lists;  // bit 15 list index 0 ... bit 10 list index 5
};

constexpr uint16_t I0 = 1 << 15, I1 = 1 << 14, I2 = 1 << 13, I3 = 1 << 12, I4 = 1 << 11, I5 = 1 << 10;
constexpr bool C = true, S = false;
// Send rows have no target, so this only fills the field; TouchesPc() is asked about copy rows
// alone.
constexpr Loc kNone = Loc::Pc;

// Engine Setup bytes the mirrored engines share.
constexpr uint16_t kEsLowFirst = 80, kEsLowSize = 92;
// The low share covers bytes 80 to 171 and the high share 176 to 687, so bytes 172 to 175 are not
// carried between the engines.
constexpr uint16_t kEsHighFirst = 176, kEsHighSize = 512;

// The PC rows also carry the bits of the two narrow lists: scene and patch for index 4, scene and
// name for index 5. The unit row belongs to neither.
#define SET_TO_PC(from, lists) \
  {C, from, Part::Scene, Loc::Pc, (lists) | I4 | I5}, {C, from, Part::Patch, Loc::Pc, (lists) | I4}, \
  {C, from, Part::Unit, Loc::Pc, (lists)}, {C, from, Part::Name, Loc::Pc, (lists) | I5}
#define SET_COPY(from, to, lists) \
  {C, from, Part::Scene, to, lists}, {C, from, Part::Patch, to, lists}, {C, from, Part::Unit, to, lists}, \
  {C, from, Part::Name, to, lists}
#define SET_SEND(from, lists) \
  {S, from, Part::Scene, kNone, lists}, {S, from, Part::Patch, kNone, lists}, \
  {S, from, Part::Unit, kNone, lists}, {S, from, Part::Name, kNone, lists}
#define ES_COPY(from, to, lists) {C, from, Part::EsLow, to, lists}, {C, from, Part::EsHigh, to, lists}
#define SETUP_SEND(lists) {S, Loc::EsE, Part::Es, kNone, lists}, {S, Loc::Trk, Part::Tracking, kNone, lists}

// Set 0: standard; 1: preview; 2: mirror mode; 3: mirror mode in preview.
constexpr RefreshRow kSet0[] = {SET_TO_PC(Loc::EA, I0 | I1), SET_SEND(Loc::EA, I0 | I1), SETUP_SEND(I0 | I1)};
constexpr RefreshRow kSet1[] = {SET_TO_PC(Loc::EB, I0), SETUP_SEND(I1), SET_SEND(Loc::EA, I1)};
// The last eight rows run the other way, from engine f back to e, and have list bit I3 alone, so a
// forward and a backward copy cannot meet in one walk.
constexpr RefreshRow kSet2[] = {
    SET_COPY(Loc::EA, Loc::FA, I0 | I1 | I2), ES_COPY(Loc::EsE, Loc::EsF, I0 | I1 | I2),
    {C, Loc::EU0, Part::Set, Loc::FU0, I0 | I1 | I2}, {C, Loc::EU1, Part::Set, Loc::FU1, I0 | I1 | I2},
    SET_TO_PC(Loc::EA, I0 | I1), SET_SEND(Loc::EA, I0 | I1), SETUP_SEND(I0 | I1),
    SET_COPY(Loc::FA, Loc::EA, I3), ES_COPY(Loc::EsF, Loc::EsE, I3),
    {C, Loc::FU0, Part::Set, Loc::EU0, I3}, {C, Loc::FU1, Part::Set, Loc::EU1, I3},
};
// With preview on, set A and set B are both mirrored, but no row copies the undo slots.
constexpr RefreshRow kSet3[] = {
    SET_COPY(Loc::EB, Loc::FB, I0 | I2), SET_TO_PC(Loc::EB, I0), ES_COPY(Loc::EsE, Loc::EsF, I0 | I1 | I2),
    SETUP_SEND(I1), SET_COPY(Loc::EA, Loc::FA, I1 | I2), SET_SEND(Loc::EA, I1),
    SET_COPY(Loc::FB, Loc::EB, I3), ES_COPY(Loc::EsF, Loc::EsE, I3), SET_COPY(Loc::FA, Loc::EA, I3),
};
#undef SET_TO_PC
#undef SET_COPY
#undef SET_SEND
#undef ES_COPY
#undef SETUP_SEND

struct RowSpan {
  const RefreshRow* rows;
  int count;
};
constexpr RowSpan kSets[] = {{kSet0, std::size(kSet0)}, {kSet1, std::size(kSet1)},
                             {kSet2, std::size(kSet2)}, {kSet3, std::size(kSet3)}};
// The walk table below addresses rows by number, so a row added or moved means new windows there.
// These sizes catch an added row but not a changed order.
static_assert(std::size(kSet0) == 10 && std::size(kSet1) == 10 && std::size(kSet2) == 26 &&
              std::size(kSet3) == 30);

// Per list index 0-5 and set 0-3: the first row and how many rows to walk (0: to the end).
struct Walk {
  uint8_t first, count;
};
// The window only narrows the search; the list bits still filter inside it. Index 5 in set 2 walks
// rows 8 to 11, but patch and unit lack I5, so scene and name are copied. Index 2 in set 0 has
// count 0 and walks to the end, where no row has I2, so nothing happens.
constexpr Walk VirtualCmuRefreshIndexTable[6][4] = {
    {{0, 10}, {0, 4}, {0, 18}, {0, 10}}, {{0, 10}, {4, 6}, {0, 18}, {8, 12}},
    {{0, 0}, {0, 0}, {0, 8}, {0, 16}},   {{0, 0}, {0, 0}, {18, 8}, {20, 10}},
    {{0, 2}, {0, 2}, {8, 2}, {4, 2}},    {{0, 4}, {0, 4}, {8, 4}, {4, 4}},
};

constexpr uint8_t kMirrorModeBit = 0x01;   // Common Setup byte 47
constexpr int kListMask = 0xFF;
constexpr int kListCount = 6;

SimImage SetPart(VirtualCmuSet& set, Part part) {
  switch (part) {
    case Part::Scene: return set.Scene();
    case Part::Patch: return set.Patch();
    case Part::Unit: return set.Unit();
    case Part::Name: return set.Name();
    default: return set.Whole();
  }
}

SimImage PcPart(VirtualCmu& cmu, Part part) {
  const VirtualCmuPcImages& pc = cmu.pcImages;
  // A null PC image becomes an empty span, which makes the copy loop skip the row.
  auto image = [](uint8_t* p, size_t n) { return SimImage(p, p ? n : 0); };
  switch (part) {
    case Part::Scene: return image(pc.scene, SCENE_IMAGE_SIZE);
    case Part::Patch: return image(pc.patch, PATCH_IMAGE_SIZE);
    case Part::Unit: return image(pc.unit, UNIT_IMAGE_SIZE);
    case Part::Name: return image(pc.name, NAME_IMAGE_SIZE);
    default: return {};
  }
}

SimImage Block(VirtualCmu& cmu, Loc loc, Part part) {
  const int e = cmu.gbCmuEngine;
  const int f = e ^ 1;
  switch (loc) {
    case Loc::EA: return SetPart(cmu.engines[e].setA, part);
    case Loc::EB: return SetPart(cmu.engines[e].setB, part);
    case Loc::FA: return SetPart(cmu.engines[f].setA, part);
    case Loc::FB: return SetPart(cmu.engines[f].setB, part);
    case Loc::EU0: return cmu.engines[e].undo[0].Whole();
    case Loc::EU1: return cmu.engines[e].undo[1].Whole();
    case Loc::FU0: return cmu.engines[f].undo[0].Whole();
    case Loc::FU1: return cmu.engines[f].undo[1].Whole();
    case Loc::Pc: return PcPart(cmu, part);
    case Loc::EsE:
    case Loc::EsF: {
      const SimImage es = EngineSetupImage(cmu, loc == Loc::EsE ? e : f);
      if (part == Part::EsLow) return es.subspan(kEsLowFirst, kEsLowSize);
      if (part == Part::EsHigh) return es.subspan(kEsHighFirst, kEsHighSize);
      return es;
    }
    case Loc::Trk: return TrackingImage(cmu);
  }
  return {};
}

AreaCode SendArea(Part part) {
  switch (part) {
    case Part::Scene: return AREA_SCENE;
    case Part::Patch: return AREA_PATCH;
    case Part::Unit: return AREA_UNIT;
    case Part::Name: return AREA_NAME;
    case Part::Es: return AREA_ENGINE_SETUP;
    default: return AREA_TRACKING;
  }
}

bool IsEngineSetupShare(const RefreshRow& row) { return row.part == Part::EsLow || row.part == Part::EsHigh; }

bool TouchesPc(const RefreshRow& row) { return row.to == Loc::Pc || row.to == Loc::EsE || row.to == Loc::EsF; }

}  // namespace

void VirtualCmuSendBlockList(VirtualCmu& cmu, int list) {
  // The low byte is the index, so REFRESH_COPY_ONLY in bit 8 does not disturb it: 0x102 is index
  // 2, copies only.
  const int index = list & kListMask;
  if (index >= kListCount) return;
  const bool copyOnly = (list & REFRESH_COPY_ONLY) != 0;
  VirtualCmuHost& host = cmu.Host();
  const int set = (cmu.gbPreviewMode ? 1 : 0) + ((CommonSetupImage(cmu)[CM_SYSTEM] & kMirrorModeBit) ? 2 : 0);
  const RowSpan rows = kSets[set];
  const Walk walk = VirtualCmuRefreshIndexTable[index][set];
  const uint16_t bit = static_cast<uint16_t>(I0 >> index);
  const int end = walk.count == 0 ? rows.count : std::min<int>(rows.count, walk.first + walk.count);
  for (int i = walk.first; i < end; ++i) {
    const RefreshRow& row = rows.rows[i];
    if ((row.lists & bit) == 0) continue;
    const SimImage from = Block(cmu, row.from, row.part);
    if (row.copy) {
      if (!host.IsVirtualCmuActive() && cmu.gbPreviewMode && IsEngineSetupShare(row)) continue;
      const SimImage to = Block(cmu, row.to, row.part);
      // Missing or unequal images skip the row; without this test the memcpy could run past the
      // target.
      if (to.size() != from.size() || from.empty()) continue;
      if (TouchesPc(row)) {
        // The lock lasts for one copy, so it is already released when a later row sends.
        auto store = host.LockStore();
        std::memcpy(to.data(), from.data(), from.size());
      } else {
        std::memcpy(to.data(), from.data(), from.size());
      }
    } else if (host.IsEngineOnlyMode() && !copyOnly) {
      VirtualCmuSendEvent(cmu, SendArea(row.part), 0, from.data(), from.size(), LINK_OP_DATA, LINK_ID_CMU_ONLINE,
                          host.OwnLinkId());
    }
  }
}
