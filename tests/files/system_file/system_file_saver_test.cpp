/*
 * Exercises the show file saver end to end: each test fills a show with known patterns, saves it
 * into a temporary folder and reads the result back from disk. Block order, contents and sizes are
 * checked by walking the file's blocks, and most successful saves also go through the file
 * validator. Failure tests put a small old file at the target first, then require that it survives
 * unchanged and alone in the folder. Other tests cover progress messages, cancel and abort flags,
 * the worker thread, temporaries of killed processes and the source that reads real library
 * memory. Several tests change process-wide limits or permissions and must restore them before
 * they go on.
 */
#include "files/system_file/system_file_saver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/records/library_layout.h"
#include "files/backups/data_folder.h"
#include "files/backups/data_store_view.h"
#include "platform/sys/message.h"
#include "platform/sys/file_io.h"
#include "platform/sys/paths.h"
#include "tests/files/system_file_fixture.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_program_folder.h"

using namespace sysfile;
using showfixture::InMemoryShow;

namespace {

// One block as found in the file. The number and the sub-tag are two readings of the same header
// bytes, so only the one that suits the tag means anything.
struct ParsedBlock {
  std::string tag;
  uint32_t item;        // item number of numbered kinds
  std::string subTag;   // SETUP
  // First byte after the block header; subtracting kBlockHeaderSize gives the header again.
  size_t dataOffset;    // in the file
};

// Splits a version-5 file into its blocks (the validator has accepted it first).
std::vector<ParsedBlock> ParseBlocks(const std::vector<uint8_t>& file) {
  std::vector<ParsedBlock> blocks;
  size_t pos = kMainHeaderSize;
  // Ends once less than a whole block header is left. Blocks carry no length here, so each size
  // must come from the format tables, and one wrong size would misplace every later block.
  while (pos + kBlockHeaderSize <= file.size()) {
    ParsedBlock b{std::string(file.begin() + pos, file.begin() + pos + kTagLength), ReadLe16(&file[pos + 8]),
                  std::string(file.begin() + pos + 8, file.begin() + pos + 16), pos + kBlockHeaderSize};
    int kind = 0;
    while (kind < kKindCount && b.tag != kKinds[kind].tag) ++kind;
    // Size for the version the saver writes. Setup blocks share one tag but differ in size, so
    // theirs is looked up by sub-tag below.
    uint32_t size = kKinds[kind].dataSize[kFormatVersionWritten];
    if (kind == kKindSetup) {
      for (const auto& sub : kSetupSubBlocks) {
        if (b.subTag == sub.subTag) size = sub.size[kFormatVersionWritten];
      }
    }
    blocks.push_back(b);
    pos += kBlockHeaderSize + size;
  }
  return blocks;
}

// Turns the block list into one comparable line, such as "SCENE:10 SETUP:COMMON TC ". Tags are cut
// at their first padding space, setup blocks show their sub-tag, TC and MIDI stand alone, and the
// rest show their item number. Each entry ends with a space, so expected strings do too.
std::string Describe(const std::vector<ParsedBlock>& blocks) {
  std::string text;
  for (const auto& b : blocks) {
    text += b.tag.substr(0, b.tag.find(' '));
    text += b.tag == kKinds[kKindSetup].tag ? ":" + b.subTag.substr(0, b.subTag.find(' ')) : "";
    text += b.tag == kKinds[kKindSetup].tag || b.tag == kKinds[kKindTc].tag || b.tag == kKinds[kKindMidi].tag
                ? " "
                : ":" + std::to_string(b.item) + " ";
  }
  return text;
}

// Gives each test its own folder and in-memory show, plus the helpers that plant an old file and
// prove it is still the only one there.
class SystemFileSaverTest : public ::testing::Test {
 protected:
  std::filesystem::path Target() const { return folder_ / "SHOW.VX4"; }
  int SaveTo(CSystemFileSaver& saver, const std::filesystem::path& path, uint64_t* freeOut = nullptr) {
    return saver.Save(path, freeOut);
  }
  // What a whole-show save covers of a kind.
  static ItemRange SavedRange(int kind) {
    // Kinds up to the names are covered over their full header limits, the later library kinds
    // only over their user range.
    return kind <= kKindName ? kKinds[kind].headerLimits : kKinds[kind].userRange;
  }
  // Stores both ends of each numbered kind's saved range, so a range that is one short at either
  // end loses a block from the expected list.
  void StoreFirstAndLast() {
    for (int kind = 0; kind < kNumberedKindCount; ++kind) {
      show_.Store(kind, SavedRange(kind).first);
      show_.Store(kind, SavedRange(kind).last);
    }
  }
  // Plants the file a failed save must leave alone. Its bytes have to match the text
  // ExpectOldFileOnly compares with.
  void WriteOldFile() {
    const std::string old = "the previous show";
    ASSERT_TRUE(plat::WriteFileAtomically(Target(), old.data(), old.size()));
  }
  // Checks the old content and that the folder holds nothing else, so a test calling this must not
  // leave other files in the folder.
  void ExpectOldFileOnly() {
    const auto bytes = showfixture::ReadAll(Target());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "the previous show");
    for (const auto& e : std::filesystem::directory_iterator(folder_.Path())) {
      EXPECT_EQ(e.path(), Target()) << "a partial save was left behind";
    }
  }

