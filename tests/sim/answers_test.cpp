/*
 * Checks how the simulated console applies a message to a memory image and what it sends back. A
 * test hands a message and its image to the answer path, then reads the image for what was applied
 * and host.sent for what left, under which area code, destination and source. The outcome depends
 * on the host's state and on fields of cmu such as the answer mode and the preview flag; these
 * last from one call to the next, so tests set them beforehand and clear host.sent where a count
 * matters. Events and replies are built by separate functions but end in the same list.
 */
#include <array>

#include "sim/answers.h"
#include "sim/reply_table.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

class AnswersTest : public SimTest {
 protected:
  // Answers one write through the answer path, as a handler does.
  Bytes Answer(Bytes m, SimImage image) {
    // The callee gets a bare pointer, so the buffer is padded to the largest message. The length
    // byte inside still says how much counts, and the padding is not sent.
    m.resize(LINK_MESSAGE_MAX_SIZE);
    VirtualCmuSendToPc(cmu, m.data(), image);
    // This is the last message in the list, not necessarily one caused by this call: if nothing
    // was sent, an earlier message comes back unless the list was cleared.
    return host.sent.empty() ? Bytes{} : host.sent.back();
  }
};

TEST_F(AnswersTest, AddressingOfAnswers) {
  // Online, a normal answer to 15 goes to 31 instead. Keeping the destination also keeps source 7
  // for 40, but for 17 the source still becomes 2. In the last row the 17 in gbMsgDestination wins
  // over the interface mode.
  const struct {
    const char* name;
    bool offline;
    uint16_t mode;
    uint8_t msgDest;   // gbMsgDestination
    uint8_t dest;      // the message's own destination
    uint8_t wantDest, wantSource;
  } cases[] = {
      {"offline", true, ANSWER_MODE_NORMAL, 15, 15, 15, 2},
      {"online", false, ANSWER_MODE_NORMAL, 15, 15, 31, 2},
      {"from the simulated console", true, ANSWER_MODE_FROM_CMU_2, 15, 15, 15, 31},
      {"to the interface", true, ANSWER_MODE_TO_INTERFACE, 15, 15, 31, 2},
      {"destination kept", true, ANSWER_MODE_KEEP_DESTINATION, 15, 40, 40, 7},
      {"destination 17 kept", true, ANSWER_MODE_KEEP_DESTINATION, 15, 17, 17, 2},
      {"live set while preview", false, ANSWER_MODE_TO_INTERFACE, 17, 15, 17, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    host.offline = c.offline;
    cmu.gwAnswerMode = c.mode;
    cmu.gbMsgDestination = c.msgDest;
    Bytes m = Message(AREA_PATCH, 5, {9}, c.dest, 7);
    const Bytes out = Answer(m, cmu.engines[0].setA.Patch());
    // Six header bytes and one data byte.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[LINK_OFS_DEST], c.wantDest);
    EXPECT_EQ(out[LINK_OFS_SOURCE], c.wantSource);
  }
}

TEST_F(AnswersTest, EchoOfACascadedChangeAndEventsNeverLeaveAsWrites) {
  const Bytes write = DataWrite(AREA_SCENE, 600, {1});
  // The echo is recognised by the first two bytes of the message, length and type, and by its
  // address. It stays set after a match, so the same write meets it again below.
  cmu.CascadeEcho = {true, static_cast<uint16_t>(write[0] << 8 | write[1]), 600};
  cmu.gwAnswerMode = ANSWER_MODE_TO_INTERFACE;
  Bytes out = Answer(write, Scene());
  EXPECT_EQ(out[LINK_OFS_DEST], LINK_ID_SIMULATION);
  EXPECT_EQ(out[LINK_OFS_SOURCE], LINK_ID_CMU_ONLINE);
  host.sent.clear();
  cmu.gbPreviewMode = 1;
  Answer(write, Scene());
  EXPECT_TRUE(host.sent.empty());   // the preview set's echo is not repeated
  // Address 601 does not match the noted 600, so this write is answered even in preview.
  Answer(DataWrite(AREA_SCENE, 601, {1}), Scene());
  EXPECT_EQ(host.sent.size(), 1u);   // another write is

  // Both areas are tried with plain data writes, and neither may produce a message.
  host.sent.clear();
  Answer(DataWrite(AREA_EVENT, 7, {1}), Scene());
  Answer(DataWrite(AREA_TRANSFER, 0, {1}), Scene());
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(AnswersTest, EngineBImagesAnswerUnderEngineBCodes) {
  cmu.gbCmuEngine = 1;
  const SimImage patch = cmu.engines[1].setA.Patch();
  const Bytes out = Answer(DataWrite(AREA_PATCH, 5, {9}), patch);
  EXPECT_EQ(out[LINK_OFS_TYPE], AREA_PATCH + AREA_SECOND_OFFSET);
  EXPECT_EQ(out[LINK_OFS_DEST], LINK_ID_SIMULATION);
  EXPECT_EQ(out[LINK_OFS_SOURCE], LINK_ID_PC_CONSOLE);
  // The image is a view on the engine's memory, so the write shows through the copy taken before
  // the call.
  EXPECT_EQ(patch[5], 9);
  // The console's own setup and the per-engine setup images keep their codes.
  for (AreaCode area : {AREA_CONSOLE_SETUP, AREA_ENGINE_SETUP}) {
    EXPECT_EQ(Answer(BitWrite(area, 3, 1, 1), ConsoleSetupImage(cmu, 0))[LINK_OFS_TYPE], area | LINK_OP_BIT);
  }
}

TEST_F(AnswersTest, SilentModeAppliesWithoutAnswer) {
  cmu.gwAnswerMode = ANSWER_MODE_SILENT;
  const SimImage patch = cmu.engines[0].setA.Patch();
  Answer(DataWrite(AREA_PATCH, 7, {3, 4}), patch);
  EXPECT_TRUE(host.sent.empty());
  // Two bytes from address 7 on: the 4 lands at 8, applied although no answer leaves.
  EXPECT_EQ(patch[8], 4);
}

TEST_F(AnswersTest, EngineOnlyAnswersGoToTheEngineAndMarkRebuildWrites) {
  cmu.gbSceneAddrMark = 1;
  Bytes m = DataWrite(AREA_SCENE, 2838, {1});
  EXPECT_EQ(LinkAddress(Answer(m, Scene()).data()), 2838);   // offline: no mark

  host.offline = false;
  host.engineOnly = true;
  host.ownId = LINK_ID_PC_ENGINE;
  m.resize(LINK_MESSAGE_MAX_SIZE);
  // Called directly because Answer works on its own copy, and the test must look at this buffer
  // after the send.
  VirtualCmuSendToPc(cmu, m.data(), Scene());
  // Refers into host.sent, so it is good only until the next send.
  const Bytes& out = host.sent.back();
  // The mark is the top bit added to the address, and it appears only on the way to the engine
  // with gbSceneAddrMark set.
  EXPECT_EQ(LinkAddress(out.data()), 0x8000 + 2838);
  EXPECT_EQ(out[LINK_OFS_DEST], LINK_ID_CMU_ONLINE);
  EXPECT_EQ(out[LINK_OFS_SOURCE], LINK_ID_PC_ENGINE);
  EXPECT_EQ(LinkAddress(m.data()), 2838);   // restored after the send

  cmu.gbSceneAddrMark = 0;
  EXPECT_EQ(LinkAddress(Answer(DataWrite(AREA_SCENE, 2838, {1}), Scene()).data()), 2838);
}

TEST_F(AnswersTest, WritesAreClippedAtTheImageEnd) {
  std::array<uint8_t, 8> guard{};
  // The image covers only the first half of guard, so a byte written past its end shows up in the
  // other half.
  SimImage image(guard.data(), 4);
  Answer(DataWrite(AREA_PATCH, 2, {1, 2, 3, 4}), image);
  EXPECT_EQ(guard, (std::array<uint8_t, 8>{0, 0, 1, 2, 0, 0, 0, 0}));
  Answer(Message(AREA_PATCH | LINK_OP_BIT, 3, {MakeBitWriteCode(1, 0, 0), MakeBitWriteCode(1, 1, 0)}), image);
  // Byte 3 held 2 from the clipped write, and the bit write brings it to 3; the byte behind the
  // image stays 0.
  EXPECT_EQ(guard[3], 3);
  EXPECT_EQ(guard[4], 0);
}

TEST_F(AnswersTest, ConsoleSetupImagesMirrorTheirSharedBytes) {
  Answer(DataWrite(AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET, 130, {1, 2}), ConsoleSetupImage(cmu, 1));
  EXPECT_EQ(cmu.areas.consoleSetupA[130], 1);
  // Sharing is decided byte by byte: of one message the byte at 130 reaches the other console's
  // setup and the one at 131 does not.
  EXPECT_EQ(cmu.areas.consoleSetupA[131], 0);
  Answer(DataWrite(AREA_CONSOLE_SETUP, 220, {5}), ConsoleSetupImage(cmu, 0));
  EXPECT_EQ(cmu.areas.consoleSetupB[220], 5);
}

TEST_F(AnswersTest, EventsAreSplitIntoMessagesOfAtMost240Bytes) {
  // 480 splits into 240 and 240, 250 into 240 and 10. The second message continues at 300 + 240 =
  // 540 in both cases.
  for (const size_t length : {480u, 250u}) {
    host.sent.clear();
    const Bytes data(length, 0x11);
    VirtualCmuSendEvent(cmu, AREA_EVENT, 300, data.data(), length, LINK_OP_DATA, CMU_EVENT_DEST_DEFAULT,
                        CMU_EVENT_SOURCE_DEFAULT);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(LinkDataLength(host.sent[0].data()), 240);
    EXPECT_EQ(LinkDataLength(host.sent[1].data()), static_cast<int>(length - 240));
    EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{300, 540}));
    EXPECT_EQ(host.sent[0][LINK_OFS_DEST], LINK_ID_CMU_ONLINE);
    EXPECT_EQ(host.sent[0][LINK_OFS_SOURCE], LINK_ID_PC_CONSOLE);
  }
}

