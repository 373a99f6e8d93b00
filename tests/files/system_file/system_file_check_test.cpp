/*
 * Exercises the check that decides whether a system file is well formed, first on the header alone
 * and then on whole files. CheckHeader tells the kinds of failure apart, while the full check
 * answers only done, invalid or aborted, and walks the blocks once the header has passed. Most
 * rules are rows of a table: each row starts from a fresh FileBuilder, changes or appends
 * something and gives the expected result. FileBuilder's Check reads the bytes through a
 * descriptor and, unless an abort is requested, expects the same answer for them in memory.
 */
#include "files/system_file/system_file_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "platform/sys/message.h"
#include "tests/files/system_file/file_builder.h"
#include "tests/support/recording_view.h"

using namespace sysfile;
using sysfiletest::FileBuilder;

// Results are 0 for a valid header, 1 for a malformed one, 2 for a stamp that is too old and 3 for
// an unknown format version. Rows with two faults fix the order: the version is judged before the
// magic, and a malformed header before its stamp.
TEST(SystemFileCheckHeader, RulesInTheirOrder) {
  struct Case {
    const char* what;
    uint8_t version;
    std::function<void(MainHeader&)> change;
    int expected;
  };
  // The returned function runs long after this call has ended, so it captures its arguments by
  // value.
  auto pair = [](int kind, uint16_t first, uint16_t last) {
    return [=](MainHeader& h) { SetHeaderPair(h, kind, {first, last}); };
  };
  auto byte = [](size_t offset, uint8_t value) { return [=](MainHeader& h) { h[offset] = value; }; };
  // A pair must lie within its kind's limits, run upwards, and be either fully present or fully
  // absent. Library kinds changed with version 5: version 4 takes only 0, 0 for a present UNIT
  // library and refuses 10..99, while version 5 refuses 0, 0. Scene ranges read the same in both.
  // Limits are tested from both sides, such as EFFECT starting at 72, which passes, and at 71,
  // which fails.
  const Case cases[] = {
      {"as built", 5, [](MainHeader&) {}, 0},
      {"version 6", 6, [](MainHeader&) {}, 3},
      {"version 6 wins over a bad magic", 6, byte(0, 'X'), 3},
      {"magic", 5, byte(3, 'F'), 1},
      {"scenes 10..999", 5, pair(kKindScene, 10, 999), 0},
      {"scene below 10", 5, pair(kKindScene, 9, 20), 1},
      {"scene above 999", 5, pair(kKindScene, 10, 1000), 1},
      {"scene pair reversed", 5, pair(kKindScene, 20, 10), 1},
      {"scene half absent", 5, pair(kKindScene, 10, kAbsent), 1},
      {"scene range in version 4", 4, pair(kKindScene, 10, 999), 0},
      {"SETUP flag neither 0 nor all ones", 5, [](MainHeader& h) { SetHeaderFlag(h, kKindSetup, 1); }, 1},
      {"MIDI flag neither 0 nor all ones", 5, [](MainHeader& h) { SetHeaderFlag(h, kKindMidi, 0xFFFF); }, 1},
      {"EFFECT 81..199", 5, pair(kKindEffect, 81, 199), 0},
      {"EFFECT 72..199", 5, pair(kKindEffect, 72, 199), 0},
      {"EFFECT 71..199", 5, pair(kKindEffect, 71, 199), 1},
      {"EFFECT 81 and absent", 5, pair(kKindEffect, 81, kAbsent), 1},
      {"INEQ below its limit", 5, pair(kKindInputEq, 37, 199), 1},
      {"GEQ 1..99", 5, pair(kKindGeq, 1, 99), 0},
      {"version 4 UNIT 10..99", 4, pair(kKindUnit, 10, 99), 1},
      {"version 4 UNIT 0, 0", 4, pair(kKindUnit, 0, 0), 0},
      {"version 5 UNIT 0, 0", 5, pair(kKindUnit, 0, 0), 1},
      {"marker 0x80", 5, byte(kOffMarker, 0x80), 0},
      {"marker 0x82", 5, byte(kOffMarker, 0x82), 1},
      {"marker without bit 7", 5, byte(kOffMarker, 0x01), 1},
      {"version 0 marker 1", 0, byte(kOffMarker, 0x01), 0},
      {"version 0 marker 0x81", 0, byte(kOffMarker, 0x81), 1},
      {"reserved byte 6", 5, byte(6, 1), 1},
      {"reserved byte 15", 5, byte(15, 1), 1},
      {"reserved byte 112", 5, byte(112, 1), 1},
      {"reserved byte 123", 5, byte(123, 1), 1},
      {"stamp 3.89", 5, [](MainHeader& h) { h[126] = 3; h[127] = 89; }, 2},
      {"stamp 3.90", 5, [](MainHeader& h) { h[126] = 3; h[127] = 90; }, 0},
      {"stamp 0xF3 0x05", 5, [](MainHeader& h) { h[126] = 0xF3; h[127] = 0x05; }, 0},
      {"malformed wins over an old stamp", 5, [](MainHeader& h) { h[126] = 3; h[127] = 0; h[6] = 1; }, 1},
  };
  for (const Case& c : cases) {
    // A new builder for each row keeps the changes from adding up. It also sets the marker that
    // suits the version, 1 for version 0, so an untouched header passes.
    FileBuilder b(c.version);
    c.change(b.Header());
    EXPECT_EQ(CSystemFileCheck::CheckHeader(b.Header()), c.expected) << c.what;
  }
}