  testsupport::TempProgramFolder folder_;
  InMemoryShow show_;
};

}  // namespace

TEST_F(SystemFileSaverTest, NothingSelectedWritesTheHeaderAlone) {
  CSystemFileSaver saver(show_);
  ASSERT_EQ(SaveTo(saver, Target()), kResultDone);
  std::vector<uint8_t> expected(kMainHeaderSize, 0);
  std::memcpy(expected.data(), "VX4E\x01\x32", 6);
  // Bytes 48 to 111, 64 in all. With no kind selected, no range is filled in.
  std::fill(expected.begin() + 48, expected.begin() + 112, 0xFF);   // every pair and flag absent
  expected[124] = 5;
  expected[125] = 0x81;
  expected[126] = 0xF2;   // version word 0x0150
  expected[127] = 0x50;
  EXPECT_EQ(showfixture::ReadAll(Target()), expected);
  // The estimate still counts the header when there is nothing to save.
  EXPECT_EQ(saver.EstimatedSize(), kMainHeaderSize);
  EXPECT_EQ(showfixture::CheckFile(Target()), kResultDone);
}

TEST_F(SystemFileSaverTest, WholeShowInTheOrderOfTheFormatAndValid) {
  StoreFirstAndLast();
  for (int kind = 0; kind < kNumberedKindCount; ++kind) {
    // Stores the first item again with the protected attribute, which is saved like a stored one;
    // the unit check further down expects the attribute to reach the file.
    show_.Store(kind, SavedRange(kind).first, kAttributeProtected);
    show_.Store(kind, SavedRange(kind).first + 1u, 2);   // built-in or empty attributes are not saved
  }
  show_.Store(kKindEffect, 72);   // inside the header limits, outside what a category save covers
  CSystemFileSaver saver(show_);
  showfixture::SelectWholeShow(saver);
  saver.SetComment("FESTIVAL MAIN STAGE");
  ASSERT_EQ(SaveTo(saver, Target()), kResultDone);

  uint32_t scenes = 0;
  ASSERT_EQ(showfixture::CheckFile(Target(), {}, &scenes), kResultDone);
  EXPECT_EQ(scenes, 2u);
  const auto file = showfixture::ReadAll(Target());
  const auto blocks = ParseBlocks(file);
  // Pins both the order of the kinds and the items chosen. Neither the items at first + 1 nor
  // effect 72 appear, and the block indexes used below depend on this exact list.
  EXPECT_EQ(Describe(blocks),
            "SCENE:10 SCENE:999 "
            "SETUP:COMMON SETUP:CONSOLE SETUP:CONSOLEB SETUP:ENGINEA SETUP:ENGINEB SETUP:SAMPLEL SETUP:SAMPLES "
            "SETUP:TRKMEM TC MIDI UNIT:10 UNIT:99 PATCH:10 PATCH:99 NAME:10 NAME:99 IVIEW:1 IVIEW:199 OVIEW:1 "
            "OVIEW:99 INEQ:38 INEQ:199 OUTEQ:4 OUTEQ:99 INGATE:5 INGATE:99 INCOMP:35 INCOMP:99 OUTCOMP:10 "
            "OUTCOMP:99 EFFECT:81 EFFECT:199 GEQ:1 GEQ:99 ");
  EXPECT_EQ(std::string(file.begin() + kOffComment, file.begin() + kOffComment + 32),
            "FESTIVAL MAIN STAGE             ");

  // Contents: scene record from the directory record, scene data by its file number, areas
  // (TC byte 0 from the start of the operation), item and library records.
  const uint8_t* sceneBlock = &file[blocks[1].dataOffset];
  // The scene's file record is pieced together from separate stretches of the directory record:
  // bytes 0-15 stay in place, 21-52 move to 17-48, 57-80 to 49-72 and 82-87 to 74-79. Byte 16
  // holds the attribute and byte 73 is zero.
  const uint8_t* directory = show_.SceneDirectoryRecord(999);
  EXPECT_EQ(0, std::memcmp(sceneBlock, directory, 16));
  EXPECT_EQ(sceneBlock[16], kAttributeStored);
  EXPECT_EQ(0, std::memcmp(sceneBlock + 17, directory + 21, 32));
  EXPECT_EQ(0, std::memcmp(sceneBlock + 49, directory + 57, 24));
  // The in-memory show numbers a scene's data file three above the scene, so scene 999 uses file
  // 1002. The two numbers differ on purpose here: reading data by scene number would give another
  // pattern.
  EXPECT_EQ(ReadLe16(sceneBlock + 52), 1002);
  EXPECT_EQ(sceneBlock[73], 0);
  EXPECT_EQ(0, std::memcmp(sceneBlock + 74, directory + 82, 6));
  // First byte, one in the middle and the last, so a shifted or shortened copy shows up.
  for (size_t i : {size_t{0}, size_t{5000}, kSceneDataSize - 1}) {
    EXPECT_EQ(sceneBlock[kSceneRecordSize + i], showfixture::ScenePattern(1002, i));
  }
  EXPECT_EQ(0, std::memcmp(&file[blocks[4].dataOffset], show_.AreaImage(kAreaConsoleSetupB), 416));
  const uint8_t* tc = &file[blocks[10].dataOffset];
  EXPECT_EQ(tc[0], show_.tcSourceByte);
  // Starts at byte 1 because byte 0 comes from the value kept apart from the area image, checked
  // just above.
  EXPECT_EQ(0, std::memcmp(tc + 1, show_.AreaImage(kAreaTcEvent) + 1, kSaveAreaSizes[kAreaTcEvent] - 1));
  const uint8_t* unit = &file[blocks[12].dataOffset];
  EXPECT_EQ(0, std::memcmp(unit, show_.LibraryEntry(kKindUnit, 10), 16));
  EXPECT_EQ(unit[16], kAttributeProtected);
  EXPECT_EQ(0, std::memcmp(unit + kItemRecordSize, show_.LibraryData(kKindUnit, 10), 2976));
  std::vector<uint8_t> effect(128);
  // Library records are laid out differently in memory and in the file, so the expected bytes go
  // through the same conversion instead of a plain compare.
  ToFileRecord(LibraryRecordLayout(kKindEffect), show_.LibraryEntry(kKindEffect, 199), effect.data());
  EXPECT_EQ(0, std::memcmp(&file[blocks[33].dataOffset], effect.data(), effect.size()));

  // A block header holds its tag and its number or sub-tag; the bytes after them are zero.
  for (const ParsedBlock& b : blocks) {
    const bool setup = b.tag == kKinds[kKindSetup].tag;
    const bool numbered = b.tag != kKinds[kKindTc].tag && b.tag != kKinds[kKindMidi].tag && !setup;
    // Number of header bytes in use: all of them for a setup block, tag plus a two-byte number for
    // a numbered one, the tag alone for TC and MIDI.
    const size_t used = setup ? kBlockHeaderSize : numbered ? kOffBlockItem + 2 : kOffBlockItem;
    const uint8_t* header = &file[b.dataOffset - kBlockHeaderSize];
    for (size_t i = used; i < kBlockHeaderSize; ++i) EXPECT_EQ(header[i], 0) << b.tag << " byte " << i;
  }
}

