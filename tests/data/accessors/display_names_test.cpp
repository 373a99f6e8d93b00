/*
 * Checks the texts the store builds for channels, ports, patches and samples. Channel names depend
 * on the numbering mode, while unit port names combine the entered unit and card types with those
 * the engine detects. A patch name is the name of the port held in the patch word, so it follows
 * the same port rules. The name getters write into the caller's buffer and return it, which is why
 * a buffer filled beforehand shows whether a call left it alone.
 */
#include <cstring>
#include <string>

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using DisplayNamesTest = AccessorTest;

// Outside mode 0 the numbering is interleaved, and the returned index follows the name rather than
// the channel. In mode 1 channel 3 is the second odd one, giving index 48 + 1 and CH50. In mode 3
// channel 49 gives 48 + 24 = 72, while channel 50 gives 48 + 1 = 49.
TEST_F(DisplayNamesTest, InputChannelNamesInEveryNumberingMode) {
  struct Case {
    int mode, channel;
    const char* name;
    int index;
  };
  const Case cases[] = {
      {0, 1, "CH 2", 1},  {0, 95, "CH96", 95}, {1, 0, "CH 1", 0},  {1, 1, "CH49", 48}, {1, 3, "CH50", 49},
      {2, 25, "CH37", 36}, {2, 24, "CH25", 24}, {3, 49, "CH73", 72}, {3, 50, "CH50", 49},
  };
  for (const Case& c : cases) {
    sd->m_abyCommonSetup[45] = uint8_t(c.mode);
    char name[DISPLAY_NAME_SIZE] = {};
    int index = -1;
    EXPECT_STREQ(sd->GetInputChannelName(c.channel, name, &index, 0), c.name) << c.mode << " " << c.channel;
    EXPECT_EQ(index, c.index);
  }
  char name[DISPLAY_NAME_SIZE] = {};
  int index = -1;
  EXPECT_STREQ(sd->GetInputChannelName(97, name, &index, 1), "STIN1R");
  EXPECT_EQ(index, 97);
  // The index pointer may be null when only the name is wanted.
  EXPECT_STREQ(sd->GetInputChannelName(97, name, nullptr, 0), "STIN1[R]");
  EXPECT_STREQ(sd->GetInputChannelName(110, name, nullptr, 1), "STIN8L");
  // A channel past the end returns the buffer with its old text.
  std::strcpy(name, "keep");
  EXPECT_STREQ(sd->GetInputChannelName(112, name, nullptr, 0), "keep");
}

TEST_F(DisplayNamesTest, OutputChannelNames) {
  const std::tuple<int, int, const char*> cases[] = {
      {0, 0, "MIX 1"}, {47, 0, "MIX48"}, {48, 0, "MTRX 1"}, {71, 0, "MTRX24"}, {74, 1, "ST BL"}, {74, 0, "ST B[L]"},
      {73, 1, "ST AR"}};
  for (auto [channel, shortForm, text] : cases) {
    char name[DISPLAY_NAME_SIZE] = {};
    EXPECT_STREQ(sd->GetOutputChannelName(channel, name, shortForm), text);
  }
  char name[DISPLAY_NAME_SIZE] = "keep";
  EXPECT_STREQ(sd->GetOutputChannelName(76, name, 0), "keep");
}

// Fixed inputs start at 320, after ten units of 32 ports: 12 two-track, 16 effect, 24 GEQ and 2
// talkback ports, so 374 is the first unknown one. Fixed outputs start at 192, after six units,
// and end at 231.
TEST_F(DisplayNamesTest, FixedPortNames) {
  const std::pair<int, const char*> inputs[] = {{320, "2TR IN1[L]"}, {330, "2TR IN6[L]"}, {331, "2TR IN6[R]"},
                                                {332, "EFF1RTN[L]"}, {347, "EFF8RTN[R]"}, {348, "GEQ 1 RTN"},
                                                {371, "GEQ24 RTN"},  {372, "TB-C1"},      {373, "TB-C2"},
                                                {374, "Unknown"}};
  for (auto [port, text] : inputs) {
    char name[DISPLAY_NAME_SIZE] = {};
    int unassigned = 7;
    EXPECT_STREQ(sd->GetInputPortName(port, name, &unassigned), text);
    // The flag starts at 7 to prove that it is written. Even an unknown port counts as assigned.
    EXPECT_EQ(unassigned, 0);
  }
  const std::pair<int, const char*> outputs[] = {
      {192, "EFF1SND[L]"}, {200, "EFF5SND[L]"}, {208, "GEQ 1 SEND"}, {231, "GEQ24 SEND"}, {232, "Unknown"}};
  for (auto [port, text] : outputs) {
    char name[DISPLAY_NAME_SIZE] = {};
    int unassigned = 7;
    EXPECT_STREQ(sd->GetOutputPortName(port, name, &unassigned), text);
  }
}

