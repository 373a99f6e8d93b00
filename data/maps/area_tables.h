#pragma once
// The four lookup tables of the data areas, indexed by area code: which image the code
// reads and writes, its size, and the data-change and bit-change messages that announce a
// change. A code without an image has AreaImageKind::None, size 0 and message 0.
#include <array>
#include <cstdint>

#include "data/link/link_message.h"

enum class AreaImageKind : uint8_t {
  None,
  Scene,
  Patch,
  Unit,
  Name,
  Meter,
  Fader,
  EngineSetupA,
  EngineSetupB,
  ConsoleSetupA,
  ConsoleSetupB,
  EngineStatusA,
  EngineStatusB,
  ConsoleStatus1,
  ConsoleStatus2,
  Tracking,
  TcEvent,
  Midi,
  CommonSetup,
};

extern const std::array<AreaImageKind, AREA_CODE_COUNT> AreaImageTable;
extern const std::array<uint16_t, AREA_CODE_COUNT> AreaSizeTable;
extern const std::array<plat::UINT, AREA_CODE_COUNT> AreaMessageTable;
extern const std::array<plat::UINT, AREA_CODE_COUNT> AreaBitMessageTable;
