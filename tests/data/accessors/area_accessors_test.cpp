/*
 * Checks the store's own getters and setters at the level of image bytes and recorded messages. A
 * setter is called, then the image is compared with what was there before and the recorded message
 * is taken apart into area, address and data. No answer is delivered here, so a changed image can
 * only come from the setter itself. The later tests cover range checks, the choice of engine and
 * the numbering of library events.
 */
#include <cstring>
#include <functional>

#include "data/maps/scene_map.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

using AccessorsTest = StoreTest;

// Every setter either leaves the image to the echo or, for Console Setup, writes it first;
// both send one write with the area code of the addressed image.
TEST_F(AccessorsTest, ImageFirstAgainstEchoWaitingSetters) {
  struct Case {
    const char* name;
    std::function<void(CSystemData&)> set;
    // Adding 16 to an area code addresses the second engine or console.
    AreaCode area;
    int address;
    bool imageFirst;
  };
  const Case cases[] = {
      {"SetSceneByte", [](CSystemData& s) { s.SetSceneByte(100, 0x5A); }, AREA_SCENE, 100, false},
      {"SetPatchWord", [](CSystemData& s) { s.SetPatchWord(10, 0x5A5A); }, AREA_PATCH, 10, false},
      {"SetUnitStr", [](CSystemData& s) { s.SetUnitStr(4, "\x5A", 1); }, AREA_UNIT, 4, false},
      {"SetNameStr", [](CSystemData& s) { s.SetNameStr(8, "\x5A", 1); }, AREA_NAME, 8, false},
      {"SetCommonSetupByte", [](CSystemData& s) { s.SetCommonSetupByte(9, 0x5A); }, AREA_COMMON_SETUP, 9, false},
      {"SetEngineSetupByte B", [](CSystemData& s) { s.SetEngineSetupByte(5, 0x5A, 1); }, AREA_ENGINE_SETUP + 16, 5, false},
      {"SetEngineStatusByte", [](CSystemData& s) { s.SetEngineStatusByte(5, 0x5A, 0); }, AREA_ENGINE_STATUS, 5, false},
      {"SetConsoleStatusByte 2", [](CSystemData& s) { s.SetConsoleStatusByte(5, 0x5A, 1); }, AREA_CONSOLE_STATUS + 16, 5, false},
      {"SetMidiByte", [](CSystemData& s) { s.SetMidiByte(3, 0x5A); }, AREA_MIDI, 3, false},
      {"SetTcEventByte", [](CSystemData& s) { s.SetTcEventByte(3, 0x5A); }, AREA_TC_EVENT, 3, false},
      {"SetTrackingByte", [](CSystemData& s) { s.SetTrackingByte(3, 0x5A); }, AREA_TRACKING, 3, false},
      {"SendConsoleSetupByte", [](CSystemData& s) { s.SendConsoleSetupByte(7, 0x5A, 0); }, AREA_CONSOLE_SETUP, 7, false},
      {"SetConsoleSetupByte A", [](CSystemData& s) { s.SetConsoleSetupByte(7, 0x5A, 0); }, AREA_CONSOLE_SETUP, 7, true},
      {"SetConsoleSetupByte B", [](CSystemData& s) { s.SetConsoleSetupByte(7, 0x5A, 2); }, AREA_CONSOLE_SETUP + 16, 7, true},
      {"SetConsoleSetupStr", [](CSystemData& s) { s.SetConsoleSetupStr(7, "\x5A", 1, 0); }, AREA_CONSOLE_SETUP, 7, true},
  };
  CSystemData& sd = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by all rows, so it is emptied to let the count of one message apply
    // to this setter alone.
    LineRecorder::sent.clear();
    c.set(sd);
    // The image starts at zero, so 0 here proves that the setter left it untouched.
    EXPECT_EQ(sd.AreaImage(c.area)[c.address], c.imageFirst ? 0x5A : 0);
    ASSERT_EQ(LineRecorder::sent.size(), 1u);
    EXPECT_EQ(LinkArea(LineRecorder::sent[0].data()), c.area);
    EXPECT_EQ(LinkAddress(LineRecorder::sent[0].data()), c.address);
    // The message header takes six bytes, so index 6 is the first data byte. The word row uses
    // 0x5A5A and so holds whichever byte goes first.
    EXPECT_EQ(LineRecorder::sent[0][6], 0x5A);
  }
}