TEST_F(AnswersTest, RemoteOriginWrapsAnswersWhilePreviewIsOff) {
  SetRemoteOrigin(cmu, 5);
  const Bytes write = DataWrite(AREA_PATCH, 5, {9});
  Bytes out = Answer(write, cmu.engines[0].setA.Patch());
  EXPECT_EQ(out[LINK_OFS_TYPE], AREA_EVENT);
  EXPECT_EQ(LinkAddress(out.data()), EVENT_REMOTE_ORIGIN);
  // The wrapped answer carries the origin 5 as two bytes, high byte first, and then the whole
  // original write with its header.
  Bytes expected = {0x00, 0x05};
  expected.insert(expected.end(), write.begin(), write.end());
  EXPECT_EQ(Data(out), expected);

  cmu.gbPreviewMode = 1;
  out = Answer(write, cmu.engines[0].setA.Patch());
  EXPECT_EQ(out[LINK_OFS_TYPE], AREA_PATCH);
}

TEST_F(AnswersTest, Replies) {
  const uint8_t data[] = {0x2A, 0, 0};
  VirtualCmuBuildReply(cmu, 16, 15, data);
  const Bytes& reply = host.sent.back();
  // The reply kind fixes address and length: of the three bytes offered only one is sent, at
  // address 7. The leading 6 counts the bytes after itself.
  EXPECT_EQ(reply, (Bytes{6, AREA_EVENT, LINK_ID_SIMULATION, LINK_ID_CMU_ONLINE, 0, 7, 0x2A}));
  host.offline = false;
  VirtualCmuBuildReply(cmu, 13, 2, data);
  EXPECT_EQ(host.sent.back()[LINK_OFS_TYPE], AREA_EVENT | LINK_OP_REQUEST);
  EXPECT_EQ(host.sent.back()[LINK_OFS_DEST], LINK_ID_CMU_ONLINE);
  // The temporary buffer lives until the end of this statement, which is long enough because the
  // reply is built and sent within the call.
  VirtualCmuBuildReply(cmu, CMU_REPLY_UNDO_FLAG | 20, 2, Bytes(12, 1).data());
  EXPECT_EQ(LinkAddress(host.sent.back().data()), 0x0F00);
  const size_t before = host.sent.size();
  // Kinds run from 0, so the count itself is the first invalid one; it must send nothing.
  VirtualCmuBuildReply(cmu, CMU_REPLY_KINDS, 2, data);   // no such kind
  EXPECT_EQ(host.sent.size(), before);
}

