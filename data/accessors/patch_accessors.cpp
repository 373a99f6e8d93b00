/*
 * Edits the patch, a table of 16-bit words in which each word holds the id of what is connected
 * there, or PATCH_NONE. Multi-step edits read through Word, which sees their own writes before the
 * echo, while the exported getters read the image. Patch writes go through the checked setters,
 * whose non-zero result means refused and ends most sequences early, with the earlier writes left
 * in place. A GEQ insert takes two matching words: the channel's insert word names the GEQ, and
 * the GEQ's input word names the channel. Linked channels are handled as pairs, with partners
 * found by flipping the lowest bit.
 */
#include "data/accessors/patch_accessors.h"

#include <cstdint>
#include <vector>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/param_access.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"

using namespace param;

namespace {

constexpr int kStereoSideBits = 140;
constexpr int kSceneWord18858 = 18858;

constexpr int kStereoInserts = 740;
constexpr int kEffectReturnEnd = 348;
constexpr int kInputBlockWords = 112;
constexpr int kOutputInsertWords = 84;
constexpr int kMonoSourceWords = 96;

constexpr int kInputTargets = 112;
constexpr int kInputTargetsEnd = 224;
constexpr int kOutputTargetsEnd = 296;
constexpr int kAlwaysPairedEnd = 300;
constexpr int kSecondOutputTargets = 300;
constexpr int kSecondOutputTargetsEnd = 372;
constexpr int kSecondAlwaysPairedEnd = 376;

constexpr int kRefused = GEQ_INSERT_REFUSED;

// The composed read matters here: after a Detach, later steps test the same words again and would
// still find the old values in the image.
int Word(int address) { return ComposedWord(AREA_PATCH, address); }
int Checked(int address, int value) { return SetPatchWordChecked(address, value); }

// ---- Effect returns ----------------------------------------------------------------------

struct WordBlock {
  // Address of words[0]; word i lies at address + 2 * i. The changed flag lets SendBlock skip a
  // block that was only read.
  int address;
  std::vector<uint16_t> words;
  bool changed = false;
};

WordBlock ReadBlock(int address, int count) {
  WordBlock block{address, std::vector<uint16_t>(static_cast<size_t>(count))};
  for (int i = 0; i < count; ++i) block.words[static_cast<size_t>(i)] = static_cast<uint16_t>(Word(address + 2 * i));
  return block;
}

// 0 none cleared, 1 some, 2 some whose paired partner word holds value ^ 1.
int ClearPatchValue(WordBlock& block, int value) {
  int result = 0;
  for (size_t i = 0; i < block.words.size(); ++i) {
    if (block.words[i] != value) continue;
    block.words[i] = PATCH_NONE;
    block.changed = true;
    // A 2 found earlier is kept, so one paired hit decides the result for the whole block.
    if (result == 0) result = 1;
    int address = block.address + 2 * static_cast<int>(i);
    // Index ^ 1 is the other half of a pair, as blocks start on an even channel. The bound check
    // covers a partner outside the block.
    size_t partner = i ^ 1;
    if (IsPatchAddressPaired(address) && partner < block.words.size() && block.words[partner] == (value ^ 1)) result = 2;
  }
  return result;
}

// Clears both ids of an effect wherever they stand, without asking whether the words belong to
// linked channels.
bool ClearPatchValuePair(WordBlock& block, int value) {
  bool any = false;
  for (uint16_t& word : block.words) {
    if (word == value || word == (value ^ 1)) {
      word = PATCH_NONE;
      any = true;
    }
  }
  block.changed |= any;
  return any;
}

int SendBlock(const WordBlock& block) {
  if (!block.changed) return 0;
  std::vector<uint8_t> bytes;
  for (uint16_t w : block.words) {
    // Words go out high byte first, matching the order in which ComposedWord reads them.
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    bytes.push_back(static_cast<uint8_t>(w));
  }
  return SetPatchStrChecked(block.address, bytes.data(), static_cast<int>(bytes.size()));
}

std::vector<WordBlock> InputSideBlocks() {
  return {ReadBlock(PATCH_INPUT_SOURCES, kInputBlockWords), ReadBlock(PATCH_INPUT_INSERTS, kInputBlockWords),
          ReadBlock(PATCH_OUTPUT_INSERTS, kOutputInsertWords)};
}

// The channel target of an insert word (372-747), or -1.
int InsertWordChannel(int address) {
  if (address >= PATCH_INPUT_INSERTS && address < PATCH_OUTPUT_INSERTS) return (address - PATCH_INPUT_INSERTS) / 2;
  // Output channels follow in the same numbering from OUTPUT_TARGET_FIRST on, so the result can be
  // compared directly with a GEQ input word.
  if (address >= PATCH_OUTPUT_INSERTS && address < PATCH_SPECIAL_WORDS) return (address - PATCH_OUTPUT_INSERTS) / 2 + OUTPUT_TARGET_FIRST;
  return -1;
}

int ClearGeqTargets(int channel, bool withPartner) {
  for (int a = PATCH_GEQ_INPUTS; a < PATCH_END; a += 2) {
    int w = Word(a);
    if (w == channel || (withPartner && w == (channel ^ 1))) {
      if (Checked(a, PATCH_NONE)) return kRefused;
    }
  }
  return 0;
}

// Removes an effect return from the places it feeds before it is patched anew. The blocks are
// edited in memory first and sent afterwards, so the decision about the partner id rests on all
// three of them.
int ClearEffectReturnUses(int id, int address, bool paired) {
  std::vector<WordBlock> blocks = InputSideBlocks();
  if (paired) {
    for (WordBlock& b : blocks) ClearPatchValuePair(b, id);
  } else {
    bool partnerToo = false;
    // The call stands on the right of |=, so it runs for every block even once partnerToo is true.
    for (WordBlock& b : blocks) partnerToo |= ClearPatchValue(b, id) == 2;
    if (partnerToo) {
      for (WordBlock& b : blocks) ClearPatchValue(b, id ^ 1);
    }
  }
  for (const WordBlock& b : blocks) {
    if (SendBlock(b)) return kRefused;
  }
  // A return placed on an insert word displaces a GEQ there, so the GEQ inputs naming that channel
  // are cleared too. PATCH_NONE and source addresses give -1 and skip this.
  int channel = InsertWordChannel(address);
  return channel >= 0 ? ClearGeqTargets(channel, paired) : 0;
}

// ---- GEQ inserts -------------------------------------------------------------------------

int Target(int g) { return Word(PATCH_GEQ_INPUTS + 2 * g); }
bool IsNone(int x) { return x == PATCH_NONE; }

// PATCH_NONE lies in neither range and counts as unpaired, so callers may pass an empty target.
bool Paired(int x) {
  if (x >= 0 && x < INPUT_CHANNELS) return IsInputPairLinked(x);
  if (x >= OUTPUT_TARGET_FIRST && x < OUTPUT_TARGET_FIRST + OUTPUT_CHANNELS) return IsOutputChannelPaired(x - OUTPUT_TARGET_FIRST);
  return false;
}

// Compares numbers only: 6 and 7 match (both 3), 7 and 8 do not (3 and 4). Whether the pair is
// linked is for Paired to say.
bool OnePair(int x, int y) { return !IsNone(x) && !IsNone(y) && (x >> 1) == (y >> 1); }

bool AnyGeqTargets(int x) {
  for (int g = 0; g < GEQ_COUNT; ++g) {
    if (Target(g) == x) return true;
  }
  return false;
}

void InsertOn(int x, int on) {
  if (x < OUTPUT_TARGET_FIRST) {
    SetInputInsertOn(x, on);
  } else {
    SetOutputInsertOn(x - OUTPUT_TARGET_FIRST, on);
  }
}

// Clears the insert words that return this GEQ and then its own input word.
int Detach(int g) { return SetGeqInsertPatch(g, PATCH_NONE); }

int DetachAllTargeting(int x) {
  for (int g = 0; g < GEQ_COUNT; ++g) {
    if (Target(g) == x && Detach(g)) return kRefused;
  }
  return 0;
}

// Switches off the insert a GEQ leaves: the channel itself when it is unpaired or its pair
// held both GEQs, else the pair partner once no GEQ targets it any more.
void ReleaseInsert(int x, int other) {
  // Runs after the GEQ has been detached, so the search for remaining targets no longer finds it.
  if (!Paired(x) || OnePair(x, other)) {
    InsertOn(x, 0);
  } else if (!AnyGeqTargets(x ^ 1)) {
    InsertOn(x ^ 1, 0);
  }
}

// Clears channel x from the words between the output ports and the GEQ inputs. The scan stops
// before the GEQ inputs, so the insert just made survives.
int ClearOutputUses(int x) {
  for (int a = PATCH_OUTPUT_PORTS; a < PATCH_GEQ_INPUTS; a += 2) {
    if (Word(a) == x && Checked(a, PATCH_NONE)) return kRefused;
  }
  return 0;
}

// Takes GEQ g out of its channel. If GEQs 4 and 5 sit on linked channels 6 and 7, removing either
// one detaches both and switches both inserts off; otherwise only g is detached. An empty GEQ
// needs no work.
int TakeOut(int g, int partner, int cur, int curPartner) {
  if (IsNone(cur)) return 0;
  if (Paired(cur) && OnePair(cur, curPartner)) {
    if (Detach(g) || Detach(partner)) return kRefused;
    InsertOn(curPartner, 0);
    InsertOn(cur, 0);
    return 0;
  }
  if (Detach(g)) return kRefused;
  if (!Paired(cur)) {
    InsertOn(cur, 0);
  } else if (!AnyGeqTargets(cur ^ 1)) {
    InsertOn(cur ^ 1, 0);
  }
  return 0;
}

// Frees channel c first, then takes g from its old place, and only then patches and switches on.
// If g already sits on c, its insert is switched off on the way and on again at the end.
int PutIntoUnpaired(int g, int partner, int c, int cur, int curPartner) {
  if (DetachAllTargeting(c)) return kRefused;
  if (!IsNone(cur)) {
    if (Detach(g)) return kRefused;
    ReleaseInsert(cur, curPartner);
    // The partner GEQ has to leave as well when both held one linked pair, because such a pair is
    // not left half inserted.
    if (Paired(curPartner) && OnePair(cur, curPartner)) {
      if (Detach(partner)) return kRefused;
      InsertOn(curPartner, 0);
    }
  }
  if (SetGeqInsertPatch(g, c)) return kRefused;
  InsertOn(c, 1);
  return ClearOutputUses(c);
}

// Fills both halves of a linked pair: g takes c and its partner GEQ takes c ^ 1. Putting GEQ 3 on
// channel 10 therefore puts GEQ 2 on channel 11. Both channels are freed and both GEQs leave their
// old places before either is patched.
int PutIntoPaired(int g, int partner, int c, int cur, int curPartner) {
  int cP = c ^ 1;
  if (DetachAllTargeting(c) || DetachAllTargeting(cP)) return kRefused;
  if (!IsNone(cur)) {
    if (Detach(g)) return kRefused;
    ReleaseInsert(cur, curPartner);
  }
  if (!IsNone(curPartner)) {
    if (Detach(partner)) return kRefused;
    // The test uses the targets read before any change, since by now both GEQ input words have
    // been cleared.
    if (!Paired(curPartner) || OnePair(cur, curPartner)) {
      InsertOn(curPartner, 0);
    } else if (!AnyGeqTargets(curPartner ^ 1)) {
      InsertOn(curPartner ^ 1, 0);
    }
  }
  // Both patches must be accepted before either insert is switched on.
  if (SetGeqInsertPatch(g, c) || SetGeqInsertPatch(partner, cP)) return kRefused;
  InsertOn(c, 1);
  InsertOn(cP, 1);
  if (ClearOutputUses(c)) return kRefused;
  return ClearOutputUses(cP);
}

}  // namespace

