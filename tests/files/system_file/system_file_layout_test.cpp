/*
 * Guards the tables that describe the system file format and the small functions that work from
 * them. Sizes are compared with one another, so a number changed in one table but not in its
 * partner fails here. Other tests pin fixed values: the SETUP list of each version, the place of
 * single record bytes, the version stamp and the text shown in the file list. Everything runs on
 * buffers in memory, and no file is opened.
 */
#include "files/system_file/system_file_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace sysfile;

TEST(SystemFileLayout, EverySizeKeepsTheFileOnItsSixteenByteGrid) {
  // A set drops duplicates, so its final size equals kKindCount only if no two kinds share a tag.
  std::set<std::string> tags;
  for (int kind = 0; kind < kKindCount; ++kind) {
    const KindInfo& k = kKinds[kind];
    EXPECT_EQ(std::strlen(k.tag), kTagLength) << kind;
    tags.insert(k.tag);
    for (int v = 0; v < kFormatVersionCount; ++v) EXPECT_EQ(k.dataSize[v] % kSizeGranule, 0u) << kind << " v" << v;
    // The estimate of one block is its header plus its version-5 data (SETUP is one figure).
    if (kind != kKindSetup) {
      EXPECT_EQ(k.estimatedBlockSize, kBlockHeaderSize + k.dataSize[5]) << kind;
    }
  }
  EXPECT_EQ(tags.size(), size_t{kKindCount});
  // Scene and item records lead the data of their blocks.
  EXPECT_EQ(kKinds[kKindScene].recordPrefix + kSceneDataSize, kKinds[kKindScene].dataSize[5]);
  // The loop relies on the kinds from kKindUnit to kKindName being consecutive, as kind -
  // kKindUnit is the index into kLibraryDataSizes.
  for (int kind = kKindUnit; kind <= kKindName; ++kind) {
    EXPECT_EQ(kKinds[kind].recordPrefix + kLibraryDataSizes[kind - kKindUnit], kKinds[kind].dataSize[5]) << kind;
  }
  // For these kinds the converted record is the whole of the version 5 block data, so the two
  // sizes must agree.
  for (int kind = kKindInputView; kind <= kKindGeq; ++kind) {
    EXPECT_EQ(LibraryRecordLayout(kind).fileSize, kKinds[kind].dataSize[5]) << kind;
  }
  for (const auto& sub : kSetupSubBlocks) {
    EXPECT_EQ(std::strlen(sub.subTag), kTagLength);
    // A size of 0 passes as well, which suits a sub-block that is missing from some version.
    for (uint32_t size : sub.size) EXPECT_EQ(size % kSizeGranule, 0u) << sub.subTag;
    // A sub-block without a save area has no second size to be compared with.
    if (sub.area != kNoArea) {
      EXPECT_EQ(sub.size[kFormatVersionWritten], kSaveAreaSizes[sub.area]) << sub.subTag;
    }
  }
}

TEST(SystemFileLayout, SetupListOfEachVersion) {
  // Joins the tags in list order with a bar after each, so a wrong order shows up as clearly as a
  // missing entry.
  auto list = [](uint8_t version) {
    std::string names;
    for (int p = 0; p < SetupListLength(version); ++p) names += std::string(SetupSubBlockAt(version, p)->subTag) + "|";
    return names;
  };
  EXPECT_EQ(list(0), "COMMON  |CONSOLE |ENGINEA |ENGINEB |SAMPLEL |SAMPLES |");
  // Each step is checked against the one before: version 1 appends TRKMEM, version 2 inserts
  // CONSOLEB after CONSOLE, and version 3 appends the last two.
  EXPECT_EQ(list(1), list(0) + "TRKMEM  |");
  EXPECT_EQ(list(2), "COMMON  |CONSOLE |CONSOLEB|ENGINEA |ENGINEB |SAMPLEL |SAMPLES |TRKMEM  |");
  EXPECT_EQ(list(3), list(2) + "SWNAME  |SWASGN  |");
  EXPECT_EQ(list(5), list(3));
  // Positions count from 0, so 8 is SWNAME, whose size grows from 4000 to 28000 bytes between
  // versions 3 and 4.
  EXPECT_EQ(SetupSubBlockAt(3, 8)->size[3], 4000u);
  EXPECT_EQ(SetupSubBlockAt(4, 8)->size[4], 28000u);
  // The version 5 list has ten entries, 0-9, so position 10 is the first one past its end.
  EXPECT_EQ(SetupSubBlockAt(5, 10), nullptr);
  EXPECT_EQ(SetupListLength(6), 0);
}