// An entered type of 255 makes the store use what the engine detects, and only if that is 255 too
// is the port unassigned.
TEST_F(DisplayNamesTest, UnitPortNamesFollowUnitAndCard) {
  sd->m_abyUnit[4 + 0] = 0;     // input unit 1: analogue, 4 ports per card
  sd->m_abyUnit[20 + 1] = 4;    // its card slot 2
  sd->m_abyUnit[20 + 0] = 255;  // slot 1 empty, and the engine detects no card there either
  sd->m_abyEngineStatus[0][104 + 0] = 255;
  sd->m_abyUnit[4 + 1] = 5;     // input unit 2: first half of a digital unit, 8 ports per card
  sd->m_abyUnit[20 + 8 + 0] = 125;   // two channels
  sd->m_abyUnit[20 + 8 + 1] = 6;     // four channels
  sd->m_abyUnit[4 + 2] = 255;   // unit 3 not entered: the engine's detected unit and card
  sd->m_abyEngineStatus[0][80 + 2] = 6;
  sd->m_abyEngineStatus[0][104 + 160 * 2 + 4] = 4;
  sd->m_abyUnit[14 + 0] = 3;    // output unit 1
  sd->m_abyUnit[100 + 0] = 9;
  sd->m_abyUnit[100 + 1] = 255;   // its card slot 2 empty
  sd->m_abyUnit[14 + 1] = 255;
  sd->m_abyUnit[4 + 9] = 255;     // input unit 10 neither entered nor detected
  sd->m_abyEngineStatus[0][80 + 9] = 255;
  struct Case {
    bool output;
    int port;
    const char* text;
    int unassigned;
  };
  // Port 43 is 32 + 11, so unit 2; with eight ports per card, 11 is the fourth port of slot 2.
  // Port 44 would be the fifth on a four-channel card and so has no assignment. Port 64 opens unit
  // 3, whose detected type 6 counts its slots from 5.
  const Case cases[] = {
      {false, 4, "I1RQ3:2-1", 0},       {false, 7, "I1RQ3:2-4", 0},      {false, 0, "NO ASSIGN", 1},
      {false, 33, "I2RXZ:1-2", 0},      {false, 34, "NO ASSIGN", 1},      // two-channel card
      {false, 43, "I2RXZ:2-4", 0},      {false, 44, "NO ASSIGN", 1},      // four-channel card
      {false, 64, "I3RXZ:5-1", 0},      {false, 0 + 32 * 9, "NO ASSIGN", 1},
      {true, 0, "O1RW3:1-1", 0},        {true, 4, "NO ASSIGN", 1},        {true, 32, "NO ASSIGN", 1},
  };
  for (const Case& c : cases) {
    char name[DISPLAY_NAME_SIZE] = {};
    int unassigned = 7;
    const char* got = c.output ? sd->GetOutputPortName(c.port, name, &unassigned) : sd->GetInputPortName(c.port, name, &unassigned);
    EXPECT_STREQ(got, c.text) << (c.output ? "out " : "in ") << c.port;
    EXPECT_EQ(unassigned, c.unassigned) << c.port;
  }
}

TEST_F(DisplayNamesTest, PatchNamesAndOutputPatchSearch) {
  // Patch words are stored high byte first.
  auto setWord = [&](int address, int value) {
    sd->m_abyPatch[address] = uint8_t(value >> 8);
    sd->m_abyPatch[address + 1] = uint8_t(value);
  };
  char name[DISPLAY_NAME_SIZE] = {};
  setWord(148, 0xFFFF);
  EXPECT_STREQ(sd->GetInputPatchName(0, name), "NO ASSIGN");
  setWord(150, 330);
  EXPECT_STREQ(sd->GetInputPatchName(1, name), "2TR IN6[L]");
  setWord(152, 332);
  EXPECT_STREQ(sd->GetInputPatchName(2, name), "EFF1RTN[L]");

  // Every output word is set to unassigned first, so the search for port 7 finds nothing and
  // returns 0xFFFF.
  for (int a = 764; a < 1228; a += 2) setWord(a, 0xFFFF);
  EXPECT_EQ(sd->FindOutputPatchIndex(7), 0xFFFF);
  // Port 7 is patched at two places, with the higher one set first; the search returns the lowest
  // index.
  setWord(764 + 2 * 9, 7);
  setWord(764 + 2 * 3, 7);
  EXPECT_EQ(sd->FindOutputPatchIndex(7), 3);
}

// Each sample has two names, picked by the last argument. Only eight characters are kept, so the
// ninth letter is dropped, and reading adds the terminator. Sample numbers end at 255.
TEST_F(DisplayNamesTest, SampleNamesAreFixedWidthWithATerminatorOnRead) {
  EXPECT_TRUE(sd->SetSampleName(5, "KICKDRUMS", 0));
  EXPECT_TRUE(sd->SetSampleName(5, "SN", 1));
  char name[DISPLAY_NAME_SIZE];
  std::memset(name, 'x', sizeof name);
  EXPECT_STREQ(sd->GetSampleName(5, name, 0), "KICKDRUM");
  EXPECT_EQ(std::string(sd->GetSampleName(5, name, 1)), "SN");
  EXPECT_FALSE(sd->SetSampleName(256, "X", 0));
  int channel = 9;
  // When the call returns false, the channel variable keeps its value.
  EXPECT_FALSE(sd->NoPairPartner(1, &channel));
  EXPECT_EQ(channel, 9);
}

}  // namespace
}  // namespace datatest
