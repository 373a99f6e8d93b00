#pragma once
// The trailer that closes every checksummed console block or block section: a two-letter
// ASCII tag followed by the 16-bit checksum of the section's bytes before the tag.
#include <cstddef>
#include <cstdint>
#include <span>

// Writers store the checksum in one of two byte orders. Each writer keeps its own order on
// purpose: the builders, the range checks, the whole-system loader, the global paste and the
// unit library store write high byte first; the backups, the scene-slot store, the patch and
// name library stores and the simulation write low byte first. Nothing on the PC compares a
// stored checksum; only the console does.
enum class ChecksumOrder { HighFirst, LowFirst };

// The little-endian 32-bit words of the first length / 4 words XORed, then the two 16-bit
// halves XORed. A remainder of 1 to 3 bytes is ignored.
uint16_t BlockChecksum(const uint8_t* bytes, size_t length);

void StoreChecksum(uint8_t* at, uint16_t sum, ChecksumOrder order);
uint16_t ReadStoredChecksum(const uint8_t* at, ChecksumOrder order);

constexpr size_t kTrailerSize = 4;

// One checksummed section of a block: its bytes run from `start` up to the tag.
struct TrailerSection {
  size_t start;
  size_t tagOffset;
  char tag[3];
  // The Common Setup counts bytes 34-37 and 39 as zero.
  bool commonSetupRule = false;
};

// Every block kind that carries trailers, with its size and sections.
enum class TrailerKind {
  UnitRecord,
  PatchRecord,
  NameRecord,
  Scene,
  CommonSetup,
  ConsoleSetup,
  EngineSetup,
  TcEventList,
  MidiTable,
  Tracking,
};

struct TrailerBlock {
  TrailerKind kind;
  size_t size;
  std::span<const TrailerSection> sections;
};

const TrailerBlock& TrailerBlockOf(TrailerKind kind);

// The section's checksum as it should be stored (with the Common Setup rule applied).
uint16_t SectionChecksum(const uint8_t* block, const TrailerSection& section);
// Puts the tag and the section's checksum.
void WriteTrailer(uint8_t* block, const TrailerSection& section, ChecksumOrder order);
// Recomputes the checksum only; the tag is left as it is.
void RefreshTrailerChecksum(uint8_t* block, const TrailerSection& section, ChecksumOrder order);

// All sections of a block kind.
void WriteTrailers(uint8_t* block, TrailerKind kind, ChecksumOrder order);
void RefreshTrailerChecksums(uint8_t* block, TrailerKind kind, ChecksumOrder order);

// The Common Setup checksum with its excluded bytes counted as zero.
uint16_t CommonSetupChecksum(const uint8_t* image);

// Sections that callers address one by one.
inline constexpr TrailerSection kUnitPortSection{0, 764, "UT"};
inline constexpr TrailerSection kUnitNameSection{768, 2972, "UN"};
inline constexpr TrailerSection kSceneSlowSection{0, 2684, "SL"};
inline constexpr TrailerSection kSceneQuickSection{2688, 10044, "QK"};
inline constexpr TrailerSection kSceneNormalSection{10048, 20476, "NR"};

// True when every section of the block has its tag and a checksum in either stored order.
bool HasValidTrailers(const uint8_t* block, TrailerKind kind);