TEST_F(SystemFileSaverTest, CategoryModeCoversTheGivenRangesAndTheWholeUserRangeOfTheRest) {
  // Scenes 19 and 31 lie just outside the range 20-30 and patch 14 just below 15-20, so an
  // inclusive or exclusive slip at those ends changes the block list.
  for (uint32_t n : {19u, 20u, 30u, 31u}) show_.Store(kKindScene, n);
  for (uint32_t n : {14u, 15u, 20u}) show_.Store(kKindPatch, n);
  show_.Store(kKindInputGate, 5);
  CSystemFileSaver saver(show_);
  saver.SetOptions(sysfile::kModeCategories, 0);
  // First and last numbers in pairs: indexes 0 and 1 bound the scenes, 4 and 5 the patches. The
  // highest index accepted is 7.
  const uint16_t ranges[8] = {20, 30, 10, 99, 15, 20, 10, 99};
  for (unsigned i = 0; i < 8; ++i) saver.SetRange(i, ranges[i]);
  saver.SetRange(8, 77);   // ignored
  for (int kind : {kKindScene, kKindPatch, kKindInputGate, kKindTc}) saver.SetKindSelected(kind, true);
  saver.SetKindSelected(16, true);   // ignored
  ASSERT_EQ(SaveTo(saver, Target()), kResultDone);
  ASSERT_EQ(showfixture::CheckFile(Target()), kResultDone);

  const auto file = showfixture::ReadAll(Target());
  MainHeader header;
  std::copy_n(file.begin(), kMainHeaderSize, header.begin());
  EXPECT_EQ(IncludedKinds(header), (1u << kKindScene) | (1u << kKindPatch) | (1u << kKindInputGate) | (1u << kKindTc));
  EXPECT_EQ(HeaderPair(header, kKindScene).first, 20);
  EXPECT_EQ(HeaderPair(header, kKindScene).last, 30);
  EXPECT_EQ(HeaderPair(header, kKindPatch).first, 15);
  // The gates have no range of their own among the eight values, so the header carries their whole
  // user range, 5 to 99, although only gate 5 is stored.
  EXPECT_EQ(HeaderPair(header, kKindInputGate).first, 5);
  EXPECT_EQ(HeaderPair(header, kKindInputGate).last, 99);
  EXPECT_EQ(Describe(ParseBlocks(file)), "SCENE:20 SCENE:30 TC PATCH:15 PATCH:20 INGATE:5 ");
  // Block sizes here include the block header: 128 + 41248 + 8032 + 2656 + 80 = 52144 bytes. The
  // estimate must hit this figure exactly, since the space check and the percentages are based on
  // it.
  EXPECT_EQ(file.size(), kMainHeaderSize + 2 * 20624 + 8032 + 2 * 1328 + 80);
  EXPECT_EQ(saver.EstimatedSize(), file.size());
}

