/*
 * Turns pending dirty bits into outgoing messages by walking tables of rows, where a row ties a
 * bit to an element, a parameter, a message kind and the getter that reads the local value. A
 * builder looks for a dirty item, takes its bits out of the shared dirty set, and lets the table
 * walk append one message for each set bit whose getter has something to send. It stops after that
 * item, so a backlog drains over repeated calls. BuildNext tries the builders in a fixed order and
 * returns the first non-empty result. The channel cursor, cue source and name buffer live in the
 * builder object and carry over between calls.
 */
#include "remote/remote_tx_builders.h"

#include <array>
#include <cstring>

#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_models.h"
#include "remote/remote_tx_getters.h"

namespace {

constexpr int kRemoteDcaSlotsPerElement = 8;   // slots 8-11 use the next element
// These must stay the bits of rows 6 and 7 in kRemoteGlobalTable, because the scene builder marks
// them by number.
constexpr int kRemoteGlobalSceneBits = (1 << 6) | (1 << 7);   // the current-scene numbers
constexpr int kRemoteCueKind = 3;
constexpr int kRemoteShortNameKind = 13;
constexpr int kRemoteLongNameKind = 14;
// The loops stop on the mask alone, before the getter is called, so the null getter here is never
// reached.
constexpr RemoteTxEntry kRemoteTableEnd = {REMOTE_TX_END_MASK, REMOTE_KIND_END, 0, 0, nullptr, 0, 0};

constexpr uint32_t RemoteBit(int bit) { return 1u << bit; }

// ---- tables: rows in sending order -------------------------------------------------------

// The elements of channel word 0 and of the bus words, which share one layout; 0: no row.
struct RemoteStripElements {
  int cls;
  uint8_t paired, on, balance, cue, fader, eq, comp, name;
};
// A strip has at most four rows for bits 0-3, because pair and balance share bit 3. The stereo
// table fills only three of them, which leaves one zero row behind its end row, where no walk gets
// to.
constexpr int kRemoteStripRows = 4 + 24 + 1;   // bits 0-3, bits 4-27, the end row
// First parameter of each band, followed by its frequency and gain: LOW is 1, 2, 3 and HIGH is
// 0x0B, 0x0C, 0x0D. Parameter 4 is left out here because the channel's HPF ON row in word 1 uses
// it.
constexpr uint8_t kRemoteEqBandParameter[] = {0x01, 0x05, 0x08, 0x0B};   // LOW, LO-MID, HI-MID, HIGH

constexpr auto MakeRemoteStripTable(RemoteStripElements e) {
  std::array<RemoteTxEntry, kRemoteStripRows> rows{};
  int n = 0;
  auto add = [&](int bit, int kind, uint8_t element, int parameter, RemoteTxGetter getter, int select) {
    rows[n++] = {RemoteBit(bit), kind, element, static_cast<uint8_t>(parameter), getter, e.cls, select};
  };
  // Pair (or the stereo bus's ON and balance), ON, CUE, fader first, then bits 4 to 27.
  if (e.paired) add(3, 0, e.paired, 0, RemotePairedGetter, 0);
  add(1, 0, e.on, 0, RemoteOnGetter, 0);
  // Pair and balance both answer to bit 3, and the walk drops a bit after its first matching row.
  // A strip given both elements would therefore never send its balance.
  if (e.balance) add(3, 0, e.balance, 0, RemoteBalanceGetter, 0);
  // Without a CUE element there is no row for bit 2, so a mark on it is taken with the word and
  // sends nothing.
  if (e.cue) add(2, kRemoteCueKind, e.cue, 0, RemoteCueGetter, 0);
  add(0, 0, e.fader, 0, RemoteFaderGetter, 0);
  for (int band = 0; band < 4; ++band) {
    // Three bits and three parameters per band: band 2 (HI-MID) gets bits 10, 11, 12 and
    // parameters 8, 9, 0x0A. The band number goes along as select, and the getter turns it round,
    // since local bands count from the top: remote band 0 is an input's local band 3.
    const int bit = 4 + 3 * band;
    const int parameter = kRemoteEqBandParameter[band];
    add(bit, 0, e.eq, parameter, RemoteEqQGetter, band);
    add(bit + 1, 0, e.eq, parameter + 1, RemoteEqFreqGetter, band);
    add(bit + 2, 0, e.eq, parameter + 2, RemoteEqGainGetter, band);
  }
  add(16, 0, e.eq, 0x0E, RemoteEqLowPassGetter, 0);
  add(17, 0, e.eq, 0x0F, RemoteEqOnGetter, 0);
  add(18, 0, e.comp, 0x01, RemoteCompOnGetter, 0);
  add(19, 0, e.comp, 0x03, RemoteCompTypeGetter, 0);
  // Record bytes 5, 6, 7 (attack, release, ratio), the gain, byte 2 (knee or width).
  add(20, 0, e.comp, 0x04, RemoteCompByteGetter, 5);
  add(21, 0, e.comp, 0x05, RemoteCompByteGetter, 6);
  add(22, 0, e.comp, 0x06, RemoteCompByteGetter, 7);
  add(23, 0, e.comp, 0x07, RemoteCompGainGetter, 0);
  add(24, 0, e.comp, 0x08, RemoteCompByteGetter, 2);
  add(25, 0, e.comp, 0x09, RemoteCompThresholdGetter, 0);
  // Both name rows send value 0 and leave their text in the pass's name buffer. The message has to
  // be built before the next getter runs, or the long name would overwrite the short one.
  add(26, kRemoteShortNameKind, e.name, 0, RemoteShortNameGetter, 0);
  add(27, kRemoteLongNameKind, e.name, 0, RemoteLongNameGetter, 0);
  rows[n] = kRemoteTableEnd;
  return rows;
}

// Class, pair, ON, balance, CUE, fader, EQ, compressor and name elements.
constexpr auto kRemoteChannelStripTable =
    MakeRemoteStripTable({REMOTE_CLASS_CHANNEL, 0x18, 0x1A, 0, 0x2E, 0x1C, 0x20, 0x1F, 0x04});
// The mix and matrix CUE rows share element 0x2F and differ only in their class.
constexpr auto kRemoteMixTable = MakeRemoteStripTable({REMOTE_CLASS_MIX, 0x34, 0x36, 0, 0x2F, 0x39, 0x3C, 0x3B, 0x10});
constexpr auto kRemoteMatrixTable =
    MakeRemoteStripTable({REMOTE_CLASS_MATRIX, 0x27, 0x29, 0, 0x2F, 0x2B, 0x2E, 0x2D, 0x0F});
// The stereo bus has neither a pair nor a CUE element, so its bit 3 means balance.
constexpr auto kRemoteStereoTable = MakeRemoteStripTable({REMOTE_CLASS_STEREO, 0, 0x4D, 0x4E, 0, 0x4F, 0x52, 0x51, 0x12});

// Channel word 1 (gate, surround, pan, TO ST, ATT, HPF ON): bit, element, parameter, getter,
// what the getter reads.
constexpr RemoteTxEntry Word1Row(int bit, uint8_t element, uint8_t parameter, RemoteTxGetter getter, int select = 0) {
  return {RemoteBit(bit), 0, element, parameter, getter, REMOTE_CLASS_CHANNEL, select};
}
// Parameter order is not record order: bits 2 to 5 read gate record bytes 5, 3, 7 and 6. The last
// row belongs to the EQ element 0x20, though its bit sits in this word.
constexpr RemoteTxEntry kRemoteChannelGatePanTable[] = {
    Word1Row(0, 0x1E, 0x00, RemoteGateOnGetter),
    Word1Row(1, 0x1E, 0x05, RemoteGateTypeGetter),
    Word1Row(2, 0x1E, 0x06, RemoteGateByteGetter, 5),
    Word1Row(3, 0x1E, 0x07, RemoteGateByteGetter, 3),
    Word1Row(4, 0x1E, 0x08, RemoteGateByteGetter, 7),
    Word1Row(5, 0x1E, 0x09, RemoteGateByteGetter, 6),
    Word1Row(6, 0x1E, 0x0A, RemoteGateThresholdGetter),
    Word1Row(7, 0x25, 0x01, RemoteSurroundGetter, kRemoteSurroundLink),
    Word1Row(8, 0x25, 0x02, RemoteSurroundGetter, kRemoteSurroundPattern),
    Word1Row(9, 0x25, 0x03, RemoteSurroundGetter, kRemoteSurroundLfe),
    Word1Row(10, 0x25, 0x04, RemoteSurroundGetter, kRemoteSurroundFrontDivergence),
    Word1Row(11, 0x25, 0x05, RemoteSurroundGetter, kRemoteSurroundPanX),
    Word1Row(12, 0x25, 0x06, RemoteSurroundGetter, kRemoteSurroundPanY),
    Word1Row(13, 0x25, 0x0B, RemoteSurroundGetter, kRemoteSurroundDivergenceLink),
    Word1Row(14, 0x25, 0x0C, RemoteSurroundGetter, kRemoteSurroundRearDivergence),
    Word1Row(15, 0x1B, 0x00, RemotePanGetter),
    Word1Row(16, 0x22, 0x00, RemoteToStereoGetter),
    Word1Row(17, 0x1D, 0x00, RemoteAttGetter),
    Word1Row(18, 0x20, 0x04, RemoteHpfOnGetter),
    kRemoteTableEnd,
};

// Channel words 2 (send ON of aux a at bit a, PRE/POST at bit 12 + a) and 3 (send level at
// bit a, the send pan of aux pair p at bit 12 + p): element 23, parameter 3a, 3a + 1 and
// 3a + 2; element 24, parameter p.
constexpr int kRemoteAuxes = 12;
constexpr int kRemoteAuxPairs = kRemoteAuxes / 2;
constexpr uint8_t kRemoteSendElement = 0x23;
constexpr uint8_t kRemoteSendPanElement = 0x24;
constexpr auto MakeRemoteSendTable(bool levels) {
  // Sized for the ON and PRE/POST table, 24 rows and the end. The level table needs only 12 + 6 +
  // 1 = 19, and the zero rows after its end row are not visited.
  std::array<RemoteTxEntry, 2 * kRemoteAuxes + 1> rows{};
  int n = 0;
  for (int a = 0; a < kRemoteAuxes; ++a) {
    // Each aux owns three consecutive parameters: aux 4 has ON at 12, PRE/POST at 13 and level at
    // 14.
    const auto p = static_cast<uint8_t>(3 * a);
    if (levels) {
      rows[n++] = {RemoteBit(a), 0, kRemoteSendElement, static_cast<uint8_t>(p + 2), RemoteSendLevelGetter, REMOTE_CLASS_CHANNEL, a};
    } else {
      rows[n++] = {RemoteBit(a), 0, kRemoteSendElement, p, RemoteSendOnGetter, REMOTE_CLASS_CHANNEL, a};
      rows[n++] = {RemoteBit(12 + a), 0, kRemoteSendElement, static_cast<uint8_t>(p + 1), RemoteSendPrePostGetter,
                   REMOTE_CLASS_CHANNEL, a};
    }
  }
  // Runs for the level table only. Pair 2 gets bit 14 and parameter 2, and its getter looks at
  // remote mix 4, sending nothing unless that mix is paired.
  for (int pair = 0; levels && pair < kRemoteAuxPairs; ++pair) {
    rows[n++] = {RemoteBit(12 + pair), 0, kRemoteSendPanElement, static_cast<uint8_t>(pair), RemoteSendPanGetter,
                 REMOTE_CLASS_CHANNEL, pair};
  }
  rows[n] = kRemoteTableEnd;
  return rows;
}
constexpr auto kRemoteChannelSendTable = MakeRemoteSendTable(false);
constexpr auto kRemoteChannelSendLevelTable = MakeRemoteSendTable(true);

// Global block: kind, element, parameter of each bit; the getter dispatches on the bit.
constexpr RemoteTxEntry GlobalRow(int bit, int kind, uint8_t element, uint8_t parameter) {
  return {RemoteBit(bit), kind, element, parameter, RemoteGlobalGetter, REMOTE_CLASS_GLOBAL, bit};
}
// Rows 2 and 3 write the same parameter, one from the selected input and one from the selected
// output. Outputs are told apart by their value, which has the first number of their bus kind
// added.
constexpr RemoteTxEntry kRemoteGlobalTable[] = {
    GlobalRow(0, 8, 0x14, 0x00), GlobalRow(1, 1, 0x23, 0x00), GlobalRow(2, 2, 0x09, 0x18),
    GlobalRow(3, 2, 0x09, 0x18), GlobalRow(4, 4, 0x2D, 0x01), GlobalRow(5, 5, 0x15, 0x14),
    GlobalRow(6, 9, 0x0A, 0x00), GlobalRow(7, 9, 0x0A, 0x01), GlobalRow(8, 9, 0x0A, 0x02),
    GlobalRow(9, 0, 0x05, 0x00), kRemoteTableEnd,
};
// DCA slots: the element is that of slots 0-7; slots 8-11 use element + 2.
constexpr RemoteTxEntry kRemoteDcaTable[] = {
    {RemoteBit(0), 6, 0x5C, 0x00, RemoteDcaGetter, REMOTE_CLASS_DCA, 0},
    {RemoteBit(1), 6, 0x5C, 0x02, RemoteDcaGetter, REMOTE_CLASS_DCA, 1},
    {RemoteBit(2), 7, 0x5D, 0x00, RemoteDcaGetter, REMOTE_CLASS_DCA, 2},
    kRemoteTableEnd,
};

// The length runs on across Walk calls, so several tables can be appended to one buffer, as the
// channel builder does with its four words.
struct RemoteTableWalk {
  RemoteTxPass pass;
  uint8_t* out;
  int length = 0;

