/*
 * Builds the starting contents of status images by zeroing them and then laying fixed bytes over
 * the zeros, and resets flagged port labels in place.
 */
#include "data/records/store_image_defaults.h"

#include <cstddef>
#include <cstring>

#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/records/default_fill_tables.h"

namespace {

// Unit record: the port labels, four characters each.
constexpr size_t kPortLabelsAt = 912;
constexpr size_t kPortLabelCount = 320;
constexpr size_t kPortLabelSize = 4;
constexpr uint8_t kPortLabelFlag = 0x80;
constexpr uint8_t kResetPortLabel[kPortLabelSize] = {0xAD, '-', '-', '-'};

}  // namespace

void InitEngineStatusImage(uint8_t* image) {
  std::memset(image, 0, ENGINE_STATUS_IMAGE_SIZE);
  ApplyByteFills(image, kEngineStatusFills);
  for (int s = 0; s < UNIT_SLOTS; ++s) {
    // Runs after the table fills, so 0xFF wins where a fill overlaps a slot header.
    std::memset(image + STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * s + STATUS_SLOT_HEADER, 0xFF, SLOT_HEADER_SIZE);
  }
}

void InitConsoleStatusImage(uint8_t* image) {
  std::memset(image, 0, CONSOLE_STATUS_IMAGE_SIZE);
  ApplyByteFills(image, kConsoleStatusFills);
}

void ResetFlaggedPortLabels(uint8_t* unit) {
  for (size_t k = 0; k < kPortLabelCount; ++k) {
    uint8_t* label = unit + kPortLabelsAt + kPortLabelSize * k;
    // 0xAD has bit 7 set too, so a second call rewrites a reset label with the same bytes.
    if (label[0] & kPortLabelFlag) std::memcpy(label, kResetPortLabel, kPortLabelSize);
  }
}
