// The CASCADE page's switch table and its key moves.
#include <array>
#include <cstdio>

#include "platform/sys/program_messages.h"
#include "screens/routing/system/cascade_page.h"

namespace {

// Base bytes in the Common Setup area. In the numbered groups switch i uses byte base + i / 8 and
// bit i % 8, so twelve DCAs fill byte 106 and half of 107, and the 48 mixes take bytes 110 to 115,
// right up to the bus byte.
constexpr int kLinkByte = 100;
constexpr int kDcaByte = 106;
constexpr int kMuteMasterByte = 108;
constexpr int kMixByte = 110;
constexpr int kBusByte = 116;
constexpr int kAssignByte = 117;
constexpr int kMixes = 48;
constexpr int kDcas = 12;

// " 1" to "48": the captions of the numbered switches.
struct NumberCaptions {
  std::array<std::array<char, 3>, kMixes> text{};
  NumberCaptions() {
    for (int i = 0; i < kMixes; ++i) std::snprintf(text[static_cast<size_t>(i)].data(), 3, "%2d", i + 1);
  }
};

const char* Number(int i) {
  // Built on the first call and kept until the program ends, because the switch table stores
  // pointers into it.
  static const NumberCaptions captions;
  return captions.text[static_cast<size_t>(i)].data();
}

constexpr char kAssignCaption[] = "\x1C\x1D";

// The order of the entries is the order of the control ids, starting at 1538: 6 link switches, 12
// DCAs, 12 mute masters, 48 mixes, 8 bus switches and 4 assign switches, 90 in total. The key
// tables below name these ids as numbers, so moving a group here means changing them too.
std::array<CascadeSwitch, CASCADE_SWITCHES> BuildSwitches() {
  std::array<CascadeSwitch, CASCADE_SWITCHES> s{};
  size_t n = 0;
  s[n++] = {kLinkByte, 0, "LINK", {184, 111, 262, 128}};   // ENGINE SELECT
  s[n++] = {kLinkByte, 1, "LINK", {184, 148, 262, 165}};   // SCENE RECALL
  for (int i = 0; i < 2; ++i) s[n++] = {kLinkByte, 2 + i, "LINK", {210, 184 + 17 * i, 262, 201 + 17 * i}};   // CUE STACK/SOLO
  for (int i = 0; i < 2; ++i) s[n++] = {kLinkByte, 4 + i, "LINK", {210, 227 + 17 * i, 262, 244 + 17 * i}};   // TALKBACK DIMMER
  for (int first : {kDcaByte, kMuteMasterByte}) {
    const int x0 = first == kDcaByte ? 57 : 177;
    for (int i = 0; i < kDcas; ++i) {
      // DCA 10 has i = 9: right column, fifth row, so x = 57 + 31 = 88, y = 307 + 17 * 4 = 375,
      // byte 107, bit 1.
      const int x = x0 + 31 * (i % 2);
      const int y = 307 + 17 * (i / 2);
      s[n++] = {first + i / 8, i % 8, Number(i), {x, y, x + 31, y + 17}};
    }
  }
  for (int i = 0; i < kMixes; ++i) {
    // The mixes stand in two halves of 24, each split into an upper and a lower twelve. MIX 31 has
    // i = 30, so x = 293 + 75 = 368, y = 112 + 17 * 3 = 163, byte 113, bit 6.
    const int x = 293 + 75 * (i / 24) + 31 * (i % 2);
    const int y = 112 + 115 * ((i / 12) % 2) + 17 * ((i % 12) / 2);
    s[n++] = {kMixByte + i / 8, i % 8, Number(i), {x, y, x + 31, y + 17}};
  }
  // The bus switches of byte 116, a pair per row block: STEREO, CUE, TALKBACK, COMM IN.
  static const char* const kBusCaptions[] = {"STEREO A", "STEREO B", "CONSOLE 1", "CONSOLE 2"};
  constexpr std::array<int, 4> kBusTops = {112, 171, 233, 294};
  for (int b = 0; b < 8; ++b) {
    // For b = 5 this is the lower switch of the third pair: 233 + 17 = 250, captioned CONSOLE 2.
    const int top = kBusTops[static_cast<size_t>(b / 2)] + 17 * (b % 2);
    s[n++] = {kBusByte, b, kBusCaptions[(b < 2 ? 0 : 2) + b % 2], {451, top, 529, top + 17}};
  }
  for (int k = 0; k < 4; ++k) s[n++] = {kAssignByte, k, kAssignCaption, {639, 139 + 21 * k, 686, 160 + 21 * k}};
  return s;
}

// Ids of the page.
constexpr ui::UINT kSetup = CASCADE_SETUP_ID;
constexpr ui::UINT kEngineSelect = 1538;
constexpr ui::UINT kTalkback2 = 1543;
constexpr ui::UINT kDca1 = 1544;
constexpr ui::UINT kMuteMaster1 = 1556;
constexpr ui::UINT kMix1 = 1568;
constexpr ui::UINT kMix25 = 1592;
constexpr ui::UINT kStereoA = 1616;
constexpr ui::UINT kAssign4 = 1627;
constexpr ui::UINT kNone = 0;

// A left-right pair block of twelve (six rows of two): up and down within it.
ui::UINT PairUp(ui::UINT id, ui::UINT first, ui::UINT aboveFirstRow) { return id < first + 2 ? aboveFirstRow : id - 2; }
// Stops at the last row: in the DCA block 1553 goes to 1555, but 1554 would reach 1556, the first
// mute master, and gives kNone.
ui::UINT PairDown(ui::UINT id, ui::UINT first, int count) {
  return id + 2 >= first + static_cast<ui::UINT>(count) ? kNone : id + 2;
}

// Where the right column of MIX 25-48 goes right (by row of the block pair), and the left
// column of MIX 1-24 goes left: both by (id - first) / 2.
constexpr std::array<ui::UINT, 12> kMixRightToBus = {1616, 1617, 1617, 1618, 1619, 1619, 1620, 1620, 1621, 1622, 1622, 1623};
constexpr std::array<ui::UINT, 12> kMixLeftToLinks = {1538, 1538, 1539, 1539, 1540, 1541, 1542, 1543, 1543, 1557, 1557, 1559};

// The field order follows the key codes, as CascadeKeyTarget puts the fields into an array indexed
// by the key.
struct BusMove {
  ui::UINT up, down, right, left;
};
// STEREO A .. COMM IN CONSOLE 2 (1616-1623), then the four assign switches (1624-1627).
constexpr std::array<BusMove, 12> kBusMoves = {{
    {1536, 1617, 1624, 1593}, {1616, 1618, 1624, 1595}, {1617, 1619, 1625, 1599}, {1618, 1620, 1626, 1601},
    {1619, 1621, 1627, 1605}, {1620, 1622, 1627, 1607}, {1621, 1623, 1627, 1613}, {1622, kNone, 1627, 1615},
    {1536, 1625, kNone, 1617}, {1624, 1626, kNone, 1618}, {1625, 1627, kNone, 1619}, {1626, kNone, kNone, 1619},
}};

ui::UINT MixTarget(ui::UINT id, ui::WPARAM key) {
  // Both blocks start at an even id, so an even id is in the left column. Leaving the right column
  // of MIX 1-24 adds 23, which lands on the same row of MIX 25-48: 1569 goes to 1592, and LEFT
  // brings 1592 back to 1569.
  const bool even = id % 2 == 0;
  const bool leftBlocks = id < kMix25;
  const ui::UINT blockFirst = leftBlocks ? kMix1 : kMix25;
  switch (key) {
    case KEY_UP: return id < blockFirst + 2 ? kSetup : id - 2;
    case KEY_DOWN: return PairDown(id, blockFirst, 24);
    case KEY_RIGHT:
      if (even) return id + 1;
      return leftBlocks ? id + 23 : kMixRightToBus[(id - kMix25) / 2];
    case KEY_LEFT:
      if (!even) return id - 1;
      return leftBlocks ? kMixLeftToLinks[(id - kMix1) / 2] : id - 23;
    default: return kNone;
  }
}

ui::UINT GroupOfTwelveTarget(ui::UINT id, ui::WPARAM key, ui::UINT first) {
  const bool even = id % 2 == 0;
  switch (key) {
    case KEY_UP: return PairUp(id, first, kTalkback2);
    case KEY_DOWN: return PairDown(id, first, 12);
    case KEY_RIGHT:
      if (even) return id + 1;
      if (first == kDca1) return id + 11;
      // MUTE MASTER 2 (1557) goes to MIX 21, and the right-hand switches below it go to MIX 23.
      return id == kMuteMaster1 + 1 ? 1588 : 1590;
    case KEY_LEFT:
      if (!even) return id - 1;
      return first == kDca1 ? kNone : id - 11;
    default: return kNone;
  }
}

}  // namespace

