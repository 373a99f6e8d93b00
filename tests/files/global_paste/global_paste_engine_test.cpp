// The global paste over real data files in a temporary program folder: what is written,
// what the undo puts back, the failures' put-back and the log.
#include "files/global_paste/global_paste_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "data/accessors/selection_sets.h"
#include "data/records/block_trailer.h"
#include "data/records/data_file_names.h"
#include "data/store/log_file.h"
#include "files/global_paste/global_paste_undo.h"
#include "files/global_paste/paste_groups.h"
#include "files/global_paste/paste_selection.h"
#include "platform/sys/file_io.h"
#include "tests/files/data_files_fixture.h"

namespace {

constexpr int kFader = 2988;   // CH 1's fader in a scene image
constexpr int kNameLink = kSceneDirUnitLinkAt + 2;

// Fixture for pastes over stored scenes. The engine works on the data files of the base fixture,
// which are built before these members. The source of a paste is the current data in images; the
// destinations are the files, directory records and library entries that the Store helpers set up.
class GlobalPasteTest : public DataFilesTest {
 protected:
  CLogFile log;
  CGlobalPaste engine{*files, log, nullptr};

  // The selection, the undo data and the chosen channels are reached through free functions and do
  // not belong to the fixture, so leftovers from an earlier test would change what a paste does.
  void SetUp() override {
    ASSERT_EQ(files->EnsureDataFolders(), 1);
    ResetSelection();
    ResetGlobalPasteUndo();
    ResetPasteInputSelection();
    ResetPasteOutputSelection();
  }
  // Clears the write hook even when a test stops early at an ASSERT; otherwise it would stay set
  // for later tests.
  void TearDown() override { plat::SetWriteFailureForTesting({}); }

