/*
 * Builds a whole-system file in memory, checks it, writes it to a temporary and renames that over
 * the target. The main header is made first from the chosen options and then drives both the size
 * estimate and the block writers, so the two visit the same items. Blocks follow in the order
 * scenes, setup, TC, MIDI, libraries, and the first nonzero result ends the walk. The data store
 * source copies the setup images once under a lock but reads library memory in place and scene
 * files as they are needed. The worker thread runs one save and posts its result.
 */
#include "files/system_file/system_file_saver.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/records/library_layout.h"
#include "files/system_file/system_file_check.h"
#include "files/backups/data_folder.h"
#include "files/backups/data_store_view.h"
#include "platform/sys/disk_space.h"
#include "platform/sys/file_io.h"
#include "platform/sys/held_folders.h"

using namespace sysfile;

namespace {

// Not a kind number: it tells AdvanceProgress to restart the count at the size of the main header.
constexpr int kProgressStart = -1;
constexpr uint8_t kCommentPad = ' ';

// Sub-block positions of the version-5 list that the saver writes, in three steps.
constexpr int kSetupFirst = 0, kSetupLast = 4;       // COMMON .. ENGINEB
// The samples form a step of their own so that WriteBody can test for an abort between them and
// the setup images.
constexpr int kSampleFirst = 5, kSampleLast = 6;     // SAMPLEL, SAMPLES
constexpr int kTrackingPosition = 7;                 // TRKMEM

// A write may accept only part of the data, so the loop goes on from where it stopped. An
// interrupted call is repeated, and a return of 0 counts as failure, since repeating it could loop
// forever.
bool WriteAll(int fd, const uint8_t* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

uint64_t StatvfsFreeSpace(const std::filesystem::path& folder) {
  uint64_t free = 0;
  // A failed query becomes kFreeSpaceUnknown, which Save reports as a folder it cannot open rather
  // than as a full disk.
  return plat::FreeDiskBytes(folder.string(), free) ? free : CSystemFileSaver::kFreeSpaceUnknown;
}

// Makes a finished file durable and puts it in place of the target.
bool CommitFile(int fd, const std::filesystem::path& tempPath, const std::filesystem::path& target) {
  // The data is synced before the rename, so the target's name does not come to point at a file
  // whose contents have not reached the disk. The descriptor is closed even when the sync fails,
  // so the caller must not close it again.
  const bool synced = fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!synced || !closed || rename(tempPath.c_str(), target.c_str()) != 0) return false;
  // The rename is an entry in the folder, so making it durable takes an fsync of the folder
  // itself.
  const int folder = open(plat::HeldFolders::FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);   // best effort: the rename itself has already succeeded
    close(folder);
  }
  return true;
}

}  // namespace

CSystemFileSaver::CSystemFileSaver(const SystemFileSource& source, const FileOperationContext& context)
    : m_source(source), m_context(context), m_freeSpaceProbe(StatvfsFreeSpace) {
  Reset();
}

CSystemFileSaver::~CSystemFileSaver() = default;

// The comment is left as zero bytes here, while SetComment pads with spaces, so a save without a
// comment set carries zeros.
void CSystemFileSaver::Reset() {
  m_byMode = kModeCategories;
  m_bySingleKind = 0;
  m_wRange.fill(0);
  m_wSelection = 0;
  m_szComment.fill(0);
}

void CSystemFileSaver::SetOptions(uint8_t mode, uint8_t singleKind) {
  m_byMode = mode;
  m_bySingleKind = singleKind;
}

void CSystemFileSaver::SetRange(unsigned index, uint16_t value) {
  // An index past the end is ignored. For unit, patch, name and scene ranges in category mode,
  // words 2k and 2k + 1 are the first and last number of kind k. In mapped mode word 0 is the
  // first source number and words 2 and 3 are the destination range.
  if (index < kRangeWordCount) m_wRange[index] = value;
}

void CSystemFileSaver::SetKindSelected(int kind, bool on) {
  if (kind < 0 || kind >= kKindCount) return;
  // Each kind owns the bit of its own number, the same numbering that the header and the estimate
  // test.
  const uint16_t bit = static_cast<uint16_t>(1u << kind);
  m_wSelection = on ? (m_wSelection | bit) : (m_wSelection & ~bit);
}

void CSystemFileSaver::SetComment(std::string_view text) {
  // Padding first and copying over it keeps the field at full width: shorter text ends in spaces,
  // longer text is cut, and no terminator is added.
  m_szComment.fill(kCommentPad);
  std::copy_n(text.begin(), std::min(text.size(), m_szComment.size()), m_szComment.begin());
}

