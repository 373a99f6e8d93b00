// The reset of momentary console state after the images were replaced wholesale. Only the
// images change; nothing is sent.
#include <cstring>
#include <iterator>
#include <mutex>

#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/records/store_image_defaults.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_support.h"
#include "data/sync/transient_reset_table.h"

namespace {

// The mode numbers are bit positions in the modes mask of a table row, so they must agree with the
// numbers given to ResetModes in the table.
constexpr int kStartUp = 0;
constexpr int kTransferEnd = 1;
constexpr int kUploadWithConsole = 2;
constexpr int kEngineAloneEnd = 3;
constexpr int kUploadStep = 4;
constexpr int kReloaded = 5;
constexpr int kFileTransfer = 6;

// Engine Setup ranges the selected engine hands to the other one.
struct Span {
  size_t at;
  size_t length;
};
// Covers bytes 80 to 171 and 176 to 687. The gap from 172 to 175 stays separate for each engine;
// it includes byte 174, where the start-up rows write the engine's own number.
constexpr Span kEngineCopySpans[] = {{80, 92}, {176, 512}};
// Cue record bytes an upload keeps (the last-cue byte of each console's record).
constexpr int kKeptCueBytes[] = {27, 58};

// Tests one bit of the mask: a row for modes 0 and 5 has the value 33, and 33 >> 5 leaves 1.
bool InMode(uint8_t modes, int mode) { return (modes >> mode) & 1; }

// Only Fill uses the row's length; the other operations change a single byte. EngineNumber ignores
// the row's value and writes the index passed in.
void ApplyRow(const TransientResetRow& row, uint8_t* image, int engine) {
  uint8_t* at = image + row.address;
  switch (row.op) {
    case ResetOp::Fill: std::memset(at, row.value, row.length); break;
    case ResetOp::ClearBits: *at = static_cast<uint8_t>(*at & ~row.value); break;
    case ResetOp::SetBits: *at = static_cast<uint8_t>(*at | row.value); break;
    case ResetOp::EngineNumber: *at = static_cast<uint8_t>(engine); break;
  }
}

void ApplyRows(CSystemData& sd, ResetImage image, int mode) {
  for (int i = 0; i < TransientResetRowCount; ++i) {
    const TransientResetRow& row = TransientResetTable[i];
    if (row.image != image || !InMode(row.modes, mode)) continue;
    switch (image) {
      case ResetImage::EngineSetups:
        for (int e = 0; e < ENGINE_COUNT; ++e) ApplyRow(row, sd.m_abyEngineSetup[e], e);
        break;
      case ResetImage::ConsoleSetupA: ApplyRow(row, sd.m_abyConsoleSetup[0], 0); break;
      case ResetImage::CommonSetup: ApplyRow(row, sd.m_abyCommonSetup, 0); break;
      case ResetImage::Tracking: ApplyRow(row, sd.m_abyTracking, 0); break;
      case ResetImage::TcEvent: ApplyRow(row, sd.m_abyTcEvent, 0); break;
      case ResetImage::Midi: ApplyRow(row, sd.m_abyMidi, 0); break;
      case ResetImage::Meter: {
        // The meter image has a lock of its own, taken here while ResetTransientState already
        // holds m_csImages. Code that needs both must take them in that order.
        std::lock_guard lock(sd.m_csMeter);
        ApplyRow(row, sd.m_abyMeter, 0);
        break;
      }
    }
  }
}

}  // namespace

// Mode 0 clears the cue records, modes 2 and 4 clear all but the kept bytes, and the remaining
// modes leave them alone. The setup, status and PC-side bytes follow under one lock, and the
// simulation images are refreshed last, from the finished state.
void CSystemData::ResetTransientState(int mode) {
  SyncServiceHooks& services = SyncServiceSlot::Get();
  m_bSceneBusy = 0;
  m_bMidiBusy = 0;
  services.ForgetSceneEditing(*this, mode == kStartUp);
  services.ResetSimulationState(*this, mode == kFileTransfer);

  std::unique_lock cueLock(m_csEvent);   // the simulation's cue rules change the cue records too
  if (mode == kStartUp) {
    std::memset(gabyCueRecords, 0, sizeof gabyCueRecords);
  } else if (mode == kUploadWithConsole || mode == kUploadStep) {
    uint8_t kept[std::size(kKeptCueBytes)];
    for (size_t i = 0; i < std::size(kKeptCueBytes); ++i) kept[i] = gabyCueRecords[kKeptCueBytes[i]];
    std::memset(gabyCueRecords, 0, sizeof gabyCueRecords);
    for (size_t i = 0; i < std::size(kKeptCueBytes); ++i) gabyCueRecords[kKeptCueBytes[i]] = kept[i];
  }
  // Released before m_csImages is taken, so this function never holds both locks together.
  cueLock.unlock();

  {
    // Both threads reset: the line's writes wait for a reset to end.
    std::lock_guard images(m_csImages);
    ResetSetupTransients(mode);
    ResetStatusImages(mode);
    ResetPcStateBytes(mode);
    if (mode == kStartUp) ResetFlaggedPortLabels(m_abyUnit);
  }

  // False only for a file transfer while preview is on.
  const bool copy = mode != kFileTransfer || !IsPreviewOn();
  services.RefreshSimulationImages(*this, copy);
  if (mode == kStartUp || mode == kTransferEnd || mode == kEngineAloneEnd) RecomputeEffectTapSums(*this);
}

// The order matters. The rows run on both Engine Setups first, so the copy hands over ranges that
// are already reset. MirrorConsoleSetup comes after the Console Setup A rows and the start-up GPI
// bits, so it works from the final image.
void CSystemData::ResetSetupTransients(int mode) {
  const int selected = m_abyConsoleSetup[0][CS_SELECTED_ENGINE] != 0 ? 1 : 0;
  ApplyRows(*this, ResetImage::EngineSetups, mode);
  if (mode == kStartUp) {
    for (auto& image : m_abyEngineSetup) UpdateGpiOutputBits(image, 1, m_abyConsoleSetup[0][CS_SELECTED_ENGINE]);
  }
  for (const Span& span : kEngineCopySpans) {
    std::memcpy(m_abyEngineSetup[1 - selected] + span.at, m_abyEngineSetup[selected] + span.at, span.length);
  }
  ApplyRows(*this, ResetImage::ConsoleSetupA, mode);
  if (mode == kStartUp) UpdateGpiOutputBits(m_abyConsoleSetup[0], 0, m_abyConsoleSetup[0][CS_SELECTED_ENGINE]);
  SyncServiceSlot::Get().MirrorConsoleSetup(*this);
  ApplyRows(*this, ResetImage::CommonSetup, mode);
  ApplyRows(*this, ResetImage::Tracking, mode);
}

// A file transfer resets the console status images but keeps the engine status; the upload and
// transfer-end modes keep both.
void CSystemData::ResetStatusImages(int mode) {
  if (mode == kStartUp || mode == kReloaded) {
    for (auto& image : m_abyEngineStatus) InitEngineStatusImage(image);
  }
  if (mode == kStartUp || mode == kReloaded || mode == kFileTransfer) {
    for (auto& image : m_abyConsoleStatus) InitConsoleStatusImage(image);
  }
}

void CSystemData::ResetPcStateBytes(int mode) {
  ApplyRows(*this, ResetImage::TcEvent, mode);
  ApplyRows(*this, ResetImage::Midi, mode);
  ApplyRows(*this, ResetImage::Meter, mode);
}
