/*
 * Gives the channel text and font for a row of a name list; input and output names come from the
 * system data, while DCA names are composed here and need none.
 */
#include "sections/name/name_list_labels.h"

#include <array>
#include <cstdio>

#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {
// The first output of each output list: MIX, MATRIX, STEREO.
constexpr std::array<int, 3> kOutputFirst = {0, OUTPUT_MATRIX_FIRST, OUTPUT_STEREO_FIRST};
constexpr std::array<int, NAME_LIST_KIND_COUNT> kFonts = {11, 13, 13, 13, 14};
constexpr int kDcaKind = 4;
}  // namespace

void NameListChannelText(int kind, int index, char* text) {
  // Emptied first, so that each early return leaves a valid string.
  text[0] = '\0';
  const CSystemData* sd = CSystemData::Instance();
  if (index < 0 || kind < 0 || kind >= NAME_LIST_KIND_COUNT) return;
  if (kind == kDcaKind) {
    std::snprintf(text, DISPLAY_NAME_SIZE, "DCA%2d", index + 1);
  } else if (!sd) {
    return;
  } else if (kind == 0) {
    sd->GetInputChannelName(index, text, nullptr, 1);
  } else {
    // Kinds 1-3 count rows from their own first output: row 0 of kind 2 is OUTPUT_MATRIX_FIRST.
    sd->GetOutputChannelName(index + kOutputFirst[static_cast<size_t>(kind - 1)], text, 1);
  }
}

int NameListChannelFont(int kind) { return kFonts[static_cast<size_t>(kind < 0 || kind >= NAME_LIST_KIND_COUNT ? 0 : kind)]; }
