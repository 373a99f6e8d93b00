// One table of repairs: a clean record with a few bytes changed comes out with the expected
// bytes and the expected number of report lines.
#include <cstring>

#include "data/records/block_trailer.h"
#include "tests/data/checks/check_fixture.h"

namespace checktest {
namespace {

using K = CheckedRecord;

// The bytes of put go into a clean record at offset at, and expect is read back from the same
// offset. Where both are equal and reports is 0, the row shows a value that must survive, often
// the last one allowed. reports counts fields, not bytes: the four time code bytes give four
// lines, while the two engine ids give one.
struct Repair {
  const char* name;
  K kind;
  int at;
  Bytes put;
  Bytes expect;
  size_t reports;
};

// Repairs differ by rule, so a bad value does not always move to the nearest limit. A level byte
// of 101 becomes 100, but an EQ Q of 125 falls to the minimum 4, and an input channel delay of
// 0x30D5 (12501) becomes 0 while 0x30D4 (12500) stays. Packed bytes lose just the bad part: 0x83
// becomes 0x84 because bit 7 is kept and the low seven bits rise from 3 to 4. Patch words 0x015E
// (350) and 0x014A (330) fall in different ranges, and 0x01F4 (500) lies beyond the last input
// bound, 376, and is left alone.
const Repair kRepairs[] = {
    {"EQ title character", K::InputEq, 5, {0x7F}, {0x20}, 1},
    {"EQ band Q below its range", K::InputEq, 25, {3}, {4}, 1},
    {"EQ band Q above its range takes the minimum", K::InputEq, 25, {125}, {4}, 1},
    {"input EQ band flags", K::InputEq, 27, {0x3F}, {0x00}, 3},
    {"output EQ band flags", K::OutputEq, 24, {0x1F}, {0x0C}, 2},
    {"compressor type and nibble", K::InputComp, 21, {0x57}, {0x00}, 2},
    {"effect type", K::Effect, 21, {45}, {39}, 1},
    {"effect parameter above its maximum", K::Effect, 22, {0x00, 9}, {0x00, 8}, 1},
    {"GEQ band of range 3", K::Geq, 21, {5}, {0xD0}, 1},
    {"scene file number", K::SceneDirectory, 60, {0xE8, 0x03}, {0x00, 0x00}, 1},
    {"scene link keeps bit 7", K::SceneDirectory, 57, {0xE4}, {0x80}, 1},
    {"comment after a special character", K::SceneDirectory, 21, {0xFE, 0xAC, 0x01}, {0xFE, 0xAC, 0x01}, 0},
    {"patch entry in a forbidden range", K::Patch, 200, {0x01, 0x5E}, {0xFF, 0xFF}, 1},
    {"patch entry in an allowed range", K::Patch, 200, {0x01, 0x4A}, {0x01, 0x4A}, 0},
    {"patch entry past the ranges", K::Patch, 200, {0x01, 0xF4}, {0x01, 0xF4}, 0},
    {"patch entry where nothing may be patched", K::Patch, 1230, {0x00, 0x64}, {0xFF, 0xFF}, 1},
    {"unit type keeps bit 7", K::Unit, 4, {0x89}, {0x80}, 1},
    {"unknown unit type", K::Unit, 4, {254}, {254}, 0},
    {"card model not in the table", K::Unit, 20, {7}, {254}, 1},
    {"unknown card model", K::Unit, 20, {254}, {254}, 0},
    {"reserved name byte", K::Name, 10, {0x01}, {0x00}, 1},
    {"short name with its marker", K::Name, 212, {0xAB}, {0xAB}, 0},
    {"short name with the other marker", K::Name, 212, {0xA8}, {0x20}, 1},
    {"input channel link byte", K::InputChannel, 21, {7}, {255}, 1},
    {"input channel delay", K::InputChannel, 70, {0x30, 0xD5}, {0x00, 0x00}, 1},
    {"input channel longest delay", K::InputChannel, 70, {0x30, 0xD4}, {0x30, 0xD4}, 0},
    {"input channel low 7 bits", K::InputChannel, 51, {0x83}, {0x84}, 1},
    {"input channel byte that must be 0", K::InputChannel, 206, {1}, {0}, 1},
    {"output channel kind MATRIX kept", K::OutputChannel, 21, {1}, {1}, 0},
    {"output channel kind STEREO B kept", K::OutputChannel, 21, {3}, {3}, 0},
    {"output channel unknown kind", K::OutputChannel, 21, {7}, {255}, 1},
    {"output channel delay", K::OutputChannel, 64, {0xC3, 0x51}, {0x00, 0x00}, 1},
    {"output channel signed zero", K::OutputChannel, 26, {0xFF}, {0x00}, 1},
    {"engine ids", K::CommonSetup, 102, {0, 7}, {1, 2}, 1},
    {"time code", K::CommonSetup, 34, {24, 60, 60, 31}, {0, 0, 0, 0}, 4},
    {"no time code", K::CommonSetup, 34, {255, 255, 255, 255}, {255, 255, 255, 255}, 0},
    {"page past the function's pages", K::ConsoleSetup, 77, {2}, {0}, 1},
    {"last page of a function", K::ConsoleSetup, 77, {1}, {1}, 0},
    {"bound of a level byte", K::ConsoleSetup, 96, {200}, {200}, 0},
    {"above the bound of a level byte", K::ConsoleSetup, 98, {101}, {100}, 1},
    {"assignment code", K::ConsoleSetup, 272, {14}, {0}, 1},
    {"GPI output bit", K::EngineSetup, 229, {3}, {0}, 1},
    {"GPI output bit that is one bit", K::EngineSetup, 229, {4}, {4}, 0},
    {"card port value of mode 1", K::EngineSetup, 372, {0x09, 0x50}, {0x09, 0x00}, 1},
    {"scene title character", K::SceneSlow, 6, {0x01}, {0x20}, 1},
    {"output word past its maximum", K::SceneSlow, 2348, {0x02, 0x58}, {0xFF, 0xFF}, 1},
    {"output word at its maximum", K::SceneSlow, 2348, {0x02, 0x07}, {0x02, 0x07}, 0},
    {"scene kind", K::SceneSlow, 55, {3}, {1}, 1},
    {"scene kind 4", K::SceneSlow, 55, {4}, {4}, 0},
    {"send of an unpaired mix", K::SceneQuick, 3012, {0x85}, {0x05}, 1},
    {"input delay in the scene", K::SceneNormal, 11004, {0x30, 0xD5}, {0x00, 0x00}, 1},
    {"scene effect gain", K::SceneNormal, 19828 + 34, {0x9F}, {0xA0}, 1},
    {"output group flags of all four groups", K::SceneSlow, 322, {0xF3}, {0x03}, 1},
    {"unused byte of an input block", K::SceneSlow, 1320 + 50, {7}, {0}, 1},
    {"insert point of a block-1 channel", K::SceneSlow, 1384 + 168 + 20, {5}, {0}, 1},
    {"direct-out level in a stereo divergence record", K::SceneSlow, 2072 + 70 + 2, {0x80}, {0x00}, 1},
    {"spare byte of a divergence record", K::SceneSlow, 688 + 6 * 3 + 4, {1}, {0}, 1},
    {"surround bus on a MIX that does not exist", K::SceneSlow, 2338, {49}, {0}, 1},
    {"surround pan of a block-1 channel", K::SceneQuick, 7792 + 1356 + 4, {0x50}, {0xC1}, 1},
    {"stereo-input send of an unpaired mix", K::SceneQuick, 9280 + 60 + 48, {0x90}, {0x10}, 1},
    {"MIX pan to the stereo bus", K::SceneQuick, 9840 + 7, {0x41}, {0xC1}, 1},
    {"STEREO ON byte keeps bits 0, 1, 4 and 5", K::SceneQuick, 9950, {0x3F}, {0x33}, 2},
    {"DCA assignment above group 12", K::SceneNormal, 10072 + 2 * 5 + 1, {0x1F}, {0x00}, 1},
    {"HPF slope 3 of a stereo half", K::SceneNormal, 14432 + 180, {0x0C}, {0x00}, 1},
    {"stereo-input attenuator", K::SceneNormal, 12064 + 44, {0x20}, {0xA0}, 1},
    {"MIX compressor type", K::SceneNormal, 17232 + 8 * 5, {0x50}, {0x00}, 1},
    {"MATRIX delay past its range", K::SceneNormal, 18804, {0xEA, 0x60}, {0x00, 0x00}, 1},
    {"send to an unpaired matrix", K::SceneNormal, 14880 + 24 * 7 + 3, {0x85}, {0x05}, 1},
    {"STEREO send to an unpaired matrix", K::SceneNormal, 17750 + 24 * 2, {0x81}, {0x01}, 1},
    {"MATRIX EQ band Q", K::SceneNormal, 18036 + 24 * 23, {41}, {0}, 1},
};

// Each row starts from a new clean record, so no repair carries over into the next row. The exact
// line count also relies on lines holding the reports of the latest check alone.
TEST_F(CheckTest, RepairsEachFieldAsItsRuleSays) {
  for (const Repair& c : kRepairs) {
    Bytes record = CleanRecord(c.kind);
    // The band at byte 21 is judged by the range stored in byte 52, so the range must be in place
    // before the check. The 5 lies above 0 and comes back as 0xD0, which is -48 as a signed byte.
    if (c.kind == K::Geq) record[52] = 0x60;   // range 3: -48..0
    std::copy(c.put.begin(), c.put.end(), record.begin() + c.at);
    // The result is 1 however many fields were repaired: the input EQ band flags give three lines
    // and still return 1.
    EXPECT_EQ(Check(c.kind, record, 7), c.reports ? 1 : 0) << c.name;
    // The comparison covers just the bytes of expect; a repair elsewhere in the record would show
    // up through the line count instead.
    EXPECT_EQ(Bytes(record.begin() + c.at, record.begin() + c.at + c.expect.size()), c.expect) << c.name;
    EXPECT_EQ(lines.size(), c.reports) << c.name << (lines.empty() ? "" : ": " + lines.front());
  }
}

TEST_F(CheckTest, AReportNamesTheKindTheEntryTheFieldAndTheValue) {
  Bytes entry = CleanRecord(K::InputEq);
  // Byte 3 belongs to the title, so this line shows the plain byte offset. The one-byte value is
  // still printed with four hex digits.
  entry[3] = 0x01;
  Check(K::InputEq, entry, 40);
  EXPECT_EQ(lines, std::vector<std::string>{"[Data Error] IN EQ :  40   [3] 0x0001"});

  Bytes scene = CleanRecord(K::SceneSlow);
  // A title byte is widened as unsigned, giving 0x00fb. The same 0xFB in the signed field of the
  // output channel below gives 0xfffb.
  scene[9] = 0xFB;
  Check(K::SceneSlow, scene, 12);
  EXPECT_EQ(lines, std::vector<std::string>{"[Data Error] SCENE SLOW :  12   [9] 0x00fb"});

  Bytes channel = CleanRecord(K::OutputChannel);
  channel[26] = 0xFB;   // a signed byte shows sign-extended
  Check(K::OutputChannel, channel, 3);
  // ASSERT leaves the test here if the count is wrong, so lines[0] is not read from an empty list.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("0xfffb"), std::string::npos) << lines[0];
}

// In the library and channel entries the counter counts fields after the title: the status
// byte is field 16, and every later field is numbered by how many came before it.
TEST_F(CheckTest, LibraryEntryReportsCountFieldsAfterTheTitle) {
  struct Case {
    const char* name;
    K kind;
    int at;
    uint8_t put;
    const char* field;
  };
  // Byte 20 is field 16, so while bytes are checked in address order the number is the offset less
  // 4. The 31 GEQ bands at bytes 21 to 51 take 17 to 47, which makes byte 52 field 48. Input
  // channel byte 232 is field 27, not 228, because it is checked straight after byte 30, which is
  // field 26.
  const Case cases[] = {
      {"EQ status", K::InputEq, 20, 3, "[16] "},
      {"EQ switch after the status", K::InputEq, 22, 3, "[18] "},
      {"GEQ range byte after 31 bands", K::Geq, 52, 0x80, "[48] "},
      {"output channel signed zero", K::OutputChannel, 26, 1, "[22] "},
      {"input channel byte checked right after byte 30", K::InputChannel, 232, 30, "[27] "},
  };
  for (const Case& c : cases) {
    Bytes record = CleanRecord(c.kind);
    record[static_cast<size_t>(c.at)] = c.put;
    Check(c.kind, record);
    ASSERT_FALSE(lines.empty()) << c.name;
    // The brackets are part of the search text, so 16 cannot match inside a longer number or the
    // printed value.
    EXPECT_NE(lines[0].find(c.field), std::string::npos) << c.name << ": " << lines[0];
  }
}

TEST_F(CheckTest, ChecksRewriteTheirTrailersEvenWhenNothingWasRepaired) {
  struct Trailered {
    K kind;
    TrailerKind trailer;
  };
  for (Trailered t : {Trailered{K::Name, TrailerKind::NameRecord}, Trailered{K::Patch, TrailerKind::PatchRecord},
                      Trailered{K::Unit, TrailerKind::UnitRecord}, Trailered{K::CommonSetup, TrailerKind::CommonSetup},
                      Trailered{K::ConsoleSetup, TrailerKind::ConsoleSetup},
                      Trailered{K::EngineSetup, TrailerKind::EngineSetup}}) {
    Bytes record = CleanRecord(t.kind);
    const TrailerBlock& block = TrailerBlockOf(t.trailer);
    // XOR with a nonzero value always changes the byte, so every section of the block starts with
    // a wrong trailer whatever the clean one holds.
    for (const TrailerSection& s : block.sections) record[s.tagOffset + 2] ^= 0x5A;
    // A rewritten trailer does not count as a repair, so the result stays 0.
    EXPECT_EQ(Check(t.kind, record), 0);
    // Comparing whole records shows both that the trailer was restored and that no data byte
    // moved.
    EXPECT_EQ(record, CleanRecord(t.kind)) << int(t.kind);
  }
  Bytes scene = CleanRecord(K::SceneQuick);
  // The scene section's trailer is found through its own section constant rather than through
  // TrailerBlockOf, so it is damaged and compared separately.
  scene[kSceneQuickSection.tagOffset + 3] ^= 0x5A;
  Check(K::SceneQuick, scene);
  EXPECT_EQ(scene, CleanRecord(K::SceneQuick));
}

TEST_F(CheckTest, AFieldOutsideEveryRowIsNeverTouched) {
  Bytes setup = CleanRecord(K::CommonSetup);
  setup[106] = 0xEE;   // no row, no rule
  // The result alone would not reveal a silent change, so the byte itself is compared as well.
  EXPECT_EQ(Check(K::CommonSetup, setup), 0);
  EXPECT_EQ(setup[106], 0xEE);
}

}  // namespace
}  // namespace checktest
