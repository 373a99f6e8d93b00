#pragma once
// The names of the assignable functions and how an assignment record reads on screen: a
// FUNCTION text and a PARAMETER text. The USER DEFINE page and the GPI page word a few codes
// differently; a value outside its range shows no name.
#include <array>
#include <string>

#include "data/assign/assignment_record.h"
#include "data/maps/scene_map.h"

class CSystemData;

// The function items in list order: the names the choice lists show.
constexpr int FUNCTION_ITEM_COUNT = 24;
extern const std::array<const char*, FUNCTION_ITEM_COUNT> UserDefineFunctionNames;
enum FunctionItem : int {
  ITEM_NO_ASSIGN = 0,
  ITEM_SCENE_INC_DEC = 1,
  ITEM_MONITOR_SOURCE = 2,
  ITEM_PAGE_SELECT = 3,
  ITEM_BOOKMARK = 4,
  ITEM_MANUAL_FADE = 5,
  ITEM_MUTE_DIRECT_RECALL = 6,
  ITEM_NAME_MODE = 7,
  ITEM_PANEL_FLIP = 8,
  ITEM_TRACKING_RECALL = 9,
  ITEM_MMC_TRANSPORT = 10,
  ITEM_MMC_LOCATE = 11,
  ITEM_REMOTE_TRANSPORT = 12,
  ITEM_REMOTE_LOCATE = 13,
  ITEM_GPI_TRANSPORT = 14,
  ITEM_GPI_OUT_CONTROL = 15,
  ITEM_TAP_TEMPO = 16,
  ITEM_TB_ON = 17,
  ITEM_TALKBACK_DIRECT = 18,
  ITEM_USER_LED = 19,
  ITEM_INPUT_DCA_ON = 20,
  ITEM_ENGINE_B_SELECT = 21,
  ITEM_GEQ_SELECT = 22,
  ITEM_TC_EVENT = 23,
};

// The item a record stands for, -1 for a code or sub-code outside the tables.
int FunctionItemOf(const UserDefineKeyRecord& record);

// Monitor source and talkback destination ids of record bytes 4-7.
constexpr int SELECTION_FIRST_MIX = 4;
constexpr int SELECTION_FIRST_MATRIX = 52;
constexpr int SELECTION_DIRECT_IN = 76;
constexpr int SELECTION_STEREO = 77;
constexpr int SELECTION_MONITOR_B = 78;
constexpr int SELECTION_LAST = 78;

// Input channels 112 and up (INPUT_CHANNELS) stand for the DCA groups in an INPUT/DCA ON record.
constexpr int TC_EVENT_NUMBER_MAX = 999;

enum class AssignTextStyle { UserDefinePage, GpiPage };

struct AssignmentTexts {
  std::string function;
  std::string parameter;
};
AssignmentTexts FormatAssignment(const CSystemData& sd, const UserDefineKeyRecord& record, AssignTextStyle style);