// ---- Header and estimate ----------------------------------------------------------------------

void CSystemFileSaver::WriteMainHeader() {
  // Clearing first keeps anything from an earlier save on the same object out of the header.
  m_header.fill(0);
  std::memcpy(m_header.data() + kOffMagic, kMagic, kMagicLength);
  m_header[kOffFixedByte4] = kFixedByte4;
  m_header[kOffFixedByte5] = kFixedByte5;
  std::copy(m_szComment.begin(), m_szComment.end(), m_header.begin() + kOffComment);

  // An unselected kind gets the absent pair, which WalkKind treats as nothing to do. The pairs
  // hold destination numbers, the ones the blocks carry in the file.
  for (int kind = 0; kind < kNumberedKindCount; ++kind) {
    ItemRange pair{kAbsent, kAbsent};
    if (m_wSelection & (1u << kind)) {
      if (m_byMode == kModeMapped) {
        pair = {m_wRange[2], m_wRange[3]};
      } else if (kind <= kKindName) {
        pair = {m_wRange[2 * kind], m_wRange[2 * kind + 1]};
      } else {
        // The kinds after the names have no range words in category mode, so selecting one takes
        // its full user range.
        pair = kKinds[kind].userRange;
      }
    }
    SetHeaderPair(m_header, kind, pair);
  }
  for (int kind : {kKindSetup, kKindTc, kKindMidi}) {
    SetHeaderFlag(m_header, kind, (m_wSelection & (1u << kind)) ? kFlagIncluded : kFlagNotIncluded);
  }
  m_header[kOffMarker] = kMarkerWritten;
  m_header[kOffFormatVersion] = kFormatVersionWritten;
  const auto stamp = MakeVersionStamp(m_source.ConsoleVersionWord());
  m_header[kOffStampHigh] = stamp[0];
  m_header[kOffStampLow] = stamp[1];
}

uint8_t CSystemFileSaver::Attribute(int kind, uint32_t n) const {
  const uint8_t* record = kind == kKindScene ? m_source.SceneDirectoryRecord(n) : m_source.LibraryEntry(kind, n);
  // A missing record reads as attribute 0 and leaves the decision to IsSavedAttribute.
  return record ? record[kAttributeOffset] : 0;
}

// Calls step for each source and destination number of a kind, and stops at the first nonzero
// result, which it returns. It reads the ranges from the header, so WriteMainHeader must have run.
int CSystemFileSaver::WalkKind(int kind, const std::function<int(WalkStep)>& step) const {
  const ItemRange pair = HeaderPair(m_header, kind);
  if (pair.first >= kAbsent || pair.last >= kAbsent) return kResultDone;
  // In mapped mode, a word 0 of 10 and a destination range of 50-52 give the steps 10 to 50, 11 to
  // 51 and 12 to 52. Otherwise source and destination are equal.
  const uint32_t sourceStart = m_byMode == kModeMapped ? m_wRange[0] : pair.first;
  for (uint32_t d = pair.first; d <= pair.last; ++d) {
    if (const int r = step({sourceStart + (d - pair.first), d})) return r;
  }
  return kResultDone;
}

// Applies the same walk and attribute test as the writers, which lets the progress count add up to
// this total. The figures come from the per-kind estimates, not from the bytes produced.
uint32_t CSystemFileSaver::EstimateSize() const {
  uint32_t total = kMainHeaderSize;
  for (int kind = 0; kind < kNumberedKindCount; ++kind) {
    WalkKind(kind, [&](WalkStep s) {
      if (IsSavedAttribute(Attribute(kind, s.source))) total += kKinds[kind].estimatedBlockSize;
      return 0;
    });
  }
  for (int kind : {kKindSetup, kKindTc, kKindMidi}) {
    if (HeaderFlag(m_header, kind) == kFlagIncluded) total += kKinds[kind].estimatedBlockSize;
  }
  return total;
}

uint64_t CSystemFileSaver::GetFreeSpace(const std::filesystem::path& folder) const { return m_freeSpaceProbe(folder); }

// ---- Progress -----------------------------------------------------------------------------------

void CSystemFileSaver::PostProgressButton(plat::WPARAM mode) const {
  m_context.Post(WMU_FILE_PROGRESS_BUTTON, mode, 0);
}

