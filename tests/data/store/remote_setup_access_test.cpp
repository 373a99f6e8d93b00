// The remote setup dialog reached through the data store, and the remote model names.
#include <gtest/gtest.h>

#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Counts the dialog calls that arrive through the hook slot, so no real dialog is needed.
struct DialogRecorder : RemoteLinkHooks {
  int shows = 0;
  int hides = 0;
  void ShowSetupDialog(CSystemData&) override { ++shows; }
  void HideSetupDialog(CSystemData&) override { ++hides; }
};

TEST(RemoteSetupAccess, ShowAndHideReachTheRemoteLinkAndAnswerOne) {
  testsupport::TempProgramFolder folder;
  DialogRecorder remote;
  // The recorder is in place before the store exists and stays until the inner block has destroyed
  // it, since a store also calls these hooks while it shuts down.
  RemoteLinkSlot::Set(&remote);
  {
    CSystemData store;
    // Hiding without a dialog shown, and showing twice, are both passed on and answered with 1.
    EXPECT_EQ(store.HideRemoteSetupDialog(), 1);
    EXPECT_EQ(store.ShowRemoteSetupDialog(), 1);
    EXPECT_EQ(store.ShowRemoteSetupDialog(), 1);
  }
  RemoteLinkSlot::Set(nullptr);
  EXPECT_EQ(remote.shows, 2);
  EXPECT_EQ(remote.hides, 1);
}

TEST(RemoteSetupAccess, ModelNamesByNumber) {
  testsupport::TempProgramFolder folder;
  CSystemData store;
  EXPECT_EQ(store.GetRemoteMachineName(0), "Not Assigned");
  EXPECT_EQ(store.GetRemoteMachineName(1), "TQ440 V2");
  EXPECT_EQ(store.GetRemoteMachineName(3), "ZF720 V2");
  // Numbers past the last name or below zero give an empty name.
  EXPECT_EQ(store.GetRemoteMachineName(4), "");
  EXPECT_EQ(store.GetRemoteMachineName(-1), "");
}

}  // namespace