  // A stored scene in `slot` with data file `file`, CH 1's fader at `fader`.
  void StoreScene(int slot, int file, uint8_t fader) {
    std::vector<uint8_t> image(SCENE_IMAGE_SIZE, 0);
    image[kFader] = fader;
    Write(SceneFileName(file), image);
    uint8_t* r = files->SceneDirectoryRecord(slot);
    r[kSceneDirStatusAt] = kStatusStored;
    r[kSceneDirFileNumberAt] = uint8_t(file);
    r[kSceneDirFileNumberAt + 1] = uint8_t(file >> 8);
    // The text takes 19 characters plus the terminator. It ends in an odd second, so a test can
    // tell when a paste has rewritten it with an even one.
    std::snprintf(reinterpret_cast<char*>(r + kSceneDirTimeAt), 20, "01/02/2003 04:05:07");
    r[kNameLink] = kLibraryLinkOff;
  }
  // Puts the same bytes in library memory and in the entry's file and marks the index record as
  // stored, so that memory and disk agree before a paste.
  void StoreNameEntry(int entry, uint8_t fill) {
    IndexRegionOf(kLibraryKindName).Record(files->LibraryMemory(), size_t(entry))[kLibraryStatusAt] = kStatusStored;
    uint8_t* data = DataRegionOf(kLibraryKindName).Record(files->LibraryMemory(), size_t(entry));
    std::fill_n(data, NAME_IMAGE_SIZE, fill);
    Write(NumberedName(LibraryDataFileFormat(kLibraryKindName), entry), std::vector<uint8_t>(data, data + NAME_IMAGE_SIZE));
  }
  // All of record is copied into library memory, so it must not be longer than one unit record
  // there.
  void StoreUnitEntry(int entry, const std::vector<uint8_t>& record) {
    IndexRegionOf(kLibraryKindUnit).Record(files->LibraryMemory(), size_t(entry))[kLibraryStatusAt] = kStatusStored;
    std::copy(record.begin(), record.end(), DataRegionOf(kLibraryKindUnit).Record(files->LibraryMemory(), size_t(entry)));
    Write(UnitEntryFile(entry), record);
  }
  static std::string UnitEntryFile(int entry) { return NumberedName(LibraryDataFileFormat(kLibraryKindUnit), entry); }
  std::string LogText() {
    std::ifstream in(folder.Path() / GLOBAL_PASTE_LOG_NAME);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Reads the scene's file, so it shows what reached the disk and not what is in images.scene.
  uint8_t SceneByte(int file, int at) { return Read(SceneFileName(file), SCENE_IMAGE_SIZE)[size_t(at)]; }
  // Replaces the whole mask, which also drops the default choice of NAME.
  void ChooseInputGroups(uint32_t mask) { CurrentSelection().copyGroupMask1 = mask; }
  std::string Record(int slot) {
    const uint8_t* r = files->SceneDirectoryRecord(slot);
    return std::string(reinterpret_cast<const char*>(r), kSceneDirRecordSize);
  }
};

TEST_F(GlobalPasteTest, RangeWithoutStoredScenesDoesNothing) {
  SetInputChannelSelected(0, 1);
  EXPECT_EQ(engine.GlobalPaste(PASTE_INPUT, 10, 20), PASTE_DONE);
  // The default choice holds NAME too, and no name entry is linked either.
  EXPECT_EQ(PasteResultFlags(), 1u << PASTE_RESULT_NOTHING | 1u << PASTE_RESULT_NO_NAME);
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
}

TEST_F(GlobalPasteTest, PastesFaderWithSumsAndEvenTimeAndUndoesIt) {
  // The current scene is the paste source; 0x55 against the stored 0x11 shows which side a byte
  // came from.
  images.scene[kFader] = 0x55;
  for (int s = 12; s <= 15; ++s) StoreScene(s, s, 0x11);
  ChooseInputGroups(1u << PASTE_GROUP_FADER);
  SetInputChannelSelected(0, 1);
  ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 15), PASTE_DONE);
  const std::vector<uint8_t> pasted = Read(SceneFileName(13), SCENE_IMAGE_SIZE);
  EXPECT_EQ(pasted[kFader], 0x55);
  EXPECT_EQ(pasted[kFader + 1], 0x00);
  const uint8_t* r = files->SceneDirectoryRecord(13);
  const size_t sumAt[] = {2686, 10046, 20478};
  for (int s = 0; s < 3; ++s) {
    // The directory repeats the file's three checksums in the opposite byte order: file bytes 0x12
    // 0x34 appear in the record as 0x34 0x12.
    EXPECT_EQ(r[kSceneDirSumsAt + 2 * s] | r[kSceneDirSumsAt + 2 * s + 1] << 8, pasted[sumAt[s]] << 8 | pasted[sumAt[s] + 1]);
  }
  EXPECT_EQ(pasted[2686] << 8 | pasted[2687], BlockChecksum(pasted.data(), 2684));
  EXPECT_EQ((r[kSceneDirTimeAt + 18] - '0') % 2, 0) << reinterpret_cast<const char*>(r + kSceneDirTimeAt);
  EXPECT_TRUE(std::filesystem::exists(PathOf("Data\\Scene\\SceneGP.013")));
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 1);

  // A second paste replaces the work copies: the undo goes back to the first paste's result.
  images.scene[kFader] = 0x66;
  ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 15), PASTE_DONE);
  EXPECT_EQ(engine.UndoGlobalPaste(), PASTE_DONE);
  EXPECT_EQ(SceneByte(13, kFader), 0x55);
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
  EXPECT_EQ(engine.UndoGlobalPaste(), PASTE_SELECTION_REFUSED);
}

TEST_F(GlobalPasteTest, WriteFailureMidwayPutsEverythingBack) {
  images.scene[kFader] = 0x55;
  for (int s = 12; s <= 16; ++s) StoreScene(s, s, 0x11);
  const std::string before = Record(14);
  ChooseInputGroups(1u << PASTE_GROUP_FADER);
  SetInputChannelSelected(0, 1);
  // Only Scene.014 fails. Scenes are handled in ascending order, so 12 and 13 come before the
  // failure and have to be reverted. The hook stays set during the whole call, so the put-back
  // runs under it too.
  plat::SetWriteFailureForTesting([](const std::filesystem::path& p) { return p.filename() == "Scene.014"; });
  EXPECT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 16), PASTE_WRITE_FAILED);
  plat::SetWriteFailureForTesting({});
  for (int s = 12; s <= 16; ++s) {
    EXPECT_EQ(SceneByte(s, kFader), 0x11) << s;
    EXPECT_FALSE(std::filesystem::exists(PathOf(NumberedName("Data\\Scene\\SceneGP.%03d", s)))) << s;
  }
  // The failing scene's record must match byte for byte, and scene 12, which came before it, must
  // show its old time.
  EXPECT_EQ(Record(14), before);
  EXPECT_EQ(Record(12).substr(kSceneDirTimeAt, 19), "01/02/2003 04:05:07");
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
}

