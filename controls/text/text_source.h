#pragma once
// Texts bound to the console's names: each kind is one bit so that one refresh message can
// name several. The names are read from the data images at draw time.
#include <cstdint>

#include "platform/sys/sync.h"

constexpr uint16_t TEXTSRC_NONE = 0;
constexpr uint16_t TEXTSRC_IN_SHORT = 1;        // input name, or the name of its patched port
constexpr uint16_t TEXTSRC_IN_LONG = 2;
constexpr uint16_t TEXTSRC_IN_SHORT_ONLY = 4;   // input name as stored
constexpr uint16_t TEXTSRC_IN_LONG_ONLY = 8;
constexpr uint16_t TEXTSRC_OUT_SHORT = 16;
constexpr uint16_t TEXTSRC_OUT_LONG = 32;
constexpr uint16_t TEXTSRC_DCA_NAME = 64;       // DCA group name, or "--AUTO--"
constexpr uint16_t TEXTSRC_LOW_GLYPHS = 128;    // the own text with bit 7 of every character cleared

// The data images the bound texts come from. Until the program sets them (null images),
// bound texts show the control's own text.
struct TextSourceImages {
  const uint8_t* name = nullptr;            // Name area
  const uint8_t* unit = nullptr;            // Unit area (port names)
  const uint8_t* patch = nullptr;           // Patch area (input patch words)
  const uint8_t* consoleSetupA = nullptr;   // Console Setup of console A (unit-name mode)
  // Held while a name is read, when another thread writes the images; the name is then
  // copied out before the lock is let go.
  plat::CriticalSection* lock = nullptr;
};

void SetTextSourceImages(const TextSourceImages& images);
const TextSourceImages& GetTextSourceImages();

// Unit-area address of the 4-character name of input port 0-319; side -1 asks for the port as
// it is paired. The routing layer installs the card-aware rule; the plain rule assumes one
// name per port.
using PortToUnitAddressFn = int (*)(int port, int side);
void SetPortToUnitAddress(PortToUnitAddressFn fn);

// The text of a bound source: `text` and `length` are replaced when the source gives one;
// answers the mask that every character is ANDed with (0xFF or 0x7F).
uint8_t ResolveTextSourceText(uint16_t kind, uint8_t index, const char*& text, int& length);
