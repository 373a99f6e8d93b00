/*
 * Resolves a bound source kind and index into the characters to draw and the mask they are ANDed
 * with. The image pointers and the port address rule are installed from outside and kept as module
 * state, which each lookup reads afresh. ResolveTextSourceText enters through Resolve, which
 * passes the two patch-aware input kinds to ResolveInput and finds the plainly stored kinds in a
 * table. A result is a pointer with a fixed length, never a terminated string.
 */
#include "controls/text/text_source.h"
#include "data/maps/setup_addresses.h"

#include "data/io/port_lists.h"
#include "data/io/port_names.h"
#include "data/io/unit_types.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Only the first byte of a stored input name is compared with this marker.
constexpr uint8_t kNameUnset = 0xAB;
constexpr uint8_t kDcaAutomatic = 0xA8;
constexpr uint8_t kUnitNameModeBit = 0x02;
constexpr uint8_t kAllGlyphs = 0xFF;
constexpr uint8_t kLowGlyphs = 0x7F;

constexpr char kNoPortName[] = "----";
constexpr char kAutoDcaName[] = "--AUTO--";

// Names drawn as they are stored.
struct StoredName {
  uint16_t kind;
  int base;
  int size;
  int count;
};
// A name lies at base + size * index. Kinds that need a marker or patch check are handled before
// this table is searched.
constexpr StoredName kStoredNames[] = {
    {TEXTSRC_IN_SHORT_ONLY, NAME_INPUT_SHORT_FIRST, NAME_SHORT_SIZE, INPUT_CHANNELS},
    {TEXTSRC_IN_LONG_ONLY, NAME_INPUT_LONG_FIRST, NAME_LONG_SIZE, INPUT_CHANNELS},
    {TEXTSRC_OUT_SHORT, NAME_OUTPUT_SHORT_FIRST, NAME_SHORT_SIZE, OUTPUT_CHANNELS},
    {TEXTSRC_OUT_LONG, NAME_OUTPUT_LONG_FIRST, NAME_LONG_SIZE, OUTPUT_CHANNELS},
};

TextSourceImages gImages;

// The quotient picks the unit's block and the remainder the name inside it. The side makes no
// difference under this rule.
int PlainPortToUnitAddress(int port, int /*side*/) {
  return INPUT_PORT_NAMES_FIRST + PORT_NAME_BLOCK_SIZE * (port / PORTS_PER_UNIT) + PORT_NAME_SIZE * (port % PORTS_PER_UNIT);
}

PortToUnitAddressFn gPortToUnitAddress = PlainPortToUnitAddress;

const char* NameAt(int address) { return reinterpret_cast<const char*>(gImages.name + address); }

// Copies no characters: the caller's pointer is redirected to storage owned by the images or by a
// constant here.
uint8_t Replace(const char*& text, int& length, const char* with, int withLength, uint8_t mask) {
  text = with;
  length = withLength;
  return mask;
}

// Outside unit-name mode the channel's own name wins and the patched port is the fallback; in that
// mode the port is tried first. A port name has the short size even when the long kind was asked
// for.
uint8_t ResolveInput(uint16_t kind, int i, const char*& text, int& length) {
  const bool isLong = kind == TEXTSRC_IN_LONG;
  const int size = isLong ? NAME_LONG_SIZE : NAME_SHORT_SIZE;
  const int address = isLong ? NAME_INPUT_LONG_FIRST + NAME_LONG_SIZE * i : NAME_INPUT_SHORT_FIRST + NAME_SHORT_SIZE * i;
  const bool nameSet = gImages.name[address] != kNameUnset;
  const bool unitNameMode = gImages.consoleSetupA && (gImages.consoleSetupA[CS_NAME_MODE] & kUnitNameModeBit);
  if (!unitNameMode && nameSet) return Replace(text, length, NameAt(address), size, kAllGlyphs);
  if (gImages.patch && gImages.unit) {
    // Patch words are stored high byte first: 0x01 0x3F gives port 319, while 0x01 0x40 gives 320
    // and falls through to the texts below.
    const uint8_t* word = gImages.patch + PATCH_INPUT_SOURCES + 2 * i;
    const int port = (word[0] << 8) | word[1];
    if (port < INPUT_UNIT_PORTS) {   // patch words of 320 and above name no port
      return Replace(text, length, reinterpret_cast<const char*>(gImages.unit + gPortToUnitAddress(port, -1)), NAME_SHORT_SIZE,
                     kLowGlyphs);
    }
  }
  if (!nameSet) return Replace(text, length, kNoPortName, NAME_SHORT_SIZE, kLowGlyphs);
  // Reached only in unit-name mode, when the channel has a name but no port name could be read.
  return Replace(text, length, NameAt(address), size, kLowGlyphs);
}

}  // namespace

void SetTextSourceImages(const TextSourceImages& images) { gImages = images; }

const TextSourceImages& GetTextSourceImages() { return gImages; }

void SetPortToUnitAddress(PortToUnitAddressFn fn) { gPortToUnitAddress = fn ? fn : PlainPortToUnitAddress; }

namespace {

uint8_t Resolve(uint16_t kind, uint8_t index, const char*& text, int& length) {
  // Tested before the images, because this kind works on the caller's own text and needs none of
  // them.
  if (kind == TEXTSRC_LOW_GLYPHS) return kLowGlyphs;
  // Without the images, or for an index the console does not have, the own text stands.
  if (!gImages.name) return kAllGlyphs;
  switch (kind) {
    case TEXTSRC_IN_SHORT:
    case TEXTSRC_IN_LONG:
      return index < INPUT_CHANNELS ? ResolveInput(kind, index, text, length) : kAllGlyphs;
    case TEXTSRC_DCA_NAME: {
      if (index >= DCA_GROUPS) return kAllGlyphs;
      const int address = NAME_DCA_FIRST + NAME_LONG_SIZE * index;
      if (gImages.name[address] == kDcaAutomatic) return Replace(text, length, kAutoDcaName, NAME_LONG_SIZE, kAllGlyphs);
      return Replace(text, length, NameAt(address), NAME_LONG_SIZE, kAllGlyphs);
    }
    default:
      break;
  }
  // Kinds are compared whole, so a combination such as 16 | 32 = 48 matches no entry and leaves
  // the own text.
  for (const StoredName& n : kStoredNames) {
    if (n.kind == kind) {
      return index < n.count ? Replace(text, length, NameAt(n.base + n.size * index), n.size, kAllGlyphs) : kAllGlyphs;
    }
  }
  return kAllGlyphs;
}

}  // namespace

uint8_t ResolveTextSourceText(uint16_t kind, uint8_t index, const char*& text, int& length) {
  if (!gImages.lock) return Resolve(kind, index, text, length);
  std::lock_guard guard(*gImages.lock);
  const char* resolved = text;
  int n = length;
  const uint8_t mask = Resolve(kind, index, resolved, n);
  // An unchanged pointer means the own text was kept; it does not belong to the images and needs
  // no copy.
  if (resolved == text) return mask;
  // The images may change once the lock is gone: the caller draws a copy.
  thread_local char copy[NAME_LONG_SIZE];
  // The clamp keeps the copy inside its buffer. The next locked lookup on the same thread
  // overwrites that buffer, so a caller must finish with one text before resolving another.
  length = std::clamp(n, 0, NAME_LONG_SIZE);
  std::memcpy(copy, resolved, static_cast<size_t>(length));
  text = copy;
  return mask;
}