TEST_F(GlobalPasteTest, NameOnlyPastesLinkedNamesAndUndoesOnlyThem) {
  StoreScene(12, 12, 0x11);
  StoreNameEntry(20, 0x22);
  StoreNameEntry(5, 0x22);   // a preset entry is never pasted into
  // Set after StoreScene, which switches the link off. Scene 12 links to entry 20 and scene 13 to
  // preset entry 5.
  files->SceneDirectoryRecord(12)[kNameLink] = 20;
  StoreScene(13, 13, 0x11);
  files->SceneDirectoryRecord(13)[kNameLink] = 5;
  images.name[212] = 'A';
  ChooseInputGroups(1u << PASTE_GROUP_NAME);
  SetInputChannelSelected(0, 1);
  ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 13), PASTE_DONE);
  EXPECT_EQ(SceneByte(12, kFader), 0x11);
  EXPECT_EQ(Read("Data\\Name\\Name.020", NAME_IMAGE_SIZE)[212], 'A');
  EXPECT_EQ(DataRegionOf(kLibraryKindName).Record(files->LibraryMemory(), 5)[212], 0x22);
  ASSERT_EQ(engine.UndoGlobalPaste(), PASTE_DONE);
  EXPECT_EQ(Read("Data\\Name\\Name.020", NAME_IMAGE_SIZE)[212], 0x22);
  // The undo has to restore library memory as well as the file, or the two would disagree.
  EXPECT_EQ(DataRegionOf(kLibraryKindName).Record(files->LibraryMemory(), 20)[212], 0x22);
}

TEST_F(GlobalPasteTest, NamesWithoutLinkedEntryStillPasteScenes) {
  StoreScene(12, 12, 0x11);
  images.scene[kFader] = 0x55;
  ChooseInputGroups(1u << PASTE_GROUP_FADER | 1u << PASTE_GROUP_NAME);
  SetInputChannelSelected(0, 1);
  ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 12), PASTE_DONE);
  // A missing name entry is only noted in the flags; the fader is still pasted and can be undone.
  EXPECT_EQ(PasteResultFlags(), 1u << PASTE_RESULT_NO_NAME);
  EXPECT_EQ(SceneByte(12, kFader), 0x55);
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 1);
}

TEST_F(GlobalPasteTest, MoreThanAHundredScenesAreNotBackedUp) {
  // Slots 10 to 110 make 101 scenes, just enough to go past a hundred.
  for (int s = 10; s <= 110; ++s) StoreScene(s, s, 0x11);
  StoreScene(111, 1234, 0x11);   // a data file number above 999 is skipped
  images.scene[kFader] = 0x55;
  ChooseInputGroups(1u << PASTE_GROUP_FADER);
  SetInputChannelSelected(0, 1);
  ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 10, 111), PASTE_DONE);
  EXPECT_EQ(SceneByte(110, kFader), 0x55);
  EXPECT_FALSE(std::filesystem::exists(PathOf("Data\\Scene\\SceneGP.010")));
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
}

// Without work copies a failure part way has nothing to put back: every file stays as it was
// or as pasted, and an earlier paste's work copy is not brought back.
TEST_F(GlobalPasteTest, FailureOverMoreThanAHundredScenesLeavesFilesInPlace) {
  for (int s = 10; s <= 110; ++s) StoreScene(s, s, 0x11);
  // Stands for the work copy of an earlier paste. If the failure path put it back, scene 12 would
  // read 0x77.
  Write("Data\\Scene\\SceneGP.012", std::vector<uint8_t>(SCENE_IMAGE_SIZE, 0x77));
  // At 16 bytes the file is too short for a scene image, so the paste stops at scene 60 with a
  // read failure.
  Write(SceneFileName(60), std::vector<uint8_t>(16, 0));   // unreadable
  images.scene[kFader] = 0x55;
  ChooseInputGroups(1u << PASTE_GROUP_FADER);
  SetInputChannelSelected(0, 1);
  EXPECT_EQ(engine.GlobalPaste(PASTE_INPUT, 10, 110), PASTE_READ_FAILED);
  for (int s = 10; s <= 110; ++s) {
    if (s == 60) continue;
    ASSERT_TRUE(std::filesystem::exists(PathOf(SceneFileName(s)))) << s;
    // Scenes 10 to 59 were pasted before the failure and hold 0x55; 61 to 110 were not reached and
    // still hold 0x11.
    EXPECT_EQ(SceneByte(s, kFader), s < 60 ? 0x55 : 0x11) << s;
  }
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
}