  void Walk(const RemoteTxEntry* table, uint32_t taken, int remote, int elementOffset = 0) {
    for (const RemoteTxEntry* row = table; row->mask != REMOTE_TX_END_MASK; ++row) {
      const uint32_t bits = row->mask & REMOTE_WORD_BITS;
      if ((bits & taken) == 0) continue;
      // A bit is used up by the first row that matches it, whether or not that row sends anything.
      taken &= ~bits;
      int32_t value = 0;
      // A getter returns false when the item has no local counterpart or no value to send. The bit
      // is already gone by then, so nothing is sent for it until it is marked again.
      if (!row->getter(pass, *row, remote, &value)) continue;
      length += BuildRemoteSysex(out + length, remote, value, static_cast<uint8_t>(row->element + elementOffset),
                                 row->parameter, row->kind, row->arg, pass.c.deviceByte, pass.name);
    }
  }
};

}  // namespace

int RemoteTransmitBuilders::BuildMixMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{{c, nameBuffer_, cueSource_}, out};
  for (int m = 0; m < RemoteModelCount(c.assign.machine, RemoteBusKind::Mixes); ++m) {
    const uint32_t taken = dirty_.TakeMix(m);
    // The search starts at mix 0 on each call, so a lower mix goes before a higher one.
    if (taken == 0) continue;
    walk.Walk(kRemoteMixTable.data(), taken, m);
    // Stops even if the rows produced nothing. A return of 0 thus does not prove that no other mix
    // is dirty; the rest wait for a later call.
    break;
  }
  return walk.length;
}

