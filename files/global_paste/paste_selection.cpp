/*
 * Answers what the global paste should touch, reading the shared selection record that the channel
 * copy uses too. Groups, channels and sends are kept on two sides, input and output, while DCA,
 * GEQ, effect and port choices sit in fields of their own. The index checks return 0 outside their
 * range, so callers can pass any number. The resets write defaults into the live record, and the
 * input and output ones then save it into both stored copies. The validity checks tell whether a
 * choice is complete enough to paste.
 */
#include "files/global_paste/paste_selection.h"

#include <algorithm>
#include <iterator>

#include "data/accessors/selection_sets.h"
#include "files/global_paste/global_paste_undo.h"

namespace {

// The record's two sides: the input side is the input channel copy's, the output side the
// output channel copy's.
constexpr int kOutputSide = 0;
constexpr int kInputSide = 1;
// The record numbers the two stereo buses as outputs 104 and 105.
constexpr int kRecordStereoFirst = 104;
constexpr int kStereoBuses = 2;
// Also the end of the MIX range: outputs and sends are both numbered with the MIXes at 0-47 and
// the matrices from 48.
constexpr int kMatrixFirst = 48;
constexpr int kOutputMatrixEnd = 72;
constexpr int kStereoInputFirst = 96;
constexpr int kStereoInputEnd = 112;
constexpr int kDcaCount = 12;
constexpr int kGeqCount = 24;
constexpr int kEffectCount = 8;
constexpr int kUnitCount = 10;

constexpr uint32_t kInputGroupBits = 0x7FFF;
// One bit less than kInputGroupBits: bit 14 alone doesn't count as a Scene group.
constexpr uint32_t kSceneInputGroups = 0x3FFF;
constexpr uint32_t kOutputGroupBits = 0x7FF5;
// The exact complement of kOutputGroupBits, so an output mask passes only if it has no bit outside
// that set.
constexpr uint32_t kOutputForbidden = 0xFFFF800A;   // ATT, GATE and bit 15 up
constexpr uint32_t kSceneOutputGroups = 0x3FF5;

template <size_t N>
int BitIn(const uint8_t (&bytes)[N], int n) {
  // For n = 11 this is bit 3 of byte 1. The array size is part of the type, so n is checked
  // against the real field.
  return n >= 0 && n < int(8 * N) ? (bytes[n / 8] >> (n % 8)) & 1 : 0;
}

template <size_t N>
void Clear(uint8_t (&bytes)[N]) {
  std::fill(std::begin(bytes), std::end(bytes), uint8_t{0});
}

// Bits from 15 up are ignored, so the test depends on the group bits alone.
bool OnlySend(uint32_t mask) { return (mask & kInputGroupBits) == 1u << PASTE_GROUP_SEND; }

// Both saved copies follow the defaults, so neither screen brings back a stale choice.
void SaveIntoBothCopies() {
  // Must come after the live record is changed, or the old choice would be stored again.
  SaveCopySelection(COPY_SET_CH_COPY);
  SaveCopySelection(COPY_SET_GLOBAL_PASTE);
}

}  // namespace

uint32_t PasteInputGroups() { return GetCopyGroupMask(kInputSide); }
uint32_t PasteOutputGroups() { return GetCopyGroupMask(kOutputSide); }

int IsPasteInputSelected(int c) {
  if (c >= 0 && c < kStereoInputFirst) return IsInputChannelSelected(c);
  // One bit covers two stereo channels: 98 and 99 both give bit 1.
  if (c >= kStereoInputFirst && c < kStereoInputEnd) return (CurrentSelection().stereoInput >> ((c - kStereoInputFirst) / 2)) & 1;
  return 0;
}

int IsPasteOutputSelected(int c) {
  if (c >= 0 && c < kOutputMatrixEnd) return IsOutputChannelSelected(c);
  // Here 72 and 73 mean bus A and bus B, unlike the log numbers of the output paste, where 72-75
  // are the four separate channels.
  if (c >= kOutputMatrixEnd && c < kOutputMatrixEnd + kStereoBuses) return IsPasteStereoBusSelected(c - kOutputMatrixEnd);
  return 0;
}

int IsPasteStereoBusSelected(int bus) {
  return bus >= 0 && bus < kStereoBuses ? IsOutputChannelSelected(kRecordStereoFirst + bus) : 0;
}

// Sends to MIXes belong to the input side, sends to matrices to the output side, where k is looked
// up as 48 + k.
int IsPasteMixSendSelected(int m) { return m >= 0 && m < kMatrixFirst ? IsCopySendSelected(kInputSide, m) : 0; }
int IsPasteMatrixSendSelected(int k) { return k >= 0 && k < kGeqCount ? IsCopySendSelected(kOutputSide, kMatrixFirst + k) : 0; }

