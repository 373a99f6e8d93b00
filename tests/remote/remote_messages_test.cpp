/*
 * Checks the bytes exchanged with the remote console, in both directions and without any MIDI
 * port. Outgoing messages come from the Build functions, which write into the caller's buffer and
 * return the length, and from the re-synchronise cursor, which yields one message per step.
 * Incoming ones are matched by header to a receive table, then by element and parameter to a row
 * whose handler gets the decoded record. The receive tables are shared state, so the parsing test
 * installs its own rows and removes them again.
 */
#include "remote/remote_messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "remote/resync_table.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kModel2Device = 0x06;

Bytes Built(int length, const uint8_t* out) { return Bytes(out, out + length); }

// The groups form a 28-bit two's complement number, highest group first. 823 is 6 * 128 + 55,
// hence 06 37; for -63 the last group is 128 - 63 = 65, or 41, and the others are all ones.
TEST(RemoteMessages, ValuesTravelAsFourSevenBitGroupsAndComeBackSigned) {
  const struct {
    int32_t value;
    Bytes bytes;
  } cases[] = {{-1, {0x7F, 0x7F, 0x7F, 0x7F}}, {823, {0x00, 0x00, 0x06, 0x37}}, {0, {0, 0, 0, 0}},
               {-63, {0x7F, 0x7F, 0x7F, 0x41}}};
  for (const auto& c : cases) {
    uint8_t out[4];
    PackRemoteValue(out, c.value);
    EXPECT_EQ(Bytes(out, out + 4), c.bytes) << c.value;
    EXPECT_EQ(UnpackRemoteValue(c.bytes.data()), c.value) << c.value;
  }
}

// The kind selects the device and command bytes, and the class can shift the channel byte: mix 0
// goes out as 8, and with kind 6 DCA slot 9 goes out as 1. Kinds that build nothing return 0.
TEST(RemoteMessages, KindsChooseDeviceCommandAndChannelByte) {
  const struct {
    int kind, channel, cls;
    uint8_t device, command, channelByte;
    int length;
  } cases[] = {
      {0, 5, REMOTE_CLASS_CHANNEL, 0x7F, 0x01, 5, 14},
      {1, 5, REMOTE_CLASS_GLOBAL, kModel2Device, 0x03, 5, 14},
      {2, 5, REMOTE_CLASS_GLOBAL, kModel2Device, 0x04, 5, 14},
      {3, 0, REMOTE_CLASS_MIX, kModel2Device, 0x03, 8, 14},      // mix rows count after 8
      {3, 0, REMOTE_CLASS_MATRIX, kModel2Device, 0x03, 0, 14},
      {6, 9, REMOTE_CLASS_DCA, 0x7F, 0x01, 1, 14},               // slots 8-11 from 0
      {7, 3, REMOTE_CLASS_DCA, 0x7F, 0x01, 3, 14},
      {9, 1, REMOTE_CLASS_GLOBAL, kModel2Device, 0x04, 1, 14},
      {10, 0, 0, 0, 0, 0, 0},
      {REMOTE_KIND_END, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    uint8_t out[32] = {};
    const int length = BuildRemoteSysex(out, c.channel, 99, 0x1C, 0x00, c.kind, c.cls, kModel2Device, "");
    ASSERT_EQ(length, c.length) << "kind " << c.kind;
    if (length == 0) continue;
    EXPECT_EQ(Built(length, out), (Bytes{0xF0, 0x43, 0x10, 0x3E, c.device, c.command, 0x1C, 0x00, c.channelByte, 0, 0,
                                         0, 99, 0xF7}))
        << "kind " << c.kind;
    EXPECT_EQ(out[length], 0) << "the zero after the message";
  }
}

// A name travels one character per message, with its position in the parameter byte and the
// character in the last value byte. Kind 13 sends positions 0 to 3, so 4 * 14 = 56 bytes.
TEST(RemoteMessages, NameKindsSendCharacterRunsWithSpacesAfterEightCharacters) {
  const char name[REMOTE_NAME_BUFFER_SIZE] = {'K', 'i', 'c', 'k', ' ', 'I', 'n', '!', 'x', 'x', 'x', 'x'};
  uint8_t out[256] = {};
  ASSERT_EQ(BuildRemoteSysex(out, 3, 0, 0x04, 0, 13, REMOTE_CLASS_CHANNEL, kModel2Device, name), 56);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Built(14, out + 14 * i),
              (Bytes{0xF0, 0x43, 0x10, 0x3E, kModel2Device, 0x02, 0x04, uint8_t(i), 3, 0, 0, 0, uint8_t(name[i]), 0xF7}));
  }
  // Kind 14 sends the long name at positions 4 to 19, 16 * 14 = 224 bytes. The x characters in the
  // buffer must not appear: from the ninth character on spaces go out, which also overwrite a
  // longer name on the remote.
  ASSERT_EQ(BuildRemoteSysex(out, 3, 0, 0x04, 0, 14, REMOTE_CLASS_CHANNEL, kModel2Device, name), 224);
  for (int i = 0; i < 16; ++i) {
    const uint8_t* m = out + 14 * i;
    EXPECT_EQ(m[7], 4 + i);
    EXPECT_EQ(m[12], i < 8 ? name[i] : ' ') << "position " << 4 + i;
  }
  EXPECT_EQ(out[224], 0);
}