// Each call meets a different ground for refusal, and the last line shows that none of them
// changed the scene's fader. Output groups are chosen in copyGroupMask0, input groups in
// copyGroupMask1.
TEST_F(GlobalPasteTest, SelectionRefusals) {
  StoreScene(12, 12, 0x11);
  SetInputChannelSelected(0, 1);
  CurrentSelection().copyGroupMask0 = 1u << PASTE_GROUP_ATT;   // no ATT on outputs
  SetOutputChannelSelected(0, 1);
  EXPECT_EQ(engine.GlobalPaste(PASTE_OUTPUT, 12, 12), PASTE_SELECTION_REFUSED);
  images.scene[2832] = 1;   // CH 1/2 paired in the current scene, only CH 1 chosen
  EXPECT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 12), PASTE_SELECTION_REFUSED);
  EXPECT_EQ(engine.GlobalPaste(PASTE_UNIT, 12, 12), PASTE_SELECTION_REFUSED);
  EXPECT_EQ(SceneByte(12, kFader), 0x11);
}

TEST_F(GlobalPasteTest, LogsPairConflictOnlyWithDebugLevel) {
  const std::filesystem::path logPath = folder.Path() / GLOBAL_PASTE_LOG_NAME;
  // A log left from before. The paste removes it even though debug level 0 writes no new one.
  std::ofstream(logPath) << "old";
  StoreScene(12, 12, 0x00);
  // CH 4 is paired with CH 3 in the destination only.
  std::vector<uint8_t> dst(SCENE_IMAGE_SIZE, 0);
  // Bit 1 is the second pair, CH 3/4. Channel selection counts from 0, so the 3 below means CH 4.
  dst[2832] = 0x02;
  Write(SceneFileName(12), dst);
  ChooseInputGroups(1u << PASTE_GROUP_FADER);
  SetInputChannelSelected(3, 1);
  ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 12), PASTE_DONE);
  EXPECT_FALSE(std::filesystem::exists(logPath));
  EXPECT_EQ(PasteResultFlags(), 1u << FINDING_CH_PAIR);
  env.debugLevel = 1;
  ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 12), PASTE_DONE);
  std::ifstream in(logPath);
  std::stringstream text;
  text << in.rdbuf();
  // Here 012 is the scene and 003 the channel counted from 0. The search starts at the separator,
  // so the text in front of it is not checked.
  EXPECT_NE(text.str().find(" : [001][012][003][000] CH PAIR setting conflict.\r\n"), std::string::npos) << text.str();
}

