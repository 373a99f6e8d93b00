/*
 * Checks, without a link or a console, the pure mapping between local and remote: which remote
 * item a local one lands on, which dirty bits a change sets, how levels convert and how the
 * choices are worded. A RemoteAssign describes the machine and its assignments, and both the
 * mapping functions and RemoteDirtySet take it on each call. The Take calls of the dirty set read
 * and clear, so the order of the checks matters, while the Peek and Bit calls leave the marks in
 * place.
 */
#include <gtest/gtest.h>

#include "remote/remote_assign.h"
#include "remote/remote_assign_texts.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_levels.h"

namespace {

RemoteAssign DefaultAssign(int machine) {
  RemoteAssign a;
  a.machine = machine;
  // Assignments count from 1, so remote pair k gets local pair k; 0 means that nothing is
  // assigned.
  for (int k = 0; k < REMOTE_PAIRS; ++k) a.channelPairs[k] = k + 1;
  return a;
}

TEST(RemoteMaps, LocalItemsMapByTheAssignmentsAndTheMachinesCounts) {
  RemoteAssign a = DefaultAssign(1);   // 48 channels, 8 mixes, 8 matrices
  a.mixBlock = 1;
  // Block 1 of an 8-mix machine covers local mixes 8 to 15, so mix 9 is remote mix 9 - 8 = 1,
  // while 17 and 7 lie in the blocks on either side.
  EXPECT_EQ(LocalToRemoteMix(a, 9), 1);
  EXPECT_EQ(LocalToRemoteMix(a, 17), -1);
  EXPECT_EQ(LocalToRemoteMix(a, 7), -1);
  EXPECT_EQ(RemoteToLocalMix(a, 1), 9);
  EXPECT_EQ(LocalToRemoteChannel(a, 0), 0);
  EXPECT_EQ(LocalToRemoteChannel(a, 1), 1);
  EXPECT_EQ(LocalToRemoteChannel(a, 47), 47);
  EXPECT_EQ(LocalToRemoteChannel(a, 48), -1) << "pairs above half the channel count are not mapped";
  // Value 49 is local pair 48, channels 96 and 97. Remote pair 3 is remote channels 6 and 7, and
  // the odd member stays odd, so 97 maps to 7.
  a.channelPairs[3] = 49;   // ST IN 1 on remote pair 3
  EXPECT_EQ(LocalToRemoteChannel(a, 97), 7);
  EXPECT_EQ(RemoteToLocalChannel(a, 6), 96);
  a.matrixBlock = 2;
  // Matrices follow the 48 mixes in the local output numbering. Block 2 starts at matrix 16, so
  // matrix 17 becomes remote matrix 1.
  EXPECT_EQ(LocalToRemoteMatrix(a, 48 + 17), 1);
  EXPECT_EQ(LocalToRemoteMatrix(a, 48 + 1), -1);
  // Local outputs 72 and 73 are one stereo bus, 74 and 75 the other. Only the chosen bus is
  // mapped, its two sides as 0 and 1.
  EXPECT_EQ(LocalToRemoteStereo(a, 72), 0);
  EXPECT_EQ(LocalToRemoteStereo(a, 74), -1);
  a.stereo = 1;
  EXPECT_EQ(LocalToRemoteStereo(a, 75), 1);
  const RemoteAssign none = DefaultAssign(0);
  EXPECT_EQ(LocalToRemoteChannel(none, 0), -1);
  EXPECT_EQ(LocalToRemoteMix(none, 0), -1);
  EXPECT_EQ(RemoteToLocalStereo(none, 0), -1);
}

TEST(RemoteMaps, MarksReachOnlyMappedItemsAndTheirWord) {
  RemoteAssign a = DefaultAssign(1);
  a.mixBlock = 1;
  RemoteDirtySet dirty;
  dirty.MarkMix(a, 17, 1, true);
  dirty.MarkMix(a, 9, 1, true);
  EXPECT_EQ(dirty.TakeMix(1), 1u);
  // Covers remote mix 1 again, which must now be empty because TakeMix cleared it, and shows that
  // the unmapped mix 17 left no mark anywhere.
  for (int m = 0; m < REMOTE_MAX_MIXES; ++m) EXPECT_EQ(dirty.TakeMix(m), 0u) << m;
  dirty.MarkChannel(a, 3, RemoteChannelWordMask(2, 0x30), true);
  dirty.MarkChannel(a, 3, RemoteChannelWordMask(5, 0x30), true);   // no such word
  EXPECT_EQ(dirty.TakeChannel(3, 2), 0x30u);
  // Taking word 2 emptied the channel, so the mask for word 5 did not spill into another word.
  EXPECT_FALSE(dirty.ChannelDirty(3));
  dirty.MarkStereo(a, 74, 1, true);   // STEREO B while STEREO A is chosen
  EXPECT_EQ(dirty.TakeStereo(), 0u);
  dirty.MarkStereo(a, 72, 1, true);
  EXPECT_EQ(dirty.TakeStereo(), 1u);
  // Scene window 1: local 50 is remote scene 0, never sent; 51 is remote scene 1.
  a.sceneWindow = 1;
  // Window w starts at local scene 50 * w, so scene 50 is remote 0 and scene 51 is remote 1.
  dirty.MarkScene(a, 50, true);
  EXPECT_FALSE(dirty.SceneBit(0));
  dirty.MarkSceneTitle(a, 51, true);
  dirty.MarkScene(a, 51, true);
  EXPECT_TRUE(dirty.SceneBit(1));
  EXPECT_FALSE(dirty.SceneTitleBit(1)) << "the scene's own messages carry its title";
  // 150 - 50 = 100 is one past the last remote scene, 99, and must be neither clamped to it nor
  // stored beyond it.
  dirty.MarkScene(a, 150, true);
  EXPECT_FALSE(dirty.SceneBit(99) || dirty.SceneBit(100));
}

TEST(RemoteMaps, MarkAllCoversTheMachinesItemsAndTheScenes) {
  const RemoteAssign a = DefaultAssign(1);
  RemoteDirtySet dirty;
  dirty.MarkAll(a, true);
  // The four channel words hold 28, 19, 24 and 18 parameters, 89 in all. Channel 47 is the last of
  // this machine, so the marks must stop right after it.
  EXPECT_EQ(dirty.TakeChannel(47, 0), 0x0FFFFFFFu);
  EXPECT_EQ(dirty.TakeChannel(47, 1), 0x7FFFFu);
  EXPECT_EQ(dirty.TakeChannel(47, 2), 0xFFFFFFu);
  EXPECT_EQ(dirty.TakeChannel(47, 3), 0x3FFFFu);
  EXPECT_FALSE(dirty.ChannelDirty(48));
  EXPECT_EQ(dirty.TakeMix(7), 0x0FFFFFFFu);
  EXPECT_EQ(dirty.TakeMix(8), 0u);
  EXPECT_EQ(dirty.PeekGlobal(), 0x3FFu);
  EXPECT_EQ(dirty.TakeDca(11), 7u);
  EXPECT_FALSE(dirty.SceneBit(0));
  // A full resend marks both the scene and its title, whereas marking a single scene drops a title
  // mark already set.
  EXPECT_TRUE(dirty.SceneBit(99) && dirty.SceneTitleBit(99));
  // With false the call clears the marks, including those the Peek and Bit checks left behind, so
  // what follows starts from an empty set.
  dirty.MarkAll(a, false);
  EXPECT_FALSE(dirty.AnySceneBit());
  EXPECT_EQ(dirty.PeekGlobal(), 0u);
  // Without a machine nothing is mirrored, so a full resend marks nothing at all.
  dirty.MarkAll(DefaultAssign(0), true);
  EXPECT_EQ(dirty.PeekGlobal(), 0u);
  EXPECT_EQ(dirty.TakeDca(0), 0u);
  EXPECT_EQ(dirty.TakeStereo(), 0u);
  EXPECT_FALSE(dirty.AnySceneBit() || dirty.SceneTitleBit(1));
}

// A scene recall or a reload resends the mirrored parameters, never the remote's scene list.
TEST(RemoteMaps, TheMirroredStateLeavesScenesAndDcasAndMarksOnlyTheGivenGlobalRows) {
  const RemoteAssign a = DefaultAssign(1);
  RemoteDirtySet dirty;
  dirty.MarkMirroredState(a, REMOTE_GLOBAL_RECALL_BITS);
  EXPECT_EQ(dirty.TakeChannel(47, 3), 0x3FFFFu);
  EXPECT_FALSE(dirty.ChannelDirty(48));
  EXPECT_EQ(dirty.TakeMix(7), 0x0FFFFFFFu);
  EXPECT_EQ(dirty.TakeMatrix(7), 0x0FFFFFFFu);
  EXPECT_EQ(dirty.TakeStereo(), 0x0FFFFFFFu);
  // 0x301 is bits 0, 8 and 9 of the ten global rows; the caller chooses them, while the channel
  // and bus words are marked in full.
  EXPECT_EQ(dirty.PeekGlobal(), 0x301u);
  EXPECT_EQ(dirty.TakeDca(0), 0u);
  EXPECT_FALSE(dirty.AnySceneBit());
  EXPECT_FALSE(dirty.SceneTitleBit(1));
}

// Levels outside the local range take the value of the nearest end: -5 gives 0 and 200 gives 1023
// for an input. The LFE scale ends at 255, not 1023.
TEST(RemoteMaps, LevelsConvertThroughTheTablesWithTheLocalRangeClamped) {
  const struct {
    int (*convert)(int);
    int level, remote;
  } cases[] = {
      {InputLevelToRemote, 99, 823},  {InputLevelToRemote, 1, 21},     {InputLevelToRemote, -5, 0},
      {InputLevelToRemote, 200, 1023}, {OutputLevelToRemote, 1, 39},   {OutputLevelToRemote, 3, 79},
      {OutputLevelToRemote, 67, 623}, {OutputLevelToRemote, 68, 629},  {LfeLevelToRemote, 127, 255},
      {LfeLevelToRemote, 64, 128},    {LfeLevelToRemote, -1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.convert(c.level), c.remote) << c.level;
}

// A fader has 1024 remote values for 128 local levels, so neighbouring values share a level, and
// values outside the scale take its ends: -9 gives 0 and 5000 gives 127.
TEST(RemoteMaps, RemoteValuesComeBackToTheirLocalLevels) {
  const struct {
    int (*convert)(int);
    int remote, level;
  } cases[] = {
      {RemoteFaderToInputLevel, 64, 3},    {RemoteFaderToInputLevel, 256, 24},  {RemoteFaderToInputLevel, 512, 58},
      {RemoteFaderToInputLevel, 768, 90},  {RemoteFaderToInputLevel, 960, 121}, {RemoteFaderToInputLevel, 1020, 127},
      {RemoteFaderToInputLevel, -9, 0},    {RemoteFaderToInputLevel, 5000, 127}, {RemoteFaderToOutputLevel, 64, 2},
      {RemoteFaderToOutputLevel, 320, 35}, {RemoteLfeToLevel, 9, 4},            {RemoteLfeToLevel, 10, 7},
      {RemoteLfeToLevel, 11, 11},          {RemoteLfeToLevel, 220, 107},        {RemoteLfeToLevel, 0, 0},
      {RemoteLfeToLevel, 64, 44},          {RemoteLfeToLevel, 128, 64},         {RemoteLfeToLevel, 192, 90},
      {RemoteLfeToLevel, 255, 127},        {RemoteLfeToLevel, 300, 127},
  };
  for (const auto& c : cases) EXPECT_EQ(c.convert(c.remote), c.level) << c.remote;
  int previous = 0;
  // Each local level must survive the trip out and back on both fader scales; otherwise a value
  // returned by the remote would shift the local fader.
  for (int k = 0; k < 128; ++k) {
    EXPECT_EQ(RemoteFaderToInputLevel(InputLevelToRemote(k)), k);
    EXPECT_EQ(RemoteFaderToOutputLevel(OutputLevelToRemote(k)), k);
  }
  // The level may stay the same but must not fall as the remote value rises, or a steady upward
  // move would make the local fader jump back.
  for (int v = 0; v < 1024; ++v) {
    EXPECT_GE(RemoteFaderToInputLevel(v), previous) << v;
    previous = RemoteFaderToInputLevel(v);
  }
}

TEST(RemoteMaps, ChoiceTextsNameThePairsBlocksAndSceneWindows) {
  // The first argument picks the pairing. With 1, pair k joins channels k + 1 and k + 49; with 0
  // it joins neighbours, so pair 47 is 95/96. Pairs from 48 on are the stereo inputs.
  EXPECT_EQ(LocalPairChoiceTexts(1, 0), "CH 1/49");
  EXPECT_EQ(LocalPairChoiceTexts(1, 47), "CH 48/96");
  EXPECT_EQ(LocalPairChoiceTexts(0, 47), "CH 95/96");
  EXPECT_EQ(LocalPairChoiceTexts(0, 55), "ST IN 8");
  // The remote's pairing depends on its model. Model 1 joins channels 16 apart for its first 16
  // pairs and neighbours after that, while model 2 joins channels 24 apart, so its pair 24 is
  // 49/73.
  EXPECT_EQ(RemotePairLabelTexts(1, 1, 15), "CH 16/32");
  EXPECT_EQ(RemotePairLabelTexts(1, 1, 16), "CH 33/34");
  EXPECT_EQ(RemotePairLabelTexts(2, 1, 24), "CH 49/73");
  EXPECT_EQ(RemotePairLabelTexts(3, 1, 24), "CH 49/50");
  EXPECT_EQ(RemotePairLabelTexts(0, 1, 0), "CH 1/2");
  // Blocks hold 8 mixes, or 12 when the flag is set. Block 4 of 12 would start at mix 49, past the
  // 48 there are, so its text is empty.
  EXPECT_STREQ(MixBlockTexts(1, false), "MIX 9-16");
  EXPECT_STREQ(MixBlockTexts(3, true), "MIX 37-48");
  EXPECT_STREQ(MixBlockTexts(4, true), "");
  EXPECT_STREQ(RemoteAuxLabelTexts(2), "AUX 1-12");
  EXPECT_EQ(SceneWindowTexts(0), "00.0-09.9");
  // Window 1 starts at scene 50, but remote scene 0 is not sent, so the text begins at 51, written
  // 05.1. Window 0 does show its first scene.
  EXPECT_EQ(SceneWindowTexts(1), "05.1-14.9");
  EXPECT_EQ(SceneWindowTexts(18), "90.1-99.9");
}

}  // namespace
