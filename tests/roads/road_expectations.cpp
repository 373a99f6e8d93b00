#include "tests/roads/road_expectations.h"

#include <algorithm>
#include <regex>
#include <string>

namespace {

// Rows: function, page, road, its argument, kind of difference, the text every changed line
// holds or the area every changed pixel lies in, and why the pages show it.
constexpr int FUNCTION_OUTPUT_DELAY = 12;
constexpr int FUNCTION_INPUT_DELAY = 20;
constexpr int kOutputStereoPage = 3;   // the DELAY pages' STEREO and ST IN tabs
constexpr int kInputStereoPage = 4;
constexpr int kStereoA = 72;
constexpr int kStereoIn1 = 96;
constexpr ui::Rect kEditMark{451, 48, 483, 61};
constexpr ui::Rect kOutputGangRows{16, 189, 783, 379};
constexpr ui::Rect kInputGangRows{16, 189, 783, 508};
constexpr ui::Rect kStereoRow{14, 376, 224, 404};
constexpr const char* kGang = "\"GANG\"$";
constexpr const char* kEditMarkLine = "\t451,48,483,61\t";
constexpr const char* kListPageWindow = "^[-+] 0\tCF[A-Za-z]+\t[0-9]+\t";
constexpr const char* kStereoPairButtons = "\tCCButton\t141[6-9]\t";

// Rows: function, page, road, its argument, kind of difference, the pattern every changed line
// matches or the area every changed pixel lies in, and why the pages show it.
constexpr ExpectedDifference kPrescribed[] = {
    {-1, -1, RoadKind::SelectBack, -1, DiffKind::Page, nullptr, {},
     "a page of a group of channels follows the selected channel to the tab that holds it"},
    {-1, -1, RoadKind::PairThenOther, -1, DiffKind::Page, nullptr, {},
     "a page of a group of channels follows the selected channel to the tab that holds it"},
    {-1, -1, RoadKind::SelectReopen, -1, DiffKind::Tree, kListPageWindow, {},
     "a list page is one window for all its tabs, numbered by the tab it was made for: made on the tab a "
     "channel selection led to, it carries that tab's number"},
    {-1, -1, RoadKind::PairRelease, -1, DiffKind::Tree, kEditMarkLine, {},
     "a pairing change edits the current scene: the top bar shows its EDIT mark"},
    {-1, -1, RoadKind::PairRelease, -1, DiffKind::Pixels, nullptr, kEditMark,
     "a pairing change edits the current scene: the top bar shows its EDIT mark"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::Tab, kOutputStereoPage, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the STEREO tab"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::Tab, kOutputStereoPage, DiffKind::Pixels, nullptr, kOutputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the STEREO tab"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::SelectBack, kStereoA, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a STEREO bus"},
    {FUNCTION_OUTPUT_DELAY, -1, RoadKind::SelectBack, kStereoA, DiffKind::Pixels, nullptr, kOutputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a STEREO bus"},
    {FUNCTION_OUTPUT_DELAY, kOutputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Tree, kGang, {},
     "the DELAY page left on the STEREO tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {FUNCTION_OUTPUT_DELAY, kOutputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, kOutputGangRows,
     "the DELAY page left on the STEREO tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::Tab, kInputStereoPage, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the ST IN tab"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::Tab, kInputStereoPage, DiffKind::Pixels, nullptr, kInputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown the ST IN tab"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::SelectBack, kStereoIn1, DiffKind::Tree, kGang, {},
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a stereo input"},
    {FUNCTION_INPUT_DELAY, -1, RoadKind::SelectBack, kStereoIn1, DiffKind::Pixels, nullptr, kInputGangRows,
     "the DELAY page lays its GANG buttons out 121 x 17 once it has shown a stereo input"},
    {FUNCTION_INPUT_DELAY, kInputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Tree, kGang, {},
     "the DELAY page left on the ST IN tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {FUNCTION_INPUT_DELAY, kInputStereoPage, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, kInputGangRows,
     "the DELAY page left on the ST IN tab keeps its GANG buttons 121 x 17; made anew it lays them out "
     "for the tab it opens on"},
    {-1, -1, RoadKind::PopupTab, -1, DiffKind::Tree, kStereoPairButtons, {},
     "the channel select popup lays its stereo row out again after an output tab"},
    {-1, -1, RoadKind::PopupTab, -1, DiffKind::Pixels, nullptr, kStereoRow,
     "the channel select popup lays its stereo row out again after an output tab"},
};

// Rows as above: the defects the roads find that are not mended yet. Each row goes when its
// defect is mended; a row no road meets any more is reported by the test.
constexpr ExpectedDifference kKnownDefects[] = {
    {2, 0, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {17,150,737,461},
     "SCENE MEMORY: scrolling by lines and back moves the list cursor and the current scene; reopened at the end the current scene shows in the middle row"},
    {2, 4, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {334,156,745,515},
     "SCENE MEMORY: scrolling by lines and back moves the list cursor and the current scene; reopened at the end the current scene shows in the middle row"},
    {2, 0, RoadKind::ScrollBack, 0, DiffKind::Tree, "\tCCLabel\t1039\t", {},
     "SCENE MEMORY: scrolling by lines and back moves the list cursor and the current scene"},
    {2, 0, RoadKind::ScrollReopen, 0, DiffKind::Pixels, nullptr, {17,150,783,364},
     "SCENE MEMORY: scrolling by lines and back moves the list cursor and the current scene; reopened at the end the current scene shows in the middle row"},
    {2, 0, RoadKind::ScrollTab, 0, DiffKind::Pixels, nullptr, {17,150,783,364},
     "SCENE MEMORY: scrolling by lines and back moves the list cursor and the current scene; reopened at the end the current scene shows in the middle row"},
    {3, 2, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {231,129,768,288},
     "MIDI lists: scrolling by lines and back leaves the list cursor on the last shown row"},
    {3, 4, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {256,127,773,366},
     "MIDI lists: scrolling by lines and back leaves the list cursor on the last shown row"},
    {3, 2, RoadKind::ScrollBack, 1, DiffKind::Pixels, nullptr, {325,343,769,502},
     "MIDI lists: scrolling by lines and back leaves the list cursor on the last shown row"},
    {3, 3, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {353,184,658,454},
     "MIDI lists: scrolling by lines and back leaves the list cursor on the last shown row"},
    {3, -1, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {401,127,774,486},
     "MIDI lists: scrolling by lines and back leaves the list cursor on the last shown row"},
    {4, 4, RoadKind::Function, -1, DiffKind::Pixels, nullptr, {232,215,571,256},
     "UTILITY: the free space and another label of the LOAD / SAVE page differ by road; not traced"},
    {5, 5, RoadKind::Function, -1, DiffKind::Pixels, nullptr, {143,183,144,184},
     "SYS/W.CLOCK: a few pixels differ after a tab or function round trip; not traced"},
    {5, 7, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {209,109,714,309},
     "SYS/W.CLOCK: a few pixels differ after a tab or function round trip; not traced"},
    {5, -1, RoadKind::Tab, -1, DiffKind::Pixels, nullptr, {498,179,595,211},
     "SYS/W.CLOCK: a few pixels differ after a tab or function round trip; not traced"},
    {8, 4, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {200,105,350,501},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, 4, RoadKind::ScrollBack, 1, DiffKind::Pixels, nullptr, {209,105,718,307},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::ScrollTab, -1, DiffKind::Pixels, nullptr, {62,104,203,248},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::ScrollTab, -1, DiffKind::Tree, "\tCCLabel\t65535\t", {},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {62,104,203,248},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::SelectBack, -1, DiffKind::Tree, "\tCCLabel\t65535\t", {},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::SelectReopen, 72, DiffKind::Pixels, nullptr, {62,103,203,503},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::SelectReopen, 4, DiffKind::Pixels, nullptr, {62,104,203,316},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::SelectReopen, 48, DiffKind::Pixels, nullptr, {62,104,203,503},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::SelectReopen, -1, DiffKind::Tree, "\tCCLabel\t65535\t", {},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::Tab, -1, DiffKind::Pixels, nullptr, {62,104,203,248},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {8, -1, RoadKind::Tab, -1, DiffKind::Tree, "\tCCLabel\t65535\t", {},
     "OUT PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {9, 3, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {64,494,345,515},
     "OUT INSERT: the pairs and stereo pages differ after a stereo bus or a pair; not traced"},
    {9, 0, RoadKind::SelectBack, 72, DiffKind::Pixels, nullptr, {12,312,85,515},
     "OUT INSERT: the pairs and stereo pages differ after a stereo bus or a pair; not traced"},
    {11, 0, RoadKind::PairRelease, -1, DiffKind::Pixels, nullptr, {150,48,634,475},
     "OUT COMP: the COMP PRM KEY IN meter and a 2-pixel line differ by road; not traced"},
    {11, 0, RoadKind::PairRelease, -1, DiffKind::Tree, "\tCCButton\t1554\t|\tCCLabel\t65535\t", {},
     "OUT COMP: the COMP PRM KEY IN meter and a 2-pixel line differ by road; not traced"},
    {11, -1, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {168,397,169,415},
     "OUT COMP: the COMP PRM KEY IN meter and a 2-pixel line differ by road; not traced"},
    {11, 0, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {558,201,634,220},
     "OUT COMP: the COMP PRM KEY IN meter and a 2-pixel line differ by road; not traced"},
    {11, 0, RoadKind::SelectReopen, 72, DiffKind::Pixels, nullptr, {150,143,273,475},
     "OUT COMP: the COMP PRM KEY IN meter and a 2-pixel line differ by road; not traced"},
    {12, 3, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {20,406,69,447},
     "OUT DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {12, 0, RoadKind::SelectBack, 72, DiffKind::Pixels, nullptr, {16,189,783,507},
     "OUT DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {12, 0, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {16,407,76,482},
     "OUT DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {12, 3, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, {16,189,783,507},
     "OUT DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {12, 3, RoadKind::SelectReopen, 72, DiffKind::Pixels, nullptr, {344,269,530,390},
     "OUT DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {12, 3, RoadKind::SelectReopen, -1, DiffKind::Tree, nullptr, {},
     "OUT DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {13, 0, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {21,124,137,157},
     "OUT DCA/MUTE: the assign grid cursor row differs after another bus and back; not traced"},
    {13, 1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {73,244,189,277},
     "OUT DCA/MUTE: the assign grid cursor row differs after another bus and back; not traced"},
    {13, 0, RoadKind::SelectReopen, 4, DiffKind::Pixels, nullptr, {21,124,205,157},
     "OUT DCA/MUTE: the assign grid cursor row differs after another bus and back; not traced"},
    {13, 1, RoadKind::SelectReopen, 4, DiffKind::Pixels, nullptr, {73,244,257,277},
     "OUT DCA/MUTE: the assign grid cursor row differs after another bus and back; not traced"},
    {13, 1, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, {73,244,580,277},
     "OUT DCA/MUTE: the assign grid cursor row differs after another bus and back; not traced"},
    {14, 3, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {27,124,779,518},
     "MATRIX/ST: the pages keep a scroll or cursor that another bus moves; 12 corner pixels after a reopen at the scroll end"},
    {14, 0, RoadKind::ScrollReopen, 1, DiffKind::Pixels, nullptr, {146,324,227,377},
     "MATRIX/ST: the pages keep a scroll or cursor that another bus moves; 12 corner pixels after a reopen at the scroll end"},
    {14, 1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {24,106,79,322},
     "MATRIX/ST: the pages keep a scroll or cursor that another bus moves; 12 corner pixels after a reopen at the scroll end"},
    {14, 2, RoadKind::SelectBack, 48, DiffKind::Pixels, nullptr, {38,348,201,465},
     "MATRIX/ST: the pages keep a scroll or cursor that another bus moves; 12 corner pixels after a reopen at the scroll end"},
    {14, 3, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {85,159,778,499},
     "MATRIX/ST: the pages keep a scroll or cursor that another bus moves; 12 corner pixels after a reopen at the scroll end"},
    {14, 3, RoadKind::SelectBack, -1, DiffKind::Tree, nullptr, {},
     "MATRIX/ST: the pages keep a scroll or cursor that another bus moves; 12 corner pixels after a reopen at the scroll end"},
    {14, 0, RoadKind::SelectReopen, 72, DiffKind::Pixels, nullptr, {146,324,227,377},
     "MATRIX/ST: the pages keep a scroll or cursor that another bus moves; 12 corner pixels after a reopen at the scroll end"},
    {15, 1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {22,153,784,192},
     "OUT CH VIEW: the second MIX SEND panel without its fill when opened on STEREO A; the PARAMETER page row after another bus"},
    {15, 0, RoadKind::SelectReopen, 72, DiffKind::Pixels, nullptr, {442,157,614,520},
     "OUT CH VIEW: the second MIX SEND panel without its fill when opened on STEREO A; the PARAMETER page row after another bus"},
    {16, 5, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {200,105,350,501},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 5, RoadKind::ScrollBack, 1, DiffKind::Pixels, nullptr, {209,105,718,307},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 0, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {62,104,186,248},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {62,104,203,248},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::SelectBack, -1, DiffKind::Tree, "\tCCLabel\t65535\t", {},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 5, RoadKind::SelectReopen, 96, DiffKind::Pixels, nullptr, {139,167,349,497},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 0, RoadKind::SelectReopen, 96, DiffKind::Pixels, nullptr, {62,103,186,503},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::SelectReopen, 96, DiffKind::Pixels, nullptr, {62,103,203,503},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 0, RoadKind::SelectReopen, 3, DiffKind::Pixels, nullptr, {62,104,186,299},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 0, RoadKind::SelectReopen, 4, DiffKind::Pixels, nullptr, {62,104,186,316},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::SelectReopen, 3, DiffKind::Pixels, nullptr, {62,104,203,299},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::SelectReopen, 4, DiffKind::Pixels, nullptr, {62,104,203,316},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 5, RoadKind::SelectReopen, 96, DiffKind::Tree, nullptr, {},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::SelectReopen, -1, DiffKind::Tree, "\tCCLabel\t65535\t", {},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, 0, RoadKind::Tab, 5, DiffKind::Pixels, nullptr, {62,104,186,384},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::Tab, -1, DiffKind::Pixels, nullptr, {62,104,203,248},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {16, -1, RoadKind::Tab, -1, DiffKind::Tree, "\tCCLabel\t65535\t", {},
     "IN PATCH: a channel label of the page shows or loses its name by road; not traced"},
    {18, 0, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {10,355,788,501},
     "IN EQ: the list page differs after another channel and back; not traced"},
    {19, -1, RoadKind::PairRelease, -1, DiffKind::Pixels, nullptr, {150,48,634,475},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {19, -1, RoadKind::PairRelease, -1, DiffKind::Tree, "\tCCButton\t1554\t|\tCCLabel\t65535\t", {},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {19, -1, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {168,472,169,490},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {19, 1, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {558,201,634,220},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {19, 0, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {558,228,634,247},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {19, -1, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, {150,143,273,475},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {19, -1, RoadKind::SelectReopen, 96, DiffKind::Pixels, nullptr, {297,266,368,267},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {19, -1, RoadKind::SelectReopen, 3, DiffKind::Pixels, nullptr, {587,472,658,473},
     "IN GATE/COMP: the KEY IN meter stands under another column by road; 2 pixels after a reopen on ST IN"},
    {20, 4, RoadKind::PairThenOther, -1, DiffKind::Pixels, nullptr, {20,406,69,447},
     "IN DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {20, 0, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {16,407,76,482},
     "IN DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {20, 0, RoadKind::SelectBack, 96, DiffKind::Tree, nullptr, {},
     "IN DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {20, 4, RoadKind::SelectReopen, -1, DiffKind::Tree, nullptr, {},
     "IN DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {20, -1, RoadKind::Tab, 4, DiffKind::Tree, nullptr, {},
     "IN DELAY: the GANG rows and the pair area differ after a pair or on reopen; not traced"},
    {21, 0, RoadKind::Function, 22, DiffKind::Pixels, nullptr, {21,124,494,157},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 0, RoadKind::ScrollReopen, 0, DiffKind::Pixels, nullptr, {21,124,494,157},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 0, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {21,124,137,157},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {73,244,189,277},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 0, RoadKind::SelectReopen, 3, DiffKind::Pixels, nullptr, {171,124,494,157},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 0, RoadKind::SelectReopen, 4, DiffKind::Pixels, nullptr, {188,124,494,157},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 0, RoadKind::SelectReopen, 96, DiffKind::Pixels, nullptr, {477,124,528,157},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 1, RoadKind::SelectReopen, 3, DiffKind::Pixels, nullptr, {73,244,240,277},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 1, RoadKind::SelectReopen, 4, DiffKind::Pixels, nullptr, {73,244,257,277},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {21, 1, RoadKind::SelectReopen, 96, DiffKind::Pixels, nullptr, {73,244,580,277},
     "IN DCA/MUTE: the focus of function 22 lands on a DCA cell; the assign grid cursor row differs after another channel"},
    {22, 1, RoadKind::ScrollBack, 0, DiffKind::Pixels, nullptr, {148,124,779,518},
     "PAN/ROUTING: the CH to MIX and M/S pages keep a scroll that another channel moves; not traced"},
    {22, 3, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {10,334,788,513},
     "PAN/ROUTING: the CH to MIX and M/S pages keep a scroll that another channel moves; not traced"},
    {22, 1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {26,124,778,518},
     "PAN/ROUTING: the CH to MIX and M/S pages keep a scroll that another channel moves; not traced"},
    {22, 1, RoadKind::SelectBack, -1, DiffKind::Tree, nullptr, {},
     "PAN/ROUTING: the CH to MIX and M/S pages keep a scroll that another channel moves; not traced"},
    {23, 1, RoadKind::SelectBack, -1, DiffKind::Pixels, nullptr, {22,183,784,387},
     "IN CH VIEW: the second MIX SEND panel without its fill when opened on a pair by itself; the page row after another channel"},
    {23, 0, RoadKind::SelectReopen, -1, DiffKind::Pixels, nullptr, {442,157,614,520},
     "IN CH VIEW: the second MIX SEND panel without its fill when opened on a pair by itself; the page row after another channel"},
};

bool Holds(const ExpectedDifference& row, const Difference& d) {
  if (d.kind == DiffKind::Pixels) {
    const ui::Rect& a = row.area;
    return a.IsEmpty() || (d.box.left >= a.left && d.box.top >= a.top && d.box.right <= a.right && d.box.bottom <= a.bottom);
  }
  if (!row.line) return true;
  const std::regex pattern(row.line);
  return std::all_of(d.lines.begin(), d.lines.end(), [&](const std::string& line) { return std::regex_search(line, pattern); });
}

}  // namespace

std::span<const ExpectedDifference> PrescribedDifferences() { return kPrescribed; }
std::span<const ExpectedDifference> KnownDefects() { return kKnownDefects; }

const ExpectedDifference* Matching(std::span<const ExpectedDifference> table, const Road& road, const Difference& d) {
  for (const ExpectedDifference& row : table)
    if ((row.function < 0 || row.function == road.function) && (row.page < 0 || row.page == road.page) &&
        row.road == road.kind && (row.roadArgument < 0 || row.roadArgument == road.a) && row.kind == d.kind &&
        Holds(row, d))
      return &row;
  return nullptr;
}