int RemoteTransmitBuilders::BuildMatrixMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{{c, nameBuffer_, cueSource_}, out};
  for (int m = 0; m < RemoteModelCount(c.assign.machine, RemoteBusKind::Matrices); ++m) {
    const uint32_t taken = dirty_.TakeMatrix(m);
    if (taken == 0) continue;
    walk.Walk(kRemoteMatrixTable.data(), taken, m);
    break;
  }
  return walk.length;
}

int RemoteTransmitBuilders::BuildStereoMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{{c, nameBuffer_, cueSource_}, out};
  if (const uint32_t taken = dirty_.TakeStereo()) walk.Walk(kRemoteStereoTable.data(), taken, 0);
  return walk.length;
}

// Serves channels in turn from the cursor, so one that keeps changing cannot hold back the others.
// With 4 channels, the cursor at 3 and channel 1 dirty, it looks at 3, 0, 1 and leaves the cursor
// at 2.
int RemoteTransmitBuilders::BuildChannelMessages(const RemoteTxContext& c, uint8_t* out) {
  const int count = RemoteModelCount(c.assign.machine, RemoteBusKind::Channels);
  if (count == 0) return 0;
  // The count depends on the machine setting and can drop below a cursor left from an earlier
  // call.
  if (channelCursor_ >= count) channelCursor_ = 0;
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    const int ch = (channelCursor_ + i) % count;
    if (dirty_.ChannelDirty(ch)) found = ch;
  }
  if (found < 0) {
    // With nothing dirty the cursor steps back by one; adding count first keeps it from going
    // negative, so 0 becomes count - 1.
    channelCursor_ = (channelCursor_ + count - 1) % count;
    return 0;
  }
  uint32_t taken[REMOTE_CHANNEL_WORDS];
  // All words are taken at once, before any getter runs. A word added to the set needs its own
  // walk below, or its marks would be cleared here unsent.
  for (int w = 0; w < REMOTE_CHANNEL_WORDS; ++w) taken[w] = dirty_.TakeChannel(found, w);
  RemoteTableWalk walk{{c, nameBuffer_, cueSource_}, out};
  walk.Walk(kRemoteChannelStripTable.data(), taken[0], found);
  walk.Walk(kRemoteChannelGatePanTable, taken[1], found);
  walk.Walk(kRemoteChannelSendTable.data(), taken[2], found);
  walk.Walk(kRemoteChannelSendLevelTable.data(), taken[3], found);
  channelCursor_ = found + 1 < count ? found + 1 : 0;
  return walk.length;
}