TEST_F(SystemFileSaverTest, MappedModeSavesEachSourceItemUnderItsDestinationNumber) {
  plat::QueuePump pump;
  testsupport::RecordingView view;
  show_.Store(kKindScene, 10);
  show_.Store(kKindScene, 19);
  show_.Store(kKindScene, 50);   // a destination number: irrelevant
  CSystemFileSaver saver(show_, {&view, nullptr, nullptr});
  saver.SetOptions(sysfile::kModeMapped, kKindScene);
  // Source first and last, then destination first and last. An item keeps its distance from the
  // start of the range: scene 19 is 9 past 10, so it is written as 50 + 9 = 59.
  for (unsigned i = 0; i < 4; ++i) saver.SetRange(i, std::array<uint16_t, 4>{10, 19, 50, 59}[i]);
  saver.SetKindSelected(kKindScene, true);
  ASSERT_EQ(SaveTo(saver, Target()), kResultDone);
  ASSERT_EQ(showfixture::CheckFile(Target()), kResultDone);
  const auto file = showfixture::ReadAll(Target());
  const auto blocks = ParseBlocks(file);
  EXPECT_EQ(Describe(blocks), "SCENE:50 SCENE:59 ");
  // File number 13 is scene 10's, by the fixture's offset of three. Scene 50 is stored as well and
  // would bring file 53's pattern if the data were read by destination number.
  EXPECT_EQ(file[blocks[0].dataOffset + kSceneRecordSize], showfixture::ScenePattern(13, 0));   // scene 10's data
  // The messages are posted, so the view has none of them until the queue is pumped.
  pump.ProcessPending();
  const auto texts = view.MessagesOf(WMU_FILE_SAVE_PROGRESS);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].lParam, 10);   // the progress names the source scene
  EXPECT_EQ(texts[1].lParam, 19);

  // Library kinds map the same way, their records taken from the source number.
  struct Mapped {
    int kind;
    std::array<uint16_t, 4> ranges;
    const char* blocks;
  };
  // Item 81 opens both source ranges, so it must come out as the first destination number, 100 for
  // the effect and 20 for the unit. The unit case has to stay last: each round overwrites the
  // target, and the check after the loop reads the unit's file.
  for (const Mapped& m : {Mapped{kKindEffect, {81, 90, 100, 109}, "EFFECT:100 "},
                          Mapped{kKindUnit, {81, 90, 20, 29}, "UNIT:20 "}}) {
    show_.Store(m.kind, 81);
    CSystemFileSaver library(show_);
    library.SetOptions(sysfile::kModeMapped, static_cast<uint8_t>(m.kind));
    for (unsigned i = 0; i < 4; ++i) library.SetRange(i, m.ranges[i]);
    library.SetKindSelected(m.kind, true);
    ASSERT_EQ(SaveTo(library, Target()), kResultDone);
    ASSERT_EQ(showfixture::CheckFile(Target()), kResultDone);
    const auto mappedFile = showfixture::ReadAll(Target());
    const auto mappedBlocks = ParseBlocks(mappedFile);
    EXPECT_EQ(Describe(mappedBlocks), m.blocks);
    EXPECT_EQ(0, std::memcmp(&mappedFile[mappedBlocks[0].dataOffset], show_.LibraryEntry(m.kind, 81), 16));
  }
  // Unit data follows the item record inside the block. The bytes read are a temporary that lives
  // until the end of this statement, long enough for the compare.
  EXPECT_EQ(0, std::memcmp(&showfixture::ReadAll(Target())[kMainHeaderSize + kBlockHeaderSize + kItemRecordSize],
                           show_.LibraryData(kKindUnit, 81), kLibraryDataSizes[0]));
}

TEST_F(SystemFileSaverTest, ReportsProgressToTheViewAsItGoes) {
  plat::QueuePump pump;
  testsupport::RecordingView view;
  show_.Store(kKindScene, 10);
  show_.Store(kKindGeq, 1);
  CSystemFileSaver saver(show_, {&view, nullptr, nullptr});
  saver.SetOptions(sysfile::kModeCategories, 0);
  saver.SetRange(0, 10);
  saver.SetRange(1, 10);
  saver.SetKindSelected(kKindScene, true);
  saver.SetKindSelected(kKindGeq, true);
  ASSERT_EQ(SaveTo(saver, Target()), kResultDone);
  pump.ProcessPending();
  // Each message is written as its offset from WMU_FILE_LOAD_COMPLETE with both parameters, which
  // pins order and values in one string. Offset 6 names the kind and, for a scene, its number;
  // offset 4 carries the percentage.
  std::string sequence;
  for (const auto& m : view.Messages()) {
    sequence += std::to_string(m.msg - WMU_FILE_LOAD_COMPLETE) + "(" + std::to_string(m.wParam) + "," +
                std::to_string(m.lParam) + ") ";
  }
  // total = 128 + 20624 + 144: 0 % after the header, 99 % after the scene, 100 % at the end.
  EXPECT_EQ(sequence, "3(0,0) 4(0,0) 3(3,0) 6(0,10) 4(99,0) 3(0,0) 6(12,65535) 4(100,0) ");
  // Posted rather than sent, so the saver does not wait for the view to handle a message.
  for (const auto& m : view.Messages()) EXPECT_FALSE(m.sent);
}