// Every span must read inside the memory record and write inside the file record without
// two spans writing the same byte: a slip in the tables corrupts a neighbour field.
TEST(SystemFileLayout, RecordLayoutsStayInsideTheirRecords) {
  std::vector<const RecordLayout*> layouts = {&kSceneRecordLayout, &kItemRecordLayout};
  for (const auto& l : kLibraryRecordLayouts) layouts.push_back(&l);
  for (const RecordLayout* layout : layouts) {
    // One counter for each file byte, raised by every span that writes that byte.
    std::vector<int> written(layout->fileSize, 0);
    for (const RecordSpan& span : layout->spans) {
      EXPECT_LE(span.memory + span.length, layout->memorySize);
      // This one has to be an ASSERT: the loop below indexes the counters with these offsets and
      // would run past the vector.
      ASSERT_LE(span.file + span.length, layout->fileSize);
      if (span.swapWords) {
        // Swapping works on pairs of bytes, so an odd length would leave one without a partner.
        EXPECT_EQ(span.length % 2, 0);
      }
      // A byte reached by a second span counts 2 and fails. Bytes that no span reaches stay at 0
      // and are allowed.
      for (int i = 0; i < span.length; ++i) EXPECT_EQ(++written[span.file + i], 1) << "file byte " << span.file + i;
    }
  }
}

TEST(SystemFileLayout, FileRecordsMoveFieldsAndSwapMarkedWords) {
  struct Case {
    int kind;
    size_t memory;
    size_t file;
    bool swapped;
  };
  // The distance between memory and file offset changes along a record: in the input view, byte
  // 188 goes to 184 but 189 goes to 186. The rows therefore sample several places in a record
  // instead of one.
  const Case cases[] = {
      {kKindInputView, 20, 16, false},   {kKindInputView, 21, 17, false}, {kKindInputView, 70, 66, true},
      {kKindInputView, 72, 68, true},    {kKindInputView, 188, 184, false}, {kKindInputView, 189, 186, false},
      {kKindInputView, 232, 226, false}, {kKindOutputView, 26, 23, false}, {kKindOutputView, 64, 62, true},
      {kKindOutputView, 124, 136, false}, {kKindOutputView, 137, 134, false}, {kKindInputEq, 24, 24, false},
      {kKindOutputEq, 44, 41, false},    {kKindInputGate, 28, 25, false}, {kKindEffect, 21, 19, false},
      {kKindEffect, 64, 62, true},       {kKindGeq, 60, 57, false},
  };
  for (const Case& c : cases) {
    const RecordLayout& layout = LibraryRecordLayout(c.kind);
    std::vector<uint8_t> memory(layout.memorySize, 0), file(layout.fileSize, 0xEE);
    // A single marked byte is followed through the conversion. For a swapped word the memory bytes
    // 0x12 0x34 must arrive as 0x34 0x12.
    memory[c.memory] = 0x12;
    if (c.swapped) memory[c.memory + 1] = 0x34;
    ToFileRecord(layout, memory.data(), file.data());
    if (c.swapped) {
      EXPECT_EQ(file[c.file], 0x34) << c.kind << "/" << c.memory;
      EXPECT_EQ(file[c.file + 1], 0x12) << c.kind << "/" << c.memory;
    } else {
      EXPECT_EQ(file[c.file], 0x12) << c.kind << "/" << c.memory;
    }
  }
  // Unstored memory bytes reach no file byte; padding is zero.
  const RecordLayout& iview = LibraryRecordLayout(kKindInputView);
  std::vector<uint8_t> memory(iview.memorySize, 0), file(iview.fileSize, 0xEE);
  for (size_t m : {16, 19, 225, 227}) memory[m] = 0xAA;
  ToFileRecord(iview, memory.data(), file.data());
  // All bytes being zero proves two things: no 0xAA came through, and no 0xEE of the old contents
  // is left, so the conversion also clears the padding.
  EXPECT_EQ(std::count(file.begin(), file.end(), 0), static_cast<long>(file.size()));
}