TEST(SystemFileCheck, FileSizeAndHeader) {
  EXPECT_EQ(FileBuilder().Check(), kResultDone);                               // header alone
  EXPECT_EQ(FileBuilder().Check({}, nullptr, kMainHeaderSize - 1), kResultInvalid);   // 127 bytes
  FileBuilder b136;
  b136.Block(kKindTc, 0, 0);
  // Cutting the data and 8 bytes more leaves half of the 16-byte block header: 128 + 8 = 136
  // bytes.
  EXPECT_EQ(b136.Trim(kKinds[kKindTc].dataSize[5] + 8).Check(), kResultInvalid);     // 136 bytes
  FileBuilder badHeader;
  badHeader.Header()[kOffMagic] = 'X';
  EXPECT_EQ(badHeader.Check(), kResultInvalid);
  FileBuilder version6(6);
  // The full check gives the same answer for a bad magic and an unknown version, which CheckHeader
  // reports as 1 and 3.
  EXPECT_EQ(version6.Check(), kResultInvalid);
}

TEST(SystemFileCheck, BlockWalk) {
  struct Case {
    const char* what;
    std::function<void(FileBuilder&)> build;
    int expected;
  };
  // The header announces 10-20 whatever blocks follow, so a row can leave numbers out, repeat them
  // or go outside the range.
  auto scenes = [](std::vector<uint16_t> items) {
    return [=](FileBuilder& b) {
      b.Pair(kKindScene, 10, 20);
      for (uint16_t n : items) b.Block(kKindScene, n);
    };
  };
  // Sub-blocks are appended in exactly the order given, which lets a row skip, repeat or misplace
  // one.
  auto setup = [](std::vector<const char*> subs) {
    return [=](FileBuilder& b) {
      b.Include(kKindSetup);
      for (const char* s : subs) b.Setup(s);
    };
  };
  // A block is accepted only if the header announces its kind. Scene numbers must rise strictly
  // and stay within the header pair, but gaps are allowed, and so is having no scene at all. TC
  // and SETUP need at least one block once they are flagged, and TC may not come twice. A SETUP
  // run has to begin with COMMON and follow the fixed list without gaps, though it may stop early.
  // Tags are compared exactly, including case, and a block must fit within the file.
  const Case cases[] = {
      {"scenes ascending", scenes({10, 12, 20}), 0},
      {"scenes included, none written", scenes({}), 0},
      {"scene 9 first", [](FileBuilder& b) { b.Pair(kKindScene, 10, 20).Block(kKindScene, 9); }, 1},
      {"same scene twice", scenes({11, 11}), 1},
      {"scene 12 then 11", scenes({12, 11}), 1},
      {"scene outside the header pair", scenes({21}), 1},
      {"scene block while scenes are absent", [](FileBuilder& b) { b.Block(kKindScene, 10); }, 1},
      {"unknown tag", [](FileBuilder& b) { b.Tagged("SCENES  ", 16); }, 1},
      {"tag in lower case", [](FileBuilder& b) { b.Pair(kKindScene, 10, 20).Tagged("scene   ", 20608); }, 1},
      {"the whole SETUP run", setup({"COMMON  ", "CONSOLE ", "CONSOLEB", "ENGINEA ", "ENGINEB ", "SAMPLEL ", "SAMPLES ", "TRKMEM  "}), 0},
      {"SETUP run with the reserved sub-blocks",
       setup({"COMMON  ", "CONSOLE ", "CONSOLEB", "ENGINEA ", "ENGINEB ", "SAMPLEL ", "SAMPLES ", "TRKMEM  ", "SWNAME  ", "SWASGN  "}), 0},
      {"SETUP run stopping after COMMON", setup({"COMMON  "}), 0},
      {"SETUP skipping CONSOLE", setup({"COMMON  ", "CONSOLEB"}), 1},
      {"SETUP starting at CONSOLE", setup({"CONSOLE "}), 1},
      {"SETUP sub-block twice", setup({"COMMON  ", "COMMON  "}), 1},
      {"unknown sub-tag", setup({"COMMONX "}), 1},
      {"SETUP block while SETUP is absent", [](FileBuilder& b) { b.Setup("COMMON  "); }, 1},
      {"SETUP included, no block", [](FileBuilder& b) { b.Include(kKindSetup); }, 1},
      {"TC included, no block", [](FileBuilder& b) { b.Include(kKindTc); }, 1},
      {"TC and MIDI", [](FileBuilder& b) { b.Include(kKindTc).Include(kKindMidi).Block(kKindTc, 0).Block(kKindMidi, 0); }, 0},
      {"TC twice", [](FileBuilder& b) { b.Include(kKindTc).Block(kKindTc, 0).Block(kKindTc, 0); }, 1},
      {"block running past the end", [](FileBuilder& b) { b.Pair(kKindScene, 10, 20).Block(kKindScene, 10).Trim(16); }, 1},
      {"library item in its range", [](FileBuilder& b) { b.Pair(kKindEffect, 81, 199).Block(kKindEffect, 81).Block(kKindEffect, 199); }, 0},
      {"library item outside its range", [](FileBuilder& b) { b.Pair(kKindEffect, 81, 199).Block(kKindEffect, 80); }, 1},
  };
  for (const Case& c : cases) {
    FileBuilder b;
    c.build(b);
    EXPECT_EQ(b.Check(), c.expected) << c.what;
  }
}

