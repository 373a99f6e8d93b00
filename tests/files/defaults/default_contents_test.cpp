/*
 * Checks the default record builders and the preset change lists against fixed bytes, texts and
 * checksums. A test prepares a buffer of the record's size, runs a builder on it and compares
 * bytes at known offsets, using a non-zero fill where it matters that a byte is cleared or left
 * alone. A table of builders lets one test verify tags and checksums for many record kinds. The
 * preset tests look both at the lists themselves and at the scenes and names built with them.
 */
#include "files/defaults/default_contents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/maps/scene_map.h"
#include "data/records/block_trailer.h"
#include "data/records/record_bytes.h"
#include "files/defaults/preset_tables.h"
#include "files/defaults/sample_name_table.h"

namespace {

std::string Text(const std::vector<uint8_t>& block, size_t at, size_t length) {
  return std::string(reinterpret_cast<const char*>(block.data() + at), length);
}

struct BuilderCase {
  const char* name;
  TrailerKind kind;
  void (*build)(uint8_t*);
};

// The wrappers bind a record number, because the table holds plain one-argument function pointers.
// For patch, name and scene, number 0 has no preset change list, while 5, 4 and 9 do have one.
void Unit0(uint8_t* b) { BuildDefaultUnitRecord(b, 0); }
void Patch0(uint8_t* b) { BuildDefaultPatchRecord(b, 0); }
void Name0(uint8_t* b) { BuildDefaultNameRecord(b, 0); }
void Scene0(uint8_t* b) { BuildDefaultScene(b, 0); }
void Scene9(uint8_t* b) { BuildDefaultScene(b, 9); }
void Patch5(uint8_t* b) { BuildDefaultPatchRecord(b, 5); }
void Name4(uint8_t* b) { BuildDefaultNameRecord(b, 4); }

const BuilderCase kBuilders[] = {
    {"unit", TrailerKind::UnitRecord, Unit0},
    {"patch", TrailerKind::PatchRecord, Patch0},
    {"patch preset", TrailerKind::PatchRecord, Patch5},
    {"name", TrailerKind::NameRecord, Name0},
    {"name preset", TrailerKind::NameRecord, Name4},
    {"scene", TrailerKind::Scene, Scene0},
    {"scene preset", TrailerKind::Scene, Scene9},
    {"common setup", TrailerKind::CommonSetup, BuildDefaultCommonSetup},
    {"console setup", TrailerKind::ConsoleSetup, BuildDefaultConsoleSetup},
    {"engine setup", TrailerKind::EngineSetup, BuildDefaultEngineSetup},
    {"tc events", TrailerKind::TcEventList, BuildDefaultTcEventList},
    {"midi", TrailerKind::MidiTable, BuildDefaultMidiTable},
    {"tracking", TrailerKind::Tracking, BuildDefaultTracking},
};

// Every builder tags each section and stores its checksum high byte first.
TEST(DefaultBuilders, WriteTaggedTrailersHighByteFirst) {
  for (const BuilderCase& c : kBuilders) {
    SCOPED_TRACE(c.name);
    const TrailerBlock& block = TrailerBlockOf(c.kind);
    std::vector<uint8_t> image(block.size, 0xEE);
    c.build(image.data());
    for (const TrailerSection& s : block.sections) {
      EXPECT_EQ(Text(image, s.tagOffset, 2), std::string(s.tag, 2));
      // The checksum follows the two-byte tag directly. It is recomputed here from the finished
      // image, so a builder that changes a section byte after summing the section fails.
      EXPECT_EQ(ReadStoredChecksum(image.data() + s.tagOffset + 2, ChecksumOrder::HighFirst),
                SectionChecksum(image.data(), s));
    }
  }
}

TEST(DefaultBuilders, CommonSetupChecksumCountsExcludedBytesAsZero) {
  std::vector<uint8_t> image(COMMON_SETUP_IMAGE_SIZE);
  BuildDefaultCommonSetup(image.data());
  for (size_t at = 34; at <= 37; ++at) EXPECT_EQ(image[at], 0xFF);
  // The stored sum is compared with one taken over a copy in which bytes 34 to 37 and 39 are zero.
  // The image itself keeps 0xFF in 34 to 37, so a plain sum over it would count those bytes too.
  std::vector<uint8_t> zeroed = image;
  for (size_t at : {34, 35, 36, 37, 39}) zeroed[at] = 0;
  EXPECT_EQ(ReadStoredChecksum(&image[126], ChecksumOrder::HighFirst), BlockChecksum(zeroed.data(), 124));
  EXPECT_EQ(image[30], 0x00);
  EXPECT_EQ(image[31], 0x64);
  EXPECT_EQ(image[92], 0x55);
}

TEST(DefaultBuilders, UnitRecordMarksPresetsOnly) {
  std::vector<uint8_t> unit(UNIT_IMAGE_SIZE);
  // Numbers 0 and 9 are the two ends of the preset range and 10 is the first number past it. The
  // buffer is reused, so byte 762 must be written back to 0, not merely left alone.
  for (unsigned preset : {0u, 9u}) {
    BuildDefaultUnitRecord(unit.data(), preset);
    EXPECT_EQ(unit[762], 1) << preset;
  }
  BuildDefaultUnitRecord(unit.data(), 10);
  EXPECT_EQ(unit[762], 0);
  EXPECT_EQ(unit[4], 0xFF);
  EXPECT_EQ(unit[572], 0x08);
  EXPECT_EQ(unit[752], 0xA1);
  EXPECT_EQ(unit[754], 0x20);
  // These samples are the two ends of the dashes: 784 to 2959 is 2176 bytes, or 544 labels of four
  // characters.
  EXPECT_EQ(unit[784], '-');
  EXPECT_EQ(unit[2959], '-');
  EXPECT_EQ(unit[2960], 0);
}

TEST(DefaultBuilders, PortLabelsWithTheFlagBitAreReset) {
  std::vector<uint8_t> unit(UNIT_IMAGE_SIZE);
  BuildDefaultUnitRecord(unit.data(), 0);
  // Bit 7 of a label's first byte is the flag. 0x80 has it, so that label is reset; 0x7F is the
  // largest value without it, so that label stays. The reset label starts with 0xAD, which is '-'
  // (0x2D) with bit 7 still set.
  const uint8_t flagged[4] = {0x80, 'A', 'B', 'C'};
  const uint8_t plain[4] = {0x7F, 'A', 'B', 'C'};
  std::memcpy(&unit[912], flagged, 4);
  std::memcpy(&unit[916], plain, 4);
  ResetFlaggedPortLabels(unit.data());
  const uint8_t reset[4] = {0xAD, '-', '-', '-'};
  EXPECT_EQ(std::memcmp(&unit[912], reset, 4), 0);
  EXPECT_EQ(std::memcmp(&unit[916], plain, 4), 0);
  EXPECT_EQ(std::memcmp(&unit[920], "----", 4), 0);
}

// The samples are mostly the ends of back-to-back tables. Four-character names start at 212: 96 of
// them take 384 bytes, so the next group starts at 596, followed by 660, 852 and 948.
// Eight-character names start again at 1024. The 0x77 fill exposes the gaps, where the builder
// must leave the caller's bytes as they are.
TEST(DefaultBuilders, NameRecordNamesEveryChannelAndKeepsCallerBytes) {
  std::vector<uint8_t> name(NAME_IMAGE_SIZE, 0x77);
  BuildDefaultNameRecord(name.data(), 0);
  EXPECT_EQ(Text(name, 20, 8), "dca    1");
  EXPECT_EQ(Text(name, 116 + 8 * 11, 8), "dca   12");
  EXPECT_EQ(Text(name, 212, 4), "ch 1");
  EXPECT_EQ(Text(name, 212 + 4 * 95, 4), "ch96");
  EXPECT_EQ(Text(name, 596 + 4 * 15, 4), "st8R");
  EXPECT_EQ(Text(name, 660 + 4 * 47, 4), "mx48");
  EXPECT_EQ(Text(name, 852, 4), "mt 1");
  EXPECT_EQ(Text(name, 948, 16), "stALstARstBLstBR");
  EXPECT_EQ(Text(name, 1024 + 8 * 95, 8), "ch96    ");
  EXPECT_EQ(Text(name, 1792, 8), "stin1[L]");
  EXPECT_EQ(Text(name, 1920 + 8 * 47, 8), "mix48   ");
  EXPECT_EQ(Text(name, 2304 + 8 * 23, 8), "mtrx24  ");
  EXPECT_EQ(Text(name, 2496 + 24, 8), "st B[R] ");
  for (size_t at : {0, 19, 964, 1023, 2528, 2555}) EXPECT_EQ(name[at], 0x77) << at;
}

TEST(DefaultBuilders, SceneSampleBytes) {
  // The buffer starts zeroed, so the non-zero values expected below can only come from the
  // builder. High indexes such as input 110 or 111 would expose a wrong stride.
  std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
  BuildDefaultScene(scene.data(), 3);
  EXPECT_EQ(Text(scene, 4, 16), "FoH & Mon       ");
  EXPECT_EQ(scene[52], 3);
  EXPECT_EQ(scene[54], 3);
  EXPECT_EQ(scene[55], 2);
  EXPECT_EQ(scene[2299], 3);
  EXPECT_EQ(scene[2348], 0xFF);
  EXPECT_EQ(Text(scene, 2356 + 16 * 7, 16), "Reverb          ");
  EXPECT_EQ(GetWordBigEndian(&scene[2498]), 100);
  EXPECT_EQ(GetWordBigEndian(&scene[EffectParamWordAddress(7, 2)]), 360);
  EXPECT_EQ(scene[GeqParamAddress(23, 3, 0)], 112);
  EXPECT_EQ(scene[GeqParamAddress(23, 3, 1)], 2);
  EXPECT_EQ(scene[InputChannelRecord6Address(688, 111) + 2], 99);
  EXPECT_EQ(scene[NormalInputHalfAddress(110)], 0x25);
  EXPECT_EQ(scene[InputEqParamAddress(50, 3, 1)], 36);
  EXPECT_EQ(scene[InputGateParamAddress(100, 7)], 60);
  EXPECT_EQ(scene[OutputCompParamAddress(75, 4)], 248);
  EXPECT_EQ(scene[QuickInputByteAddress(4164, 110) + 1], 0x3F);
  EXPECT_EQ(scene[9950], 16);

  std::vector<uint8_t> initial(SCENE_IMAGE_SIZE);
  BuildDefaultScene(initial.data(), 0);
  EXPECT_EQ(Text(initial, 20, 32), "CH=MONO  MIX=MONO,VARI,SEND OFF ");
}

TEST(DefaultBuilders, SetupAndStatusSampleBytes) {
  std::vector<uint8_t> console(CONSOLE_SETUP_IMAGE_SIZE);
  BuildDefaultConsoleSetup(console.data());
  EXPECT_EQ(console[186], 0x42);
  EXPECT_EQ(console[250], 0x46);
  EXPECT_EQ(console[257], 0xAC);
  EXPECT_EQ(console[405], 0);
  std::vector<uint8_t> engine(ENGINE_SETUP_IMAGE_SIZE);
  BuildDefaultEngineSetup(engine.data());
  EXPECT_EQ(Text(engine, 136, 8), "        ");
  EXPECT_EQ(engine[675], 0x48);
  std::vector<uint8_t> tc(TC_EVENT_IMAGE_SIZE);
  BuildDefaultTcEventList(tc.data());
  EXPECT_EQ(tc[0], 7);
  EXPECT_EQ(tc[9], 0);
  EXPECT_EQ(tc[4009], 0xFF);
  EXPECT_EQ(tc[4010], 0);
  // The 0x11 fill gives the zero checks their force: byte 2512 (104 + 160 * 15 + 8) reads 0 only
  // if the init code cleared it.
  std::vector<uint8_t> status(ENGINE_STATUS_IMAGE_SIZE, 0x11);
  InitEngineStatusImage(status.data());
  EXPECT_EQ(status[104 + 160 * 15 + 7], 0xFF);
  EXPECT_EQ(status[104 + 160 * 15 + 8], 0);
  EXPECT_EQ(status[77], 0x65);
  std::vector<uint8_t> consoleStatus(CONSOLE_STATUS_IMAGE_SIZE, 0x11);
  InitConsoleStatusImage(consoleStatus.data());
  EXPECT_EQ(consoleStatus[71], 0xFF);
  EXPECT_EQ(consoleStatus[72], 0);
}

TEST(DefaultBuilders, MidiProgramEntries) {
  // With n = 128 * first argument + second, entries below n = 1000 hold 0x4000 plus (n + 10) mod
  // 1000. So 989 gives 999, 990 wraps to 0 and 999 gives 9, while n = 1000 yields a plain 0
  // without the mark.
  EXPECT_EQ(DefaultSceneProgramEntry(0, 0), 0x4000 | 10);
  EXPECT_EQ(DefaultSceneProgramEntry(7, 93), 0x4000 | 999);   // n = 989
  EXPECT_EQ(DefaultSceneProgramEntry(7, 94), 0x4000 | 0);     // n = 990
  EXPECT_EQ(DefaultSceneProgramEntry(7, 103), 0x4009);
  EXPECT_EQ(DefaultSceneProgramEntry(7, 104), 0);
  // Effect entries exist for a first argument of 8 to 16 and a second of 0 to 128. The first
  // argument less 8 goes in the high byte and the second plus 72 in the low one, so 128 gives 200.
  EXPECT_EQ(DefaultEffectProgramEntry(8, 0), 0x8048);
  EXPECT_EQ(DefaultEffectProgramEntry(16, 128), 0x8000 | 8 << 8 | 200);
  EXPECT_EQ(DefaultEffectProgramEntry(7, 0), 0);
  EXPECT_EQ(DefaultEffectProgramEntry(17, 0), 0);
  EXPECT_EQ(DefaultEffectProgramEntry(8, 129), 0);

  std::vector<uint8_t> midi(MIDI_IMAGE_SIZE);
  BuildDefaultMidiTable(midi.data());
  EXPECT_EQ(GetWordBigEndian(&midi[14]), 0x400A);
  // The effect words start at 2062, right after 1024 scene words from byte 14. Word 1023 equals
  // the entry for arguments 15 and 127: 15 - 8 = 7 and 127 + 72 = 199.
  EXPECT_EQ(GetWordBigEndian(&midi[2062 + 2 * (128 * 7 + 127)]), 0x8000 | 7 << 8 | 199);
  EXPECT_EQ(midi[4120], 0x50);
  EXPECT_EQ(midi[4339], 0x0C);
}

TEST(DefaultBuilders, SampleNamesAreBlankInBothTablesOrInNeither) {
  std::vector<uint8_t> longNames(SAMPLE_LONG_NAMES_SIZE), shortNames(SAMPLE_SHORT_NAMES_SIZE);
  BuildDefaultSampleLongNames(longNames.data());
  BuildDefaultSampleShortNames(shortNames.data());
  EXPECT_EQ(Text(longNames, 0, 8), "Kick    ");
  EXPECT_EQ(Text(shortNames, 4 * 152, 4), "*   ");
  EXPECT_EQ(Text(longNames, 8 * 175, 8), "RF White");
  EXPECT_EQ(Text(shortNames, 4 * 230, 4), "Lmt1");
  // The two tables share row numbers but not strides (8 and 4 bytes), so a name added to only one
  // of them fails here with its row.
  for (size_t row = 0; row < kSampleNameRows; ++row) {
    const bool longBlank = Text(longNames, 8 * row, 8) == std::string(8, ' ');
    const bool shortBlank = Text(shortNames, 4 * row, 4) == std::string(4, ' ');
    EXPECT_EQ(longBlank, shortBlank) << row;
  }
}

// The authored lists must stay inside their records and leave every trailer alone.
TEST(PresetChanges, RowsStayInsideTheRecordAndOffTheTrailers) {
  const std::pair<const PresetChangeRow* (*)(unsigned), TrailerKind> kinds[] = {
      {PatchPresetChanges, TrailerKind::PatchRecord},
      {NamePresetChanges, TrailerKind::NameRecord},
      {ScenePresetChanges, TrailerKind::Scene},
  };
  for (const auto& [listOf, kind] : kinds) {
    EXPECT_EQ(listOf(0), nullptr);
    EXPECT_EQ(listOf(10), nullptr);
    const TrailerBlock& block = TrailerBlockOf(kind);
    for (unsigned preset = 1; preset < kPresetCount; ++preset) {
      // Stops the test before the row loop would read through a null list. That loop ends only at
      // the end mark, so each list must have one.
      ASSERT_NE(listOf(preset), nullptr);
      for (const PresetChangeRow* row = listOf(preset); row->offset != kPresetChangeEnd; ++row) {
        const size_t end = size_t(row->offset) + sizeof row->bytes;
        EXPECT_LE(end, block.size) << preset;
        for (const TrailerSection& s : block.sections) {
          // A row may end exactly where a tag begins or start right after its trailer. A row at
          // 100 covers 100 to 115, so a tag at 116 passes and one at 115 does not.
          EXPECT_TRUE(end <= s.tagOffset || row->offset >= s.tagOffset + kTrailerSize) << preset << " at " << row->offset;
        }
      }
    }
  }
}

TEST(PresetChanges, BandScenesPairTheOverheadsAndTheKeys) {
  std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
  BuildDefaultScene(scene.data(), 1);
  // Each channel pair has one bit: index 6 belongs to pair 3 and index 12 to pair 6, counted from
  // 0. The name texts below span two neighbouring four-character labels.
  EXPECT_EQ(scene[QuickInputPairBitAddress(2832, 6)] >> 3 & 1, 1);
  EXPECT_EQ(scene[QuickInputPairBitAddress(2832, 12)] >> 6 & 1, 1);
  std::vector<uint8_t> name(NAME_IMAGE_SIZE);
  BuildDefaultNameRecord(name.data(), 1);
  EXPECT_EQ(Text(name, 212 + 4 * 6, 8), "OH LOH R");
  EXPECT_EQ(Text(name, 212 + 4 * 12, 8), "KeyLKeyR");
}

TEST(PresetChanges, PairedMixesHoldBalanceAndSendPans) {
  const struct {
    unsigned preset;
    int pairedMixes;   // MIX 1 up to this one are paired
  } cases[] = {{0, 0}, {1, 0}, {4, 48}, {5, 16}, {6, 32}, {8, 16}};
  // One buffer serves all cases without being cleared, so a preset with fewer paired mixes must
  // also remove the bit 7 marks of the one before it, as when preset 5 follows preset 4.
  std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    BuildDefaultScene(scene.data(), c.preset);
    for (int mix = 0; mix < MIX_COUNT; ++mix) {
      // Only the even member of a paired MIX carries the send-pan form (bit 7).
      const int panForm = mix % 2 == 0 && mix < c.pairedMixes ? 0x80 : 0;
      EXPECT_EQ(scene[QuickOutputByteAddress(9792, mix)] & 0x80, panForm) << "fader of MIX " << mix + 1;
      for (int ch : {0, 47, 95, 96, 111}) {
        EXPECT_EQ(scene[InputMixSendLevelAddress(ch, mix)] & 0x80, panForm) << "input " << ch << " to MIX " << mix + 1;
      }
    }
  }
}

TEST(PresetChanges, ApplyCopiesRowsUntilTheEndMark) {
  // The row covers bytes 2 to 17, so bytes 1 and 18 must keep the 0xAA fill.
  const PresetChangeRow list[] = {{2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}, {kPresetChangeEnd, {}}};
  std::vector<uint8_t> block(32, 0xAA);
  ApplyPresetChanges(block.data(), list);
  EXPECT_EQ(block[1], 0xAA);
  EXPECT_EQ(block[2], 1);
  EXPECT_EQ(block[17], 16);
  EXPECT_EQ(block[18], 0xAA);
}

}  // namespace
