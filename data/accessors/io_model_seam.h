#pragma once
// What the accessors use of the I/O unit and card model: unit and card types from the Unit
// area and the engines' detected units, the card model table, the channel and input port
// lists, and the checked Patch writes. The card table, the lists and the patch lock are a
// seam: a small default here, filled by the I/O model (and by tests).
#include <cstdint>
#include <functional>
#include <vector>

constexpr int UNIT_TYPE_UNKNOWN = 254;
constexpr int UNIT_TYPE_NONE = 255;
constexpr int CARD_NONE = 255;
constexpr int CARD_UNKNOWN = 254;
constexpr int INPUT_UNIT_SLOTS = 10;
constexpr int OUTPUT_UNIT_SLOTS = 6;

// Card model flags.
constexpr int CARD_FLAG_TWO_CHANNELS = 0x80;   // only card channels 0-1 exist
constexpr int CARD_FLAG_FOUR_CHANNELS = 0x24;  // both bits: only channels 0-3 exist

constexpr int PARAMETER_LOCKED_MESSAGE = 59;   // "SOME PARAMETERS ARE LOCKED!"

struct CardModelRow {
  int id;
  int flags;
};

struct IoModelSeam {
  // The rows of the card model table; one row of id 254 stands for an unknown card.
  std::vector<CardModelRow> cardModels{{CARD_UNKNOWN, 0}};
  // Counts of the patchable channel lists (112 and 76 in a full system).
  int inputChannelCount = 112;
  int outputChannelCount = 76;
  // The selectable input ports, in list order.
  std::vector<int> inputPortList;
  // True when the parameter lock refuses a Patch write of `value` at `address`.
  std::function<bool(int address, int value)> isPatchLocked;
  // Shows console message `code` in the view's message pane at once.
  std::function<void(int code)> showViewMessage;
};

IoModelSeam& CurrentIoModel();
void ResetIoModel();

// The row index of a card id, or of the unknown row when the id is not listed.
int FindCardModel(int cardId);
int CardModelFlags(int row);

int GetInputUnitType(int unit);
int GetOutputUnitType(int unit);
int GetInputUnitCardType(int unit, int slot);
int GetOutputUnitCardType(int unit, int slot);
// Detected state and record fields of unit slot 0-15 (0-9 input, 10-15 output).
int GetUnitSlotState(int slot, int engine);
int GetUnitSlotInfo(int slot, int field, int engine);

// Card slot and card channel of position q (0-31) of a unit port, by the unit type.
void UnitPortCardSlot(int unitType, int q, int* slot, int* channel);

// Shows message 59 through the seam (the error log when no view is attached).
void ShowParameterLockedMessage();
// 1 when the lock refused the write (message 59 shown, nothing sent), else 0.
int SetPatchWordChecked(int address, int value);
// Tests the lock on the first word only; `words` are big-endian.
int SetPatchStrChecked(int address, const uint8_t* words, int length);
