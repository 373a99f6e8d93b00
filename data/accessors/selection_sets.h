#pragma once
// The picks of the channel copy and move pages, the channel-list selection panel and the
// global paste: one record of bit sets with small accessors, the rules that keep a pair's
// two halves selected together, the result flags and texts of the paste operations, and the
// port copy of the unit paste. Everything runs on the UI thread.
#include <cstdint>
#include <string>

class CLogFile;

struct SelectionFlags {
  uint32_t patchPorts[10];   // port p (0-319): bit p % 32 of word p / 32
  uint8_t pairSet1[2];       // input pairs of channels 0-23
  uint8_t pairSet2[3];       // input pairs of channels 48-95; also the GEQ set (GEQ 0-23)
  uint8_t stereoPair;        // indexes 96 and up: bit index % 8
  uint32_t copyGroupMask0;   // parameter groups of the output channel copy
  uint8_t outputMixes[6];
  uint8_t outputMatrices[3];
  uint8_t outputStereo;      // outputs 104-111: bit index - 104
  uint8_t sendSet0[6];       // send destinations of the output channel copy
  uint32_t copyGroupMask1;   // parameter groups of the input channel copy
  uint8_t inputSet[12];      // input channels 0-95
  uint8_t stereoInput;       // indexes 96-111: bit (index - 96) % 8
  uint8_t sendSet1[6];       // send destinations of the input channel copy: mixes 0-47
  uint32_t PasteResultFlags;
};

// The one record, all zero at start-up.
SelectionFlags& CurrentSelection();
// Also forgets the saved copy selections and their owner.
void ResetSelection();

// The copy pages and the global paste share the copy fields of the record (both groups
// masks, the destination sets and both send sets); each keeps its own picks in a saved set
// while the other one works on the record.
enum CopySelectionSet : int { COPY_SET_CH_COPY = 0, COPY_SET_GLOBAL_PASTE = 1 };
void SaveCopySelection(int set);
void LoadCopySelection(int set);
// Who holds the copy fields now: 0 the global paste, 1 or 2 a copy page (its mode).
uint8_t& CopySelectionOwner();
void ClearPastePortSelection();

// n = -1 asks whether anything at all is selected; other n out of range answer 0 and set
// nothing.
uint32_t GetCopyGroupMask(int kind);
int IsCopyGroupSelected(int kind, int n);
void SetCopyGroupSelected(int kind, int n, int on);
int IsCopySendSelected(int kind, int n);
void SetCopySendSelected(int kind, int n, int on);
int IsInputChannelSelected(int c);
void SetInputChannelSelected(int c, int on);
// Mixes 0-47, matrices 48-71, stereo 104-111.
int IsOutputChannelSelected(int c);
void SetOutputChannelSelected(int c, int on);
// Channels 0-23, 48-95 and 96-111; channels 24-47 are never selected.
int IsInputPairSelected(int c);
void SetInputPairSelected(int c, int on);
// The bit of the port patched to input channel c; ports of 320 and more have none.
int IsPatchPortSelected(int c);
void SetPatchPortSelected(int c, int on);

// Each clears a paired pair with only one half selected; 1 when nothing had to change.
int NormalizeInputChannelPairs();
int NormalizeOutputChannelPairs();
int NormalizeOutputPairSelection();
int NormalizeGeqLinkSelection();

// Result texts of a paste: the icon kind, and the text in `text`. Codes 1-4 and 20 are
// errors (icon 1); every other code reads the result flags (icon 4).
constexpr int RESULT_ICON_ERROR = 1;
constexpr int RESULT_ICON_INFO = 4;
int RecallResultText(int code, std::string& text);
int UnitRecallResultText(int code, std::string& text);

// The offset in a unit record of a port's 4-character name.
int UnitPortNameOffset(int slot, int card, int port, int cardModelId);
// Copies the selected ports (8 bits per card, card 0 lowest) of input unit slot 0-9 from
// `source` to `destination`; another slot copies nothing. A card that differs between the
// two, or does not fit a digital unit, is a CARD TYPE conflict: result bit and a `log` line.
void CopyUnitSlotPorts(int number, int slot, uint32_t portMask, uint8_t* destination, const uint8_t* source,
                       CLogFile* log);