TEST(RemoteMessages, SceneMessagesCarryTheFourteenBitNumberTitleAndProtection) {
  uint8_t entry[88] = {'I', 'n', 't', 'r', 'o'};
  uint8_t out[32] = {};
  // Nine header bytes, sixteen title characters and the end byte make 26. Scene 200 is split as 1
  // * 128 + 72, hence 01 48.
  ASSERT_EQ(BuildRemoteSceneTitle(200, entry, out), 26);
  EXPECT_EQ(Built(9, out), (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x40, 0x01, 0x48}));
  EXPECT_EQ(out[9], 'I');
  EXPECT_EQ(out[25], 0xF7);
  ASSERT_EQ(BuildRemoteSceneStore(200, out), 12);
  EXPECT_EQ(Built(12, out), (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x20, 0x01, 0x48, 0x02, 0x00, 0xF7}));
  ASSERT_EQ(BuildRemoteSceneEmpty(5, out), 10);
  EXPECT_EQ(Built(10, out), (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x60, 0x00, 0x05, 0xF7}));
  ASSERT_EQ(BuildRemoteSceneUnprotect(5, out), 12);
  EXPECT_EQ(out[10], 0);
  // Protected unless the status says stored without protection.
  for (auto [status, flag] : {std::pair{1, 0}, {4, 1}, {0, 1}}) {
    // Byte 20 of the directory entry is the status. Only 1 gives flag 0; even status 0 is sent as
    // protected.
    entry[20] = static_cast<uint8_t>(status);
    ASSERT_EQ(BuildRemoteSceneProtect(5, entry, out), 12);
    EXPECT_EQ(Built(12, out), (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x14, 0x00, 0x00, 0x05, 0x00, uint8_t(flag), 0xF7}))
        << "status " << status;
  }
}

// The low half of the third byte is a device number and is ignored, but its high half must be 1.
// The fifth byte must be the common 7F or the connected model's own device byte; only then does
// the command choose a table.
TEST(RemoteMessages, TheHeaderDeviceByteAndCommandChooseTheReceiveTable) {
  const struct {
    Bytes head;
    RemoteRxTableId table;
    RemoteRxFormat format;
  } cases[] = {
      {{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01}, RemoteRxTableId::Normal, RemoteRxFormat::ParamChange},
      {{0xF0, 0x43, 0x13, 0x3E, 0x7F, 0x01}, RemoteRxTableId::Normal, RemoteRxFormat::ParamChange},   // device 3
      {{0xF0, 0x43, 0x20, 0x3E, 0x7F, 0x01}, RemoteRxTableId::None, RemoteRxFormat::None},
      {{0xF0, 0x44, 0x10, 0x3E, 0x7F, 0x01}, RemoteRxTableId::None, RemoteRxFormat::None},
      {{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10}, RemoteRxTableId::SceneSP01, RemoteRxFormat::SceneSP01},
      {{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x14}, RemoteRxTableId::SceneSP02, RemoteRxFormat::SceneSP02},
      {{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x05}, RemoteRxTableId::None, RemoteRxFormat::None},
      {{0xF0, 0x43, 0x10, 0x3E, kModel2Device, 0x02}, RemoteRxTableId::Name, RemoteRxFormat::ParamChange},
      {{0xF0, 0x43, 0x10, 0x3E, kModel2Device, 0x04}, RemoteRxTableId::Model4, RemoteRxFormat::ParamChange},
      {{0xF0, 0x43, 0x10, 0x3E, 0x0C, 0x03}, RemoteRxTableId::None, RemoteRxFormat::None},   // another model's
  };
  for (const auto& c : cases) {
    // Starts as a real format so that a refused header is seen to set it to None, not merely leave
    // it untouched.
    RemoteRxFormat format = RemoteRxFormat::ParamChange;
    EXPECT_EQ(FindRemoteRxTable(c.head.data(), kModel2Device, &format), c.table) << int(c.head[2]) << " " << int(c.head[5]);
    EXPECT_EQ(format, c.format);
  }
}

// Row handlers are plain function pointers and cannot capture anything, so the records are
// collected in a global that the test clears before use.
std::vector<RemoteParamRecord> gHandled;
void KeepRemoteRecord(const RemoteParamRecord& r) { gHandled.push_back(r); }