// The new file is written beside the one it replaces, so the old file's room never counts:
// an overwrite that would fit only once the old file is gone ends with "no space" at once,
// not with a write that fails on the full disk.
TEST_F(SystemFileSaverTest, SpaceCheckKeepsTheReserveAndAsksRoomForTheWholeNewFile) {
  StoreFirstAndLast();
  CSystemFileSaver probe(show_);
  showfixture::SelectWholeShow(probe);
  // Reporting no free space ends the save after the estimate but before any writing, which yields
  // the show's size without creating a file.
  probe.SetFreeSpaceProbeForTesting([](const std::filesystem::path&) { return 0; });
  ASSERT_EQ(probe.Save(Target(), nullptr), kResultNoSpace);
  const uint64_t total = probe.EstimatedSize();
  ASSERT_GT(total, kMainHeaderSize);

  struct Case {
    uint64_t free;
    int expected;
  };
  // The exact limit: one byte less is refused, this amount is accepted.
  const uint64_t need = total + CSystemFileSaver::kSpaceReserve;
  // An unknown amount of free space is not taken as plenty; it gives the result for a file that
  // cannot be opened.
  for (const Case& c : {Case{need - 1, kResultNoSpace}, Case{need - 100000, kResultNoSpace}, Case{need, kResultDone},
                        Case{CSystemFileSaver::kFreeSpaceUnknown, kResultCannotOpen}}) {
    // Planted anew in each round, because the round that succeeds replaces it and the one after
    // that needs it again.
    WriteOldFile();
    CSystemFileSaver saver(show_);
    showfixture::SelectWholeShow(saver);
    saver.SetFreeSpaceProbeForTesting([&](const std::filesystem::path& folder) {
      // The probe is asked about the folder that holds the target, not about the target itself.
      EXPECT_EQ(folder, folder_.Path());
      return c.free;
    });
    uint64_t seen = 0;
    EXPECT_EQ(saver.Save(Target(), &seen), c.expected) << c.free;
    if (c.expected != kResultDone) {
      // The caller gets the free space figure on a refusal too, even when it is the unknown
      // marker.
      EXPECT_EQ(seen, c.free);
      ExpectOldFileOnly();
    }
  }
  // A folder that does not exist has no free space to read.
  CSystemFileSaver nowhere(show_);
  EXPECT_EQ(nowhere.Save(folder_ / "missing" / "SHOW.VX4", nullptr), kResultCannotOpen);
}

TEST_F(SystemFileSaverTest, AFailingDiskLeavesThePreviousFileAsItWas) {
  StoreFirstAndLast();
  // Ten more scenes at about 20 KB each, so the file is sure to outgrow the 64 KB limit: header
  // and three scene blocks make 62000 bytes, and the fourth goes past 65536.
  for (uint32_t n = 10; n < 20; ++n) show_.Store(kKindScene, n);
  WriteOldFile();
  {
    // A full disk: writes fail once the file passes 64 KB.
    struct sigaction ignore {}, previous {};
    // Going over the file size limit raises SIGXFSZ, which kills the process by default. Ignored,
    // it lets the write return an error the saver can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old{}, small{};
    getrlimit(RLIMIT_FSIZE, &old);
    small = old;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    CSystemFileSaver saver(show_);
    showfixture::SelectWholeShow(saver);
    const int result = SaveTo(saver, Target());
    // The limit applies to the whole process, so it is lifted before the checks and whatever they
    // write.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(result, kResultWriteFailed);
    ExpectOldFileOnly();
  }
  {
    // A scene data file that cannot be read whole.
    show_.unreadableSceneFiles.insert(12 + 3);
    CSystemFileSaver saver(show_);
    showfixture::SelectWholeShow(saver);
    EXPECT_EQ(SaveTo(saver, Target()), kResultWriteFailed);
    ExpectOldFileOnly();
    // Cleared so the cases below fail for their own reason and not for this one.
    show_.unreadableSceneFiles.clear();
  }
  {
    // No file can be created: the process has no descriptor left.
    rlimit old{}, none{};
    getrlimit(RLIMIT_NOFILE, &old);
    none = old;
    // Descriptors already open keep working; only new ones are refused.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_NOFILE, &none);
    CSystemFileSaver saver(show_);
    showfixture::SelectWholeShow(saver);
    const int result = SaveTo(saver, Target());
    // Restored before the check below, which needs descriptors itself to read the file and list
    // the folder.
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(result, kResultCannotOpen);
    ExpectOldFileOnly();
  }
  if (geteuid() != 0) {
    // A read-only folder (root writes anyway, so only other users can see this one).
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    CSystemFileSaver saver(show_);
    showfixture::SelectWholeShow(saver);
    EXPECT_EQ(SaveTo(saver, Target()), kResultCannotOpen);
    // Write permission returns before the check, and files in the folder can be removed again when
    // the test is over.
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    ExpectOldFileOnly();
  }
}

