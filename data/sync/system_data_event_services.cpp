// The small services the events use: console messages, the pair query answer, the checksum
// answer, scene stepping and the blanking of scene directory entries.
#include <algorithm>
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/status_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"

namespace {

// Helpers that EventProc and other code call to show messages, answer queries from the link and
// work on the scene directory. Messages with a code travel as events, while free text with code 0
// goes directly to the view. The answers are built from the scene and setup data held here,
// without asking the console. Stepping and blanking read or write the directory in library memory,
// where built-in scenes are protected from blanking.
constexpr int kSourceOwnConsole = 0;
constexpr int kSourceRelayed = 16;
constexpr size_t kMessageTextMax = 63;

constexpr int kInputsPerPairBlock = 24;
constexpr int kPairBitMask = 7;
constexpr int kOutputFlag = 0x80;
constexpr int kChannelMask = 0x7F;
constexpr int kPaired = 0, kPartnerAbove = 1, kPartnerBelow = 2;

constexpr size_t kChecksumSize = 2;

// Scene numbers and the directory.
constexpr int kNoScene = 1023;
constexpr int kSceneStepMode = 51;   // Common Setup
constexpr int kStepWrap = 0, kStepSkipEmpty = 2;
constexpr int kDown = 0, kUp = 1, kDownToStored = 2, kUpToStored = 3;

// The fields of a scene directory entry that a blanking clears.
struct EntryField {
  size_t at;
  size_t length;
  uint8_t fill;
};
// Text fields are blanked with spaces and the others with zeros. The last entry runs from the sums
// to the end of the record, so whatever follows the sums is cleared as well.
constexpr EntryField kBlankFields[] = {
    {kSceneDirTitleAt, kTitleSize, ' '},
    {kSceneDirStatusAt, 1, 0},
    {kSceneDirCommentAt, kCommentSize, ' '},
    {kSceneDirUnitLinkAt, kIndexedLibraryKinds, 0},
    {kSceneDirTimeAt, kTimeTextSize, ' '},
    {kSceneDirSumsAt, kSceneDirRecordSize - kSceneDirSumsAt, 0},
};

bool IsEmptyStatus(int status) { return status == kStatusEmpty || status == kStatusProtectedEmpty; }

}  // namespace

void CSystemData::ShowMessage(int code, const char* text) {
  // The source ID sent with the message is 0 when this side is the console or the engine reports
  // one attached, and 16 otherwise.
  const bool ownConsole = m_byOwnId == LINK_ID_PC_CONSOLE || GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1) == 1;
  const int source = ownConsole ? kSourceOwnConsole : kSourceRelayed;
  if (code == 0) {
    ShowViewMessage(0, text);
    return;
  }
  if (!text) {
    SendEventByte(EVT_CONSOLE_MESSAGE, code, source);
    return;
  }
  uint8_t data[1 + kMessageTextMax];
  // Text beyond 63 bytes is cut, and no terminator is sent, so the receiver has to rely on the
  // length.
  const size_t n = std::min(std::strlen(text), kMessageTextMax);
  data[0] = static_cast<uint8_t>(code);
  std::memcpy(data + 1, text, n);
  SendAreaData(AREA_EVENT, EVT_CONSOLE_TEXT, data, static_cast<int>(n + 1), LINK_OP_DATA, source);
}

void CSystemData::ShowViewMessage(int code, const char* text) {
  RequestView({ViewOp::ShowConsoleMessage, code, 0, 0, text});
}

void CSystemData::NotifyViewLink(int code) { RequestView({ViewOp::WithdrawConsoleMessage, code}); }

void CSystemData::NotifyPairingChanged(plat::WPARAM wParam, plat::LPARAM lParam) {
  SendToView(WMU_PAIRING_CHANGED, wParam, lParam);
}