TEST_F(GlobalPasteTest, PortsOfADigitalUnitCopyOnlyBetweenEqualFittingCards) {
  constexpr int kEntry = 20, kUnit = 3, kCard = 1, kPort = 4;
  constexpr uint8_t kDigitalCard = 4, kOtherDigitalCard = 18;
  // For unit 3, card 1, port 4 these come to 154 + 114 + 8 + 4 = 280 for the port's own byte and
  // 528 + 12 + 1 = 541 for the card's byte of port bits.
  constexpr int kPortByte = 154 + 38 * kUnit + 8 * kCard + kPort, kPortBits = 528 + 4 * kUnit + kCard;
  std::fill(images.unit.begin(), images.unit.end(), 0x11);
  std::vector<uint8_t> stored(UNIT_IMAGE_SIZE, 0x22);
  // Both sides get the same unit type and the same card in the first two slots of unit 3, so
  // nothing stands in the way of the first copy.
  for (uint8_t* unit : {images.unit.data(), stored.data()}) {
    unit[4 + kUnit] = 7;
    unit[20 + 8 * kUnit] = unit[20 + 8 * kUnit + kCard] = kDigitalCard;
  }
  StoreUnitEntry(kEntry, stored);
  StoreScene(12, 12, 0x00);
  files->SceneDirectoryRecord(12)[kSceneDirUnitLinkAt + kLibraryKindUnit] = kEntry;
  CurrentSelection().patchPorts[kUnit] = 1u << (8 * kCard + kPort);
  ASSERT_EQ(engine.GlobalPaste(PASTE_UNIT, 12, 12), PASTE_DONE);
  std::vector<uint8_t> pasted = Read(UnitEntryFile(kEntry), UNIT_IMAGE_SIZE);
  EXPECT_EQ(pasted[kPortByte], 0x11);
  // Only the port's own bit is copied. The source 0x11 has bit 4 set, so 0x22 becomes 0x32; its
  // bit 0 is set too but belongs to another port and stays behind.
  EXPECT_EQ(pasted[kPortBits], 0x22 | 1 << kPort);
  const int label = UnitPortNameOffset(kUnit, kCard, kPort, kDigitalCard);
  EXPECT_EQ(std::vector<uint8_t>(pasted.begin() + label, pasted.begin() + label + 4), std::vector<uint8_t>(4, 0x11));
  EXPECT_EQ(pasted[kPortByte + 1], 0x22);
  EXPECT_EQ(PasteResultFlags() & 1u << FINDING_CARD_TYPE, 0u);

  // Another card in the entry is a CARD TYPE conflict, logged with the card's position.
  stored[20 + 8 * kUnit] = kOtherDigitalCard;
  StoreUnitEntry(kEntry, stored);
  // Bit 0 is port 0 of card 0, the slot whose card now differs. Its byte is 154 + 114 = 268.
  CurrentSelection().patchPorts[kUnit] = 1u;
  env.debugLevel = 1;
  ASSERT_EQ(engine.GlobalPaste(PASTE_UNIT, 12, 12), PASTE_DONE);
  EXPECT_EQ(Read(UnitEntryFile(kEntry), UNIT_IMAGE_SIZE)[154 + 38 * kUnit], 0x22);
  EXPECT_EQ(PasteResultFlags(), 1u << FINDING_CARD_TYPE);
  EXPECT_NE(LogText().find(" : [000][020][004][005] CARD TYPE conflict.\r\n"), std::string::npos) << LogText();
}

// Linked entries: links that are off, presets 0-9 and, with library protection on, entries
// that a protected scene names (even by a link that is off) are left out.
TEST_F(GlobalPasteTest, LinkedEntriesLeaveOutOffLinksPresetsAndProtectedOnes) {
  constexpr size_t kUnitLink = kSceneDirUnitLinkAt + kLibraryKindUnit;
  for (int e : {5, 20, 21, 22}) StoreUnitEntry(e, std::vector<uint8_t>(UNIT_IMAGE_SIZE, 0));
  // In scene order: preset 5 is left out, 20 counts, 21 is switched off and 22 counts, which gives
  // two entries.
  const uint8_t links[] = {5, 20, 21 | kLibraryLinkOff, 22};
  for (int s = 0; s < 4; ++s) {
    StoreScene(12 + s, 12 + s, 0);
    files->SceneDirectoryRecord(12 + s)[kUnitLink] = links[s];
  }
  StoreScene(200, 200, 0);   // outside the range, protected, naming entry 22 by a link that is off
  files->SceneDirectoryRecord(200)[kSceneDirStatusAt] = kStatusProtected;
  files->SceneDirectoryRecord(200)[kUnitLink] = 22 | kLibraryLinkOff;
  EXPECT_EQ(engine.CollectLinkedLibraryEntries(kLibraryKindUnit, 12, 15, true), 2);
  EXPECT_EQ(GlobalPasteUndo().libraryNumbers[0], 20);
  EXPECT_EQ(GlobalPasteUndo().libraryNumbers[1], 22);
  // Turns library protection on. Scene 200 is protected and names entry 22, so only 20 remains,
  // although 200 lies outside the range asked for.
  images.common[105] = 1;
  EXPECT_EQ(engine.CollectLinkedLibraryEntries(kLibraryKindUnit, 12, 15, true), 1);
  EXPECT_EQ(GlobalPasteUndo().libraryNumbers[0], 20);
  EXPECT_EQ(GlobalPasteUndo().libraryCount, 1);
}

