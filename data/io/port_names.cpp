/*
 * Resolves a port number to its unit, card slot and channel, and from these to the 4-character
 * name record in the Unit image. A unit's block holds 32 records: an analog card slot owns four, a
 * digital one eight, and both digital halves count from the start of the block. The reset
 * functions work out which records a card change leaves without a channel and blank them through
 * ClearUnitText, which writes to the store just where the text differs.
 */
#include "data/io/port_names.h"

#include <cstring>
#include <vector>

#include "data/io/io_images.h"
#include "data/io/port_lists.h"
#include "data/io/unit_model.h"

using namespace io;

namespace {

constexpr char kClearedChar = '-';
constexpr int kAnalogCardBytes = 16;    // four records
constexpr int kDigitalCardBytes = 32;   // eight records
constexpr int kCardsPerHalf = 4;

// Sends `length` cleared characters at `address` unless the image already holds them.
void ClearUnitText(int address, int length) {
  CSystemData* sd = Store();
  // A run that leaves the image is dropped whole, not shortened.
  if (!sd || address < 0 || length <= 0 || address + length > static_cast<int>(UNIT_IMAGE_SIZE)) return;
  const std::vector<uint8_t> cleared(static_cast<size_t>(length), kClearedChar);
  std::vector<uint8_t> held(cleared.size());
  sd->GetUnitStr(address, held.data(), length);
  if (held == cleared) return;
  sd->SetUnitStr(address, cleared.data(), length);
}

}  // namespace

// Index 13 in a digital high half gives slot 1 + 4 = 5, channel 5; in an analog unit it gives slot
// 3, channel 1. A type that is none of the four halves counts as analog.
void UnitPortCardSlot(int type, int l, int* slot, int* channel) {
  if (type == UNIT_RXZ3_OUT_LOW || type == UNIT_RXZ3_IN_LOW || type == UNIT_RXZ3_OUT_HIGH || type == UNIT_RXZ3_IN_HIGH) {
    *slot = (l >> 3) + (type == UNIT_RXZ3_OUT_HIGH || type == UNIT_RXZ3_IN_HIGH ? kCardsPerHalf : 0);
    *channel = l & 7;
  } else {
    *slot = l >> 2;
    *channel = l & 3;
  }
}

int GetPortCardType(int port) {
  if (port < 0 || port >= INPUT_UNIT_PORTS) return CARD_NONE;
  const int n = port / PORTS_PER_UNIT;
  const int engine = SelectedEngine();
  int t = GetInputUnitType(n);
  // Detection fills in where nothing is configured, first for the unit type and then for the card.
  if (t == UNIT_TYPE_NONE) t = GetUnitSlotState(n, engine);
  int c = 0, k = 0;
  UnitPortCardSlot(t, port % PORTS_PER_UNIT, &c, &k);
  int id = GetInputUnitCardType(n, c);
  if (id == CARD_NONE) id = GetUnitSlotInfo(n, c, engine);
  return id;
}

int IsPortInputB(int port) {
  if (port < 0 || port >= INPUT_UNIT_PORTS) return 0;
  const int n = port / PORTS_PER_UNIT, l = port % PORTS_PER_UNIT;
  const int byte = UnitByte(UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * n + (l >> 4));
  // Two bits per card slot, four slots to the byte: local ports 0, 1, 4, 5, 8, 9, 12 and 13 use
  // bits 0-7. The third and fourth port of a slot have no bit of their own and fall on a
  // neighbour's, so the result has meaning just for the first two.
  return (byte >> (((l & 15) >> 1) + (l & 1))) & 1;
}

int PortToUnitAddress(int port, int side) {
  const int id = GetPortCardType(port);
  if (id == CARD_NONE) return 0;
  const int n = port / PORTS_PER_UNIT;
  int index = port & 31;
  if (IsDualInputCard(id)) {
    // Dual-input cards store their records as 1A, 1B, 2A, 2B. Port 37 with input B is record 5 + 1
    // + 1 = 7 of unit 1, address 912 + 128 + 28 = 1068.
    index += port & 1;
    if (side == 1 || (side == -1 && IsPortInputB(port))) ++index;
  }
  return INPUT_PORT_NAMES_FIRST + PORT_NAME_BLOCK_SIZE * n + PORT_NAME_SIZE * index;
}

int OutputPortToUnitAddress(int port) {
  if (port < 0 || port >= OUTPUT_UNIT_PORTS) return 0;
  const int n = port / PORTS_PER_UNIT;
  // Goes by the configured unit and card alone, without the detected ones that GetPortCardType
  // falls back on.
  const int t = GetOutputUnitType(n);
  int c, k;
  if (t == UNIT_RW3 || t == UNIT_RW3 + 1) {
    c = (port >> 2) & 7;
    k = port & 3;
  } else if (t == UNIT_RXZ3_OUT_LOW || t == UNIT_RXZ3_OUT_HIGH) {
    c = ((port >> 3) & 3) + (t == UNIT_RXZ3_OUT_HIGH ? kCardsPerHalf : 0);
    k = port & 7;
  } else {
    return 0;
  }
  const int id = GetOutputUnitCardType(n, c);
  if (id == CARD_NONE) return 0;
  const int base = OUTPUT_PORT_NAMES_FIRST + PORT_NAME_BLOCK_SIZE * n;
  if (id == CARD_VNR4_DA) return base + kAnalogCardBytes * c + PORT_NAME_SIZE * k;
  // High-half slots 4-7 fold onto 0-3. Port 77 on such a unit is slot 5, channel 5 of unit 2: 2192
  // + 256 + 32 + 20 = 2500.
  return base + kDigitalCardBytes * (c % kCardsPerHalf) + PORT_NAME_SIZE * k;
}