void CSystemData::AnswerPairQuery(int channelByte, int other) {
  const bool output = (channelByte & kOutputFlag) != 0;
  const int channel = channelByte & kChannelMask;
  other &= kChannelMask;
  // Both channels of a pair share one bit, hence the shift by one. Inputs are counted within
  // blocks of 24: channel 27 is 3 in its block and uses bit 1.
  const bool paired =
      output ? GetSceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, channel), (channel >> 1) & kPairBitMask) != 0
             : GetSceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, channel),
                           ((channel % kInputsPerPairBlock) >> 1) & kPairBitMask) != 0;
  const int result = paired ? kPaired : channel <= other ? kPartnerAbove : kPartnerBelow;
  // The high byte is the result and the low byte repeats the channel with its side. Output channel
  // 5 asked about 6 while unpaired gives 0x0185.
  SendEventWord(EVT_PAIR_ANSWER, result << 8 | (output ? kOutputFlag : 0) | channel);
}

void CSystemData::SendChecksumAnswer(int event, int length) {
  // The answer holds the Common Setup block checksum as stored, repeated to the length asked.
  const int n = std::clamp(length, 0, static_cast<int>(LINK_MAX_DATA));
  uint8_t data[LINK_MAX_DATA];
  const uint8_t* checksum = m_abyCommonSetup + COMMON_SETUP_IMAGE_SIZE - kChecksumSize;
  // The two checksum bytes alternate, so five bytes asked for come out as first, second, first,
  // second, first.
  for (int i = 0; i < n; ++i) data[i] = checksum[i % kChecksumSize];
  if (n > 0) SendAreaData(AREA_EVENT, event, data, n, LINK_OP_ANSWER);
}

int CSystemData::GetSceneStatus(int n) const {
  // Missing library memory or a scene number out of range reads as status 0 rather than failing.
  if (!m_pLibMemory || n < 0 || n >= SCENE_COUNT) return 0;
  return m_pLibMemory[static_cast<size_t>(n) * kSceneDirRecordSize + kSceneDirStatusAt];
}

int CSystemData::StepSceneNumber(int scene, int direction) const {
  if (scene < 0 || scene >= SCENE_COUNT) return kNoScene;
  const int mode = GetCommonSetupByte(kSceneStepMode);
  // Adding SCENE_COUNT first keeps the remainder positive: -1 becomes the last scene.
  auto wrap = [](int s) { return (s + SCENE_COUNT) % SCENE_COUNT; };
  switch (direction) {
    case kDown:
    case kUp: {
      const int step = direction == kUp ? 1 : -1;
      if (mode == kStepWrap) return wrap(scene + step);
      if (mode != kStepSkipEmpty) return scene;
      // The search goes round the directory once and stops on returning to the start, so it ends
      // even when every other scene is empty.
      for (int s = wrap(scene + step); s != scene; s = wrap(s + step)) {
        if (!IsEmptyStatus(GetSceneStatus(s))) return s;
      }
      return scene;
    }
    case kDownToStored:
    case kUpToStored: {
      // Downward the preset scenes end the search; upward a preset start finds the first stored scene.
      const int step = direction == kUpToStored ? 1 : -1;
      const int lowest = direction == kUpToStored ? 0 : int(kBuiltInSceneCount);
      // This search does not wrap; running off either end gives 1023, meaning no scene was found.
      for (int s = scene + step; s >= lowest && s < SCENE_COUNT; s += step) {
        const int status = GetSceneStatus(s);
        if (!IsEmptyStatus(status) && status != kStatusBuiltIn) return s;
      }
      return kNoScene;
    }
    default: return scene;
  }
}

void CSystemData::ClearSceneEntries(int first, int last) {
  if (!m_pLibMemory) return;
  // The range is clamped at both ends, so built-in scenes are skipped, and a range that lies
  // wholly outside clears nothing.
  for (int n = std::max(first, int(kBuiltInSceneCount)); n <= std::min(last, LAST_SCENE); ++n) {
    uint8_t* entry = m_pLibMemory.get() + static_cast<size_t>(n) * kSceneDirRecordSize;
    for (const EntryField& f : kBlankFields) std::memset(entry + f.at, f.fill, f.length);
  }
}