// An undo whose scenes changed since the paste is refused before any file is touched.
TEST_F(GlobalPasteTest, UndoOverChangedScenesIsRefused) {
  // The slot is emptied, becomes protected, or points at data file 99 instead of 12.
  const std::function<void(uint8_t*)> changes[] = {
      [](uint8_t* r) { r[kSceneDirStatusAt] = kStatusEmpty; },
      [](uint8_t* r) { r[kSceneDirStatusAt] = kStatusProtected; },
      [](uint8_t* r) { r[kSceneDirFileNumberAt] = 99; },
  };
  for (const auto& change : changes) {
    StoreScene(12, 12, 0x11);
    images.scene[kFader] = 0x55;
    ChooseInputGroups(1u << PASTE_GROUP_FADER);
    SetInputChannelSelected(0, 1);
    ASSERT_EQ(engine.GlobalPaste(PASTE_INPUT, 12, 12), PASTE_DONE);
    change(files->SceneDirectoryRecord(12));
    EXPECT_EQ(engine.UndoGlobalPaste(), PASTE_SELECTION_REFUSED);
    // The refusal leaves the pasted file and the work copy in place but gives up the undo, so a
    // second attempt is not possible.
    EXPECT_EQ(SceneByte(12, kFader), 0x55);
    EXPECT_TRUE(std::filesystem::exists(PathOf("Data\\Scene\\SceneGP.012")));
    EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
  }
}

// Group rules on two images, without files.
class PasteGroupRules : public ::testing::Test {
 protected:
  std::vector<uint8_t> dst = std::vector<uint8_t>(SCENE_IMAGE_SIZE, 0), src = std::vector<uint8_t>(SCENE_IMAGE_SIZE, 0);
  void SetUp() override { ResetSelection(); }
  void Paste(int kind) { PasteSceneGroups(kind, 12, dst.data(), src.data(), nullptr); }
};

TEST_F(PasteGroupRules, SendToPairedVariMixSkipsPanWhenPanModesDiffer) {
  dst[9776] = src[9776] = 0x01;   // MIX 1/2 paired, VARI in both
  src[2834] = 0x03;               // CH 1 BAL in the source only
  // In a paired VARI MIX the even send byte holds the pan, with bit 7 set, and the odd one the
  // level. The pan modes of CH 1 differ, so the pan is skipped while the level 0x40 is still
  // copied.
  src[3012] = 0x90;
  src[3013] = 0x40;
  CurrentSelection().copyGroupMask1 = 1u << PASTE_GROUP_SEND;
  SetInputChannelSelected(0, 1);
  SetCopySendSelected(1, 0, 1);
  SetCopySendSelected(1, 1, 1);
  Paste(PASTE_INPUT);
  EXPECT_EQ(dst[3013], 0x40);
  EXPECT_EQ(dst[3012], 0x00);
  EXPECT_EQ(PasteResultFlags(), 1u << FINDING_PAN_MODE);
}

// A pasted pan on a channel whose VARI PAN LINK is on: HOLD keeps the link and writes the new
// pan into the send pans of the paired VARI MIX buses; without HOLD the link goes off.
TEST_F(PasteGroupRules, PanOnLinkedChannelKeepsLinkOnlyWithHold) {
  for (const bool hold : {true, false}) {
    SetUp();
    std::fill(dst.begin(), dst.end(), 0);
    std::fill(src.begin(), src.end(), 0);
    dst[9776] = src[9776] = 0x01;   // MIX 1/2 paired, VARI
    dst[4287] = 0x01;               // CH 1's VARI PAN LINK on in the destination
    src[4164] = 0x10;
    dst[3012] = 0xC1;
    CurrentSelection().copyGroupMask1 = 1u << PASTE_GROUP_PAN | (hold ? 1u << PASTE_GROUP_HOLD : 0);
    SetInputChannelSelected(0, 1);
    Paste(PASTE_INPUT);
    EXPECT_EQ(dst[4164], 0x10) << hold;
    // With HOLD the send pan is the new pan 0x10 with bit 7 added, 0x90. Without it the send keeps
    // its 0xC1, the link bit is cleared and the change is reported.
    EXPECT_EQ(dst[3012], hold ? 0x90 : 0xC1) << hold;
    EXPECT_EQ(dst[4287], hold ? 0x01 : 0x00) << hold;
    EXPECT_EQ(PasteResultFlags(), hold ? 0u : 1u << FINDING_PAN_LINK_OFF) << hold;
  }
}