void SetSelectedInputChannel(int ch) {
  if (!IsInputChannel(ch)) return;
  // Each stereo input has one bit telling which half was chosen last: half 5 sets bit 2 to 1, half
  // 4 clears it.
  if (IsStereoHalf(ch)) {
    int half = ch - STEREO_HALF_FIRST;
    SendBit(AREA_CONSOLE_SETUP, kStereoSideBits, half >> 1, half & 1);
  }
  SendByte(AREA_CONSOLE_SETUP, CS_SELECTED_INPUT, ch);
}

void SetSelectedOutputChannel(int ch) {
  if (IsOutputChannel(ch)) SendByte(AREA_CONSOLE_SETUP, CS_SELECTED_OUTPUT, ch);
}

void SetSelectedGeq(int g) {
  if (g >= 0 && g < GEQ_COUNT) SendByte(AREA_CONSOLE_SETUP, CS_SELECTED_GEQ, g);
}

// Moves the talkback or oscillator output to one port word. Earlier uses are cleared first, so the
// id stands in one place at most.
int SetTalkbackOscOutPatch(int which, int wordAddress) {
  int id = which ? OSCILLATOR_OUT_ID : TALKBACK_OUT_ID;
  for (int a = PATCH_OUTPUT_PORTS; a < PATCH_EFFECT_INPUTS; a += 2) {
    if (Word(a) == id && Checked(a, PATCH_NONE)) return kRefused;
  }
  if (wordAddress == PATCH_NONE) return 0;
  // An address outside the port words or an odd one ends here with 0, after the old uses have been
  // cleared.
  if (wordAddress < PATCH_OUTPUT_PORTS || wordAddress >= PATCH_EFFECT_INPUTS || wordAddress % 2) return 0;
  return Checked(wordAddress, id);
}