TEST_F(AccessorsTest, ConsoleSetupBitAndWordWriteTheImageFirst) {
  CSystemData& sd = Start();
  sd.m_abyConsoleSetup[0][20] = 0xFF;
  // Clearing bit 2 of 0xFF leaves 0xFB, so the neighbouring bits survive.
  sd.SetConsoleSetupBit(20, 2, 0, 0);
  EXPECT_EQ(sd.GetConsoleSetupByte(20, 0), 0xFB);
  // Any nonzero value counts as 1: the 9 is stored as a set bit and goes out as 0x42, which is
  // 0x40 for the value plus bit number 2.
  sd.SetConsoleSetupBit(20, 2, 9, 0);
  EXPECT_EQ(sd.GetConsoleSetupBit(20, 2, 0), 1);
  EXPECT_EQ(LineRecorder::sent.back(), (Bytes{6, AREA_CONSOLE_SETUP | LINK_OP_BIT, 15, 2, 0, 20, 0x42}));

  LineRecorder::sent.clear();
  // One call fills both console images and sends one message per console, high byte first.
  sd.SetConsoleSetupWordBoth(30, 0x1234);
  EXPECT_EQ(sd.GetConsoleSetupWord(30, 0), 0x1234);
  EXPECT_EQ(sd.GetConsoleSetupWord(30, 1), 0x1234);
  ASSERT_EQ(LineRecorder::sent.size(), 2u);
  EXPECT_EQ(LinkArea(LineRecorder::sent[0].data()), AREA_CONSOLE_SETUP);
  EXPECT_EQ(LinkArea(LineRecorder::sent[1].data()), AREA_CONSOLE_SETUP + 16);
  EXPECT_EQ(LineRecorder::sent[0][6], 0x12);
  EXPECT_EQ(LineRecorder::sent[0][7], 0x34);
}

// The engine choice moves the outgoing area code by 16 but the scene image is shared, so the bit
// still reads 1 until an answer arrives.
TEST_F(AccessorsTest, SelectedEngineChangesOnlyTheOutgoingAreaCode) {
  CSystemData& sd = Start(false);
  sd.m_abyConsoleSetup[0][130] = 1;   // engine B addressed offline
  sd.m_abyScene[50] = 0x08;
  EXPECT_EQ(sd.GetSelectedEngine(), 1);
  sd.SetSceneBit(50, 3, 0);
  ASSERT_EQ(LineRecorder::sent.size(), 1u);
  EXPECT_EQ(LineRecorder::sent[0][1], (AREA_SCENE + 16) | LINK_OP_BIT);
  EXPECT_EQ(sd.GetSceneBit(50, 3), 1);

  sd.m_abyEngineSetup[1][40] = 0x77;
  // An engine argument of -1 means the selected engine, here engine B.
  EXPECT_EQ(sd.GetEngineSetupByte(40, -1), 0x77);
  EXPECT_EQ(sd.GetEngineSetupByte(40, 1), 0x77);
  EXPECT_EQ(sd.GetEngineSetupByte(40, 0), 0);

  // Online on an engine link the link flags decide.
  sd.m_bOffline = 0;
  // Bit 1 of the link flags picks the engine: 0x01 gives engine 0 and 0x03 gives engine 1,
  // although byte 130 still says B.
  sd.m_byLinkFlags = 0x01;
  EXPECT_EQ(sd.GetSelectedEngine(), 0);
  sd.m_byLinkFlags = 0x03;
  EXPECT_EQ(sd.GetSelectedEngine(), 1);
}

// The name getter adds a terminator after the eight characters, so its buffer needs nine bytes.
// The scene getter copies just the eight and leaves the ninth as it was, so its caller has to
// terminate the text.
TEST_F(AccessorsTest, StringGettersAndTheirTerminator) {
  CSystemData& sd = Start();
  std::memcpy(sd.m_abyName + 16, "CH NAME!", 8);
  std::memcpy(sd.m_abyScene + 4, "SCENE 01", 8);
  char name[10];
  std::memset(name, '#', sizeof name);
  EXPECT_EQ(sd.GetNameStr(16, name, 8), name);
  EXPECT_STREQ(name, "CH NAME!");
  EXPECT_EQ(name[9], '#');
  char title[10];
  std::memset(title, '#', sizeof title);
  sd.GetSceneStr(4, title, 8);
  EXPECT_EQ(std::string(title, 9), "SCENE 01#");
}

// A refused read gives 0 or a null pointer and leaves the caller's buffer alone; a refused write
// returns false, sends nothing and leaves the image alone. The whole access must fit: a word at
// 20479 is refused because its second byte would be at 20480.
TEST_F(AccessorsTest, AccessOutsideTheImageIsRefused) {
  CSystemData& sd = Start();
  char buffer[4] = {'k', 'e', 'e', 'p'};
  EXPECT_EQ(sd.GetSceneByte(20480), 0);
  EXPECT_EQ(sd.GetSceneWord(20479), 0);
  EXPECT_EQ(sd.GetCommonSetupByte(-1), 0);
  EXPECT_EQ(sd.GetSceneBit(0, 8), 0);
  EXPECT_EQ(sd.GetNameStr(2558, buffer, 3), nullptr);
  EXPECT_EQ(sd.GetMidiWord(4351), 0);
  EXPECT_EQ(std::string(buffer, 4), "keep");
  EXPECT_FALSE(sd.SetSceneStr(20479, "ab", 2));
  EXPECT_FALSE(sd.SetConsoleSetupWord(415, 1, 0));
  EXPECT_FALSE(sd.SetSceneBit(0, 8, 1));
  EXPECT_FALSE(sd.SetConsoleSetupStr(400, buffer, -1, 1));
  EXPECT_TRUE(LineRecorder::sent.empty());
  EXPECT_EQ(sd.m_abyConsoleSetup[0][415], 0);
}