// The DCA, GEQ and effect items share the pair fields of the record.
int IsPasteDcaSelected(int n) { return n >= 0 && n < kDcaCount ? BitIn(CurrentSelection().pairSet1, n) : 0; }
int IsPasteGeqSelected(int g) { return g >= 0 && g < kGeqCount ? BitIn(CurrentSelection().pairSet2, g) : 0; }
int IsPasteEffectSelected(int e) { return e >= 0 && e < kEffectCount ? (CurrentSelection().stereoPair >> e) & 1 : 0; }

uint32_t PastePortMask(int unit) { return unit >= 0 && unit < kUnitCount ? CurrentSelection().patchPorts[unit] : 0; }

// Returns a reference into the current record, so assigning to it changes the stored flags
// directly.
uint32_t& PasteResultFlags() { return CurrentSelection().PasteResultFlags; }
void ClearPasteResult() { PasteResultFlags() = 0; }
void ResetPasteResultAndUndo() {
  ClearPasteResult();
  ResetGlobalPasteUndo();
}

void ResetPasteInputSelection() {
  SelectionFlags& s = CurrentSelection();
  s.copyGroupMask1 = PASTE_GROUPS_DEFAULT;
  Clear(s.inputSet);
  s.stereoInput = 0;
  Clear(s.sendSet1);
  SaveIntoBothCopies();
  // Only the input reset clears the owner; the output reset leaves it alone.
  CopySelectionOwner() = 0;
}

void ResetPasteOutputSelection() {
  SelectionFlags& s = CurrentSelection();
  s.copyGroupMask0 = PASTE_GROUPS_DEFAULT;
  Clear(s.outputMixes);
  Clear(s.outputMatrices);
  s.outputStereo = 0;
  Clear(s.sendSet0);
  SaveIntoBothCopies();
}

// Unlike the other two resets, this one changes the live record without saving it into the stored
// copies.
void ResetPasteMiscSelection() {
  SelectionFlags& s = CurrentSelection();
  Clear(s.pairSet1);
  Clear(s.pairSet2);
  s.stereoPair = 0;
}

int HasValidInputSelection() {
  const uint32_t mask = PasteInputGroups();
  // Needs at least one group in bits 0-14 and nothing from bit 16 up; bit 15 is tolerated here but
  // refused on the output side.
  if ((mask & kInputGroupBits) == 0 || (mask >> 16) != 0) return 0;
  if (!IsInputChannelSelected(-1)) return 0;
  // With SEND as the only group there would be nothing to paste unless a send is chosen too.
  if (OnlySend(mask) && !IsCopySendSelected(kInputSide, -1)) return 0;
  return 1;
}

int HasValidOutputSelection() {
  const uint32_t mask = PasteOutputGroups();
  if ((mask & kOutputGroupBits) == 0 || (mask & kOutputForbidden) != 0) return 0;
  const SelectionFlags& s = CurrentSelection();
  const bool any = std::any_of(std::begin(s.outputMixes), std::end(s.outputMixes), [](uint8_t b) { return b; }) ||
                   std::any_of(std::begin(s.outputMatrices), std::end(s.outputMatrices), [](uint8_t b) { return b; }) ||
                   (s.outputStereo & 3) != 0;
  if (!any) return 0;
  if ((mask & kOutputGroupBits) == 1u << PASTE_GROUP_SEND && !IsCopySendSelected(kOutputSide, -1)) return 0;
  return 1;
}

int HasMiscSelection() {
  for (int n = 0; n < kDcaCount; ++n)
    if (IsPasteDcaSelected(n)) return 1;
  for (int g = 0; g < kGeqCount; ++g)
    if (IsPasteGeqSelected(g)) return 1;
  // Effects are tested as a whole field instead of one by one.
  return CurrentSelection().stereoPair != 0;
}

int HasPortSelection() {
  for (int u = 0; u < kUnitCount; ++u)
    if (PastePortMask(u)) return 1;
  return 0;
}

// Tells whether a group other than bit 14 is set for the side. Kinds other than input and output
// have no groups and give 0.
int HasPasteSceneGroups(int kind) {
  if (kind == PASTE_INPUT) return (PasteInputGroups() & kSceneInputGroups) != 0;
  if (kind == PASTE_OUTPUT) return (PasteOutputGroups() & kSceneOutputGroups) != 0;
  return 0;
}

int IsPasteNameSelected(int kind) {
  if (kind == PASTE_INPUT) return (PasteInputGroups() >> PASTE_GROUP_NAME) & 1;
  if (kind == PASTE_OUTPUT) return (PasteOutputGroups() >> PASTE_GROUP_NAME) & 1;
  if (kind == PASTE_MISC) {
    // The misc items have no NAME group, so a selected DCA is enough; GEQ and effect choices don't
    // count.
    for (int n = 0; n < kDcaCount; ++n)
      if (IsPasteDcaSelected(n)) return 1;
  }
  return 0;
}
