// Meter requests: the console sends meter levels only for what the PC asks for. The
// addresses of every meter on screen are collected into ranges when the visible meters
// change; the meter timer sends them when they differ from the ones sent last, or asks for
// the current page's fixed meter block instead.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "data/link/meter_frames.h"
#include "data/maps/meter_registry.h"
#include "data/maps/page_meter_blocks.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"

namespace {

// Asked for when no meter is on screen.
constexpr MeterRange kNoMeterRange = {2048, 4};
// Addresses closer than this share a range.
constexpr uint32_t kRangeGap = 48;
// Goes into the address of a range request with an OR, which acts as an addition only while range
// starts stay below 0x4000. The no-meter range at 2048 is sent as 18432.
constexpr int kRangeRequestFlag = 0x4000;
// Switching meter requests on asks for this address.
constexpr int kMeterOnAddress = 0xF000;
// The switch-on request names a single address, so its length is one.
constexpr int kMeterOnLength = 1;

// Console Setup A bytes that choose a page's meter block.
constexpr int kBusBitsByte = 63;
// These are bit numbers used as shift counts, not masks.
constexpr int kBusBitA = 0;   // adds 512
constexpr int kBusBitB = 1;   // adds 256
constexpr int kSurroundBit = 2;
constexpr int kMeterModeByte = 158;   // Engine Setup of the selected engine
constexpr int kMeterModeMask = 0x07;
constexpr int kFunctionWithScreenByte = 1;
constexpr int kLastFunctionWithBlocks = 23;
constexpr int kRowStep = 256;
// Subtracted after dividing a block address by 256, so block 4096 is row 0 of MeterFrameTable.
constexpr int kBlockFirstRow = 16;

void Clear(MeterRangeList& list) {
  list = MeterRangeList{};
}

}  // namespace

// Copies the whole image under the meter lock, so a caller never sees a half-finished collection.
// The buffer at `out` must hold METER_IMAGE_SIZE bytes.
void CSystemData::CopyMeterImage(uint8_t* out) const {
  std::lock_guard lock(m_csMeter);
  std::memcpy(out, m_abyMeter, METER_IMAGE_SIZE);
}

// Rebuilds m_NewMeterRanges from both registries; SendMeterRequests later compares that list with
// the sent one. When the program starts closing midway, the new list stays empty.
void CSystemData::CollectMeterAddresses() {
  if (gbProgramClosing) return;
  std::lock_guard lock(m_csMeter);
  std::fill(std::begin(m_awMeterAddresses), std::end(m_awMeterAddresses), METER_NO_ADDRESS);
  Clear(m_NewMeterRanges);

  int count = 0;
  // The list holds METER_ADDRESS_MAX addresses; meters beyond that get no request.
  auto add = [&](uint16_t address, uint8_t rest) {
    // Both limits protect array writes: the address indexes the meter image, the count indexes the
    // address list.
    if (address >= METER_IMAGE_SIZE || count >= METER_ADDRESS_MAX) return;
    // The image byte returns to its rest value, so a newly collected meter does not start from an
    // old level.
    m_abyMeter[address] = rest;
    m_awMeterAddresses[count++] = address;
  };
  for (const LevelMeterSlot& slot : gLevelMeterRegistry) {
    if (gbProgramClosing) return;
    // The first unused slot ends the scan, so used slots must be contiguous. A slot that is used
    // but not live is merely skipped.
    if (!slot.used) break;
    if (!slot.live || slot.address == METER_NO_ADDRESS) continue;
    const uint8_t rest = slot.type == METER_TYPE_INVERTED ? METER_INVERTED_REST : 0;
    add(slot.address, rest);
    if (slot.holdAddress != METER_NO_ADDRESS && slot.holdAddress != METER_NO_HOLD) add(slot.holdAddress, rest);
  }
  for (const GeqMeterSlot& slot : gGeqMeterRegistry) {
    if (!slot.live || slot.base == METER_NO_ADDRESS) continue;
    for (int i = 0; i < GEQ_METER_BYTES; ++i) add(static_cast<uint16_t>(slot.base + i), 0);
  }
  // The merging below looks only at neighbours and subtracts unsigned values, so the addresses
  // must ascend. Duplicates end up side by side with a difference of 0 and fall into the same
  // range.
  std::sort(m_awMeterAddresses, m_awMeterAddresses + count);

  // The merge reads element 0, so an empty list must leave here. The fallback counts as one range
  // and therefore still differs from a cleared sent list.
  if (count == 0) {
    m_NewMeterRanges.ranges[0] = kNoMeterRange;
    m_NewMeterRanges.count = 1;
    return;
  }
  uint32_t first = m_awMeterAddresses[0];
  uint32_t last = first;
  auto close = [&] {
    if (m_NewMeterRanges.count >= METER_RANGE_MAX) return;
    // Both ends are included in the length: 100 to 130 gives 31. Ranges beyond METER_RANGE_MAX are
    // dropped.
    m_NewMeterRanges.ranges[static_cast<size_t>(m_NewMeterRanges.count++)] = {first, last - first + 1};
  };
  for (int i = 1; i < count; ++i) {
    const uint32_t next = m_awMeterAddresses[i];
    // With addresses 100, 140 and 190, the step of 40 stays in the range and the step of 50 starts
    // a new one, giving {100, 41} and {190, 1}.
    if (next - last >= kRangeGap) {
      close();
      first = next;
    }
    last = next;
  }
  // The loop closes a range only when a later address starts another, so the last one is still
  // open here.
  close();
}

