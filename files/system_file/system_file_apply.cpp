// Making a load permanent: the library files of every kind the load touched, the per-entry
// unit, patch and name files and the sample name files are written aside with the scene files
// the blocks gave, and all of them are put in place only when every one was written; then the
// scene backups go and the merged setup, TC and MIDI images are handed to the data store.
#include <cstring>
#include <span>
#include <vector>

#include "files/backups/data_files.h"
#include "files/system_file/system_file_loader.h"

using namespace sysfile;

namespace {

constexpr char kSampleLongFile[] = "Data\\Backup\\SampleL.dat";
constexpr char kSampleShortFile[] = "Data\\Backup\\SampleS.dat";

struct KindFile {
  int kind;
  LibraryFileId file;
};
// Written before progress 91, before 92, and after it.
constexpr KindFile kDirectoryFiles[] = {
    {kKindScene, LibraryFileId::SceneDirectory}, {kKindUnit, LibraryFileId::UnitIndex},
    {kKindPatch, LibraryFileId::PatchIndex},     {kKindName, LibraryFileId::NameIndex},
};
constexpr KindFile kLibraryFiles[] = {
    {kKindInputEq, LibraryFileId::InputEq},     {kKindOutputEq, LibraryFileId::OutputEq},
    {kKindInputComp, LibraryFileId::InputComp}, {kKindOutputComp, LibraryFileId::OutputComp},
    {kKindInputGate, LibraryFileId::Gate},      {kKindInputView, LibraryFileId::InputView},
    {kKindOutputView, LibraryFileId::OutputView},
};
constexpr KindFile kEffectFiles[] = {{kKindEffect, LibraryFileId::Effect}, {kKindGeq, LibraryFileId::Geq}};

uint8_t* LiveImage(const DataStoreImages& images, int slot) {
  switch (slot) {
    case kSlotCommon: return images.commonSetup;
    case kSlotConsoleA: return images.consoleSetup[0];
    case kSlotConsoleB: return images.consoleSetup[1];
    case kSlotEngineA: return images.engineSetup[0];
    case kSlotEngineB: return images.engineSetup[1];
    case kSlotSampleLong: return images.sampleLongNames;
    case kSlotSampleShort: return images.sampleShortNames;
    case kSlotTracking: return images.tracking;
    case kSlotTc: return images.tcEvent;
    case kSlotMidi: return images.midi;
    default: return nullptr;   // the reserved parts have no live image
  }
}

}  // namespace

bool CSystemFileLoader::KindPresent(int kind) const {
  const bool inFile = IsNumberedKind(kind) ? HeaderPair(m_Header, kind).first != kAbsent &&
                                                 HeaderPair(m_Header, kind).last != kAbsent
                                           : HeaderFlag(m_Header, kind) == kFlagIncluded;
  return inFile && ComputeLoadRange(m_Header, m_Options, kind).first != kAbsent;
}

void CSystemFileLoader::SnapshotSetup() {
  m_Host.HandOverImages([&] {
    for (int slot = 0; slot < kSetupSlotCount; ++slot) {
      const uint8_t* live = LiveImage(m_Files.Images(), slot);
      if (live) std::memcpy(m_CurrentCopy[slot].data(), live, m_CurrentCopy[slot].size());
      else std::fill(m_CurrentCopy[slot].begin(), m_CurrentCopy[slot].end(), 0);
    }
    std::memcpy(m_SceneCopy.data(), m_Files.Images().scene, m_SceneCopy.size());
  });
}

void CSystemFileLoader::StartWorkCopy() {
  for (int slot = 0; slot < kSetupSlotCount; ++slot) m_WorkCopy[slot] = m_CurrentCopy[slot];
}

void CSystemFileLoader::ApplySetupImages() {
  static constexpr int kSetupSlots[] = {kSlotCommon,     kSlotConsoleA,    kSlotEngineA, kSlotEngineB,
                                        kSlotSampleLong, kSlotSampleShort, kSlotTracking};
  m_Host.HandOverImages([&] {
    const auto put = [&](int slot) {
      std::memcpy(LiveImage(m_Files.Images(), slot), m_WorkCopy[slot].data(), m_WorkCopy[slot].size());
    };
    if (m_byLoadedParts & kPartSetup) {
      for (int slot : kSetupSlots) put(slot);
    }
    if (m_byLoadedParts & kPartTc) put(kSlotTc);
    if (m_byLoadedParts & kPartMidi) put(kSlotMidi);
  });
}

int CSystemFileLoader::Apply() {
  PostText(kProgressTextApply);
  m_Context.Post(WMU_FILE_PROGRESS_BUTTON, kProgressButtonHidden, 0);
  if (HeaderFlag(m_Header, kKindMidi) == kFlagNotIncluded) m_Files.SetMidiBusy(0);

  // The merge reads only the live images and the file's parts: it is done first, so that the
  // sample name files it yields are written with the others.
  SnapshotSetup();
  StartWorkCopy();
  MergeSetup();

  const auto writeKinds = [&](std::span<const KindFile> rows) {
    for (const KindFile& row : rows) {
      if (!KindPresent(row.kind)) continue;
      const std::vector<uint8_t> contents = m_Files.LibraryFileContents(row.file);
      if (!m_Staging.Write(LibraryFileRowOf(row.file).name, contents.data(), contents.size())) return false;
    }
    return true;
  };
  bool written = writeKinds(kDirectoryFiles);
  if (written) SetProgress(91);
  written = written && writeKinds(kLibraryFiles);
  if (written) SetProgress(92);
  written = written && writeKinds(kEffectFiles);

  // Every stored unit, patch and name entry gets its item file again, loaded or not; a
  // protected entry is read from its file at the next start like a stored one, so it gets its
  // file too.
  const auto hasFile = [&](int library, size_t e) {
    return IsStoredStatus(IndexRegionOf(library).Record(m_Files.LibraryMemory(), e)[kLibraryStatusAt]);
  };
  int total = 0;
  for (int library = 0; library < kIndexedLibraryKinds; ++library) {
    for (size_t e = 0; e < kIndexedLibraryEntries; ++e) total += hasFile(library, e);
  }
  int k = 0;
  for (int library = 0; written && library < kIndexedLibraryKinds; ++library) {
    for (size_t e = 0; written && e < kIndexedLibraryEntries; ++e) {
      if (!hasFile(library, e)) continue;
      SetProgress(92 + int(0.04 * uint8_t(PercentOf(uint64_t(++k), uint64_t(total)))));
      const std::string name = NumberedName(LibraryDataFileFormat(library), int(e));
      const LibraryRegion& data = DataRegionOf(library);
      written = m_Staging.Write(name, data.Record(m_Files.LibraryMemory(), e), data.recordSize);
      if (written) Trace("[VX4ELibbTableAllWrite]Library Table Write(FileName : %s)", name.c_str());
    }
  }
  if (written && (m_byLoadedParts & kPartSetup)) {
    written = m_Staging.Write(kSampleLongFile, m_WorkCopy[kSlotSampleLong].data(), m_WorkCopy[kSlotSampleLong].size()) &&
              m_Staging.Write(kSampleShortFile, m_WorkCopy[kSlotSampleShort].data(), m_WorkCopy[kSlotSampleShort].size());
  }
  if (!written || !m_Staging.Commit()) {
    RestoreAfterFailure();
    return kResultWriteFailed;
  }

  const ItemRange scenes = HeaderPair(m_Header, kKindScene);
  if (scenes.first != kAbsent && scenes.last != kAbsent) DeleteSceneBackups();
  SetProgress(100);
  ApplySetupImages();
  return kResultDone;
}
