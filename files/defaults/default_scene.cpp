// The default scene and the ten built-in scenes built from it.
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/records/block_trailer.h"
#include "data/records/default_fill_tables.h"
#include "data/records/library_layout.h"
#include "data/records/record_bytes.h"
#include "files/defaults/default_contents.h"
#include "files/defaults/preset_tables.h"

namespace {

constexpr size_t kPresetBytesAt = 52;   // 52-54 hold the preset number
constexpr size_t kPresetBytes = 3;

// Divergence and direct-out levels of every input.
constexpr int kRecord6FirstId = 688;
// Copied as one run from the address of id 688, so the three ids must lie next to each other in a
// channel's record.
constexpr uint8_t kRecord6Defaults[] = {100, 100, 99};

constexpr size_t kEffectTitlesAt = 2356;
constexpr const char* kEffectTitle = "Reverb";
constexpr size_t kEffectTempoAt = 2484;
constexpr uint16_t kEffectTempo = 100;

constexpr uint8_t kPairGain = 0x25;

constexpr uint8_t kGeqParamDefaults[] = {40, 64, 88, 112};
constexpr uint8_t kGeqParamSecondPart = 2;

// The reverb that every effect rack starts with: type word, then its parameters.
constexpr uint16_t kEffectWords[] = {1, 29, 360, 2, 13, 8, 100, 4, 20, 1, 20, 44, 0, 4, 172, 12, 0, 85, 0, 0, 0, 100};

// Channel parameters.
constexpr int kSurroundIndex = 2;
constexpr uint8_t kSurroundDefault = 5;
constexpr uint8_t kStereoPanLeft = 0xC1;
constexpr uint8_t kStereoPanRight = 0x3F;
constexpr uint8_t kInputHpfDefault = 28;
constexpr uint8_t kInputEqFrequencies[] = {108, 88, 68, 36};
constexpr uint8_t kOutputEqFrequencies[] = {112, 92, 72, 48, 28, 16};
constexpr uint8_t kEqQ = 23;
constexpr int kEqQField = 0;
constexpr int kEqFrequencyField = 1;
// Entry i goes to byte i + 1: 132 to byte 1 and 60 to byte 7. Byte 0 is not written from this
// table.
constexpr uint8_t kGateDefaults[] = {132, 252, 200, 230, 0, 44, 60};   // bytes 1-7
constexpr uint8_t kCompDefaults[] = {4, 2, 0, 248, 60, 37, 6};         // bytes 1-7

// MIX pairs: one bit per pair; the even member's fader and send bytes then hold a balance and
// send pans, centred, with the send-pan flag.
constexpr int kPairBitMask = 7;
constexpr uint8_t kSendPanCentre = 0x80;

// Two neighbouring MIXes share a bit, eight pairs to a byte: MIX 18 is pair 9, and 9 & 7 picks bit
// 1 of the byte that OutputPairByteAddress returns. MIX 19 gives the same bit number.
bool IsMixPaired(const uint8_t* scene, int mix) {
  return (scene[OutputPairByteAddress(SC_MIX_PAIR_ON, mix)] >> ((mix >> 1) & kPairBitMask)) & 1;
}

// A preset that pairs MIXes leaves their even members' bytes in the paired form.
void SetPairedMixForms(uint8_t* scene) {
  // The step of two visits even members only; this function leaves the odd member's bytes as they
  // are.
  for (int mix = 0; mix < MIX_COUNT; mix += 2) {
    if (!IsMixPaired(scene, mix)) continue;
    scene[QuickOutputByteAddress(SC_OUTPUT_FADER, mix)] = kSendPanCentre;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch) scene[InputMixSendLevelAddress(ch, mix)] = kSendPanCentre;
  }
}

}  // namespace

