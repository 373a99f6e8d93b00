// The MIDI setup accessors against the real store offline: a write goes out on the line,
// comes back through the library's loop-back and the getter reads it from the image.
#include "data/accessors/midi_accessors.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/store/system_data.h"
#include "tests/support/loop_back_transport.h"
#include "tests/support/temp_program_folder.h"

namespace {

using LoopBack = testsupport::LoopBackTransport;

class MidiAccessorTest : public ::testing::Test {
 protected:
  // The transport is installed before the store is built, and the queue is emptied last so that a
  // test sees only its own writes.
  void SetUp() override {
    LoopBack::Install();
    store = std::make_unique<CSystemData>();
    store->m_bOffline = 1;
    store->m_bLineOpen = 1;
    LoopBack::queue.clear();
  }
  // The store goes first, while the entry points are still in place; they are cleared only
  // afterwards.
  void TearDown() override {
    store.reset();
    gInterfaceEntryPoints = {};
  }
  void Deliver() { LoopBack::DeliverTo(*store); }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
};

TEST_F(MidiAccessorTest, ChannelsAndPortsComeBackThroughTheLoopBack) {
  SetMidiChannel(1, 1, 5);
  SetMidiPort(0, 1, 2);
  Deliver();
  // A function has six bytes: ports at 0 and 1, channels at 2 and 3, the mode at 4. Function 1,
  // direction 1 therefore keeps its channel at 6 + 2 + 1 = 9.
  EXPECT_EQ(store->m_abyMidi[9], 5);
  EXPECT_EQ(GetMidiChannel(1, 1), 5);
  EXPECT_EQ(store->m_abyMidi[1], 2);
  EXPECT_EQ(GetMidiPort(0, 1), 2);
}

TEST_F(MidiAccessorTest, AModeFlagSendsTheWholeByteFromTheImage) {
  // Flag 3 is 0x08; the 0x01 already in the image has to survive in the byte sent, giving 0x09.
  store->m_abyMidi[10] = 0x01;
  SetMidiModeFlag(1, 3, 1);
  ASSERT_EQ(LoopBack::queue.size(), 1u);
  Deliver();
  EXPECT_EQ(store->m_abyMidi[10], 0x09);

  // Flag 2 adds 0x04 to 0x0B, which makes 0x0F and leaves the other flags set.
  store->m_abyMidi[4] = 0x0B;   // MIDI MODE, flags 1 and 3
  SetProgramChangeFlag2(1);
  Deliver();
  EXPECT_EQ(store->m_abyMidi[4], 0x0F);
  EXPECT_EQ(GetMidiMode(0), 1);
  EXPECT_EQ(GetProgramChangeFlag1(), 1);
  EXPECT_EQ(GetProgramChangeFlag3(), 1);
}

TEST_F(MidiAccessorTest, AFunctionDirectionOrBitOutOfRangeSendsNothing) {
  // Byte 0 is function 0's first port; it must still be 9 after the refused calls.
  store->m_abyMidi[0] = 9;
  SetMidiChannel(2, 0, 5);
  SetMidiChannel(0, -1, 5);
  SetMidiPort(0, 2, 5);
  SetMidiModeFlag(0, 8, 1);
  SetMidiModeFlag(-1, 0, 1);
  EXPECT_TRUE(LoopBack::queue.empty());
  EXPECT_EQ(GetMidiChannel(2, 0), 0);
  EXPECT_EQ(GetMidiModeFlags(5), 0);
  EXPECT_EQ(store->m_abyMidi[0], 9);
}

}  // namespace