int SetPatchWord756(int a, int b, int value) {
  if (a < 0 || a > 1 || b < 0 || b > 1) return 0;
  return Checked(PATCH_SPECIAL_OUTPUTS + 4 * a + 2 * b, value);
}

int SetEnginePatchWord(int value) {
  // Two words lie side by side, and a non-zero console number picks the second.
  return Checked(PATCH_ENGINE_WORD + (GetByte(AREA_CONSOLE_SETUP, CS_CONSOLE_NUMBER) ? 2 : 0), value);
}

int SetPatchWord748(int which, int value) {
  int address = PATCH_SPECIAL_WORDS + (which ? 2 : 0);
  int current = Word(address);
  // If the word being replaced holds an effect return, the effect input with the same index is
  // cleared first. EFFECT_RETURN_FIRST + 3 leads to offset 6, the word SetPatchWord1148(1, 1)
  // writes.
  if (current >= EFFECT_RETURN_FIRST && current < kEffectReturnEnd) {
    if (Checked(PATCH_EFFECT_INPUTS + 2 * (current - EFFECT_RETURN_FIRST), PATCH_NONE)) return kRefused;
  }
  return Checked(address, value);
}

void SetSceneWord18858(int port) { SendWord(AREA_SCENE, kSceneWord18858, port); }

