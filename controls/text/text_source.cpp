#include "controls/text/text_source.h"
#include "data/maps/setup_addresses.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr int kInputCount = 112;
constexpr int kOutputCount = 76;
constexpr int kDcaCount = 12;
constexpr int kShortName = 4;
constexpr int kLongName = 8;
constexpr int kInputShortBase = 212;
constexpr int kInputLongBase = 1024;
constexpr int kOutputShortBase = 660;
constexpr int kOutputLongBase = 1920;
constexpr int kDcaBase = 20;
constexpr uint8_t kNameUnset = 0xAB;
constexpr uint8_t kDcaAutomatic = 0xA8;
constexpr int kInputPatchBase = 148;
constexpr int kPortCount = 320;               // patch words of 320 and above name no port
constexpr uint8_t kUnitNameModeBit = 0x02;
constexpr int kPortNameBase = 912;
constexpr int kPortsPerSlot = 32;
constexpr int kSlotStride = 128;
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
constexpr StoredName kStoredNames[] = {
    {TEXTSRC_IN_SHORT_ONLY, kInputShortBase, kShortName, kInputCount},
    {TEXTSRC_IN_LONG_ONLY, kInputLongBase, kLongName, kInputCount},
    {TEXTSRC_OUT_SHORT, kOutputShortBase, kShortName, kOutputCount},
    {TEXTSRC_OUT_LONG, kOutputLongBase, kLongName, kOutputCount},
};

TextSourceImages gImages;

int PlainPortToUnitAddress(int port, int /*side*/) {
  return kPortNameBase + kSlotStride * (port / kPortsPerSlot) + kShortName * (port % kPortsPerSlot);
}

PortToUnitAddressFn gPortToUnitAddress = PlainPortToUnitAddress;

const char* NameAt(int address) { return reinterpret_cast<const char*>(gImages.name + address); }

uint8_t Replace(const char*& text, int& length, const char* with, int withLength, uint8_t mask) {
  text = with;
  length = withLength;
  return mask;
}

uint8_t ResolveInput(uint16_t kind, int i, const char*& text, int& length) {
  const bool isLong = kind == TEXTSRC_IN_LONG;
  const int size = isLong ? kLongName : kShortName;
  const int address = isLong ? kInputLongBase + kLongName * i : kInputShortBase + kShortName * i;
  const bool nameSet = gImages.name[address] != kNameUnset;
  const bool unitNameMode = gImages.consoleSetupA && (gImages.consoleSetupA[CS_NAME_MODE] & kUnitNameModeBit);
  if (!unitNameMode && nameSet) return Replace(text, length, NameAt(address), size, kAllGlyphs);
  if (gImages.patch && gImages.unit) {
    const uint8_t* word = gImages.patch + kInputPatchBase + 2 * i;
    const int port = (word[0] << 8) | word[1];
    if (port < kPortCount) {
      return Replace(text, length, reinterpret_cast<const char*>(gImages.unit + gPortToUnitAddress(port, -1)), kShortName,
                     kLowGlyphs);
    }
  }
  if (!nameSet) return Replace(text, length, kNoPortName, kShortName, kLowGlyphs);
  return Replace(text, length, NameAt(address), size, kLowGlyphs);
}

}  // namespace

void SetTextSourceImages(const TextSourceImages& images) { gImages = images; }

const TextSourceImages& GetTextSourceImages() { return gImages; }

void SetPortToUnitAddress(PortToUnitAddressFn fn) { gPortToUnitAddress = fn ? fn : PlainPortToUnitAddress; }

namespace {

uint8_t Resolve(uint16_t kind, uint8_t index, const char*& text, int& length) {
  if (kind == TEXTSRC_LOW_GLYPHS) return kLowGlyphs;
  // Without the images, or for an index the console does not have, the own text stands.
  if (!gImages.name) return kAllGlyphs;
  switch (kind) {
    case TEXTSRC_IN_SHORT:
    case TEXTSRC_IN_LONG:
      return index < kInputCount ? ResolveInput(kind, index, text, length) : kAllGlyphs;
    case TEXTSRC_DCA_NAME: {
      if (index >= kDcaCount) return kAllGlyphs;
      const int address = kDcaBase + kLongName * index;
      if (gImages.name[address] == kDcaAutomatic) return Replace(text, length, kAutoDcaName, kLongName, kAllGlyphs);
      return Replace(text, length, NameAt(address), kLongName, kAllGlyphs);
    }
    default:
      break;
  }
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
  if (resolved == text) return mask;
  // The images may change once the lock is gone: the caller draws a copy.
  thread_local char copy[kLongName];
  length = std::clamp(n, 0, kLongName);
  std::memcpy(copy, resolved, static_cast<size_t>(length));
  text = copy;
  return mask;
}