namespace {

// A save held in its first scene read, in a child process, until it is killed.
class HeldShow : public InMemoryShow {
 public:
  bool ReadSceneData(uint16_t, uint8_t*) const override {
    // pause() returns after a handled signal, so the loop keeps the save held until the process is
    // killed. The call never returns a result.
    for (;;) pause();
  }
};

// Polls every 2 ms and returns false once the time is up. The condition is tested before the
// clock, so it is tried at least once, and the steady clock keeps the wait free of system time
// changes.
bool Within(int ms, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Temporaries in `folder` other than the show, by name.
std::set<std::string> Temporaries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    // The writer's temporaries are told apart by their leading dot, which the show's own name
    // lacks.
    if (e.path().filename().string().front() == '.') names.insert(e.path().filename().string());
  }
  return names;
}

}  // namespace

// A save killed part-way leaves its temporary beside the show; the sweep of the folder knows
// it, removes it once its writer is gone and keeps that of a save still running.
TEST_F(SystemFileSaverTest, AKilledSavesTemporaryGoesAtTheNextSweepAndALiveOnesStays) {
  WriteOldFile();
  // Runs a save in a forked child and returns its process id to the parent. The child needs one
  // stored scene, because the save only blocks when it reads scene data.
  const auto startHeldSave = [&] {
    const pid_t child = fork();
    if (child == 0) {
      HeldShow show;
      show.Store(kKindScene, kKinds[kKindScene].headerLimits.first);
      CSystemFileSaver saver(show);
      showfixture::SelectWholeShow(saver);
      // _exit skips the destructors and exit handlers, so a child that did get this far would not
      // tear down its copy of the parent's test state.
      _exit(SaveTo(saver, Target()));
    }
    return child;
  };
  const pid_t killed = startHeldSave();
  ASSERT_GT(killed, 0);
  // Waits for the temporary to appear, proof that the child has begun to write; killing it sooner
  // might leave nothing to sweep.
  ASSERT_TRUE(Within(5000, [&] { return Temporaries(folder_.Path()).size() == 1; }));
  const std::string killedTemporary = *Temporaries(folder_.Path()).begin();
  kill(killed, SIGKILL);
  // Reaps the child, so its process is truly gone before the sweep judges the temporary.
  waitpid(killed, nullptr, 0);

  const pid_t running = startHeldSave();
  ASSERT_GT(running, 0);
  // Two, because the killed save's file is still there beside the new one.
  ASSERT_TRUE(Within(5000, [&] { return Temporaries(folder_.Path()).size() == 2; }));
  std::set<std::string> live = Temporaries(folder_.Path());
  // Leaves just the running save's name to compare with after the sweep.
  live.erase(killedTemporary);

  EXPECT_EQ(plat::RemoveStaleWriteTemporaries(folder_.Path()), std::vector<std::string>{killedTemporary});
  EXPECT_EQ(Temporaries(folder_.Path()), live) << "the running save's temporary stays";
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  // With both writers gone, a second sweep takes the last temporary and the old show is alone
  // again.
  plat::RemoveStaleWriteTemporaries(folder_.Path());
  ExpectOldFileOnly();
}

TEST_F(SystemFileSaverTest, CancelStopsUpToTheNameBlocksAndAbortAnywhere) {
  StoreFirstAndLast();
  std::atomic<int32_t> cancel{0}, abort{0};
  struct Case {
    const char* what;
    int triggerKind;   // the flag is raised when the saver first looks at this kind
    std::atomic<int32_t>* flag;
    int expected;
  };
  // Kinds are written in the order unit, patch, name and, last, GEQ. A cancel raised by the names
  // still stops the save; one raised at the GEQ blocks is too late and the file is completed,
  // while an abort there still ends it.
  const Case cases[] = {
      {"cancel among the unit blocks", kKindUnit, &cancel, kResultCanceled},
      {"cancel among the name blocks", kKindName, &cancel, kResultCanceled},
      {"cancel among the GEQ blocks", kKindGeq, &cancel, kResultDone},
      {"abort among the patch blocks", kKindPatch, &abort, kResultAborted},
      {"abort among the GEQ blocks", kKindGeq, &abort, kResultAborted},
  };
  for (const Case& c : cases) {
    WriteOldFile();
    cancel = 0;
    abort = 0;
    bool writing = false;   // the size estimate looks at every entry first
    // Raises the flag from inside the save, at the first entry read of the chosen kind. The
    // callback refers to variables of this loop round, so it must be replaced or cleared before
    // the show is read again.
    show_.onEntryRead = [&](int kind, uint32_t) {
      if (writing && kind == c.triggerKind) *c.flag = 1;
    };
    CSystemFileSaver saver(show_, {nullptr, &cancel, &abort});
    showfixture::SelectWholeShow(saver);
    saver.SetFreeSpaceProbeForTesting([&](const std::filesystem::path&) {
      // The probe runs between the size estimate and the writing, which makes it the place to arm
      // the trigger. Without this the flag would already go up during the estimate.
      writing = true;
      // One below the unknown marker, so it counts as a known amount and is ample for the show.
      return CSystemFileSaver::kFreeSpaceUnknown - 1;
    });
    EXPECT_EQ(SaveTo(saver, Target()), c.expected) << c.what;
    if (c.expected == kResultDone) {
      EXPECT_EQ(showfixture::CheckFile(Target()), kResultDone) << c.what;
    } else {
      ExpectOldFileOnly();
    }
  }
  // CANCEL already pressed: the first scene block is the last one.
  show_.onEntryRead = nullptr;
  WriteOldFile();
  cancel = 1;
  abort = 0;
  CSystemFileSaver saver(show_, {nullptr, &cancel, &abort});
  showfixture::SelectWholeShow(saver);
  EXPECT_EQ(SaveTo(saver, Target()), kResultCanceled);
  ExpectOldFileOnly();
}

