// The popups that the MONITOR, MIDI/GPI/TC and UTILITY pages open.
#include "data/maps/setup_addresses.h"
#include "screens/monitor/midi_gpi/tc_event_page.h"
#include "screens/setup/file/utility_file_page.h"
#include "screens/setup/user_keys/user_define_page.h"
#include "tests/support/atlas/popup_atlas.h"

namespace {

constexpr int kMonitorFunction = 7;
constexpr int kUtilityFunction = 4;
constexpr int kMidiPgmPage = 0, kMidiCtrlPage = 1, kTcEventPage = 3;
constexpr int kCueSoloPage = 6, kUserDefinePage = 1, kLoadSavePage = 2;
constexpr ui::UINT kTcFirstRow = 1574;
constexpr ui::UINT kMidiPgmFirstRow = 1564, kMidiCtrlFirstRow = 1584, kMidiInitialize = 1561, kCueSolo = 1280;

// Rows: the popup's file name, where it is opened from, and the click that opens it.
constexpr PopupShot kMonitorPopupShots[] = {
    {"midi_pgm_assign", FUNCTION_MIDI_GPI, kMidiPgmPage, kMidiPgmFirstRow, 1},
    {"midi_ctrl_assign", FUNCTION_MIDI_GPI, kMidiCtrlPage, kMidiCtrlFirstRow + 1, 1},
    {"midi_initialize", FUNCTION_MIDI_GPI, kMidiPgmPage, kMidiInitialize, 1},
    {"tc_event_edit", FUNCTION_MIDI_GPI, kTcEventPage, kTcFirstRow, 1},
    {"solo_mode", kMonitorFunction, kCueSoloPage, kCueSolo, 1},
    {"user_define_key", kUtilityFunction, kUserDefinePage, USER_DEFINE_EDIT_FIRST_ID, 1},
    {"drive_select", kUtilityFunction, kLoadSavePage, FILE_DRIVE_ID, 1},
};

}  // namespace

std::span<const PopupShot> MonitorPopupShots() { return kMonitorPopupShots; }