void CSystemFileSaver::AdvanceProgress(int kind) {
  if (kind == kProgressStart) {
    m_nDone = kMainHeaderSize;
  } else {
    // Counted in estimated sizes and called just before a block is written. All setup sub-blocks
    // together count as one step.
    m_nDone += kKinds[kind].estimatedBlockSize;
  }
  m_context.Post(WMU_FILE_PROGRESS_POS, PercentOf(m_nDone, m_nTotal), 0);
}

void CSystemFileSaver::PostSaveItem(int kind, uint32_t scene) const {
  m_context.Post(WMU_FILE_SAVE_PROGRESS, static_cast<plat::WPARAM>(kind),
                 kind == kKindScene ? static_cast<plat::LPARAM>(scene) : kNoSceneNumber);
}

// ---- Block writers ------------------------------------------------------------------------------

uint8_t* CSystemFileSaver::BeginBlock(int kind, uint32_t item, const char* subTag, size_t dataSize) {
  // Appends a block and returns where its data goes. The resize can move the buffer, so the
  // pointer holds only until the next block is begun.
  const size_t at = m_file.size();
  m_file.resize(at + kBlockHeaderSize + dataSize);
  uint8_t* block = m_file.data() + at;
  // The header's unused bytes are zero; the data is the caller's to fill whole.
  std::memset(block, 0, kBlockHeaderSize);
  std::memcpy(block + kOffBlockTag, kKinds[kind].tag, kTagLength);
  // A sub-tag takes precedence over an item number. TC and MIDI blocks have neither, so those
  // header bytes stay zero.
  if (subTag) {
    std::memcpy(block + kOffBlockSubTag, subTag, kTagLength);
  } else if (IsNumberedKind(kind)) {
    WriteLe16(block + kOffBlockItem, static_cast<uint16_t>(item));
  }
  return block + kBlockHeaderSize;
}

int CSystemFileSaver::WriteSceneBlock(uint32_t source, uint32_t destination) {
  const ItemRange bounds = kKinds[kKindScene].writerBounds;
  const uint8_t* record = m_source.SceneDirectoryRecord(source);
  // Tested before BeginBlock, so a refused scene adds nothing to the buffer.
  if (!bounds.Contains(source) || !bounds.Contains(destination) || !record) return kResultWriteFailed;
  // The scene file is read straight into its place in the file.
  uint8_t* data = BeginBlock(kKindScene, destination, nullptr, kSceneRecordSize + kSceneDataSize);
  ToFileRecord(kSceneRecordLayout, record, data);
  // The file number comes from the source's directory record, so a scene saved under another
  // destination number still brings its own data. After a failed read the block is incomplete, and
  // the result makes Save drop the whole buffer.
  const bool read = m_source.ReadSceneData(ReadLe16(record + kSceneDirFileNumberAt), data + kSceneRecordSize);
  return read ? kResultDone : kResultWriteFailed;
}

int CSystemFileSaver::WriteAreaBlock(int kind, const char* subTag, int area) {
  const uint8_t* image = m_source.AreaImage(area);
  if (!image) return kResultWriteFailed;
  uint8_t* data = BeginBlock(kind, 0, subTag, kSaveAreaSizes[area]);
  std::memcpy(data, image, kSaveAreaSizes[area]);
  // The first byte of the event list is replaced by the source byte handed in at construction; the
  // rest is the image as copied.
  if (area == kAreaTcEvent) data[0] = m_source.TcSourceByte();
  return kResultDone;
}

// Positions follow the sub-block list of the format version being written, and the first failure
// ends the run.
int CSystemFileSaver::WriteSetupRun(int firstPosition, int lastPosition) {
  for (int position = firstPosition; position <= lastPosition; ++position) {
    const SetupSubBlockInfo* sub = SetupSubBlockAt(kFormatVersionWritten, position);
    if (const int r = WriteAreaBlock(kKindSetup, sub->subTag, sub->area)) return r;
  }
  return kResultDone;
}

int CSystemFileSaver::WriteSetupBlocks() { return WriteSetupRun(kSetupFirst, kSetupLast); }
int CSystemFileSaver::WriteSampleBlocks() { return WriteSetupRun(kSampleFirst, kSampleLast); }
int CSystemFileSaver::WriteTrackingBlock() { return WriteSetupRun(kTrackingPosition, kTrackingPosition); }
int CSystemFileSaver::WriteTcBlock() { return WriteAreaBlock(kKindTc, nullptr, kAreaTcEvent); }
int CSystemFileSaver::WriteMidiBlock() { return WriteAreaBlock(kKindMidi, nullptr, kAreaMidi); }

