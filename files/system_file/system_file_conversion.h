#pragma once
// What changed between the whole-system file's format versions 0 to 5, and the conversions
// that bring an older file's items and setup parts to the current layout. Nothing changes
// for a version-5 file.
#include <cstdint>
#include <utility>

#include "files/system_file/system_file_loader.h"

namespace sysfile {

// Scene image (after its range checks): parameters that older versions lacked get defaults.
void ConvertSceneImage(uint8_t* scene, uint8_t version);
// Unit record (2976 bytes in memory): a version-0 record loses the port settings of card slots
// without the one card that had them; versions 0 and 1 get the names section built.
void ConvertUnitRecord(uint8_t* unit, uint8_t version);
// Input channel record in memory, with the file's record it was built from.
void ConvertInputChannelRecord(uint8_t* record, const uint8_t* fileRecord, uint8_t version);
void ConvertOutputChannelRecord(uint8_t* record, uint8_t version);

// Copies the parts that were read (`parts`: LoadedSetupParts) from `file` into `work`,
// converting those of versions 0 and 1; `liveMidi` is the running system's MIDI image.
void ConvertSetupFromFile(uint8_t version, uint8_t parts, SetupSlots& work, const SetupSlots& file,
                          const uint8_t* liveMidi);
// Display page numbers kept in the setup images, for versions 0 to 4.
void ConvertPageNumbers(uint8_t version, SetupSlots& work);
// A (function, page) pair of a version into the current version; (255, 255) when unknown.
std::pair<uint8_t, uint8_t> ConvertFunctionPage(uint8_t version, uint8_t function, uint8_t page);

}  // namespace sysfile