TEST_F(SystemFileSaverTest, WorkerThreadPostsTheEndToTheView) {
  plat::QueuePump pump;
  testsupport::RecordingView view;
  show_.Store(kKindScene, 10);
  // The view is passed twice: in the context for the progress messages, and to the worker's Start
  // for the final one.
  auto saver = std::make_unique<CSystemFileSaver>(show_, FileOperationContext{&view, nullptr, nullptr});
  showfixture::SelectWholeShow(*saver);
  CSystemFileSaveThread worker;
  // The worker takes over the saver, so the local pointer must not be used after this.
  ASSERT_TRUE(worker.Start(std::move(saver), Target(), &view));
  // The end message arrives only while this thread pumps its queue, so the wait has to pump
  // instead of simply joining.
  ASSERT_TRUE(pump.RunUntil([&] { return !view.MessagesOf(WMU_INITIALIZE_COMPLETE).empty(); }, 10000));
  EXPECT_TRUE(worker.Join(1000));
  EXPECT_EQ(worker.Result(), kResultDone);
  const auto end = view.MessagesOf(WMU_INITIALIZE_COMPLETE);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].lParam, kResultDone);
  EXPECT_EQ(view.Messages().back().msg, WMU_INITIALIZE_COMPLETE);   // after every progress message
  EXPECT_FALSE(view.MessagesOf(WMU_FILE_SAVE_PROGRESS).empty());
  EXPECT_EQ(showfixture::CheckFile(Target()), kResultDone);
}