TEST(SystemFileCheck, OlderFormatVersionsUseTheirOwnSizesAndBounds) {
  FileBuilder v1(1);
  // In these older versions the pair 0, 0 stands for the whole library, so units 0 and 99 are both
  // accepted. Block takes its sizes from the version 1 column of the table.
  v1.Pair(kKindUnit, 0, 0).Block(kKindUnit, 0).Block(kKindUnit, 99).Include(kKindTc).Block(kKindTc, 0);
  EXPECT_EQ(v1.Check(), kResultDone);   // 800-byte unit blocks, 12016-byte TC
  FileBuilder v1WithNewSizes(1);
  // 3008 bytes is right for a version 2 unit, as the next file shows, but wrong in version 1,
  // which expects 800.
  v1WithNewSizes.Pair(kKindUnit, 0, 0).Block(kKindUnit, 0, 3008);
  EXPECT_EQ(v1WithNewSizes.Check(), kResultInvalid);
  FileBuilder v2(2);
  // The sizes are written out here instead of being taken from the table, so a changed version 2
  // entry makes this test fail.
  v2.Pair(kKindUnit, 0, 0).Block(kKindUnit, 5, 3008).Include(kKindTc).Block(kKindTc, 0, 8016);
  EXPECT_EQ(v2.Check(), kResultDone);
  FileBuilder v0Setup(0);
  v0Setup.Include(kKindSetup).Setup("COMMON  ").Setup("CONSOLE ").Setup("ENGINEA ");
  EXPECT_EQ(v0Setup.Check(), kResultDone);
  FileBuilder v0ConsoleB(0);
  // CONSOLEB is not in the version 0 list, so the walk refuses it after CONSOLE, where version 5
  // would accept it.
  v0ConsoleB.Include(kKindSetup).Setup("COMMON  ").Setup("CONSOLE ").Setup("CONSOLEB");
  EXPECT_EQ(v0ConsoleB.Check(), kResultInvalid);

  struct Bound {
    int kind;
    uint16_t item;
    int expected;
  };
  // With 0, 0 in the header there is no range to test an item against, so the kind's own bounds
  // apply. Input EQ starts at 1 and reaches 199, input view accepts 0, and output EQ and UNIT both
  // refuse 100. These bounds are wider than a version 5 header allows: item 1 of input EQ passes
  // here, while a range starting at 37 fails there.
  for (const Bound& c : {Bound{kKindInputEq, 0, 1}, Bound{kKindInputEq, 1, 0}, Bound{kKindInputEq, 199, 0},
                         Bound{kKindOutputEq, 100, 1}, Bound{kKindInputView, 0, 0}, Bound{kKindEffect, 199, 0},
                         Bound{kKindUnit, 100, 1}}) {
    FileBuilder v4(4);
    v4.Pair(c.kind, 0, 0).Block(c.kind, c.item);
    EXPECT_EQ(v4.Check(), c.expected) << c.kind << " item " << c.item;
  }
}

TEST(SystemFileCheck, CountsScenesReportsProgressAndStopsOnAbort) {
  plat::QueuePump pump;
  testsupport::RecordingView view;
  std::atomic<int32_t> abort{0};
  const FileOperationContext context{&view, nullptr, &abort};
  FileBuilder b;
  // Two scene blocks and one MIDI block make three blocks, and three progress messages are
  // expected further down. Only the scenes enter the scene count.
  b.Pair(kKindScene, 10, 20).Block(kKindScene, 10).Block(kKindScene, 15).Include(kKindMidi).Block(kKindMidi, 0);
  uint32_t sceneCount = 0;
  EXPECT_EQ(b.Check(context, &sceneCount), kResultDone);
  EXPECT_EQ(sceneCount, 2u);
  // Progress messages are queued, so the view has none to show until the pump has run.
  pump.ProcessPending();
  const auto progress = view.MessagesOf(WMU_FILE_PROGRESS_POS);
  ASSERT_EQ(progress.size(), 3u);
  // The walk reports within a share of the whole progress, from 20 or more at the first message up
  // to exactly 30 at the last.
  EXPECT_GE(progress.front().wParam, 20u);
  EXPECT_EQ(progress.back().wParam, 30u);

  // The context holds a pointer to this flag, so setting it here reaches the next check without
  // building a new context.
  abort = 1;
  EXPECT_EQ(b.Check(context), kResultAborted);
  FileBuilder headerOnly;
  EXPECT_EQ(headerOnly.Check(context), kResultDone);   // nothing to walk, nothing to stop
}
