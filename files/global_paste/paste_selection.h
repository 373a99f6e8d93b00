#pragma once
// What the global paste reads of the selection record, by the paste's own names: the two
// group masks, the channels and outputs, the send destinations, the DCA, GEQ and effect
// items and the unit ports. The record and its pair rules live with the copy pages; this
// only names its fields for the paste and puts them back to their defaults.
#include <cstdint>

#include "data/accessors/paste_conflict_log.h"

enum GlobalPasteKind : int { PASTE_UNIT = 0, PASTE_INPUT = 1, PASTE_OUTPUT = 2, PASTE_MISC = 3 };

// Group bits shared by the input and output masks.
constexpr int PASTE_GROUP_ALL = 0;
constexpr int PASTE_GROUP_ATT = 1;
constexpr int PASTE_GROUP_EQ = 2;
constexpr int PASTE_GROUP_GATE = 3;
constexpr int PASTE_GROUP_COMP = 4;
constexpr int PASTE_GROUP_DELAY = 5;
constexpr int PASTE_GROUP_FADER = 6;
constexpr int PASTE_GROUP_ON = 7;
constexpr int PASTE_GROUP_PAN = 8;      // PAN/BAL (input), BAL (output)
constexpr int PASTE_GROUP_INSERT = 9;
constexpr int PASTE_GROUP_SEND = 10;    // SEND (input), TO MTRX (output)
constexpr int PASTE_GROUP_DCA = 11;
constexpr int PASTE_GROUP_MUTE = 12;
constexpr int PASTE_GROUP_LCR = 13;
constexpr int PASTE_GROUP_NAME = 14;
constexpr int PASTE_GROUP_HOLD = 15;    // VARI PAN LINK HOLD, input side only
constexpr int PASTE_GROUP_COUNT = 15;
constexpr uint32_t PASTE_GROUPS_DEFAULT = 1u << PASTE_GROUP_ALL | 1u << PASTE_GROUP_NAME;


uint32_t PasteInputGroups();
uint32_t PasteOutputGroups();
// Input channels 0-95 and the stereo halves 96-111 (one bit per stereo input).
int IsPasteInputSelected(int c);
// MIX 0-47, MATRIX 48-71, STEREO bus 0-1 as 72-73.
int IsPasteOutputSelected(int c);
int IsPasteStereoBusSelected(int bus);
int IsPasteMixSendSelected(int m);
int IsPasteMatrixSendSelected(int k);
int IsPasteDcaSelected(int n);
int IsPasteGeqSelected(int g);
int IsPasteEffectSelected(int e);
uint32_t PastePortMask(int unit);

uint32_t& PasteResultFlags();
void ClearPasteResult();
void ResetPasteResultAndUndo();

void ResetPasteInputSelection();
void ResetPasteOutputSelection();
void ResetPasteMiscSelection();

// The selection tests of the engine and the page.
int HasValidInputSelection();
int HasValidOutputSelection();
int HasMiscSelection();
int HasPortSelection();
int HasPasteSceneGroups(int kind);
int IsPasteNameSelected(int kind);