TEST_F(AccessorsTest, LibraryRecordEvents) {
  CSystemData& sd = Start();
  const uint8_t record[66] = {1, 2, 3};
  // An event message carries the event number in its address field.
  auto lastEvent = [] { return int(LinkAddress(LineRecorder::sent.back().data())); };

  EXPECT_TRUE(sd.SendInputLibraryEvent(1536, 5, record, 40));
  EXPECT_EQ(lastEvent(), 1541);
  EXPECT_EQ(LineRecorder::sent.back().size(), 46u);
  sd.m_abyScene[QuickInputPairBitAddress(2832, 5)] |= 1 << 2;   // CH 5/6 paired, mode 0
  // The module is reduced modulo 256 to 5, and the pair adds 128: 1536 + 5 + 128 = 1669.
  sd.SendInputLibraryEvent(1536, 5 + 256, record, 40);
  EXPECT_EQ(lastEvent(), 1669);
  LineRecorder::sent.clear();
  // Valid inputs are 0 to 111 and valid outputs 0 to 75, so both calls use the first number past
  // the end.
  EXPECT_FALSE(sd.SendInputLibraryEvent(1536, 112, record, 40));
  EXPECT_FALSE(sd.SendOutputLibraryEvent(1280, 76, record, 40));
  EXPECT_TRUE(LineRecorder::sent.empty());

  sd.SendOutputLibraryEvent(1280, 73, record, 45);   // STEREO is always paired
  EXPECT_EQ(lastEvent(), 1280 + 73 + 128);

  sd.SendGeqLibraryEvent(3, record);
  EXPECT_EQ(lastEvent(), 2819);
  EXPECT_EQ(LineRecorder::sent.back().size(), 61u + 6);
  // Module 3 is GEQ 4, whose link is bit 1 because two GEQs share one bit: 2816 + 3 + 128 = 2947.
  sd.m_abyScene[19824] |= 1 << 1;   // GEQ 3/4 linked
  sd.SendGeqLibraryEvent(3, record);
  EXPECT_EQ(lastEvent(), 2947);

  sd.SendEffectLibraryEvent(2, record);
  EXPECT_EQ(lastEvent(), 3074);
  EXPECT_EQ(LineRecorder::sent.back().size(), 66u + 6);
  EXPECT_EQ(LineRecorder::sent.back()[1], AREA_EVENT | LINK_OP_DATA);

  // The module is taken modulo 256 into 0-255, whatever its sign; past the 24 GEQs no link is read.
  std::memset(&sd.m_abyScene[19824], 0xFF, 64);
  const struct {
    bool geq;
    int module;
    int event;
  } modulo[] = {{true, -1, 3071}, {true, -256, 2816 + 128}, {true, 259, 2819 + 128}, {true, 24, 2840},
                {false, -1, 3327}, {false, -254, 3074}, {false, 258, 3074}};
  for (const auto& c : modulo) {
    SCOPED_TRACE(c.module);
    if (c.geq) {
      sd.SendGeqLibraryEvent(c.module, record);
    } else {
      sd.SendEffectLibraryEvent(c.module, record);
    }
    EXPECT_EQ(lastEvent(), c.event);
  }
  // Inputs are checked after the same reduction: -1 becomes 255, which is no input channel.
  EXPECT_FALSE(sd.SendInputLibraryEvent(1536, -1, record, 40));
}

// The first byte counts the bytes that follow it, and the address goes high byte first: 410 is
// 0x01, 0x9A. The fourth byte is 2 unless the caller passes another value, as the first call does
// with 16.
TEST_F(AccessorsTest, EventSenders) {
  CSystemData& sd = Start();
  sd.SendEventByte(410, 3, 16);
  sd.SendEventWord(420, 0x0102);
  sd.SendEventBit(430, 5, 1);
  ASSERT_EQ(LineRecorder::sent.size(), 3u);
  EXPECT_EQ(LineRecorder::sent[0], (Bytes{6, AREA_EVENT, 15, 16, 0x01, 0x9A, 3}));
  EXPECT_EQ(LineRecorder::sent[1], (Bytes{7, AREA_EVENT, 15, 2, 0x01, 0xA4, 1, 2}));
  EXPECT_EQ(LineRecorder::sent[2], (Bytes{6, AREA_EVENT | LINK_OP_BIT, 15, 2, 0x01, 0xAE, 0x45}));
}

}  // namespace
}  // namespace datatest