int SetPatchWord1148(int a, int b, int target) {
  if (a < 0 || a >= EFFECT_COUNT || b < 0 || b > 1) return 0;
  return Checked(PATCH_EFFECT_INPUTS + 2 * (2 * a + b), target);
}

int GetPatchWord1148(int a, int b) {
  if (a < 0 || a >= EFFECT_COUNT || b < 0 || b > 1) return PATCH_NONE;
  return GetWord(AREA_PATCH, PATCH_EFFECT_INPUTS + 2 * (2 * a + b));
}

// Moves return s of effect e to a word, or only removes it when address is PATCH_NONE. On a linked
// pair both returns move together.
int PatchEffectReturn(int e, int s, int address) {
  if (e < 0 || e >= EFFECT_COUNT || s < 0 || s > 1) return 0;
  int id = EFFECT_RETURN_FIRST + 2 * e + s;
  if (address != PATCH_NONE && IsPatchAddressPaired(address)) {
    if (ClearEffectReturnUses(EFFECT_RETURN_FIRST + 2 * e, address, true)) return kRefused;
    if (Checked(address, id)) return kRefused;
    // The partner word is address ^ 2, as words are two bytes wide: 372 and 374 belong together.
    // For s 1 the partner id is that of s 0, which needs EFFECT_RETURN_FIRST to be even.
    return Checked(address ^ 2, id ^ 1);
  }
  if (ClearEffectReturnUses(id, address, false)) return kRefused;
  return address == PATCH_NONE ? 0 : Checked(address, id);
}

