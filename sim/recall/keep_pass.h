#pragma once
// The parts of one keep pass, shared by its steps: which channels are kept with which groups,
// the two scenes (the recalled result and the pre-recall one) and the bytes a step widens.
#include <cstdint>

#include "sim/pair_state.h"
#include "sim/recall/keep_masks.h"

// What a keep bit stands for.
enum class KeepKind : uint8_t { Input, StereoSide, Mix, Matrix, Stereo, Dca, Effect, Geq };

struct KeepPass {
  VirtualCmu& cmu;
  VirtualCmuKeepMasks& masks;
  SimImage result;       // the recalled scene, kept items copied into it
  SimImage old;          // the pre-recall scene
  SimImage engineSetup;
  bool selective;
  bool surroundChanged;
  // Where the loaded masks came from: widened selections are written back there too.
  uint8_t* bitsOrigin;
  uint8_t* groupsOrigin;
};

bool IsKept(const KeepPass& pass, KeepKind kind, int index);
// The group selection (a byte for inputs, a nibble for outputs); 0 = ALL.
int KeepSelection(const KeepPass& pass, KeepKind kind, int index);
void SetKept(KeepPass& pass, KeepKind kind, int index);
void SetKeepSelection(KeepPass& pass, KeepKind kind, int index, int selection);
// Kept, and the group is among those kept.
bool KeepsGroup(const KeepPass& pass, KeepKind kind, int index, int group);
bool KeptWithAll(const KeepPass& pass, KeepKind kind, int index);

// An input source of the send rows: block kinds 0-5 (CH blocks, stereo input blocks) and the
// index within the block; its keep bit is an input or a stereo input side.
struct SendSource {
  int kind;
  int index;
};
KeepKind SourceKeepKind(const SendSource& s);
int SourceKeepIndex(const SendSource& s);
bool SourceSendsKept(const KeepPass& pass, const SendSource& s);
bool SourcePaired(const SendSource& s, SimImage scene);   // linked pair (stereo sides always)
inline bool Bal(const SendSource& s, SimImage scene) { return VirtualCmuIsPairPanBal(s.kind, s.index, scene) != 0; }
// The tracking channel of the first stereo input side.
constexpr int INPUT_SIDE_TRACKING_FIRST = 96;

// Bytes and bits from the pre-recall scene into the result.
void KeepCopy(KeepPass& pass, uint16_t address, uint16_t length);
void KeepCopyBits(KeepPass& pass, uint16_t address, uint8_t mask);

// Step B: pairs that the two scenes disagree on.
void ReconcileKeepPairing(KeepPass& pass);
// B: the send bytes of a MIX or MATRIX pair turned into (or out of) the paired form.
void ConvertSendsToPaired(KeepPass& pass, int evenMix);
void ConvertMatrixSendsToPaired(KeepPass& pass, int evenMatrix);
void TakeOddSends(KeepPass& pass, int evenMix);
void TakeOddMatrixSends(KeepPass& pass, int evenMatrix);
// Step C with D and F inside it.
void CopyKeptSections(KeepPass& pass);
// Step D for one input source.
void ReconcileSourceSends(KeepPass& pass, const SendSource& s);
void ReconcileMatrixSends(KeepPass& pass, int mix);
void ReconcileStereoMatrixSends(KeepPass& pass, int side);
// Step E.
void ReconcileAssignments(KeepPass& pass);
// The pan form of a channel pan byte (pan - 63).
constexpr uint8_t PanFormOfPanByte(uint8_t pan) { return static_cast<uint8_t>((pan & 0x7F) | 0x80); }
constexpr uint8_t PAN_FORM_CENTRE = 0x80;
constexpr uint8_t PAN_FORM_LEFT = 0xC1;
constexpr uint8_t PAN_FORM_RIGHT = 0xBF;
constexpr uint8_t SEND_LEVEL_NOMINAL = 99;
