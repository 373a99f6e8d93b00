#pragma once
// Where the NAME page's controls stand (page coordinates; x ranges as left-right column
// edges, rectangles exclusive unless a button's) and the values its lists work with.
#include <array>

#include "data/maps/name_layout.h"
#include "data/maps/scene_map.h"
#include "platform/ui/geometry.h"

namespace namepage {

constexpr int kOutputDcaTop = 8;      // the output side shows DCA 9-12 only
constexpr int kChannelPageStep = 12;
constexpr int kSamplePageStep = 2;
constexpr int kJogShiftRows = 12;
constexpr int kConfirmed = 1;
constexpr int kConfirmIdleSeconds = 30;
// Rows of the channel list by kind: INPUT CH, MIX, MATRIX, STEREO, DCA.
constexpr std::array<int, 5> kKindCounts = {INPUT_CHANNELS, OUTPUT_MATRIX_FIRST, OUTPUT_STEREO_FIRST - OUTPUT_MATRIX_FIRST,
                                           OUTPUT_CHANNELS - OUTPUT_STEREO_FIRST, DCA_GROUPS};
constexpr std::array<const char*, 5> kKindCaptions = {"INPUT CH", "MIX", "MATRIX", "STEREO", "DCA"};

constexpr ui::COLORREF kAreaBack = ui::RGB(115, 115, 115);
constexpr ui::COLORREF kHeaderBack = ui::RGB(132, 132, 132);
constexpr ui::COLORREF kChannelLabelBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kCellBack = ui::RGB(231, 255, 255);
constexpr ui::COLORREF kSelectedBack = ui::RGB(0, 0, 0);
constexpr ui::COLORREF kEditingBack = ui::RGB(128, 255, 255);

constexpr const char* kLibraryText = "NAME LIBRARY \x1A\x1B";
constexpr int kLibraryChars = 15;
constexpr ui::Point kLibraryOrigin{201, 15};
constexpr ui::Rect kInputListSelectRect{22, 60, 117, 125};
constexpr ui::Rect kOutputListSelectRect{22, 60, 117, 161};
constexpr ui::Point kKindButtonOrigin{8, 20};
constexpr ui::Point kKindButtonSize{78, 18};
constexpr int kKindButtonPitch = 18;
constexpr ui::Rect kListRect{121, 47, 719, 420};
constexpr ui::Rect kUnitCopyAreaRect{22, 368, 117, 421};
constexpr ui::Rect kUnitCopyRect{30, 378, 108, 410};

constexpr int kRowPitch = 14;
constexpr int kRowHeight = 15;   // rows overlap by one pixel
constexpr int kChannelHeaderY = 56;
constexpr int kChannelFirstRowY = 74;
constexpr ui::Rect kChannelLabelX{130, 0, 191, 0};
constexpr ui::Rect kShortX{191, 0, 238, 0};
constexpr ui::Rect kLongX{238, 0, 329, 0};
constexpr ui::Point kChannelScrollOrigin{329, 73};
constexpr int kChannelScrollLength = 338;

// The arrows show our font's right and left arrows (codes 4 and 3).
constexpr const char* kToSampleText = "\x04";
constexpr const char* kToChannelText = "\x03";
constexpr ui::Rect kToSampleRect{347, 107, 365, 143};   // shares its bottom row with the other arrow
constexpr ui::Rect kToChannelRect{347, 143, 365, 179};

struct SampleColumns {
  ui::Rect number, shortCell, longCell;
};
constexpr std::array<SampleColumns, 2> kSampleColumns = {{
    {{371, 0, 401, 0}, {401, 0, 448, 0}, {448, 0, 539, 0}},
    {{542, 0, 572, 0}, {572, 0, 619, 0}, {619, 0, 710, 0}},
}};
constexpr std::array<const char*, 3> kHeaderTexts = {"", "SHORT", "LONG"};   // over both lists
constexpr int kSampleHeaderY = 73;
constexpr int kSampleFirstRowY = 91;
constexpr ui::Point kSampleScrollOrigin{371, 204};
constexpr int kSampleScrollLength = 339;

constexpr ui::Rect kEnterRect{376, 233, 448, 251};
constexpr ui::Point kFieldOrigin{463, 231};
constexpr ui::Point kKeyboardOrigin{375, 261};
constexpr ui::Rect kConfirmRect{0, 0, 350, 150};

}  // namespace namepage
