/*
 * Holds the nonzero default bytes of each block as range rows and writes them with ApplyByteFills.
 * The tables are private arrays, reached from outside through the spans at the end. A fill leaves
 * every byte outside its rows alone and updates no checksum, so trailers have to be written after
 * the fills.
 */
#include "data/records/default_fill_tables.h"

#include <array>
#include <cstring>

namespace {

// All rows lie in the first section, before its tag at 764. Byte 753 falls between two rows and
// stays zero.
constexpr std::array kUnitRecord{
    ByteFill{4, 147, 0xFF},   ByteFill{572, 667, 0x08}, ByteFill{718, 741, 0x0C},
    ByteFill{742, 751, 0xFF}, ByteFill{752, 752, 0xA1}, ByteFill{754, 754, 0x20},
};

// The rows are not sorted, which is harmless because none overlap. They all lie in the SLOW
// section, while the channel rows below belong to the QUICK section.
constexpr std::array kScene{
    ByteFill{55, 55, 2},
    ByteFill{2272, 2277, 0xFF}, ByteFill{2284, 2289, 0xFF}, ByteFill{2299, 2299, 3},
    ByteFill{1186, 1186, 0xFF}, ByteFill{2074, 2074, 0xFF}, ByteFill{2293, 2293, 3},
    ByteFill{2348, 2355, 0xFF},
};

// Output send levels and the stereo pan flag that every default scene starts with.
constexpr std::array kSceneChannel{
    ByteFill{9894, 9941, 5},
    ByteFill{9950, 9950, 16},
};

// Bytes 34 to 37 become 0xFF here but count as zero in CommonSetupChecksum, so that row does not
// affect the sum.
constexpr std::array kCommonSetup{
    ByteFill{0, 23, 0xFF},  ByteFill{28, 28, 20},   ByteFill{31, 31, 0x64}, ByteFill{32, 32, 1},
    ByteFill{34, 37, 0xFF}, ByteFill{40, 41, 0xFF}, ByteFill{56, 56, 3},    ByteFill{57, 57, 5},
    ByteFill{58, 89, 3},    ByteFill{90, 91, 5},    ByteFill{92, 99, 0x55}, ByteFill{102, 102, 1},
    ByteFill{103, 103, 2},
};

// The last row ends at 407, ahead of the section's tag at 412.
constexpr std::array kConsoleSetup{
    ByteFill{32, 33, 0xFF},   ByteFill{92, 92, 4},      ByteFill{96, 119, 0xFF},
    ByteFill{125, 125, 2},    ByteFill{144, 144, 2},    ByteFill{145, 145, 3},
    ByteFill{149, 149, 0xEC}, ByteFill{151, 151, 0xEC}, ByteFill{176, 176, 1},
    ByteFill{178, 178, 2},    ByteFill{186, 186, 0x42}, ByteFill{187, 187, 0xFF},
    ByteFill{188, 188, 0x0F}, ByteFill{189, 189, 3},    ByteFill{190, 190, 0x80},
    ByteFill{196, 196, 0xC0}, ByteFill{211, 211, 0x30}, ByteFill{212, 212, 0x62},
    ByteFill{213, 213, 0xD0}, ByteFill{214, 214, 0xDE}, ByteFill{216, 216, 0x36},
    ByteFill{217, 217, 0xBA}, ByteFill{221, 221, 0x20}, ByteFill{222, 222, 0xF2},
    ByteFill{226, 226, 0x7C}, ByteFill{227, 227, 4},    ByteFill{238, 238, 0x20},
    ByteFill{239, 239, 0xF2}, ByteFill{244, 245, 8},    ByteFill{246, 246, 0x46},
    ByteFill{247, 247, 0x88}, ByteFill{248, 248, 0x46}, ByteFill{249, 249, 0x88},
    ByteFill{250, 250, 0x46}, ByteFill{251, 251, 0x88}, ByteFill{252, 252, 0xEF},
    ByteFill{253, 253, 0xAC}, ByteFill{254, 254, 0xEF}, ByteFill{255, 255, 0xAC},
    ByteFill{256, 256, 0xEF}, ByteFill{257, 257, 0xAC}, ByteFill{258, 258, 0x11},
    ByteFill{265, 265, 1},    ByteFill{404, 404, 0xFF}, ByteFill{406, 407, 0xFF},
};

// Bytes 136 to 143 get blanks rather than zeros. The 0xA0 at byte 158 has its low three bits
// clear, the case in which GetPageMeterBlock takes the alternative block for the meter screen.
constexpr std::array kEngineSetup{
    ByteFill{64, 65, 0xFF},   ByteFill{136, 143, ' '},  ByteFill{158, 158, 0xA0},
    ByteFill{300, 300, 0xFF}, ByteFill{666, 666, 0xA1}, ByteFill{668, 668, 0x20},
    ByteFill{674, 674, 0x20}, ByteFill{675, 675, 0x48}, ByteFill{677, 677, 0x40},
};

// Every event slot marked as the end of the list.
constexpr std::array kTcEventList{
    ByteFill{0, 0, 7},
    ByteFill{1, 1, 5},
    ByteFill{10, 4009, 0xFF},
};

constexpr std::array kEngineStatus{
    ByteFill{76, 76, 0x02},   ByteFill{77, 77, 0x65},   ByteFill{80, 95, 0xFF},
    ByteFill{2736, 2736, 0xFF},
};

// Byte 71 is CST_LINK_DOWN, so every link starts out marked as down until the byte is overwritten.
constexpr std::array kConsoleStatus{
    ByteFill{71, 71, 0xFF},
    ByteFill{78, 78, 0xFF},
};

}  // namespace

void ApplyByteFills(uint8_t* block, std::span<const ByteFill> fills) {
  // Both ends are included, so {4, 147} sets 144 bytes. A row with `last` well below `first` would
  // turn into a huge size, and the block's length is not checked here.
  for (const ByteFill& f : fills) std::memset(block + f.first, f.value, size_t(f.last - f.first + 1));
}

// The spans only point at the arrays above and copy nothing, so adding a row there changes the
// fill without an edit here.
const std::span<const ByteFill> kUnitRecordFills{kUnitRecord};
const std::span<const ByteFill> kSceneFills{kScene};
const std::span<const ByteFill> kSceneChannelFills{kSceneChannel};
const std::span<const ByteFill> kCommonSetupFills{kCommonSetup};
const std::span<const ByteFill> kConsoleSetupFills{kConsoleSetup};
const std::span<const ByteFill> kEngineSetupFills{kEngineSetup};
const std::span<const ByteFill> kTcEventListFills{kTcEventList};
const std::span<const ByteFill> kEngineStatusFills{kEngineStatus};
const std::span<const ByteFill> kConsoleStatusFills{kConsoleStatus};