int CSystemFileSaver::WriteLibraryItemBlock(int kind, uint32_t source, uint32_t destination) {
  const ItemRange bounds = kKinds[kind].writerBounds;
  const uint8_t* entry = m_source.LibraryEntry(kind, source);
  const uint8_t* record = m_source.LibraryData(kind, source);
  if (!bounds.Contains(source) || !bounds.Contains(destination) || !entry || !record) return kResultWriteFailed;
  // The size table starts at kKindUnit, so the kind is shifted down by that number.
  const size_t recordSize = kLibraryDataSizes[kind - kKindUnit];
  uint8_t* data = BeginBlock(kind, destination, nullptr, kItemRecordSize + recordSize);
  // The block is the index entry in its file layout followed directly by the library data, copied
  // unchanged.
  ToFileRecord(kItemRecordLayout, entry, data);
  std::memcpy(data + kItemRecordSize, record, recordSize);
  return kResultDone;
}

// For kinds whose record is the whole item: there is no separate data part, and the layout alone
// sets the block's size.
int CSystemFileSaver::WriteLibraryRecordBlock(int kind, uint32_t source, uint32_t destination) {
  const ItemRange bounds = kKinds[kind].writerBounds;
  const uint8_t* record = m_source.LibraryEntry(kind, source);
  if (!bounds.Contains(source) || !bounds.Contains(destination) || !record) return kResultWriteFailed;
  const RecordLayout& layout = LibraryRecordLayout(kind);
  ToFileRecord(layout, record, BeginBlock(kind, destination, nullptr, layout.fileSize));
  return kResultDone;
}

// ---- Save ---------------------------------------------------------------------------------------

int CSystemFileSaver::AbortTest() const { return IsAbortRequested() ? kResultAborted : kResultDone; }
int CSystemFileSaver::CancelTest() const { return IsCancelRequested() ? kResultCanceled : kResultDone; }

// A block writer's 255 stays 255; any other failure is a failed write.
int CSystemFileSaver::Written(int writerResult) {
  return writerResult == kResultDone || writerResult == kResultAborted ? writerResult : kResultWriteFailed;
}

int CSystemFileSaver::WriteLibraryKind(int kind, bool cancelable) {
  const ItemRange pair = HeaderPair(m_header, kind);
  // Posted once per kind with a valid range, even if none of its items turns out to be saved.
  if (pair.first < kAbsent && pair.last < kAbsent) PostSaveItem(kind);
  const int r = WalkKind(kind, [&](WalkStep s) {
    // Tested for skipped items too, so a long stretch of empty entries does not delay an abort.
    if (const int a = AbortTest()) return a;
    if (!IsSavedAttribute(Attribute(kind, s.source))) return 0;
    AdvanceProgress(kind);
    const int w = Written(kind <= kKindName ? WriteLibraryItemBlock(kind, s.source, s.destination)
                                            : WriteLibraryRecordBlock(kind, s.source, s.destination));
    // A cancel is looked at only after a whole block, and a failed write takes precedence over it.
    return w ? w : cancelable ? CancelTest() : 0;
  });
  // Tested once more because a kind without a saved item never reaches the test inside the walk.
  return r ? r : cancelable ? CancelTest() : 0;
}

int CSystemFileSaver::WriteBody() {
  int r = WalkKind(kKindScene, [&](WalkStep s) {
    if (const int a = AbortTest()) return a;
    if (!IsSavedAttribute(Attribute(kKindScene, s.source))) return 0;
    // The number posted is the source scene, which in mapped mode can differ from the number
    // stored in the block.
    PostSaveItem(kKindScene, s.source);
    AdvanceProgress(kKindScene);
    const int w = Written(WriteSceneBlock(s.source, s.destination));
    return w ? w : CancelTest();
  });
  // Covers a cancel that arrives when no scene was selected or saved.
  if (r || (r = CancelTest())) return r;

  if (HeaderFlag(m_header, kKindSetup) == kFlagIncluded) {
    if ((r = AbortTest())) return r;
    PostSaveItem(kKindSetup);
    AdvanceProgress(kKindSetup);
    // Only an abort is tested inside the setup group; a cancel waits until its blocks are
    // complete.
    if ((r = Written(WriteSetupBlocks())) || (r = AbortTest()) || (r = Written(WriteSampleBlocks())) ||
        (r = Written(WriteTrackingBlock()))) {
      return r;
    }
  }
  for (int kind : {kKindTc, kKindMidi}) {
    if ((r = CancelTest())) return r;
    if (HeaderFlag(m_header, kind) != kFlagIncluded) continue;
    if ((r = AbortTest())) return r;
    PostSaveItem(kind);
    AdvanceProgress(kind);
    if ((r = Written(kind == kKindTc ? WriteTcBlock() : WriteMidiBlock()))) return r;
  }

  if ((r = CancelTest())) return r;
  for (int kind = kKindUnit; kind <= kKindName; ++kind) {
    if ((r = WriteLibraryKind(kind, true))) return r;
  }
  // From here on CANCEL is neither offered nor tested: the rest is small.
  PostProgressButton(kProgressButtonHidden);
  for (int kind = kKindInputView; kind <= kKindGeq; ++kind) {
    if ((r = WriteLibraryKind(kind, false))) return r;
  }
  return kResultDone;
}