const CascadeSwitch& CascadeSwitchAt(int n) {
  static const std::array<CascadeSwitch, CASCADE_SWITCHES> switches = BuildSwitches();
  return switches[static_cast<size_t>(n)];
}

ui::UINT CascadeKeyTarget(ui::UINT id, ui::WPARAM key) {
  // The key code indexes the move tables directly, so a code above KEY_LEFT has to leave here
  // first.
  if (key > KEY_LEFT) return kNone;
  if (id == kSetup) {
    constexpr std::array<ui::UINT, 4> kFromSetup = {kNone, kEngineSelect, kMix1, kEngineSelect};
    return kFromSetup[key];
  }
  if (id >= kEngineSelect && id <= kTalkback2) {
    // Up, down, right; nothing lies to the left of the link switches.
    constexpr std::array<std::array<ui::UINT, 3>, 6> kLinks = {{{kSetup, 1539, 1568},
                                                                {1538, 1540, 1572},
                                                                {1539, 1541, 1576},
                                                                {1540, 1542, 1578},
                                                                {1541, 1543, 1580},
                                                                {1542, 1557, 1582}}};
    // The table has three columns, so LEFT is answered before it could index a fourth.
    return key == KEY_LEFT ? kNone : kLinks[id - kEngineSelect][key];
  }
  if (id >= kDca1 && id < kMuteMaster1) return GroupOfTwelveTarget(id, key, kDca1);
  if (id >= kMuteMaster1 && id < kMix1) return GroupOfTwelveTarget(id, key, kMuteMaster1);
  if (id >= kMix1 && id < kStereoA) return MixTarget(id, key);
  if (id >= kStereoA && id <= kAssign4) {
    const BusMove& m = kBusMoves[id - kStereoA];
    const std::array<ui::UINT, 4> moves = {m.up, m.down, m.right, m.left};
    return moves[key];
  }
  return kNone;
}