TEST(RemoteMessages, ParsingRunsTheRowHandlerUnderTheRemoteOriginAndReadsZerosPastAShortMessage) {
  // The first row has no handler and the end row closes the search. The second row's argument, 7,
  // must reach the handler inside the record.
  const RemoteRxEntry rows[] = {{0x1A, 0x00, 1, 0, nullptr}, {0x1C, 0x00, 2, 7, KeepRemoteRecord},
                                {0, 0, REMOTE_RX_END, 0, nullptr}};
  SetRemoteRxTable(RemoteRxTableId::Normal, rows);
  std::vector<int> origins;
  auto origin = [&](uint8_t o) { origins.push_back(o); };
  gHandled.clear();
  RemoteParamRecord record;
  const uint8_t full[] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1C, 0x00, 0x04, 0x7F, 0x7F, 0x7F, 0x7E, 0xF7};
  // The result is the index of the matching row, here 1, and not a count of handled messages.
  EXPECT_EQ(ParseRemoteMessage(full, sizeof full, kModel2Device, &record, origin), 1);
  ASSERT_EQ(gHandled.size(), 1u);
  EXPECT_EQ(gHandled[0].channel, 4);
  EXPECT_EQ(gHandled[0].value, -2);
  EXPECT_EQ(gHandled[0].argument, 7);
  // The origin is set to 5 for the message and back to 0 afterwards, so that later local changes
  // are not taken for the remote's.
  EXPECT_EQ(origins, (std::vector<int>{5, 0}));
  // Cut after the channel byte: the value reads as zero and nothing past the 9 bytes is read.
  const uint8_t cut[] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1C, 0x00, 0x04};
  EXPECT_EQ(ParseRemoteMessage(cut, sizeof cut, kModel2Device, &record, origin), 1);
  EXPECT_EQ(gHandled.back().value, 0);
  const uint8_t unknown[] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1C, 0x01, 0x04, 0, 0, 0, 0, 0xF7};
  // Element 1C exists but not with parameter 01; both must match, otherwise the result is -1 and
  // no handler runs.
  EXPECT_EQ(ParseRemoteMessage(unknown, sizeof unknown, kModel2Device, &record, origin), -1);
  EXPECT_EQ(gHandled.size(), 2u);
  // The table belongs to no object and would outlast the test, so these rows are taken out again.
  SetRemoteRxTable(RemoteRxTableId::Normal, nullptr);
}

// All messages of one re-synchronise run.
std::vector<Bytes> ResyncRun(int model, int machine) {
  RemoteResyncCursor cursor;
  std::vector<Bytes> sent;
  uint8_t buffer[14];
  for (int length; (length = ResyncRemoteStep(cursor, model, machine, buffer)) != 0;) {
    // A step can return a length with nothing to send, which a zero first byte shows. Such steps
    // are skipped; only a length of 0 ends the run.
    if (buffer[0] != 0) sent.emplace_back(buffer, buffer + length);
  }
  return sent;
}

TEST(RemoteMessages, ResyncRunsTheModelsTableWithRangedRowsPerRemoteItem) {
  const auto full = ResyncRun(2, 2);
  // 30 single rows; 26 channel rows x 96, 10 mix rows x 12, 10 matrix rows x 8, 8 stereo rows x 2.
  ASSERT_EQ(full.size(), 30u + 26 * 96 + 10 * 12 + 10 * 8 + 8 * 2);
  EXPECT_EQ(full.front(), (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x06, 0x03, 0x6B, 0, 0, 0, 0, 0, 0, 0xF7}));
  EXPECT_EQ(full[2].size(), 12u);
  EXPECT_EQ(full[3][8], 0);
  // Three single rows come first, then the first channel row for all 96 channels at indices 3 to
  // 98, so index 99 is the first mix row. A ranged row runs through all its items before the next
  // row starts.
  EXPECT_EQ(full[3 + 95][8], 95);
  EXPECT_EQ(full[3 + 96][8], 8) << "mix rows count from 8";
  EXPECT_EQ(full.back(), (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x06, 0x03, 0x4C, 0x03, 0, 0, 0, 0, 0, 0xF7}));
  // Without a REMOTE MACHINE the ranged rows are skipped.
  const auto single = ResyncRun(2, 0);
  ASSERT_EQ(single.size(), 30u);
  // With the ranged rows gone, the next single row moves up to index 3, where the first channel
  // row stood in the full run.
  EXPECT_EQ(single[3], (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x11, 0x06, 0, 0, 0, 0, 0, 0xF7}));
  EXPECT_EQ(ResyncRun(1, 0)[4][8], 0x2B) << "model 1's row 7";
  // The table is chosen by the identified model, so without one there is nothing to send even if a
  // machine is assigned.
  EXPECT_TRUE(ResyncRun(0, 2).empty());
}

}  // namespace
