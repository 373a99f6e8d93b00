// The transient-state reset, mode by mode, on images filled with a known byte.
#include <cstring>

#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "files/defaults/default_contents.h"
#include "tests/data/sync_fixture.h"

namespace synctest {
namespace {

constexpr uint8_t kFill = 0x5A;   // bits 1, 3, 4, 6 set

// Each test fills the images, runs one reset mode and reads single bytes: one that still holds the
// fill was left alone, and another value shows what the mode wrote.
class TransientResetTest : public SyncTest {
 protected:
  void Fill() {
    for (auto* image : {store->m_abyEngineSetup[0], store->m_abyEngineSetup[1]}) std::memset(image, kFill, ENGINE_SETUP_IMAGE_SIZE);
    std::memset(store->m_abyConsoleSetup[0], kFill, CONSOLE_SETUP_IMAGE_SIZE);
    std::memset(store->m_abyCommonSetup, kFill, COMMON_SETUP_IMAGE_SIZE);
    std::memset(store->m_abyTracking, kFill, TRACKING_IMAGE_SIZE);
    std::memset(store->m_abyTcEvent, kFill, TC_EVENT_IMAGE_SIZE);
    // All bits are set here so that one cleared bit shows: a reset that takes bit 7 from byte 1
    // leaves 0x7F.
    std::memset(store->m_abyMidi, 0xFF, MIDI_IMAGE_SIZE);
    std::memset(store->m_abyMeter, kFill, METER_IMAGE_SIZE);
    for (auto* image : {store->m_abyEngineStatus[0], store->m_abyEngineStatus[1]}) std::memset(image, kFill, ENGINE_STATUS_IMAGE_SIZE);
    for (auto* image : {store->m_abyConsoleStatus[0], store->m_abyConsoleStatus[1]}) std::memset(image, kFill, CONSOLE_STATUS_IMAGE_SIZE);
    std::memset(gabyCueRecords, kFill, CUE_RECORDS_SIZE);
    // These two bytes are written after the fills, which would otherwise leave 0x5A in them. A
    // test that wants the other engine or preview on must likewise write them after Fill().
    store->m_abyConsoleSetup[0][130] = 0;   // engine A selected
    store->m_abyConsoleSetup[0][138] = 0;   // preview off
  }
  const uint8_t* Cs() const { return store->m_abyConsoleSetup[0]; }
  const uint8_t* Common() const { return store->m_abyCommonSetup; }
  const uint8_t* Es(int e) const { return store->m_abyEngineSetup[e]; }
  // Builds a default image on the stack and compares all its bytes with the second image of the
  // pair; `engines` chooses between engine and console status.
  bool StatusIsDefault(bool engines) const {
    uint8_t engine[ENGINE_STATUS_IMAGE_SIZE], console[CONSOLE_STATUS_IMAGE_SIZE];
    InitEngineStatusImage(engine);
    InitConsoleStatusImage(console);
    return engines ? std::memcmp(store->m_abyEngineStatus[1], engine, sizeof engine) == 0
                   : std::memcmp(store->m_abyConsoleStatus[1], console, sizeof console) == 0;
  }
};

TEST_F(TransientResetTest, StartUpClearsEverythingAndNumbersTheEngines) {
  Fill();
  store->ResetTransientState(0);
  EXPECT_EQ(Es(0)[174], 0);
  EXPECT_EQ(Es(1)[174], 1);
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(Es(e)[202], 0);
    EXPECT_EQ(Es(e)[229], 0) << "28 bytes from 202";
    EXPECT_EQ(Es(e)[293], 0) << "28 bytes from 266";
    // The OR is 0 only when all four bytes are 0, so one check covers them.
    EXPECT_EQ(Es(e)[66] | Es(e)[67] | Es(e)[173] | Es(e)[175], 0);
  }
  EXPECT_EQ(Cs()[136], 12);
  EXPECT_EQ(Cs()[138], 0);
  // 0x5A has bit 7 clear, so the expected value is 0: the low seven bits must be gone.
  EXPECT_EQ(Cs()[135], kFill & 0x80);
  EXPECT_EQ(Cs()[33], kFill | 0x08);
  EXPECT_EQ(Cs()[133], kFill & ~0x04);
  EXPECT_EQ(Cs()[90], kFill) << "only the upload step clears byte 90";
  EXPECT_EQ(Common()[34], 0xFF);
  EXPECT_EQ(Common()[38], 0);
  EXPECT_EQ(store->m_abyTracking[0], 0);
  EXPECT_EQ(store->m_abyTcEvent[0], 7);
  EXPECT_EQ(store->m_abyMidi[1], 0x7F);
  EXPECT_EQ(store->m_abyMeter[2140], 0);
  EXPECT_TRUE(StatusIsDefault(true));
  EXPECT_TRUE(StatusIsDefault(false));
  for (uint8_t b : gabyCueRecords) EXPECT_EQ(b, 0);
}

TEST_F(TransientResetTest, TransferEndLeavesSetupAndPcBytesAlone) {
  Fill();
  store->ResetTransientState(1);
  EXPECT_EQ(Common()[34], kFill);
  EXPECT_EQ(Common()[25], kFill);
  EXPECT_EQ(store->m_abyTcEvent[0], kFill);
  EXPECT_EQ(store->m_abyMidi[1], 0xFF);
  // Engine A is selected, so its setup is the source of the copy that mode 1 makes, and its own
  // bytes keep the fill.
  EXPECT_EQ(Es(0)[202], kFill);
  EXPECT_FALSE(StatusIsDefault(true));
  EXPECT_EQ(gabyCueRecords[0], kFill);
}

TEST_F(TransientResetTest, UploadStepKeepsTheLastCueBytes) {
  for (int mode : {2, 4}) {
    SCOPED_TRACE(mode);
    // Filled anew for each mode, or mode 4 would start from what mode 2 had already cleared.
    Fill();
    store->ResetTransientState(mode);
    // The condition groups as (27 or 58) ? fill : 0, so exactly these two bytes must survive and
    // every other one must be 0.
    for (int i = 0; i < CUE_RECORDS_SIZE; ++i) EXPECT_EQ(gabyCueRecords[i], i == 27 || i == 58 ? kFill : 0) << i;
    // 27 bytes from 202 end at 228, so 229 keeps the fill here, while start-up clears 28 and takes
    // 229 as well.
    EXPECT_EQ(Es(0)[228], 0) << "27 bytes from 202";
    EXPECT_EQ(Es(0)[229], kFill);
    EXPECT_EQ(Cs()[90], 0);
    EXPECT_EQ(Cs()[178], kFill & ~0x01);
    EXPECT_EQ(Common()[118], 0);
    EXPECT_FALSE(StatusIsDefault(false));
  }
}

TEST_F(TransientResetTest, ReloadedImagesGetDefaultStatusAndMeterByte) {
  Fill();
  store->ResetTransientState(5);
  EXPECT_TRUE(StatusIsDefault(true));
  EXPECT_TRUE(StatusIsDefault(false));
  EXPECT_EQ(store->m_abyMeter[2140], 0);
  EXPECT_EQ(Es(0)[229], 0);
  EXPECT_EQ(Es(1)[293], 0);
  // Byte 229 is cleared in this mode but 202 is not, so the range is not wiped from its start as
  // at start-up.
  EXPECT_EQ(Es(0)[202], kFill);
  EXPECT_EQ(Cs()[263], 0);
}

TEST_F(TransientResetTest, FileTransferModeKeepsPreviewAndRenewsOnlyConsoleStatus) {
  struct Recorder : SyncServiceHooks {
    // Starting at -1 keeps a hook that was never called apart from one called with false (0) or
    // true (1).
    int keptPreview = -1;
    int copied = -1;
    void ResetSimulationState(CSystemData&, bool keepPreview) override { keptPreview = keepPreview; }
    void RefreshSimulationImages(CSystemData&, bool copy) override { copied = copy; }
  } services;
  SyncServiceSlot::Set(&services);
  Fill();
  store->m_abyConsoleSetup[0][138] = 1;   // preview on for engine A
  store->ResetTransientState(6);
  // `services` is a local object, so the slot must let go of it before the test returns.
  SyncServiceSlot::Set(nullptr);
  EXPECT_EQ(services.keptPreview, 1);
  EXPECT_EQ(services.copied, 0) << "the simulation keeps its images while preview is on";
  EXPECT_TRUE(StatusIsDefault(false));
  EXPECT_FALSE(StatusIsDefault(true));
  EXPECT_EQ(Cs()[196], kFill & ~0x01);
}

TEST_F(TransientResetTest, SelectedEngineSetupIsCopiedToTheOther) {
  Fill();
  // Selects engine B, so its setup is the source and engine A's the target. Bytes 100 and 600 lie
  // on either side of the range 172-175, which shows that the copy goes on after the gap.
  store->m_abyConsoleSetup[0][130] = 1;
  store->m_abyEngineSetup[1][100] = 0x11;
  store->m_abyEngineSetup[1][600] = 0x22;
  store->m_abyEngineSetup[0][175] = 0x33;
  store->ResetTransientState(1);
  EXPECT_EQ(Es(0)[100], 0x11);
  EXPECT_EQ(Es(0)[600], 0x22);
  EXPECT_EQ(Es(0)[175], 0x33) << "bytes 172-175 stay each engine's own";
}

}  // namespace
}  // namespace synctest