// Overwrites the channel fields in place, without clearing the scene or writing trailers, so
// stored checksums are not brought up to date here. Order counts: the byte fills come after the
// pan writes and before the filter, EQ, gate and compressor values, so the later write wins where
// two touch the same byte.
void SetDefaultChannelParameters(uint8_t* scene) {
  for (int ch = 0; ch < INPUT_CHANNELS; ++ch) scene[InputPanParamAddress(ch, kSurroundIndex)] = kSurroundDefault;
  for (int ch = STEREO_HALF_FIRST; ch < INPUT_CHANNELS; ch += 2) {
    // The odd channel's pan byte is taken to follow the even one's directly, which lets one
    // address serve both.
    const int at = QuickInputByteAddress(SC_INPUT_PAN, ch);
    scene[at] = kStereoPanLeft;
    scene[at + 1] = kStereoPanRight;
  }
  ApplyByteFills(scene, kSceneChannelFills);
  for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
    scene[NormalInputByteAddress(SC_INPUT_HPF_FREQ, ch)] = kInputHpfDefault;
    for (int band = 0; band < int(std::size(kInputEqFrequencies)); ++band) {
      scene[InputEqParamAddress(ch, band, kEqFrequencyField)] = kInputEqFrequencies[band];
      scene[InputEqParamAddress(ch, band, kEqQField)] = kEqQ;
    }
    for (int i = 0; i < int(std::size(kGateDefaults)); ++i) scene[InputGateParamAddress(ch, i + 1)] = kGateDefaults[i];
    for (int i = 0; i < int(std::size(kCompDefaults)); ++i) scene[InputCompParamAddress(ch, i + 1)] = kCompDefaults[i];
  }
  for (int out = 0; out < OUTPUT_CHANNELS; ++out) {
    for (int band = 0; band < int(std::size(kOutputEqFrequencies)); ++band) {
      scene[OutputEqParamAddress(out, band, kEqFrequencyField)] = kOutputEqFrequencies[band];
      scene[OutputEqParamAddress(out, band, kEqQField)] = kEqQ;
    }
    for (int i = 0; i < int(std::size(kCompDefaults)); ++i) scene[OutputCompParamAddress(out, i + 1)] = kCompDefaults[i];
  }
}

// Builds in layers, where a later one may overwrite an earlier one: zeros, title and comment,
// general fills, effect and GEQ values, channel parameters, then the preset's change list. The
// buffer must hold SCENE_IMAGE_SIZE bytes.
void BuildDefaultScene(uint8_t* scene, unsigned preset) {
  std::memset(scene, 0, SCENE_IMAGE_SIZE);
  // A preset number of 10 or more gets the plain default scene's title.
  const PresetSceneTitle& titles = PresetSceneTitles[preset < kPresetCount ? preset : 0];
  std::memcpy(scene + SC_TITLE, titles.title, kTitleSize);
  std::memcpy(scene + SC_COMMENT, titles.comment, kCommentSize);
  // Unlike the title choice, the number is stored as passed, even when it is 10 or more. memset
  // keeps its low byte: 300 would store 44.
  std::memset(scene + kPresetBytesAt, int(preset), kPresetBytes);
  ApplyByteFills(scene, kSceneFills);

  for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
    std::memcpy(scene + InputChannelRecord6Address(kRecord6FirstId, ch), kRecord6Defaults, sizeof kRecord6Defaults);
  }
  for (int e = 0; e < EFFECT_COUNT; ++e) {
    PutBlankPadded(scene + kEffectTitlesAt + kTitleSize * size_t(e), kTitleSize, kEffectTitle);
    PutWordBigEndian(scene + kEffectTempoAt + 2 * size_t(e), kEffectTempo);
    for (int w = 0; w < int(std::size(kEffectWords)); ++w) PutWordBigEndian(scene + EffectParamWordAddress(e, w), kEffectWords[w]);
  }
  for (int ch = 0; ch < INPUT_CHANNELS; ch += 2) scene[NormalInputHalfAddress(ch)] = kPairGain;
  for (int geq = 0; geq < GEQ_COUNT; ++geq) {
    for (int i = 0; i < int(std::size(kGeqParamDefaults)); ++i) {
      scene[GeqParamAddress(geq, i, 0)] = kGeqParamDefaults[i];
      scene[GeqParamAddress(geq, i, 1)] = kGeqParamSecondPart;
    }
  }
  SetDefaultChannelParameters(scene);
  if (const PresetChangeRow* list = ScenePresetChanges(preset)) ApplyPresetChanges(scene, list);
  // Reads the pair bits, so it has to follow the change list that may set them; run earlier, it
  // would miss MIXes the preset pairs.
  SetPairedMixForms(scene);
  // The trailers carry the section checksums, so no scene byte may change after this.
  WriteTrailers(scene, TrailerKind::Scene, ChecksumOrder::HighFirst);
}