int RemoteTransmitBuilders::BuildGlobalMessage(const RemoteTxContext& c, uint8_t* out) {
  // One message per call, lowest row first; bits with nothing to send are dropped on the way.
  RemoteTxPass pass{c, nameBuffer_, cueSource_};
  for (const RemoteTxEntry* row = kRemoteGlobalTable; row->mask != REMOTE_TX_END_MASK; ++row) {
    // Peeks instead of taking the whole word, because the bits of later rows must survive until
    // the following calls.
    if ((dirty_.PeekGlobal() & row->mask) == 0) continue;
    // Cleared before the value is read, so a change that arrives during the read marks the bit
    // afresh.
    dirty_.ClearGlobal(row->mask);
    int32_t value = 0;
    if (!row->getter(pass, *row, 0, &value)) continue;
    return BuildRemoteSysex(out, 0, value, row->element, row->parameter, row->kind, REMOTE_CLASS_GLOBAL,
                            c.deviceByte, nameBuffer_);
  }
  return 0;
}

int RemoteTransmitBuilders::BuildDcaMessages(const RemoteTxContext& c, uint8_t* out) {
  RemoteTableWalk walk{{c, nameBuffer_, cueSource_}, out};
  for (int slot = 0; slot < REMOTE_DCA_SLOTS; ++slot) {
    const uint32_t taken = dirty_.TakeDca(slot);
    if (taken == 0) continue;
    // Only the element shifts; the slot number is passed whole. Slot 9 sends its fader on 0x5E,
    // and the getter finds its group bit in the second byte, bit 1.
    walk.Walk(kRemoteDcaTable, taken, slot, slot < kRemoteDcaSlotsPerElement ? 0 : 2);
    break;
  }
  return walk.length;
}