// Gives the lowest matching address among the input sources and inserts, or PATCH_NONE.
int FindEffectReturnSlot(int e, int s) {
  int id = EFFECT_RETURN_FIRST + 2 * e + s;
  for (int a = PATCH_INPUT_SOURCES; a < PATCH_SPECIAL_WORDS; a += 2) {
    if (GetWord(AREA_PATCH, a) == id) return a;
  }
  return PATCH_NONE;
}

// Target numbers hold two runs of the inputs and two of the outputs, each folded back to a
// channel: 115 is input 3 and 303 is output 3. The four targets after each output run always count
// as paired.
int IsPatchTargetPaired(int t) {
  if (t >= 0 && t < kInputTargets) return IsInputPairLinked(t);
  if (t >= kInputTargets && t < kInputTargetsEnd) return IsInputPairLinked(t - kInputTargets);
  if (t >= OUTPUT_TARGET_FIRST && t < kOutputTargetsEnd) return IsOutputChannelPaired(t - OUTPUT_TARGET_FIRST);
  if (t >= kOutputTargetsEnd && t < kAlwaysPairedEnd) return 1;
  if (t >= kSecondOutputTargets && t < kSecondOutputTargetsEnd) return IsOutputChannelPaired(t - kSecondOutputTargets);
  return t >= kSecondOutputTargetsEnd && t < kSecondAlwaysPairedEnd;
}

int IsPatchAddressPaired(int a) {
  if (a < PATCH_INPUT_SOURCES || a >= PATCH_SPECIAL_WORDS) return 0;
  if (a < PATCH_INPUT_INSERTS) return IsInputPairLinked((a - PATCH_INPUT_SOURCES) / 2);
  if (a < PATCH_OUTPUT_INSERTS) return IsInputPairLinked((a - PATCH_INPUT_INSERTS) / 2);
  // Insert words from 740 on belong to the stereo outputs, which count as paired without a link
  // test.
  if (a < kStereoInserts) return IsOutputChannelPaired((a - PATCH_OUTPUT_INSERTS) / 2);
  return 1;
}

int GetGeqInsertTarget(int g) { return g >= 0 && g < GEQ_COUNT ? GetWord(AREA_PATCH, PATCH_GEQ_INPUTS + 2 * g) : PATCH_NONE; }

int GetGeqInsertChannel(int g) {
  const int source = GetGeqInsertTarget(g);
  if (source == PATCH_NONE) return GEQ_INSERT_UNPATCHED;
  int returnWord = -1;
  if (source >= 0 && source < INPUT_CHANNELS) {
    returnWord = PATCH_INPUT_INSERTS + 2 * source;
  } else if (source >= OUTPUT_TARGET_FIRST && source < OUTPUT_TARGET_FIRST + OUTPUT_CHANNELS) {
    returnWord = PATCH_OUTPUT_INSERTS + 2 * (source - OUTPUT_TARGET_FIRST);
  }
  // The channel is returned only if its insert word points back at this GEQ; a one-sided
  // connection counts as elsewhere.
  if (returnWord < 0 || GetWord(AREA_PATCH, returnWord) != GEQ_OUTPUT_FIRST + g) return GEQ_INSERT_ELSEWHERE;
  return source;
}

// Looks at the GEQ input words alone, so unlike GetGeqInsertChannel it does not ask whether the
// channel returns the GEQ. The lowest GEQ wins.
int FindGeqForOutput(int ch) {
  for (int g = 0; g < GEQ_COUNT; ++g) {
    if (GetGeqInsertTarget(g) == OUTPUT_TARGET_FIRST + ch) return g;
  }
  return -1;
}

