// Every library file: where its entries live in the library memory block, which entries the
// file holds, its record size, and the range checks of its entries.
#include <array>

#include "data/records/library_layout.h"

namespace {

using C = CheckedRecord;

// Rows follow the order of LibraryFileId because they are looked up by position. Entries below
// `first` are not in the file: InputEq holds 38 to 199, so 162 records, 10368 bytes at 64 each in
// the file and 6480 at 40 each in memory. Every file record is larger than its memory record, so
// the two sizes cannot be interchanged. The two view libraries are checked before a save-one but
// not on load.
constexpr std::array<LibraryFileRow, kLibraryFileCount> kRows{{
    {LibraryFileId::SceneDirectory, "Data\\Scene\\Scene.dat", &kSceneDirectoryRegion, 0, 999, 96, C::SceneDirectory, C::SceneDirectory},
    {LibraryFileId::InputEq, "Data\\Lib\\IEq.dat", &kInputEqRegion, 38, 199, 64, C::InputEq, C::InputEq},
    {LibraryFileId::OutputEq, "Data\\Lib\\OEq.dat", &kOutputEqRegion, 4, 99, 64, C::OutputEq, C::OutputEq},
    {LibraryFileId::InputComp, "Data\\Lib\\IComp.dat", &kInputCompRegion, 35, 99, 48, C::InputComp, C::InputComp},
    {LibraryFileId::OutputComp, "Data\\Lib\\OComp.dat", &kOutputCompRegion, 10, 99, 48, C::OutputComp, C::OutputComp},
    {LibraryFileId::Gate, "Data\\Lib\\IGate.dat", &kGateRegion, 5, 99, 48, C::Gate, C::Gate},
    {LibraryFileId::Effect, "Data\\Lib\\Effect.dat", &kEffectRegion, 81, 199, 80, C::Effect, C::Effect},
    {LibraryFileId::Geq, "Data\\Lib\\GEQ.dat", &kGeqRegion, 1, 99, 64, C::Geq, C::Geq},
    {LibraryFileId::InputView, "Data\\Lib\\IView.dat", &kInputViewRegion, 1, 199, 512, C::None, C::InputChannel},
    {LibraryFileId::OutputView, "Data\\Lib\\OView.dat", &kOutputViewRegion, 1, 99, 256, C::None, C::OutputChannel},
    {LibraryFileId::UnitIndex, "Data\\Unit\\Unit.dat", &kUnitIndexRegion, 0, 99, 24, C::None, C::None},
    {LibraryFileId::PatchIndex, "Data\\Patch\\Patch.dat", &kPatchIndexRegion, 0, 99, 24, C::None, C::None},
    {LibraryFileId::NameIndex, "Data\\Name\\Name.dat", &kNameIndexRegion, 0, 99, 24, C::None, C::None},
}};

// These three arrays share one index, the library kind: 0 unit, 1 patch, 2 name. Their order must
// stay the same.
constexpr std::array<const LibraryRegion*, kIndexedLibraryKinds> kIndexRegions{&kUnitIndexRegion, &kPatchIndexRegion, &kNameIndexRegion};
constexpr std::array<const LibraryRegion*, kIndexedLibraryKinds> kDataRegions{&kUnitDataRegion, &kPatchDataRegion, &kNameDataRegion};
// Each pattern takes one integer, padded to three digits: number 7 gives a name ending in .007.
constexpr std::array<const char*, kIndexedLibraryKinds> kDataFileFormats{"Data\\Unit\\Unit.%03d", "Data\\Patch\\Patch.%03d", "Data\\Name\\Name.%03d"};

// In the order of BuiltInLibrary.
constexpr std::array<LibraryFileId, kBuiltInLibraryCount> kBuiltInLibraryFiles{
    LibraryFileId::InputEq, LibraryFileId::OutputEq, LibraryFileId::InputComp, LibraryFileId::OutputComp, LibraryFileId::Gate,
    LibraryFileId::Effect,  LibraryFileId::Geq,      LibraryFileId::InputView, LibraryFileId::OutputView,
};

}  // namespace

// Turns a position in the shorter built-in list into a file id, which LibraryFileRowOf then
// accepts.
LibraryFileId LibraryFileOf(BuiltInLibrary library) { return kBuiltInLibraryFiles[size_t(library)]; }

// The id stored in the row is not compared with the one asked for, so a misplaced row would
// silently return another library's layout.
const LibraryFileRow& LibraryFileRowOf(LibraryFileId id) { return kRows[size_t(id)]; }
// The kind must be 0 to 2 here and in the two functions below; nothing checks it, and a negative
// value becomes a huge index.
const LibraryRegion& IndexRegionOf(int kind) { return *kIndexRegions[size_t(kind)]; }
const LibraryRegion& DataRegionOf(int kind) { return *kDataRegions[size_t(kind)]; }
const char* LibraryDataFileFormat(int kind) { return kDataFileFormats[size_t(kind)]; }