TEST(SystemFileLayout, VersionStamp) {
  struct Case {
    uint16_t word;
    uint8_t high, low;
  };
  // Top nibble 0 becomes 0xF, otherwise cleared; bit 7 cleared; high byte plus 1.
  for (const Case& c : {Case{0x0150, 0xF2, 0x50}, Case{0x01D3, 0xF2, 0x53}, Case{0x2390, 0x04, 0x10}}) {
    // Traced for 0x01D3: the high byte 0x01 becomes 0xF1, plus 1 is 0xF2, and the low byte 0xD3
    // without bit 7 is 0x53. For 0x2390, 0x23 becomes 0x03, plus 1 is 0x04, and 0x90 becomes 0x10.
    const auto stamp = MakeVersionStamp(c.word);
    EXPECT_EQ(stamp[0], c.high) << std::hex << c.word;
    EXPECT_EQ(stamp[1], c.low) << std::hex << c.word;
    EXPECT_TRUE(IsVersionStampAcceptable(stamp[0], stamp[1])) << std::hex << c.word;
  }
  EXPECT_FALSE(IsVersionStampAcceptable(3, 89));
  EXPECT_TRUE(IsVersionStampAcceptable(3, 90));
  // A low byte of 5 is enough here, so the top nibble of 0xF3 counts in the comparison and is not
  // stripped first.
  EXPECT_TRUE(IsVersionStampAcceptable(0xF3, 0x05));
  EXPECT_TRUE(IsVersionStampAcceptable(0x10, 0x00));
}

TEST(SystemFileLayout, FileTypeTextOfTheFileList) {
  // Every kind has to be marked as absent by hand, because a header of zeros means that everything
  // is included.
  MainHeader none{};
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (IsNumberedKind(kind)) SetHeaderPair(none, kind, {kAbsent, kAbsent});
    else SetHeaderFlag(none, kind, kFlagNotIncluded);
  }
  EXPECT_STREQ(FileTypeText(none, kMainHeaderSize, kHeaderValid), "NO DATA");
  MainHeader one = none;
  // One included kind is shown under its own name, and a second one of any sort turns the text
  // into COMPOSITE.
  SetHeaderPair(one, kKindInputView, {1, 199});
  EXPECT_STREQ(FileTypeText(one, kMainHeaderSize, kHeaderValid), "INPUT CH");
  MainHeader two = one;
  SetHeaderFlag(two, kKindMidi, kFlagIncluded);
  EXPECT_STREQ(FileTypeText(two, kMainHeaderSize, kHeaderValid), "COMPOSITE");
  MainHeader all{};   // every pair (0, 0) and every flag 0
  // Each of the 16 kinds has its own bit, so a full header gives 0xFFFF.
  EXPECT_EQ(IncludedKinds(all), 0xFFFF);
  EXPECT_STREQ(FileTypeText(all, kMainHeaderSize, kHeaderValid), "ALL");
  // A header one byte short is Illegal even when its check result says valid.
  EXPECT_STREQ(FileTypeText(all, kMainHeaderSize - 1, kHeaderValid), "Illegal");
  EXPECT_STREQ(FileTypeText(all, kMainHeaderSize, kHeaderMalformed), "Illegal");
  EXPECT_STREQ(FileTypeText(all, kMainHeaderSize, kHeaderStampTooOld), "OLD Ver.");
  EXPECT_STREQ(FileTypeText(all, kMainHeaderSize, kHeaderUnknownVersion), "NEW Ver.");
}