// Runs the whole save on the calling thread and returns one result code. Until the commit succeeds
// the existing target is untouched, and every failure after the temporary is created removes it.
int CSystemFileSaver::Save(const std::filesystem::path& path, uint64_t* freeSpaceOut) {
  PostProgressButton(kProgressButtonHidden);
  WriteMainHeader();
  // Needs the header, since the walks take their ranges from it.
  m_nTotal = EstimateSize();

  // The new file is written whole beside the one it replaces, which goes only at the rename:
  // the old file's room is not free while the new one is written.
  const uint64_t free = GetFreeSpace(plat::HeldFolders::FolderOf(path));
  if (free == kFreeSpaceUnknown || m_nTotal + kSpaceReserve > free) {
    // The free space is reported only on this path; after any other outcome the caller's variable
    // is unchanged.
    if (freeSpaceOut) *freeSpaceOut = free;
    return free == kFreeSpaceUnknown ? kResultCannotOpen : kResultNoSpace;
  }

  std::filesystem::path tempPath;
  // The temporary is one the next listing of the folder removes should this process be killed.
  const int fd = plat::CreateWriteTemporary(path, tempPath);
  if (fd < 0) return kResultCannotOpen;

  AdvanceProgress(kProgressStart);
  PostProgressButton(kProgressButtonCancel);
  // Reserving the estimate avoids repeated growth and copying while blocks are appended. The
  // buffer can still grow if the blocks need more.
  m_file.reserve(m_nTotal);
  m_file.assign(m_header.begin(), m_header.end());
  // A failure here leaves the temporary empty, because nothing goes to disk before the body is
  // complete and checked.
  int result = WriteBody();
  // A file the loader would refuse is never written.
  if (result == kResultDone && CSystemFileCheck().Check(m_file) != kResultDone) result = kResultWriteFailed;
  // One write of the whole file; a failure while the abort flag is up counts as the abort.
  if (result == kResultDone && !WriteAll(fd, m_file.data(), m_file.size())) {
    result = IsAbortRequested() ? kResultAborted : kResultWriteFailed;
  }
  // Swapping with an empty buffer gives the memory back before the commit, which clearing alone
  // would not do.
  decltype(m_file)().swap(m_file);
  if (result == kResultDone) {
    // CommitFile closes the descriptor whether it succeeds or fails, which is why only the other
    // branch closes it.
    if (CommitFile(fd, tempPath, path)) return kResultDone;
    result = kResultWriteFailed;
  } else {
    close(fd);
  }
  unlink(tempPath.c_str());   // a partial save is never left behind
  return result;
}

// ---- The data store as source ------------------------------------------------------------------

namespace {

// Where each numbered kind's entries live in the library memory block: the scene directory,
// the unit/patch/name indexes, the library records.
const std::array<const LibraryRegion*, kNumberedKindCount> kEntryRegions = {
    &kSceneDirectoryRegion, &kUnitIndexRegion, &kPatchIndexRegion, &kNameIndexRegion, &kInputViewRegion,
    &kOutputViewRegion,     &kInputEqRegion,   &kOutputEqRegion,   &kGateRegion,      &kInputCompRegion,
    &kOutputCompRegion,     &kEffectRegion,    &kGeqRegion,
};
// In kind order from kKindUnit, so LibraryData indexes it with kind - kKindUnit.
const std::array<const LibraryRegion*, 3> kDataRegions = {&kUnitDataRegion, &kPatchDataRegion, &kNameDataRegion};

const uint8_t* RecordOf(const uint8_t* block, const LibraryRegion& region, uint32_t n) {
  // Returns null for a missing memory block or a number beyond the region, and the writers turn
  // that into a failed write.
  return block && n < region.count ? region.Record(block, n) : nullptr;
}

}  // namespace