// The program's own source reads the library block at its offsets, the area images and the
// scene data files under the program folder.
TEST_F(SystemFileSaverTest, DataStoreSourceReadsTheLibraryBlockAndTheSceneFiles) {
  std::vector<uint8_t> library(kLibraryMemorySize, 0);
  std::array<std::vector<uint8_t>, kSaveAreaCount> areas;
  // Each area gets its own fill value, 0x40 plus its index, so the file shows which area a block
  // was copied from.
  for (int area = 0; area < kSaveAreaCount; ++area) areas[area].assign(kSaveAreaSizes[area], uint8_t(0x40 + area));
  DataStoreImages images;
  images.libMemory = library.data();
  images.commonSetup = areas[kAreaCommonSetup].data();
  images.consoleSetup[0] = areas[kAreaConsoleSetupA].data();
  images.consoleSetup[1] = areas[kAreaConsoleSetupB].data();
  images.engineSetup[0] = areas[kAreaEngineSetupA].data();
  images.engineSetup[1] = areas[kAreaEngineSetupB].data();
  images.sampleLongNames = areas[kAreaSampleLongNames].data();
  images.sampleShortNames = areas[kAreaSampleShortNames].data();
  images.tracking = areas[kAreaTracking].data();
  images.tcEvent = areas[kAreaTcEvent].data();
  images.midi = areas[kAreaMidi].data();

  // Scene 12 keeps its data in file 7; scene 13 names a file that does not exist.
  const LibraryRegion regions[] = {kSceneDirectoryRegion, kUnitIndexRegion, kPatchIndexRegion, kNameIndexRegion,
                                   kInputViewRegion,      kOutputViewRegion, kInputEqRegion,   kOutputEqRegion,
                                   kGateRegion,           kInputCompRegion,  kOutputCompRegion, kEffectRegion,
                                   kGeqRegion};
  for (int kind = 0; kind < kNumberedKindCount; ++kind) {
    // Scene 12, and for the others the first user number, or 10 for a kind whose user range is
    // absent.
    const uint32_t n = kind == kKindScene ? 12 : kKinds[kind].userRange.first == kAbsent ? 10 : kKinds[kind].userRange.first;
    uint8_t* record = regions[kind].Record(library.data(), n);
    for (size_t i = 0; i < regions[kind].recordSize; ++i) record[i] = showfixture::Pattern(n + kind, i);
    // Set after the fill, which would otherwise overwrite it; the scene's file number below comes
    // later for the same reason.
    record[kAttributeOffset] = kAttributeStored;
  }
  WriteLe16(kSceneDirectoryRegion.Record(library.data(), 12) + kSceneDirFileNumberAt, 7);
  std::vector<uint8_t> sceneData(kSceneDataSize);
  for (size_t i = 0; i < sceneData.size(); ++i) sceneData[i] = showfixture::ScenePattern(7, i);
  // The folders have to exist before the scene file is written into them.
  EnsureDataFolders(folder_.Path().string() + "/", 0);
  ASSERT_EQ(WriteDataFile(folder_.Path().string() + "/", sceneData.data(), sceneData.size(), "DATA\\SCENE\\SCENE.007"), 1);
  const uint8_t unitData = 0x5A;
  kUnitDataRegion.Record(library.data(), 10)[100] = unitData;

  // The last argument is the TC byte 0 to save. It differs from the area's fill value, so the
  // check below can tell which of the two was written.
  DataStoreSaveSource source(images, folder_.Path().string() + "/", 0x0150, 0x07);
  CSystemFileSaver saver(source);
  showfixture::SelectWholeShow(saver);
  ASSERT_EQ(SaveTo(saver, Target()), kResultDone);
  ASSERT_EQ(showfixture::CheckFile(Target()), kResultDone);
  const auto file = showfixture::ReadAll(Target());
  const auto blocks = ParseBlocks(file);
  ASSERT_EQ(Describe(blocks),
            "SCENE:12 SETUP:COMMON SETUP:CONSOLE SETUP:CONSOLEB SETUP:ENGINEA SETUP:ENGINEB SETUP:SAMPLEL "
            "SETUP:SAMPLES SETUP:TRKMEM TC MIDI UNIT:10 PATCH:10 NAME:10 IVIEW:1 OVIEW:1 INEQ:38 OUTEQ:4 INGATE:5 "
            "INCOMP:35 OUTCOMP:10 EFFECT:81 GEQ:1 ");
  EXPECT_EQ(0, std::memcmp(&file[blocks[0].dataOffset + kSceneRecordSize], sceneData.data(), kSceneDataSize));
  for (size_t b = 1; b <= 10; ++b) {
    // Blocks 1 to 8 are the setup sub-blocks 0 to 7, then come TC and MIDI. Byte 1 is compared
    // because byte 0 of TC does not come from the area.
    const int area = b <= 8 ? SetupSubBlockAt(kFormatVersionWritten, int(b) - 1)->area : b == 9 ? kAreaTcEvent : kAreaMidi;
    EXPECT_EQ(file[blocks[b].dataOffset + 1], 0x40 + area) << b;
  }
  EXPECT_EQ(file[blocks[9].dataOffset], 0x07);   // TC byte 0 as kept at the start
  EXPECT_EQ(file[blocks[11].dataOffset + kItemRecordSize + 100], unitData);
  for (int kind = kKindInputView; kind <= kKindGeq; ++kind) {
    // Block 14 is the first input view, after one scene, eight setup blocks, TC, MIDI, unit, patch
    // and name; with one item per kind, the index then rises with the kind.
    const auto& block = blocks[size_t(14 + kind - kKindInputView)];
    std::vector<uint8_t> expected(LibraryRecordLayout(kind).fileSize);
    ToFileRecord(LibraryRecordLayout(kind), regions[kind].Record(library.data(), kKinds[kind].userRange.first),
                 expected.data());
    EXPECT_EQ(0, std::memcmp(&file[block.dataOffset], expected.data(), expected.size())) << kind;
  }

  // A stored scene whose data file is missing fails the save.
  kSceneDirectoryRegion.Record(library.data(), 13)[kAttributeOffset] = kAttributeStored;
  WriteLe16(kSceneDirectoryRegion.Record(library.data(), 13) + kSceneDirFileNumberAt, 8);
  CSystemFileSaver missing(source);
  showfixture::SelectWholeShow(missing);
  EXPECT_EQ(SaveTo(missing, folder_ / "OTHER.VX4"), kResultWriteFailed);
  // The target did not exist before, so a failed save must not leave one behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "OTHER.VX4"));

  // Scene 12's file has another spelling than its name (found ignoring case); scene 13's
  // file of its own spelling wins over a case variant beside it.
  std::vector<uint8_t> own(kSceneDataSize, 0x11), variant(kSceneDataSize, 0x22);
  ASSERT_EQ(WriteDataFile(folder_.Path().string() + "/", own.data(), own.size(), "Data\\Scene\\Scene.008"), 1);
  const auto scenes = DataFilePath(folder_.Path().string() + "/", "Data\\Scene\\");
  std::ofstream(scenes / "SCENE.008", std::ios::binary).write(reinterpret_cast<const char*>(variant.data()), variant.size());
  CSystemFileSaver both(source);
  showfixture::SelectWholeShow(both);
  ASSERT_EQ(SaveTo(both, Target()), kResultDone);
  const auto again = showfixture::ReadAll(Target());
  const auto sceneBlocks = ParseBlocks(again);
  EXPECT_EQ(0, std::memcmp(&again[sceneBlocks[0].dataOffset + kSceneRecordSize], sceneData.data(), kSceneDataSize));
  // Scene 13 is the second block now that its data file exists, and it must hold 0x11 throughout,
  // not the variant's 0x22.
  EXPECT_EQ(0, std::memcmp(&again[sceneBlocks[1].dataOffset + kSceneRecordSize], own.data(), kSceneDataSize));
}
