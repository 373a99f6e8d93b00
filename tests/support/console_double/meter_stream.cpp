#include "tests/support/console_double/meter_stream.h"

#include <algorithm>

#include "data/link/meter_frames.h"

namespace testsupport {
namespace {

constexpr size_t kRequestLengthBytes = 2;
// Level k of frame n is (kSpread × k + kStep × n) mod 128: a step that is no multiple of 128
// changes every level from one frame to the next, and by enough to light other segments.
constexpr uint32_t kSpread = 7;
constexpr uint32_t kStep = 37;
constexpr uint8_t kLevelMask = 0x7F;
constexpr int kLevelsPerMessage = static_cast<int>(LINK_MAX_DATA) - METER_STATUS_BYTES;

bool IsMeterArea(AreaCode area) { return area == AREA_METER || area == AREA_METER + AREA_SECOND_OFFSET; }
bool IsRange(int address) { return address >= static_cast<int>(METER_DIRECT_FORM_FIRST); }

}  // namespace

bool MeterStream::Take(const Bytes& m, Request* taken) {
  if (OperationOf(m) != LINK_OP_REQUEST || !IsMeterArea(AreaOf(m))) return false;
  const Bytes data = DataOf(m);
  const int address = AddressOf(m);
  // Below the table form is a plain image read of the meter area.
  if (data.size() != kRequestLengthBytes || address < static_cast<int>(METER_TABLE_FORM_FIRST)) return false;
  const Request request{AreaOf(m), address, data[0] << 8 | data[1]};
  std::lock_guard lock(lock_);
  if (taken) *taken = request;
  // Past the frame forms, the PC asks the console to stop sending levels (while it sets up,
  // or when its meters are switched off) until it asks for meters again.
  if (address >= static_cast<int>(METER_FRAME_INVALID_FIRST)) {
    requests_.clear();
    return true;
  }
  // The PC sends its ranges in ascending order, all in one go: a range that does not follow
  // the last one starts a new list.
  const bool follows = IsRange(address) && !requests_.empty() && IsRange(requests_.back().address) &&
                       requests_.back().area == request.area && requests_.back().address < address;
  if (!follows) requests_.clear();
  requests_.push_back(request);
  return true;
}

std::vector<MeterStream::Frame> MeterStream::NextFrames() {
  std::lock_guard lock(lock_);
  std::vector<Frame> frames;
  const uint32_t n = frame_++;
  const auto levels = [n](int first, int count) {
    Bytes data(static_cast<size_t>(count) + METER_STATUS_BYTES, 0);
    for (int k = 0; k < count; ++k) data[static_cast<size_t>(k)] = static_cast<uint8_t>((kSpread * static_cast<uint32_t>(first + k) + kStep * n) & kLevelMask);
    return data;
  };
  for (const Request& r : requests_) {
    if (!IsRange(r.address)) {
      frames.push_back({r.area, r.address, levels(0, r.length)});
      continue;
    }
    // A direct-form frame carries its levels from the image offset in its address on.
    for (int done = 0; done < r.length; done += kLevelsPerMessage) {
      const int count = std::min(kLevelsPerMessage, r.length - done);
      frames.push_back({r.area, r.address + done, levels(done + (r.address & static_cast<int>(METER_DIRECT_OFFSET_MASK)), count)});
    }
  }
  return frames;
}

}  // namespace testsupport