TEST_F(AnswersTest, RefusedAndClosedLines) {
  host.sendResult = 0;
  Answer(DataWrite(AREA_PATCH, 1, {1}), cmu.engines[0].setA.Patch());
  Answer(DataWrite(AREA_PATCH, 2, {1}), cmu.engines[0].setA.Patch());
  EXPECT_EQ(host.sent.size(), 2u);   // later messages are still tried
  // Each refused send reports the link mode anew, so two refusals leave two entries.
  EXPECT_EQ(host.linkModes, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}}));

  host.sent.clear();
  // With the line closed nothing is handed to the host, but the write still reaches the image.
  host.lineOpen = false;
  Answer(DataWrite(AREA_PATCH, 3, {4}), cmu.engines[0].setA.Patch());
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(cmu.engines[0].setA.Patch()[3], 4);
}

TEST_F(AnswersTest, RequestsGoOutOnlyOnlineAndAnswersNever) {
  const SimImage patch = cmu.engines[0].setA.Patch();
  Answer(Message(AREA_PATCH | LINK_OP_REQUEST, 0, {0, 16}), patch);
  Answer(Message(AREA_PATCH | LINK_OP_ANSWER, 0, {5}), patch);
  EXPECT_TRUE(host.sent.empty());
  // The 5 comes from the answer; the request's own bytes, 0 and 16, were not stored as data.
  EXPECT_EQ(patch[0], 5);   // an answer is applied like a write
  host.offline = false;
  // Destination 40 and source 41 are unlike any id the answer path fills in, so equality shows
  // that an online request passes through unchanged.
  const Bytes request = Message(AREA_PATCH | LINK_OP_REQUEST, 0, {0, 16}, 40, 41);
  EXPECT_EQ(Answer(request, patch), request);
}

}  // namespace
}  // namespace simtest