void CSystemData::SendMeterRequests() {
  const AreaCode area = SelectedEngineArea(AREA_METER);
  auto allowed = [this] {
    return !m_bOffline && !gbProgramClosing && GetBusyFlags() == 0 && m_bMeterRequest &&
           m_nSyncState == SYNC_IDLE;
  };
  // Forgetting the sent list makes the next permitted call send everything again, even if the
  // meters on screen have not changed.
  if (!allowed()) {
    ForgetSentMeterRequests();
    return;
  }
  if (m_NewMeterRanges == m_SentMeterRanges) return;
  m_SentMeterRanges = m_NewMeterRanges;

  const int id = m_byOwnId == LINK_ID_PC_CONSOLE ? LINK_ID_SIMULATION : m_byOwnId.load();
  if (const int block = GetPageMeterBlock()) {
    // Block 4660 gives 18 - 16 = row 2, whose payload size becomes the request length. A row
    // outside the table sends nothing, and the ranges are not tried either.
    const int row = block / kRowStep - kBlockFirstRow;
    if (row >= 0 && row < METER_FRAME_ENTRIES) {
      RequestAreaData(area, block, MeterFrameTable[static_cast<size_t>(row)].payload, id, false);
    }
    return;
  }
  for (int i = 0; i < m_SentMeterRanges.count; ++i) {
    const MeterRange& r = m_SentMeterRanges.ranges[static_cast<size_t>(i)];
    // Conditions are checked again before each request because they can change during the loop.
    // METER_RANGE_END is the start value of an unfilled entry.
    if (r.first == METER_RANGE_END || !allowed()) return;
    SendRequest(area, static_cast<int>(r.first) | kRangeRequestFlag, static_cast<int>(r.length), id);
  }
}

void CSystemData::ForgetSentMeterRequests() { Clear(m_SentMeterRanges); }

// Switching off sends nothing; it clears the sent list, so the next permitted SendMeterRequests
// asks afresh.
void CSystemData::SetMeterRequestOnOff(int on) {
  if (on) {
    SendRequest(SelectedEngineArea(AREA_METER), kMeterOnAddress, kMeterOnLength, m_byOwnId.load());
  } else {
    ForgetSentMeterRequests();
  }
}

// Returns 0 when the page has no fixed block, which makes SendMeterRequests use the collected
// ranges. The first row matching function and page decides, even if its rule yields 0.
int CSystemData::GetPageMeterBlock() const {
  const uint8_t* cs = m_abyConsoleSetup[0];
  const int f = cs[CS_FUNCTION] & FUNCTION_NUMBER_MASK;
  if (f > kLastFunctionWithBlocks) return 0;
  const int p = cs[CS_FUNCTION_PAGE + f];
  const bool e = cs[CS_CONSOLE_NUMBER] != 0;
  const int in = cs[CS_SELECTED_INPUT];
  const int out = cs[CS_SELECTED_OUTPUT];

  for (const PageMeterBlock& b : PageMeterBlockTable) {
    if (b.function != f || p < b.firstPage || (b.lastPage != PAGE_ANY_ABOVE && p > b.lastPage)) continue;
    switch (b.rule) {
      case MeterBlockRule::Fixed: return b.base;
      case MeterBlockRule::PlusPage: return b.base + p;
      case MeterBlockRule::PlusInput: return b.base + in;
      case MeterBlockRule::PlusOutputRow:
        // MIX, MATRIX and STEREO outputs each have their own row of 256 addresses and count from 0
        // within it. The first STEREO output gives base + 512.
        if (out < MIX_COUNT) return b.base + out;
        if (out < OUTPUT_STEREO_FIRST) return b.base + kRowStep + out - MIX_COUNT;
        return b.base + 2 * kRowStep + out - OUTPUT_STEREO_FIRST;
      case MeterBlockRule::AlternativeWhenE:
        return (e ? b.alternative : b.base) + (f == kFunctionWithScreenByte ? cs[CS_SELECTED_GEQ] : 0);
      case MeterBlockRule::PagesOfRows: return b.base + kRowStep * p;
      case MeterBlockRule::MeterScreen: {
        const bool plain = (m_abyEngineSetup[GetSelectedEngine()][kMeterModeByte] & kMeterModeMask) == 0;
        return plain ? b.alternative : b.base;
      }
      case MeterBlockRule::BusSelect:
        // The lower bit has the larger weight: bit 0 alone adds 512, bit 1 alone 256, and both
        // together 768.
        return b.base + (((cs[kBusBitsByte] >> kBusBitA) & 1) ? 2 * kRowStep : 0) +
               (((cs[kBusBitsByte] >> kBusBitB) & 1) ? kRowStep : 0);
      case MeterBlockRule::WhenSurround: return ((cs[kBusBitsByte] >> kSurroundBit) & 1) ? b.base : 0;
      // The row match ensures p is not below firstPage; the row's last page must keep the index
      // inside the table.
      case MeterBlockRule::ListedByPage: return DynamicsPageMeterBlocks[static_cast<size_t>(p - b.firstPage)];
    }
  }
  return 0;
}
