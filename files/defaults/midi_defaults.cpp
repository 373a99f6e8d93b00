// Default MIDI program-change and control-change tables.
#include <cstring>

#include "data/records/block_trailer.h"
#include "data/records/library_layout.h"
#include "data/records/record_bytes.h"
#include "files/defaults/default_contents.h"
#include "files/defaults/midi_control_assignments.h"

namespace {

// Each program table holds 8 x 128 two-byte words, 2048 bytes, so the effect table starts at 14 +
// 2048 = 2062 and ends before 4110, ahead of the control assignments at 4120.
constexpr size_t kSceneProgramTableAt = 14;
constexpr size_t kEffectProgramTableAt = 2062;
constexpr unsigned kProgramsPerChannel = 128;
constexpr unsigned kSceneProgramChannels = 8;
constexpr unsigned kEffectChannelFirst = 8;
constexpr unsigned kEffectChannelLast = 16;
constexpr unsigned kEffectProgramLast = 128;
constexpr unsigned kSceneItemCount = 1000;
constexpr uint16_t kKindScene = 0x4000;
constexpr uint16_t kKindEffectLibrary = 0x8000;
constexpr unsigned kFirstEffectLibraryEntry = 72;

}  // namespace

// Program n recalls scene n + 10; the last ten numbers below 1000 recall the built-in scenes.
uint16_t DefaultSceneProgramEntry(unsigned midiChannel, unsigned program) {
  // Channels count from 0 and run on in blocks of 128: channel 7, program 103 gives n = 999, which
  // recalls scene 9, and from program 104 on the entry is 0. n = 989 gives scene 999 and n = 990
  // scene 0.
  const unsigned n = kProgramsPerChannel * midiChannel + program;
  if (n >= kSceneItemCount) return 0;
  const unsigned firstBuiltIn = kSceneItemCount - kBuiltInSceneCount;
  const unsigned scene = n < firstBuiltIn ? n + kBuiltInSceneCount : n - firstBuiltIn;
  return uint16_t(kKindScene | scene);
}

uint16_t DefaultEffectProgramEntry(unsigned channelIndex, unsigned program) {
  if (channelIndex < kEffectChannelFirst || channelIndex > kEffectChannelLast ||
      program > kEffectProgramLast) {
    return 0;
  }
  // The low byte holds program + 72, the bits above it the channel counted from 8: channel index 9
  // with program 5 gives 0x8000 | 0x0100 | 77, or 0x814D.
  return uint16_t(kKindEffectLibrary | (channelIndex - kEffectChannelFirst) << 8 |
                  (program + kFirstEffectLibraryEntry));
}

void FillDefaultMidiProgramTables(uint8_t* image) {
  for (unsigned i = 0; i < kSceneProgramChannels * kProgramsPerChannel; ++i) {
    PutWordBigEndian(image + kSceneProgramTableAt + 2 * i,
            DefaultSceneProgramEntry(i / kProgramsPerChannel, i % kProgramsPerChannel));
  }
  for (unsigned c = 0; c < kSceneProgramChannels; ++c) {
    for (unsigned p = 0; p < kProgramsPerChannel; ++p) {
      // Rows are stored from channel 0, but the entry function takes indexes from 8, hence the
      // added offset.
      PutWordBigEndian(image + kEffectProgramTableAt + 2 * (kProgramsPerChannel * c + p),
              DefaultEffectProgramEntry(c + kEffectChannelFirst, p));
    }
  }
}

void CopyDefaultControlAssignments(uint8_t* image) {
  std::memcpy(image + kMidiControlAssignmentsAt, kDefaultMidiControlAssignments.data(),
              kDefaultMidiControlAssignments.size());
}

void BuildDefaultMidiTable(uint8_t* image) {
  std::memset(image, 0, MIDI_IMAGE_SIZE);
  FillDefaultMidiProgramTables(image);
  CopyDefaultControlAssignments(image);
  // The trailers come last so that they cover the finished tables.
  WriteTrailers(image, TrailerKind::MidiTable, ChecksumOrder::HighFirst);
}