int RemoteTransmitBuilders::BuildSceneMessages(const RemoteTxContext& c, uint8_t* out) {
  const uint8_t* memory = c.sd.m_pLibMemory.get();
  // Leaves before any bit is taken, so the scene marks stay pending until the library memory
  // exists.
  if (!memory) return 0;
  const int start = RemoteSceneWindowStart(c.assign);
  for (int s = 0; s < REMOTE_WINDOW_SCENES; ++s) {
    // The bits are taken before the directory is read, as the other words are: a mark that
    // comes while the messages are built stays for the next pass.
    const bool scene = dirty_.TakeSceneBit(s);
    const bool title = dirty_.TakeSceneTitleBit(s);
    if (!scene && !title) continue;
    const uint8_t* entry = kSceneDirectoryRegion.Record(memory, static_cast<size_t>(start + s));
    int length = 0;
    // A title mark alone resends title and protection without storing the scene again. When both
    // marks are set, the full sequence below covers the title too.
    if (!scene) {
      length += BuildRemoteSceneTitle(s, entry, out + length);
      length += BuildRemoteSceneProtect(s, entry, out + length);
      return length;
    }
    const uint8_t status = entry[kSceneDirStatusAt];
    // Protection is lifted before the scene is stored or emptied, and is sent again only after the
    // title.
    length += BuildRemoteSceneUnprotect(s, out + length);
    if (status == 0 || status == 3) {
      length += BuildRemoteSceneEmpty(s, out + length);
    } else {
      length += BuildRemoteSceneStore(s, out + length);
      length += BuildRemoteSceneTitle(s, entry, out + length);
      length += BuildRemoteSceneProtect(s, entry, out + length);
    }
    // Once the last scene mark is gone, the selected and current scene numbers are queued again,
    // and the global builder sends them one per call. Title-only passes return earlier and do not
    // trigger this.
    if (!dirty_.AnySceneBit()) dirty_.MarkGlobal(kRemoteGlobalSceneBits, true);
    return length;
  }
  return 0;
}

int RemoteTransmitBuilders::BuildNext(const RemoteTxContext& c, uint8_t* out) {
  using Builder = int (RemoteTransmitBuilders::*)(const RemoteTxContext&, uint8_t*);
  // The order is a priority: scenes get their turn only in a call where the six builders before
  // them return 0.
  static constexpr Builder kOrder[] = {
      &RemoteTransmitBuilders::BuildMixMessages,     &RemoteTransmitBuilders::BuildMatrixMessages,
      &RemoteTransmitBuilders::BuildStereoMessages,  &RemoteTransmitBuilders::BuildChannelMessages,
      &RemoteTransmitBuilders::BuildGlobalMessage,   &RemoteTransmitBuilders::BuildDcaMessages,
      &RemoteTransmitBuilders::BuildSceneMessages};
  for (Builder b : kOrder) {
    // Each builder writes from the start of the same buffer, which works because a result of 0
    // leaves nothing there to keep.
    if (const int length = (this->*b)(c, out)) return length;
  }
  return 0;
}