// Writes both words of an insert, the channel's first. The GEQ's input word follows only if the
// last of those writes was accepted, so a refused insert leaves it unchanged.
int SetGeqInsertPatch(int g, int c) {
  if (g < 0 || g >= GEQ_COUNT) return 0;
  int id = GEQ_OUTPUT_FIRST + g;
  int refused = 0;   // any write refused
  int last = 0;      // the last write refused
  if (c == PATCH_NONE) {
    // Every insert that returns this GEQ goes, also past one the lock keeps.
    for (int a = PATCH_INPUT_INSERTS; a < PATCH_SPECIAL_WORDS; a += 2) {
      if (Word(a) != id) continue;
      last = Checked(a, PATCH_NONE);
      refused |= last;
    }
  } else if (c >= 0 && c < INPUT_CHANNELS) {
    refused = last = Checked(PATCH_INPUT_INSERTS + 2 * c, id);
  } else if (c >= OUTPUT_TARGET_FIRST && c < OUTPUT_TARGET_FIRST + OUTPUT_CHANNELS) {
    refused = last = Checked(PATCH_OUTPUT_INSERTS + 2 * (c - OUTPUT_TARGET_FIRST), id);
  } else {
    return 0;   // no channel to insert into
  }
  // When clearing, an early refusal followed by an accepted write still clears the input word, yet
  // the result reports the refusal.
  return last ? refused : refused | Checked(PATCH_GEQ_INPUTS + 2 * g, c);
}

int AssignGeqInsert(int g, int c) {
  if (g < 0 || g >= GEQ_COUNT) return 0;
  bool channel = (c >= 0 && c < INPUT_CHANNELS) || (c >= OUTPUT_TARGET_FIRST && c < OUTPUT_TARGET_FIRST + OUTPUT_CHANNELS);
  // A target that is neither empty nor a channel is turned away before anything is changed.
  if (!IsNone(c) && !channel) return 0;
  int partner = g ^ 1;
  // Both old targets are read up front, because the helpers detach GEQs and still need to know
  // where they were.
  int cur = Target(g);
  int curPartner = Target(partner);
  if (IsNone(c)) return TakeOut(g, partner, cur, curPartner);
  return Paired(c) ? PutIntoPaired(g, partner, c, cur, curPartner) : PutIntoUnpaired(g, partner, c, cur, curPartner);
}

int FindPatchEntry(int isOutput, int value) {
  // An input entry follows from its index, 5 giving offset 10, without a search or a range check;
  // value must be a valid input index.
  if (!isOutput) return PATCH_INPUT_SOURCES + 2 * value;
  for (int a = PATCH_OUTPUT_PORTS; a < PATCH_EFFECT_INPUTS; a += 2) {
    if (GetWord(AREA_PATCH, a) == value) return a;
  }
  // The end address of the search stands for not found, so callers compare with it and not with
  // PATCH_NONE.
  return PATCH_EFFECT_INPUTS;
}

int SetInputPatchFromList() {
  // Filling with 0xFF makes each word PATCH_NONE, so sources beyond the end of the list are
  // unpatched.
  std::vector<uint8_t> bytes(2 * kMonoSourceWords, 0xFF);
  const auto list = InputPortList();
  // The first port at or above INPUT_UNIT_PORTS ends the copy, and any ports after it are left out
  // too.
  for (int i = 0; i < list->count && i < kMonoSourceWords && list->ports[i] < INPUT_UNIT_PORTS; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(list->ports[i] >> 8);
    bytes[2 * i + 1] = static_cast<uint8_t>(list->ports[i]);
  }
  return SetPatchStrChecked(PATCH_INPUT_SOURCES, bytes.data(), static_cast<int>(bytes.size()));
}

int IsPatchWordSet(int address) { return GetWord(AREA_PATCH, address) != PATCH_NONE; }

int IsValueInPatchRange(int value, int first, int end) {
  // Empty words hold PATCH_NONE, so without this test an unassigned value would be reported as in
  // use. The end address is exclusive.
  if (value == PATCH_NONE) return 0;
  for (int a = first; a < end; a += 2) {
    if (GetWord(AREA_PATCH, a) == value) return 1;
  }
  return 0;
}
