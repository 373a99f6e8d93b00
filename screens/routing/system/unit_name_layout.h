#pragma once
// Where the UNIT NAME page's controls stand (page coordinates; button rectangles inclusive,
// label rectangles exclusive) and the values its lists and keys work with.
#include <array>

#include "platform/ui/geometry.h"

namespace unitname {

constexpr ui::COLORREF kAreaBack = ui::RGB(115, 115, 115);
constexpr ui::COLORREF kHeaderBack = ui::RGB(132, 132, 132);
constexpr ui::COLORREF kInfoBack = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kCellBack = ui::RGB(231, 255, 255);
constexpr ui::COLORREF kSelectedBack = ui::RGB(0, 0, 0);
constexpr ui::COLORREF kEditingBack = ui::RGB(128, 255, 255);
constexpr std::array<ui::Rect, 3> kAreaRects = {{{16, 46, 116, 255}, {16, 367, 116, 420}, {120, 46, 718, 420}}};

constexpr const char* kLibraryText = "UNIT LIBRARY \x1A\x1B";
constexpr int kLibraryChars = 15;
constexpr ui::Point kLibraryOrigin{201, 19};
constexpr ui::UINT kLibraryPopupId = 4700;

constexpr ui::Rect kUnitSelectCaption{26, 51, 103, 62};
constexpr std::array<const char*, 16> kUnitCaptions = {"IN 1", "IN 2", "IN 3", "IN 4", "IN 5", "IN 6",
                                                       "IN 7", "IN 8", "IN 9", "IN10", "OUT 1", "OUT 2",
                                                       "OUT 3", "OUT 4", "OUT 5", "OUT 6"};
constexpr ui::Point kInputButtonOrigin{23, 68};
constexpr ui::Point kOutputButtonOrigin{68, 68};
constexpr int kUnitButtonWidth = 41;
constexpr int kUnitButtonPitch = 18;
constexpr ui::Rect kAutoRect{23, 376, 110, 408};
constexpr ui::Rect kUnitTypeCaption{150, 67, 213, 78};
constexpr ui::Rect kPictureRect{224, 59, 315, 85};
constexpr ui::Rect kUnitNameCaption{150, 88, 213, 99};
constexpr ui::Rect kUnitNameRect{224, 86, 315, 101};

// The card list: header and cell columns as x edges.
struct Columns {
  int left, right;
};
constexpr std::array<Columns, 4> kCardColumns = {{{134, 169}, {169, 241}, {241, 268}, {268, 315}}};
constexpr std::array<const char*, 4> kCardHeaders = {"SLOT", "CARD TYPE", "CH", "SHORT"};
constexpr int kCardHeaderTop = 111;
constexpr int kCardFirstRowY = 129;
constexpr int kRowPitch = 14;
constexpr int kRowHeight = 15;   // rows overlap by one pixel
constexpr ui::Point kCardScrollOrigin{315, 129};
constexpr int kCardScrollLength = 281;
constexpr int kCardPageStep = 20;

constexpr ui::Rect kToSampleRect{344, 112, 363, 149};   // shares its bottom row with the other arrow
constexpr ui::Rect kFromSampleRect{344, 149, 363, 186};
constexpr const char* kToSampleText = "\x03";
constexpr const char* kFromSampleText = "\x02";

// The sample list: two blocks of eight rows, number, SHORT and LONG columns from the block's x.
constexpr int kSampleBlockX = 367;
constexpr int kSampleBlockPitch = 171;
constexpr std::array<Columns, 3> kSampleColumns = {{{0, 30}, {30, 77}, {77, 168}}};
constexpr std::array<const char*, 3> kSampleHeaders = {"", "SHORT", "LONG"};
constexpr int kSampleHeaderTop = 74;
constexpr int kSampleFirstRowY = 93;
constexpr ui::Point kSampleScrollOrigin{367, 206};
constexpr int kSampleScrollLength = 339;
constexpr int kSamplePageStep = 2;

constexpr ui::Rect kEnterRect{373, 239, 445, 257};
constexpr ui::Point kEditorOrigin{465, 238};
constexpr ui::Point kKeyboardOrigin{373, 268};

constexpr ui::Rect kConfirmRect{0, 0, 300, 150};
constexpr int kConfirmIdleSeconds = 30;

}  // namespace unitname
