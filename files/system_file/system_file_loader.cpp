/*
 * Loads a system file into the running program on a worker thread. The header is checked and the
 * present state backed up before the blocks are read in file order. Scenes are written to staged
 * files and entered in the directory, library records go into the live library memory under the
 * host's locks, and setup, TC and MIDI data gather in m_FileSetupArea. Load then picks the ending:
 * apply what was read, restore the backups, or merely drop them. A block's destination must be
 * blanked before its first item is stored, and the backups must exist before that.
 */
#include "files/system_file/system_file_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/system_file/system_file_check.h"
#include "files/system_file/system_file_conversion.h"
#include "platform/sys/file_io.h"
#include "platform/sys/paths.h"

using namespace sysfile;

namespace {

// A scene block that is not wanted is read in one piece, so the buffer holds the record and the
// data together.
constexpr size_t kItemBufferSize = kSceneRecordSize + kSceneDataSize;
constexpr size_t kFileAttributeAt = 16;   // in every file record
// FileSetupArea: the largest block of each slot in any version.
constexpr uint32_t kFileTcRoom = 12016;
constexpr uint32_t kFileMidiRoom = 4400;

// The worker's job shares ownership of its loader, so the count may go down on another thread than
// the one that raised it.
std::atomic<int> g_loadersAlive{0};

constexpr int kCancelMinimumScenes = 10;
constexpr int kProgressBlocksFirst = 30;
constexpr double kProgressBlocksShare = 0.6;
constexpr int kProgressBackupShare = 5;      // the backups take the first fifth
constexpr int kTransientResetAfterLoad = 5;

// Console Setup A byte 178 bit 1: the last-cue setting.
constexpr uint8_t kLastCueBit = 0x02;

// The range check of each numbered kind's stored record.
constexpr CheckedRecord kRecordCheckOf[kNumberedKindCount] = {
    CheckedRecord::SceneDirectory, CheckedRecord::Unit,       CheckedRecord::Patch,
    CheckedRecord::Name,           CheckedRecord::InputChannel, CheckedRecord::OutputChannel,
    CheckedRecord::InputEq,        CheckedRecord::OutputEq,    CheckedRecord::Gate,
    CheckedRecord::InputComp,      CheckedRecord::OutputComp,  CheckedRecord::Effect,
    CheckedRecord::Geq,
};

const char* const kReadTrace[kNumberedKindCount] = {
    "Reading SceneData : SceneNo = %d",
    "Reading Unit Library Data : LibNo = %d",
    "Reading Patch Library Data : LibNo = %d",
    "Reading Name Library Data : LibNo = %d",
    "Reading Input CH Library Data : LibNo = %d",
    "Reading Output CH Library Data : LibNo = %d",
    "Reading Input EQ Library Data : LibNo = %d",
    "Reading Output EQ Library Data : LibNo = %d",
    "Reading Input Gate Library Data : LibNo = %d",
    "Reading Input Comp Library Data : LibNo = %d",
    "Reading Output Comp Library Data : LibNo = %d",
    "Reading Effect Library Data : LibNo = %d",
    "Reading GEQ Library Data : LibNo = %d",
};

constexpr const LibraryRegion* kRecordRegionOf[kRecordKindCount] = {
    &kInputViewRegion, &kOutputViewRegion, &kInputEqRegion, &kOutputEqRegion, &kGateRegion,
    &kInputCompRegion, &kOutputCompRegion, &kEffectRegion,  &kGeqRegion,
};

// Items of the file are taken only when stored or protected there; built-in destinations and
// those of attribute 3 are never overwritten.
bool IsTakenFileAttribute(uint8_t a) { return a != 0 && a != kStatusBuiltIn && a != 3; }
bool IsKeptDestination(uint8_t a) { return a == kStatusBuiltIn || a == 3; }

// Taking the largest size over the versions lets ReadSetupBlock read a sub-block of any version
// straight into its slot.
uint32_t SlotRoom(int slot) {
  if (slot == kSlotTc) return kFileTcRoom;
  if (slot == kSlotMidi) return kFileMidiRoom;
  uint32_t room = 0;
  for (uint32_t size : kSetupSubBlocks[slot].size) room = std::max(room, size);
  return room;
}

// The size of a slot's image in the live images and the work copies.
uint32_t ImageSize(int slot) {
  if (slot == kSlotTc) return kSaveAreaSizes[kAreaTcEvent];
  if (slot == kSlotMidi) return kSaveAreaSizes[kAreaMidi];
  if (slot == kSlotSwName || slot == kSlotSwAssign) return kSetupSubBlocks[slot].size[kFormatVersionWritten];
  return kSaveAreaSizes[kSetupSubBlocks[slot].area];
}

void Allocate(SetupSlots& slots, bool fileRoom) {
  for (int slot = 0; slot < kSetupSlotCount; ++slot) slots[slot].assign(fileRoom ? SlotRoom(slot) : ImageSize(slot), 0);
}

// A folder or device under that name does not count; a symbolic link is followed to its target.
bool FileExists(const std::filesystem::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Closes the descriptor it holds when it goes.
struct OpenFile {
  int fd = -1;
  // O_CLOEXEC keeps the descriptor from being inherited by a program started during the load.
  explicit OpenFile(const std::filesystem::path& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() { Close(); }
  void Close() {
    if (fd >= 0) close(fd);
    // With -1 in place, the destructor does nothing after an explicit Close.
    fd = -1;
  }
};

// Reads from the descriptor's current position and goes on after short reads and interrupted
// calls. The end of the file before the full length is a failure, and the destination may then be
// partly filled.
bool ReadAt(int fd, uint8_t* destination, size_t length) {
  while (length > 0) {
    const ssize_t n = read(fd, destination, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    destination += n;
    length -= size_t(n);
  }
  return true;
}

}  // namespace

namespace sysfile {

// Keeps the first three bytes and the end of a long text. At width 12, "/mnt/usb/show1.dat" (18
// bytes) keeps a tail of 12 - 5 = 7 and becomes "/mn..ow1.dat". No terminating zero is written, so
// the caller must provide it. A null pointer or a width below 6 returns 0 and leaves the output
// alone.
int AbbreviatePath(char* out, const char* text, int width) {
  constexpr int kMinimumWidth = 6, kHead = 3;
  if (!out || !text || width < kMinimumWidth) return 0;
  const size_t length = std::strlen(text);
  if (length <= size_t(width)) {
    std::memcpy(out, text, length);
    return 1;
  }
  const size_t tail = size_t(width) - 5;
  std::memcpy(out, text, kHead);
  std::memcpy(out + kHead, "..", 2);
  std::memcpy(out + kHead + 2, text + length - tail, tail);
  return 1;
}

}  // namespace sysfile

CSystemFileLoader::CSystemFileLoader(CDataFiles& files, SystemFileLoadHost& host, const FileOperationContext& context)
    : m_Files(files),
      m_Host(host),
      m_Context(context),
      m_Staging(files.ProgramFolder()),
      m_SceneCopy(kSceneDataSize),
      m_ItemBuffer(kItemBufferSize) {
  // The two copies are sized like the live images, while the file area has room for the largest
  // block of any version; the sizes differ, so the slots are not interchangeable.
  Allocate(m_CurrentCopy, false);
  Allocate(m_WorkCopy, false);
  Allocate(m_FileSetupArea, true);
  m_Files.SetMidiBusy(1);
  ++g_loadersAlive;
}

CSystemFileLoader::~CSystemFileLoader() { --g_loadersAlive; }

int CSystemFileLoader::Alive() { return g_loadersAlive.load(); }

void CSystemFileLoader::SetOptions(uint8_t mode, uint8_t kind) {
  m_Options.mode = mode;
  m_Options.kind = kind;
}

// An index past the range words is ignored.
void CSystemFileLoader::SetRange(unsigned index, uint16_t value) {
  if (index < m_Options.range.size()) m_Options.range[index] = value;
}

// Each kind owns one bit: kind 3 is bit value 8, set with an OR and cleared by masking it out. The
// other selections stay as they are.
void CSystemFileLoader::SetKindSelected(int kind, bool on) {
  if (kind < 0 || kind >= kKindCount) return;
  const uint16_t bit = uint16_t(1u << kind);
  m_Options.selection = on ? uint16_t(m_Options.selection | bit) : uint16_t(m_Options.selection & ~bit);
}

// ---- Progress, cancel, trace ---------------------------------------------------------------

void CSystemFileLoader::PostText(plat::WPARAM text, plat::LPARAM item) const {
  m_Context.Post(WMU_FILE_PROGRESS_TEXT, text, item);
}

// Posts only when the value changes, so loops can call this for every item without flooding the
// view.
void CSystemFileLoader::SetProgress(int percent) {
  const uint8_t p = uint8_t(percent);
  if (p != m_byLastPercent) m_Context.Post(WMU_FILE_PROGRESS_POS, p, 0);
  m_byLastPercent = p;
}

void CSystemFileLoader::SetCancelAllowed(int value) {
  const uint8_t v = uint8_t(value);
  if (v != m_byLastCancel) m_Context.Post(WMU_FILE_PROGRESS_BUTTON, v, 0);
  m_byLastCancel = v;
}

// The count includes the block about to be read. With 12 scenes, the first block leaves 11 and
// shows the button, and the second leaves 10 and hides it. A block of another kind withdraws the
// button without counting.
void CSystemFileLoader::UpdateCancelState(int kind) {
  if (kind == kKindScene) --m_nSceneBlocksLeft;
  const bool allow = kind == kKindScene && m_nSceneBlocksLeft > kCancelMinimumScenes;
  if (allow && !m_bCancelAllowed) SetCancelAllowed(int(kProgressButtonStop));
  if (!allow && m_bCancelAllowed) SetCancelAllowed(int(kProgressButtonHidden));
  m_bCancelAllowed = allow;
}

// The button state counts as well as the request: a request is ignored while cancelling is not on
// offer.
bool CSystemFileLoader::CheckCancel() const {
  return m_Context.progressView && m_Context.CancelRequested() && m_bCancelAllowed;
}

void CSystemFileLoader::ClearUndoStates() {
  m_Files.ClearSceneUndo();
  m_Files.Environment().ResetGlobalPasteUndo();
}

// Empties the scene entries of the whole range, those already loaded included, so that a cancelled
// load leaves no partly filled scene range. Libraries loaded before are not touched here.
void CSystemFileLoader::CancelSceneRange(ItemRange range) {
  // Passing a kind other than scene hides the button without counting a block down.
  UpdateCancelState(kKindSetup);
  PostText(kProgressTextCancel);
  if (range.first == kAbsent || range.last == kAbsent) return;
  for (uint32_t n = range.first; n <= range.last && n < kSceneSlotCount; ++n) {
    uint8_t* record = m_Files.SceneDirectoryRecord(int(n));
    std::memset(record + kSceneDirTitleAt, ' ', kTitleSize);
    std::memset(record + kSceneDirCommentAt, ' ', kCommentSize);
    record[kSceneDirStatusAt] = kStatusEmpty;
    const int fileNumber = ReadLe16(record + kSceneDirFileNumberAt);
    // The number must be given back before the entry is set to 0, since it is read from that
    // entry.
    if (fileNumber >= int(kBuiltInSceneCount)) m_Files.FreeSceneFileNumber(fileNumber);
    WriteLe16(record + kSceneDirFileNumberAt, 0);
    std::memset(record + kSceneDirUnitLinkAt, 0, 3);
    std::memset(record + kSceneDirSumsAt, 0, 6);
  }
  ClearUndoStates();
}

void CSystemFileLoader::AdvanceEstimate(int kind, uint8_t version, uint64_t fileSize) {
  // Setup adds nothing here because ReadSetupBlock counts its sub-blocks itself, as their number
  // depends on the version.
  m_nPosition += kind == kKindSetup ? 0 : kKinds[kind].dataSize[version];
  // Blocks fill the bar from 30 to 90: halfway through the file gives 30 + 0.6 * 50 = 60.
  SetProgress(kProgressBlocksFirst + int(kProgressBlocksShare * uint8_t(PercentOf(m_nPosition, fileSize))));
}

void CSystemFileLoader::Trace(const char* format, ...) const {
  // A longer line is cut to 511 characters and still ends in a zero.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  m_Host.Trace(line);
}

// ---- Scene backups -------------------------------------------------------------------------

int CSystemFileLoader::BackupBeforeLoad() {
  // Library memory and setup images are saved whatever the file holds, because RestoreAfterFailure
  // puts both back. The scene files are backed up only if the header names a scene range.
  m_Files.BackupLibraryMemory();
  if (m_Files.SaveBackupImages() != 1) return 1;
  const ItemRange scenes = HeaderPair(m_Header, kKindScene);
  return scenes.first != kAbsent && scenes.last != kAbsent ? MakeSceneBackups() : 0;
}

int CSystemFileLoader::MakeSceneBackups() {
  int total = 0;
  // Counted in a pass of its own so that the progress has a total. The division below is reached
  // only for a stored scene, so the total is not zero there.
  for (size_t n = 0; n < kSceneSlotCount; ++n) total += IsStoredStatus(m_Files.GetSceneStatus(int(n)));
  int k = 0;
  std::vector<uint8_t> scene(kSceneDataSize);
  for (size_t n = 0; n < kSceneSlotCount; ++n) {
    if (!IsStoredStatus(m_Files.GetSceneStatus(int(n)))) continue;
    ++k;
    // With 200 stored scenes, the 50th gives 50 * 100 / 200 = 25, and 25 / 5 = 5 percent; the last
    // one gives 20.
    SetProgress(int((k * 100 / total) / double(kProgressBackupShare)));
    const int fileNumber = m_Files.SceneFileNumberOf(int(n));
    if (fileNumber < 0 || unsigned(fileNumber) >= kSceneFileNumberLimit) return 1;
    if (!BackUpSceneFile(fileNumber, scene)) return 1;
    // Noted before the abort test, so that DropSceneBackups also finds the backup just made.
    m_SceneBackupsMade.push_back(fileNumber);
    if (Aborted()) return 2;
  }
  return 0;
}

// The backup is a second name for the scene file: every write of a scene file, the load's
// included, puts a new file in place and never changes the old one, so the backup keeps the
// old bytes.
bool CSystemFileLoader::BackUpSceneFile(int fileNumber, std::vector<uint8_t>& buffer) {
  namespace fs = std::filesystem;
  const fs::path scene = m_Staging.Resolve(SceneFileName(fileNumber));
  const fs::path backup = m_Staging.Resolve(SceneBackupName(fileNumber));
  // A scene file cut short fails the backup, as reading it would.
  std::error_code error;
  const uintmax_t size = fs::is_regular_file(scene, error) ? fs::file_size(scene, error) : 0;
  if (error || size < buffer.size()) return false;
  // A hard link cannot be made over an existing name, so a backup left from before has to go
  // first.
  DeleteDataFile(backup);
  fs::create_hard_link(scene, backup, error);
  if (!error) return true;
  // Where the folder takes no second names, the bytes are copied.
  return plat::ReadRegularFile(scene, buffer.data(), buffer.size()) == (long long)(buffer.size()) &&
         plat::WriteFileAtomically(backup, buffer.data(), buffer.size());
}

// Goes through every number below kSceneSlotCount, not just the backups listed by this load, and
// fills the bar from 96 to 100: halfway gives 96 + 50 * 0.04 = 98.
void CSystemFileLoader::DeleteSceneBackups() {
  for (int i = 0; i < int(kSceneSlotCount); ++i) {
    SetProgress(96 + int(((i + 1) * 100 / int(kSceneSlotCount)) * 0.04));
    const std::filesystem::path backup = m_Staging.Resolve(SceneBackupName(i));
    DeleteDataFile(backup);
    Trace("[DataLoadSceneDataBakDelete]Backup Deleted(FileName : %s)", backup.c_str());
  }
}

// A load that ended before it replaced anything leaves the scene files as they were: the
// backups it made of them have nothing to keep.
void CSystemFileLoader::DropSceneBackups() {
  for (int fileNumber : m_SceneBackupsMade) DeleteDataFile(m_Staging.Resolve(SceneBackupName(fileNumber)));
  m_SceneBackupsMade.clear();
}

// Everything a load may have changed goes back: the files it wrote aside are dropped, and the
// library memory, the setup images (from the backups taken before the load) and the scene
// files (from the scene backups) are put back.
void CSystemFileLoader::RestoreAfterFailure() {
  // The staged files go first, so that none of them can take the place of a scene file that is put
  // back below.
  m_Staging.Discard();
  m_Host.HandOverImages([&] { m_Files.RestoreLibraryMemory(); });
  m_Files.LoadBackupImages(1);
  m_Host.ResetTransientState(kTransientResetAfterLoad);
  m_Files.RestoreSceneFileBackups();
  // Rebuilt after the memory, the images and the scene files are back, so that the map describes
  // the restored state.
  m_Files.RebuildSceneFileMap();
  // Nothing of the load stays: the completion marks nothing changed, and the console is not
  // asked to take the file's setup (the engine flags the merge set aside among it).
  m_Files.ClearLoadedBlocks();
}

// ---- Format check --------------------------------------------------------------------------

int CSystemFileLoader::CheckFormat(const std::filesystem::path& path, MainHeader& header) {
  // Uses a descriptor of its own, because the check reads on through the file; LoadBody opens the
  // file again and starts from the top.
  OpenFile file(path);
  if (file.fd < 0) return -1;
  if (!ReadAt(file.fd, header.data(), header.size())) return -2;
  CSystemFileCheck check(m_Context);
  const int result = check.Check(header, file.fd);
  // UpdateCancelState counts down from this number, so the check has to run before the blocks are
  // read.
  m_nSceneBlocksLeft = int32_t(check.GetSceneCount());
  if (result == kResultAborted) return kResultAborted;
  return result == 0 ? 0 : -3;
}

// ---- Load ----------------------------------------------------------------------------------

int CSystemFileLoader::Load(const std::filesystem::path& path) {
  m_szPath = path.string();
  // Tells the endings below whether blocks may have replaced anything: if not, dropping the scene
  // backups is enough after a failed read.
  bool inBlockLoop = false;
  int result = LoadBody(path, inBlockLoop);
  bool applied = false;
  switch (result) {
    case kResultDone:
    // A cancelled load is applied as well, since the blocks read before the cancel are kept apart
    // from the scene range. The result stays kResultCanceled unless Apply reports something else.
    case kResultCanceled:
      if (const int outcome = Apply(); outcome != kResultDone) result = outcome;
      else applied = true;
      // A link error during the apply step stops a load of blocks; a file of its header
      // alone ends as the success it is.
      if (result == kResultDone && inBlockLoop && Aborted()) result = kResultAborted;
      break;
    case kResultReadFailed:
      // A cut or damaged file: what the blocks before the failure replaced goes back.
      if (inBlockLoop) RestoreAfterFailure();
      else DropSceneBackups();
      break;
    case kResultAborted:
      RestoreAfterFailure();
      break;
    default:
      // Refused (by the format check above all) before a block was read.
      DropSceneBackups();
      break;
  }
  // The MIDI busy mark the constructor set ends on every way but a whole apply (which ends it
  // itself, or leaves it to the view when the file brought a MIDI table), and after any
  // restore: the backups it restores from were saved while the mark was set.
  if (!applied) m_Files.SetMidiBusy(0);
  // Inside, a short read is kept apart because it ends the load before the block loop and needs no
  // restore. The caller sees both as a failed read.
  return result == kResultShortRead ? kResultReadFailed : result;
}

int CSystemFileLoader::LoadBody(const std::filesystem::path& path, bool& inBlockLoop) {
  // Taken from the live setup before the load can replace it.
  m_Host.SetLoadedLastCue((m_Files.Images().consoleSetup[0][CS_CUE_MODE] & kLastCueBit) ? 1 : 0);
  m_bCancelAllowed = 0;
  m_byLoadedParts = 0;
  // Reset for each load; a mark left over from an earlier one would keep its destination from
  // being blanked.
  m_bPrepared.fill(false);
  SetCancelAllowed(int(kProgressButtonHidden));
  SetProgress(0);
  PostText(kProgressTextStart);

  if (!FileExists(path)) return kResultNotFound;
  {
    OpenFile file(path);
    if (file.fd < 0) return kResultCannotOpen;
    if (!ReadAt(file.fd, m_Header.data(), m_Header.size())) return kResultShortRead;
  }
  // Comes before the backups, so a file with a wrong header is refused without touching anything.
  if (CSystemFileCheck::CheckHeader(m_Header) != kHeaderValid) return kResultIllegalFormat;
  // A failed backup ends the load here, before anything is replaced, because there would be
  // nothing to restore from.
  switch (BackupBeforeLoad()) {
    case 0: break;
    case 1: return kResultShortRead;
    default: return kResultBackupAborted;
  }
  PostText(kProgressTextCheck);
  // The backups can take a while, and the file may have gone since the first test.
  if (!FileExists(path)) return kResultNotFound;
  Trace("Start Format Check(FileName : %s)", m_szPath.c_str());
  if (CheckFormat(path, m_Header) != 0) return kResultIllegalFormat;
  Trace("End Format Check");
  Trace("Start File Load(FileName : %s)", m_szPath.c_str());

  OpenFile file(path);
  if (file.fd < 0) return kResultCannotOpen;
  struct stat st {};
  if (fstat(file.fd, &st) != 0) return kResultCannotOpen;
  const uint64_t fileSize = uint64_t(st.st_size);
  Trace("Reading VX4E File MainHeader from (FileName : %s)", m_szPath.c_str());
  // Read again through the new descriptor, which then stands at the first block.
  if (!ReadAt(file.fd, m_Header.data(), m_Header.size())) return kResultShortRead;
  m_nPosition = kMainHeaderSize;
  // Needs the header just read, as the ranges are worked out from its pairs and flags.
  MarkChangedAreas();

  // A file of its header alone has no block to set off the blanking, so it is done here for all
  // kinds. The ranges the header names then end up blank, apart from the built-in and attribute 3
  // entries.
  if (m_nPosition == fileSize) {
    for (int kind = 0; kind < kKindCount; ++kind) PrepareDestination(kind);
    return kResultDone;
  }
  if (m_nPosition > fileSize) return kResultShortRead;
  // Scenes are blanked before the loop, whichever block comes first; the libraries wait for the
  // first block that is not a scene.
  PrepareDestination(kKindScene);
  // From here on a failed read needs the full restore.
  inBlockLoop = true;
  const int result = ReadBlocks(file.fd, fileSize);
  if (result != kResultDone) return result;
  Trace("Complete Reading VX4E File (FileName : %s)", m_szPath.c_str());
  return kResultDone;
}

int CSystemFileLoader::ReadBlocks(int fd, uint64_t fileSize) {
  const uint8_t version = m_Header[kOffFormatVersion];
  BlockHeader block{};
  for (;;) {
    // The descriptor's position is the true one. Setting m_nPosition from it for each block keeps
    // errors in the estimate from adding up.
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0) return kResultReadFailed;
    if (uint64_t(at) >= fileSize) return kResultDone;
    // Asked between blocks only, so a cancel does not leave a block half read.
    if (CheckCancel()) {
      CancelSceneRange(ComputeLoadRange(m_Header, m_Options, kKindScene));
      return kResultCanceled;
    }
    if (Aborted()) return kResultAborted;
    m_nPosition = uint64_t(at) + kBlockHeaderSize;
    Trace("Reading VX4E File Common Header from (FileName : %s)", m_szPath.c_str());
    if (!ReadAt(fd, block.data(), block.size())) return kResultReadFailed;
    // A tag that matches no kind leaves kKindCount, which ReadBlock turns into a read failure.
    int kind = 0;
    while (kind < kKindCount && std::memcmp(block.data() + kOffBlockTag, kKinds[kind].tag, kTagLength) != 0) ++kind;
    const uint16_t item = IsNumberedKind(kind) ? ReadLe16(block.data() + kOffBlockItem) : 0;
    if (kind < kKindCount) {
      PostText(plat::WPARAM(kind), kind == kKindScene ? plat::LPARAM(item) : kNoSceneNumber);
      UpdateCancelState(kind);
      // Asked again before the blanking, so that an abort already noticed does not clear more
      // data.
      if (Aborted()) return kResultAborted;
      // Must come before ReadBlock: blanking afterwards would wipe the item just stored.
      PrepareDestination(kind);
      AdvanceEstimate(kind, version, fileSize);
    }
    if (Aborted()) return kResultAborted;
    // Every reader failure, an abort seen inside one included, is a read failure of the file.
    if (ReadBlock(fd, kind, item, version) != 0) return kResultReadFailed;
  }
}

// ---- Readers ---------------------------------------------------------------------------------

int CSystemFileLoader::Failure() const { return Aborted() ? kResultAborted : kResultReadFailed; }

bool CSystemFileLoader::ReadExactly(int fd, uint8_t* destination, size_t length) {
  return fd >= 0 && ReadAt(fd, destination, length);
}

int CSystemFileLoader::ReadBlock(int fd, int kind, uint16_t item, uint8_t version) {
  // Kind and version index the size tables in the readers, so both are bounded here.
  if (kind < 0 || kind >= kKindCount || version >= kFormatVersionCount) return kResultReadFailed;
  if (!IsNumberedKind(kind)) {
    // A part that is not wanted is still read, because the next block header follows straight
    // after it.
    const bool enabled = IsPartSelected(m_Options, kind);
    return kind == kKindSetup ? ReadSetupBlock(fd, enabled, version) : ReadWholeBlock(fd, kind, enabled, version);
  }
  const uint16_t destination = DestinationOf(m_Options, kind, item);
  if (kind == kKindScene) return ReadSceneBlock(fd, destination, version);
  if (kind <= kKindName) return ReadIndexedLibraryBlock(fd, kind, destination, version);
  return ReadLibraryRecordBlock(fd, kind, destination, version);
}

int CSystemFileLoader::ReadSceneBlock(int fd, uint16_t destination, uint8_t version) {
  if (fd < 0) return kResultReadFailed;
  uint8_t* data = m_ItemBuffer.data();
  const size_t blockData = kKinds[kKindScene].dataSize[version];
  // An item without a valid destination is read past as a whole, record and data, so that the next
  // header is found.
  if (!kKinds[kKindScene].writerBounds.Contains(destination)) return ReadExactly(fd, data, blockData) ? 0 : Failure();
  Trace(kReadTrace[kKindScene], destination);
  uint8_t fileRecord[kSceneRecordSize];
  if (!ReadExactly(fd, fileRecord, sizeof fileRecord)) return Failure();
  std::memset(data, 0, m_ItemBuffer.size());
  if (!ReadExactly(fd, data, kSceneDataSize)) return Failure();
  // Record and data have both been read by now, so returning 0 skips the item and leaves the file
  // at the next block.
  if (!IsTakenFileAttribute(fileRecord[kFileAttributeAt]) ||
      IsKeptDestination(DestinationAttribute(kKindScene, destination))) {
    return 0;
  }
  uint8_t record[kSceneDirectoryRecordSize];
  FromFileRecord(kSceneRecordLayout, fileRecord, record);

  DataStoreEnvironment& env = m_Files.Environment();
  env.CheckRecord(CheckedRecord::SceneSlow, data, destination);
  env.CheckRecord(CheckedRecord::SceneQuick, data, destination);
  env.CheckRecord(CheckedRecord::SceneNormal, data, destination);
  ConvertSceneImage(data, version);
  // Comes after the checks and the conversion, since both may change bytes that the sums cover.
  RefreshTrailerChecksums(data, TrailerKind::Scene, ChecksumOrder::HighFirst);

  // The scene gets a new file number, so its data does not overwrite a scene file in use. Running
  // out of numbers ends the load as a failure.
  const int fileNumber = m_Files.AllocSceneFileNumber();
  if (fileNumber < 0) return Failure();
  if (!m_Staging.Write(SceneFileName(fileNumber), data, kSceneDataSize)) {
    // No directory entry refers to the number yet, so it has to be given back here.
    m_Files.FreeSceneFileNumber(fileNumber);
    return Failure();
  }
  WriteLe16(record + kSceneDirFileNumberAt, uint16_t(fileNumber));
  const TrailerBlock& scene = TrailerBlockOf(TrailerKind::Scene);
  // The directory holds a copy of each section's sum. The sum stands two bytes after the section's
  // tag, high byte first in the data, and goes low byte first into the record, section s at offset
  // 2 * s.
  for (size_t s = 0; s < scene.sections.size(); ++s) {
    const uint16_t sum = ReadStoredChecksum(data + scene.sections[s].tagOffset + 2, ChecksumOrder::HighFirst);
    WriteLe16(record + kSceneDirSumsAt + 2 * s, sum);
  }
  // Entered only after the file is written, so that an entry does not name a file that was not
  // made.
  m_Files.SetSceneDirectoryEntry(record, destination);
  env.CheckRecord(CheckedRecord::SceneDirectory, m_Files.SceneDirectoryRecord(destination), destination);
  return 0;
}

int CSystemFileLoader::ReadIndexedLibraryBlock(int fd, int kind, uint16_t destination, uint8_t version) {
  if (fd < 0) return kResultReadFailed;
  const int library = kind - kKindUnit;
  // The block is an item record followed by the library data; what is left of its size is the
  // data.
  const size_t fileRecordSize = kKinds[kind].dataSize[version] - kItemRecordSize;
  uint8_t* data = m_ItemBuffer.data();
  if (!kKinds[kind].writerBounds.Contains(destination)) {
    return ReadExactly(fd, data, kKinds[kind].dataSize[version]) ? 0 : Failure();
  }
  Trace(kReadTrace[kind], destination);
  uint8_t itemRecord[kItemRecordSize];
  if (!ReadExactly(fd, itemRecord, sizeof itemRecord)) return Failure();
  // An older, shorter record then ends in zeros instead of bytes from the block before.
  std::memset(data, 0, m_ItemBuffer.size());
  if (!ReadExactly(fd, data, fileRecordSize)) return Failure();
  if (!IsTakenFileAttribute(itemRecord[kFileAttributeAt]) ||
      IsKeptDestination(DestinationAttribute(kind, destination))) {
    return 0;
  }
  uint8_t entry[kLibraryIndexEntrySize];
  FromFileRecord(kItemRecordLayout, itemRecord, entry);

  const size_t size = kLibraryDataSizes[library];
  if (kind == kKindUnit) {
    // The check comes after the conversion, which builds what older records lack.
    ConvertUnitRecord(data, version);
    m_Files.Environment().CheckRecord(CheckedRecord::Unit, data, destination);
    // A unit record has two sections, each with its own sum two bytes after its tag, so both are
    // stored anew after the check.
    StoreChecksum(data + kUnitPortSection.tagOffset + 2, SectionChecksum(data, kUnitPortSection), ChecksumOrder::HighFirst);
    StoreChecksum(data + kUnitNameSection.tagOffset + 2, SectionChecksum(data, kUnitNameSection), ChecksumOrder::HighFirst);
  } else {
    m_Files.Environment().CheckRecord(kRecordCheckOf[kind], data, destination);
    // The sum covers everything but the last four bytes and goes into the last two. For a record
    // of 100 bytes it is taken over bytes 0 to 95 and stored at 98 and 99.
    StoreChecksum(data + size - 2, BlockChecksum(data, size - 4), ChecksumOrder::HighFirst);
  }
  // Index entry and data go in under one hold of the locks, so a thread that takes them does not
  // find a new entry with old data.
  m_Host.HandOverImages([&] {
    m_Files.SetLibraryIndexEntry(entry, library, destination);
    m_Files.SetLibraryDataRecord(data, library, destination);
  });
  return 0;
}

// These kinds have a single record that carries its own attribute, so one read takes the whole
// block before the destination is looked at.
int CSystemFileLoader::ReadLibraryRecordBlock(int fd, int kind, uint16_t destination, uint8_t version) {
  if (fd < 0) return kResultReadFailed;
  const RecordLayout& layout = LibraryRecordLayout(kind);
  uint8_t* fileRecord = m_ItemBuffer.data();
  if (!ReadExactly(fd, fileRecord, layout.fileSize)) return Failure();
  if (!kKinds[kind].writerBounds.Contains(destination)) return 0;
  Trace(kReadTrace[kind], destination);
  if (!IsTakenFileAttribute(fileRecord[kFileAttributeAt]) ||
      IsKeptDestination(DestinationAttribute(kind, destination))) {
    return 0;
  }
  uint8_t* record = kRecordRegionOf[kind - kKindInputView]->Record(m_Files.LibraryMemory(), destination);
  // The memory size of each of these layouts must fit in here; a larger record needs a larger
  // buffer.
  uint8_t scratch[256];
  FromFileRecord(layout, fileRecord, scratch);
  std::memset(scratch + kLibraryFillerAt, ' ', kLibraryFillerSize);
  if (kind == kKindInputView) ConvertInputChannelRecord(scratch, fileRecord, version);
  // Checked and converted before it goes in: a check may tell the view, which must not wait
  // for the lock the copy holds.
  m_Files.Environment().CheckRecord(kRecordCheckOf[kind], scratch, destination);
  if (kind == kKindOutputView) ConvertOutputChannelRecord(scratch, version);
  m_Host.HandOverImages([&] { std::memcpy(record, scratch, layout.memorySize); });
  return 0;
}

// Reads the run of sub-blocks that makes up one setup block. Every sub-block after the first has a
// header of its own, while the first one's was already read by ReadBlocks.
int CSystemFileLoader::ReadSetupBlock(int fd, bool enabled, uint8_t version) {
  if (fd < 0) return kResultReadFailed;
  const int count = SetupListLength(version);
  bool complete = true;
  for (int position = 0; position < count; ++position) {
    const SetupSubBlockInfo* sub = SetupSubBlockAt(version, position);
    if (position > 0) {
      BlockHeader header{};
      // Remembered so that a header belonging to the next block can be given back to ReadBlocks.
      const off_t at = lseek(fd, 0, SEEK_CUR);
      const bool read = ReadExactly(fd, header.data(), header.size());
      const bool matches = read && std::memcmp(header.data() + kOffBlockTag, kKinds[kKindSetup].tag, kTagLength) == 0 &&
                           std::memcmp(header.data() + kOffBlockSubTag, sub->subTag, kTagLength) == 0;
      if (!matches) {
        // A sub-block with a save area must be there, so a wrong or missing header fails the load.
        if (sub->area != kNoArea) return Failure();
        // The reserved sub-blocks may be missing: the run ends and the next block follows.
        if (at < 0 || lseek(fd, at, SEEK_SET) < 0) return Failure();
        complete = false;
        break;
      }
    }
    // The slot is the entry's index in kSetupSubBlocks, so the lookup must return a pointer into
    // that table.
    const int slot = int(sub - kSetupSubBlocks.data());
    if (!ReadExactly(fd, m_FileSetupArea[slot].data(), sub->size[version])) return Failure();
    // The first header is already in m_nPosition from ReadBlocks; the later ones are added here.
    m_nPosition += sub->size[version] + (position > 0 ? kBlockHeaderSize : 0);
  }
  // The data is in the file area by now even when the part is not wanted. The bits in
  // m_byLoadedParts are what tell that it counts.
  if (!enabled) return 0;
  m_byLoadedParts |= kPartSetup;
  if (version >= 1) m_byLoadedParts |= kPartTracking;
  // A run that ended early at a missing reserved sub-block does not count as having brought the
  // switch blocks.
  if (version >= 3 && complete) m_byLoadedParts |= kPartSwitchBlocks;
  return 0;
}

int CSystemFileLoader::ReadWholeBlock(int fd, int kind, bool enabled, uint8_t version) {
  if (fd < 0) return kResultReadFailed;
  Trace(kind == kKindTc ? "Reading TC Event." : "Reading Midi Program.");
  const size_t size = kKinds[kind].dataSize[version];
  std::memset(m_ItemBuffer.data(), 0, m_ItemBuffer.size());
  if (!ReadExactly(fd, m_ItemBuffer.data(), size)) return Failure();
  // Unlike the setup, a TC or MIDI block that is not wanted stays out of the file area.
  if (!enabled) return 0;
  const int slot = kind == kKindTc ? kSlotTc : kSlotMidi;
  std::memcpy(m_FileSetupArea[slot].data(), m_ItemBuffer.data(), size);
  m_byLoadedParts |= kind == kKindTc ? kPartTc : kPartMidi;
  return 0;
}

// ---- Worker thread -----------------------------------------------------------------------------

bool CSystemFileLoadThread::Start(std::unique_ptr<CSystemFileLoader> loader, std::filesystem::path path,
                                  plat::HWND view) {
  if (!loader) return false;
  // Set before the thread starts, so the result reads as aborted until Load has returned, and also
  // if the thread does not start.
  m_nResult.store(kResultAborted);
  // A closure holding a unique_ptr could not be copied; the shared pointer allows that and keeps
  // the loader alive while the job exists.
  std::shared_ptr<CSystemFileLoader> job(std::move(loader));
  // The job stores its result through this, so the thread object must outlive it.
  return m_thread.Start([this, job, path = std::move(path), view] {
    const int result = job->Load(path);
    // Stored before the message is posted, so a view that reacts to the message finds the final
    // result.
    m_nResult.store(result);
    plat::PostMessage(view, WMU_FILE_LOAD_COMPLETE, 0, result);
  });
}