int CardPortNameOffset(int slot, int c, int k) {
  if (!IsUnitSlot(slot) || !IsCardSlot(c)) return 0;
  const bool output = slot >= INPUT_UNIT_SLOTS;
  const int n = output ? slot - INPUT_UNIT_SLOTS : slot;
  const int base = (output ? OUTPUT_PORT_NAMES_FIRST : INPUT_PORT_NAMES_FIRST) + PORT_NAME_BLOCK_SIZE * n;
  int id = GetSlotCardType(slot, c);
  if (id == CARD_NONE) id = GetUnitSlotInfo(slot, c, SelectedEngine());
  if (CardFlags(id) & CARD_FLAG_ANALOG_UNIT) return base + kAnalogCardBytes * c + PORT_NAME_SIZE * k;
  return base + kDigitalCardBytes * (c % kCardsPerHalf) + PORT_NAME_SIZE * k;
}

int UnitNameOffset(int slot) { return UNIT_NAME_FIRST + UNIT_NAME_SIZE * slot; }

void ResetCardPortNames(int isOutput, int n, int c, int newCard) {
  if (!IsUnitOfSide(n, isOutput) || !IsCardSlot(c)) return;
  // The old card comes from the store, so this has to run before the new card is written there.
  const int old = UnitByte(UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * UnitSlot(n, isOutput) + c);
  if (old == CARD_NONE) return;
  const int oldFlags = CardFlags(old);
  int first = 0, records = 0;
  if (newCard == CARD_NONE) {
    records = (oldFlags & CARD_FLAG_ANALOG_UNIT) ? 4 : 8;
  } else if ((oldFlags & CARD_FLAG_EIGHT_CHANNELS) && (CardFlags(newCard) & CARD_FLAG_FOUR_CHANNELS)) {
    first = 4;
    records = 4;
  }
  if (records == 0) return;
  // Counted in 16-byte steps: digital slot 5 gives (5 % 4) * 2 = 2, or 32 bytes.
  const int position = (oldFlags & CARD_FLAG_DIGITAL_UNIT) ? (c % kCardsPerHalf) * 2 : c;
  const int base = (isOutput ? OUTPUT_PORT_NAMES_FIRST : INPUT_PORT_NAMES_FIRST) + PORT_NAME_BLOCK_SIZE * n;
  ClearUnitText(base + kAnalogCardBytes * position + PORT_NAME_SIZE * first, PORT_NAME_SIZE * records);
}

void ResetUnitSlotNames(int slot, int all) {
  if (!IsUnitSlot(slot)) return;
  const int isOutput = slot >= INPUT_UNIT_SLOTS;
  const int n = isOutput ? slot - INPUT_UNIT_SLOTS : slot;
  if (all) {
    ClearUnitText(UnitNameOffset(slot), UNIT_NAME_SIZE);
    ClearUnitText((isOutput ? OUTPUT_PORT_NAMES_FIRST : INPUT_PORT_NAMES_FIRST) + PORT_NAME_BLOCK_SIZE * n,
                  PORT_NAME_BLOCK_SIZE);
    return;
  }
  const int engine = SelectedEngine();
  const int st = GetUnitSlotState(slot, engine);
  if (!IsUnitType(st)) return;
  const bool analog = st <= UNIT_RW3 + 1;
  const int first = analog ? 0 : UnitFirstCardSlotTable[st];
  const int count = analog ? CARD_SLOTS_PER_UNIT : UnitCardSlotCountTable[st];
  const int sideFlag = isOutput ? CARD_FLAG_OUTPUT : CARD_FLAG_INPUT;
  for (int c = first; c < first + count; ++c) {
    // Detected card first, configured second, the reverse of CardPortNameOffset.
    int id = GetUnitSlotInfo(slot, c, engine);
    if (id == CARD_NONE) id = GetSlotCardType(slot, c);
    const int flags = CardFlags(id);
    // A card of the wrong kind, or for a digital unit of the wrong side, is passed on as
    // CARD_NONE, which clears its whole set of names.
    const bool counts = analog ? (flags & CARD_FLAG_ANALOG_UNIT) != 0
                               : (flags & sideFlag) && (flags & CARD_FLAG_DIGITAL_UNIT);
    ResetCardPortNames(isOutput, n, c, counts ? id : CARD_NONE);
  }
}

int TrimName(const char* src, char* dest, int n) {
  // A zero byte among the leading blanks is skipped like a space; after the first visible
  // character it ends the name.
  int i = 0;
  while (i < n && static_cast<unsigned char>(src[i]) <= ' ') ++i;
  int length = 0;
  for (; i < n && src[i] != '\0'; ++i) dest[length++] = src[i];   // dest never runs ahead of src
  while (length > 0 && static_cast<unsigned char>(dest[length - 1]) <= ' ') --length;
  dest[length] = '\0';
  return length;
}