DataStoreSaveSource::DataStoreSaveSource(const DataStoreImages& images, std::string programFolder,
                                         uint16_t consoleVersionWord, uint8_t tcSourceByte)
    : m_pLibMemory(images.libMemory),
      m_szAppDir(std::move(programFolder)),
      m_wVersion(consoleVersionWord),
      m_byTcSource(tcSourceByte) {
  const std::array<const uint8_t*, kSaveAreaCount> areas = {
      images.commonSetup,    images.consoleSetup[0],  images.consoleSetup[1], images.engineSetup[0],
      images.engineSetup[1], images.sampleLongNames,  images.sampleShortNames, images.tracking,
      images.tcEvent,        images.midi};
  // Held while all areas are copied, so the saved images belong to one moment and later edits do
  // not reach them. Library memory is kept only as a pointer and must outlive this source.
  const auto lock = LockImages(images);
  for (int area = 0; area < kSaveAreaCount; ++area)
    if (const uint8_t* image = areas[size_t(area)]) m_Areas[size_t(area)].assign(image, image + kSaveAreaSizes[size_t(area)]);
}

const uint8_t* DataStoreSaveSource::SceneDirectoryRecord(uint32_t slot) const {
  return RecordOf(m_pLibMemory, kSceneDirectoryRegion, slot);
}

// A whole save reads up to a thousand scene files from one folder: the folder is listed once,
// and a plain file of the name's own spelling is read from it straight; any other entry, and
// another spelling, takes the full resolution, which prefers the own spelling just the same.
bool DataStoreSaveSource::ReadSceneData(uint16_t fileNumber, uint8_t* destination) const {
  // A file number from a damaged record must not name a file outside the scene files.
  if (fileNumber >= kSceneFileNumberLimit) return false;
  const std::string relative = SceneFileName(fileNumber);
  // Splits the name after its last backslash. Without one, find_last_of gives npos, adding 1 wraps
  // to 0, and the whole name is the leaf.
  const size_t leaf = relative.find_last_of('\\') + 1;
  if (!m_sceneFiles) {
    m_sceneFiles = std::make_shared<plat::FolderFileReader>(DataFilePath(m_szAppDir, relative.substr(0, leaf)));
  }
  // Only a full-length read counts; a shorter one falls through to ReadDataFile.
  const auto size = static_cast<long long>(kSceneDataSize);
  return m_sceneFiles->Read(relative.substr(leaf), destination, kSceneDataSize) == size ||
         ReadDataFile(m_szAppDir, destination, kSceneDataSize, relative) == 1;
}

const uint8_t* DataStoreSaveSource::LibraryEntry(int kind, uint32_t n) const {
  return IsNumberedKind(kind) ? RecordOf(m_pLibMemory, *kEntryRegions[kind], n) : nullptr;
}

const uint8_t* DataStoreSaveSource::LibraryData(int kind, uint32_t n) const {
  // Only units, patches and names keep data apart from their index entries; other kinds get null.
  if (kind < kKindUnit || kind > kKindName) return nullptr;
  return RecordOf(m_pLibMemory, *kDataRegions[kind - kKindUnit], n);
}

const uint8_t* DataStoreSaveSource::AreaImage(int area) const {
  // An area whose image was null at construction stayed empty, and null here makes its block fail
  // instead of writing blank data.
  if (area < 0 || area >= kSaveAreaCount || m_Areas[size_t(area)].empty()) return nullptr;
  return m_Areas[size_t(area)].data();
}

// ---- Worker thread ------------------------------------------------------------------------------

bool CSystemFileSaveThread::Start(std::unique_ptr<CSystemFileSaver> saver, std::filesystem::path path, plat::HWND view) {
  if (!saver) return false;
  // Set before the thread starts, so Result does not show the outcome of an earlier run while this
  // one is going.
  m_nResult.store(kResultAborted);
  // Shared ownership keeps the lambda copyable, which a captured unique_ptr would not.
  std::shared_ptr<CSystemFileSaver> job(std::move(saver));
  // The lambda holds this object's address, so the object must live until the thread has ended;
  // Join serves that.
  return m_thread.Start([this, job, path = std::move(path), view] {
    const int result = job->Save(path, nullptr);
    // Stored before the message is posted, so a receiver that asks Result finds the final value.
    m_nResult.store(result);
    plat::PostMessage(view, WMU_INITIALIZE_COMPLETE, 0, result);
  });
}