TEST_F(PasteGroupRules, FormingMixPairConvertsSends) {
  // The fields even and odd are the send bytes expected after the paste. Without FIX the old even
  // level 0x30 moves to the odd byte and the even byte becomes a pan: 0x80 is centre, 0xC1 carries
  // -63 in its low seven bits and 0xBF carries 63. Pan mode 3 gives centre even for a paired
  // channel.
  struct Case {
    bool fix;
    uint8_t pairFlags, panMode;
    int channel;
    uint8_t even, odd;
  };
  // Unpaired input: centre; paired even / odd: hard left / right; FIX: both 99.
  for (const Case& c : {Case{false, 0, 0, 0, 0x80, 0x30}, Case{false, 1, 0, 0, 0xC1, 0x30}, Case{false, 1, 0, 1, 0xBF, 0x30},
                        Case{false, 1, 3, 0, 0x80, 0x30}, Case{true, 0, 0, 0, 99, 99}}) {
    SetUp();
    std::fill(dst.begin(), dst.end(), 0);
    std::fill(src.begin(), src.end(), 0);
    src[9776] = 0x01;   // the source has MIX 1/2 paired
    dst[2208] = src[2208] = c.fix ? 0x01 : 0x00;
    dst[2832] = c.pairFlags;
    dst[2834] = c.panMode;
    // Each input has 48 send bytes, so channel 1 starts at 3060.
    const int s = 3012 + 48 * c.channel;
    dst[s] = 0x30;
    dst[s + 1] = 0x10;
    CurrentSelection().copyGroupMask0 = 1u << PASTE_GROUP_ALL;
    SetOutputChannelSelected(0, 1);
    SetOutputChannelSelected(1, 1);
    Paste(PASTE_OUTPUT);
    EXPECT_EQ(dst[s], c.even) << c.channel << " " << c.fix;
    EXPECT_EQ(dst[s + 1], c.odd) << c.channel << " " << c.fix;
    EXPECT_EQ(dst[9776] & 1, 1);
  }
}

TEST_F(PasteGroupRules, MixDcaNineToTwelveAreDroppedFromInputs) {
  dst[14832] = 0x01;   // MIX 1 uses DCA 9
  src[10073] = 0x03;   // CH 1 assigned to DCA 9 and 10
  CurrentSelection().copyGroupMask1 = 1u << PASTE_GROUP_DCA;
  SetInputChannelSelected(0, 1);
  Paste(PASTE_INPUT);
  // Bit 0 is DCA 9 and bit 1 is DCA 10. Only the DCA that MIX 1 already uses is dropped, so 0x03
  // arrives as 0x02.
  EXPECT_EQ(dst[10073], 0x02);
  EXPECT_EQ(PasteResultFlags(), 1u << FINDING_INPUT_DCA);
}

TEST_F(PasteGroupRules, OneGeqOfLinkedPairTurnsLinkOff) {
  dst[19824] = 0x01;
  CurrentSelection().pairSet2[0] = 0x01;   // GEQ 1 only
  Paste(PASTE_MISC);
  // Pasting into just one GEQ could leave a linked pair with different settings, so the link is
  // dropped and reported.
  EXPECT_EQ(dst[19824], 0x00);
  EXPECT_EQ(PasteResultFlags(), 1u << FINDING_GEQ_LINK_OFF);
}

TEST_F(PasteGroupRules, SurroundDifferenceSkipsSurroundMixes) {
  // The source now differs from the destination in its surround byte. Index 16 (MIX 17) is skipped
  // and index 15 (MIX 16) is copied, so the two sit on either side of the boundary.
  src[2347] = 1;
  CurrentSelection().copyGroupMask0 = 1u << PASTE_GROUP_FADER;
  SetOutputChannelSelected(16, 1);
  SetOutputChannelSelected(15, 1);
  src[9792 + 16] = src[9792 + 15] = 0x44;
  Paste(PASTE_OUTPUT);
  EXPECT_EQ(dst[9792 + 16], 0);
  EXPECT_EQ(dst[9792 + 15], 0x44);
  EXPECT_EQ(PasteResultFlags(), 1u << FINDING_SURROUND);
}

TEST_F(PasteGroupRules, UnitOfAnotherClassIsReported) {
  std::vector<uint8_t> udst(UNIT_IMAGE_SIZE, 0), usrc(UNIT_IMAGE_SIZE, 0);
  usrc[4] = 0;
  udst[4] = 0x7E;   // not a unit type at all
  // One port mask per unit: port 0 of unit 0 is chosen and the other nine masks are zero. Apart
  // from the type bytes both images are zero, so the flag is the only evidence here.
  uint32_t masks[10] = {1};
  PasteUnitPorts(12, masks, udst.data(), usrc.data(), nullptr);
  EXPECT_EQ(PasteResultFlags(), 1u << FINDING_UNIT_TYPE);
}

}  // namespace
