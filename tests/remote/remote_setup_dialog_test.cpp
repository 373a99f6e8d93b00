/*
 * Drives the remote set-up dialog through its control ids and checks both what it shows and what
 * it writes to the program's store. The tests reach one shared dialog through free functions: a
 * show builds it if there is none, and the tear-down deletes it so that the next test starts anew.
 * Settings the dialog must see on opening go into the store before Open(), and later direct writes
 * to the store need a refresh.
 */
#include "app/dialogs/remote_setup_dialog.h"

#include <gtest/gtest.h>

#include "data/maps/setup_addresses.h"
#include "platform/ui/application.h"
#include "remote/remote_assign.h"
#include "tests/support/composition_fixture.h"

namespace remotetest {
namespace {

// The dialog over the program's store, without a running link.
class RemoteSetupDialogTest : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    ui::Application::EnsureForTesting();
    ProgramCompositionTest::SetUp();
    // Remote pair p starts on local pair p + 1, because list entry 0 is NO ASSIGN: pair 0 holds 1
    // and pair 5 holds 6.
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
  }
  void TearDown() override {
    // The dialog was opened on the fixture's store, so it goes before the base class tears down.
    DeleteRemoteSetupDialog();
    ProgramCompositionTest::TearDown();
  }
  CRemoteSetupDlg& Open() {
    ShowRemoteSetupDialog(*store);
    return *CurrentRemoteSetupDialog();
  }
  static int RowList(int row) { return REMOTE_SETUP_FIRST_ROW_LIST_ID + row; }
};

TEST_F(RemoteSetupDialogTest, ALocalPairMovesToTheRemotePairThatChoosesIt) {
  CRemoteSetupDlg& dlg = Open();
  dlg.Scroll(REMOTE_SETUP_SCROLL_ID, ui::FORM_SCROLL_THUMB, 10);
  ASSERT_EQ(dlg.TopRow(), 3);
  EXPECT_EQ(dlg.ScrollPos(REMOTE_SETUP_SCROLL_ID), 7);
  dlg.Choose(RowList(5 - 3), 3);   // remote pair 5 takes local pair 3, held by pair 2
  EXPECT_EQ(store->m_nRemoteChAssign[5], 3);
  EXPECT_EQ(store->m_nRemoteChAssign[2], 0);
  // Row r shows remote pair 3 + r, whose untouched entry is 3 + r + 1. Row 2 is left out: it is
  // pair 5, which now holds 3 instead of 6.
  for (int row = 0; row < REMOTE_SETUP_ROWS; ++row) {
    if (row != 2) {
      EXPECT_EQ(dlg.ListSelection(RowList(row)), 3 + row + 1) << row;
    }
  }
  dlg.Choose(RowList(0), 0);   // NO ASSIGN frees nothing else
  EXPECT_EQ(store->m_nRemoteChAssign[3], 0);
  EXPECT_EQ(store->m_nRemoteChAssign[4], 5);
  // A thumb position past the end stops at top row 38. Row 9 is then pair 47 counted from 0, with
  // channels 2 * 47 + 1 = 95 and 96.
  dlg.Scroll(REMOTE_SETUP_SCROLL_ID, ui::FORM_SCROLL_THUMB, 100);
  EXPECT_EQ(dlg.TopRow(), 38);
  EXPECT_EQ(dlg.ItemText(kRemoteSetupRowLabelIds[9]), " CH 95/96");
  dlg.Scroll(REMOTE_SETUP_SCROLL_ID, ui::FORM_SCROLL_LINE_DOWN, 0);
  EXPECT_EQ(dlg.TopRow(), 38);
}

TEST_F(RemoteSetupDialogTest, TheDialogIsOwnedByTheMainView) {
  {
    ui::Window view;
    ASSERT_TRUE(view.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE));
    store->SetView(nullptr, &view);
    EXPECT_TRUE(Open().StaysOver(view));
    // The store lets go of the view while it still exists, as the view is destroyed at the closing
    // brace.
    store->SetView(nullptr, nullptr);
  }
  // The view's window took the dialog's with it: a refresh touches nothing gone, a show builds
  // it anew.
  RefreshRemoteSetupDialog();
  EXPECT_TRUE(Open().IsVisible());
}

TEST_F(RemoteSetupDialogTest, TheTwelveAuxMachineShowsFourMixBlocks) {
  store->m_nRemoteMachine = 2;
  // Four blocks of 12 cover 48 channels, so block 5 does not exist on this machine and opening
  // falls back to block 0.
  store->m_nRemoteMixAssign = 5;
  CRemoteSetupDlg& dlg = Open();
  EXPECT_EQ(store->m_nRemoteMixAssign, 0);
  EXPECT_EQ(dlg.ItemText(REMOTE_SETUP_AUX_LABEL_ID), "AUX 1-12");
  EXPECT_EQ(dlg.ItemText(kRemoteSetupMixIds[0]), "MIX 1-12");
  EXPECT_EQ(dlg.ItemText(kRemoteSetupMixIds[3]), "MIX 37-48");
  EXPECT_FALSE(dlg.IsItemShown(kRemoteSetupMixIds[4]));
  EXPECT_FALSE(dlg.IsItemShown(kRemoteSetupMixIds[5]));
  EXPECT_TRUE(dlg.IsItemChecked(kRemoteSetupMixIds[0]));
}

TEST_F(RemoteSetupDialogTest, AttAndHaGainAreTogglesOfWhichBothMayBeOff) {
  CRemoteSetupDlg& dlg = Open();
  ASSERT_EQ(store->m_nRemoteAttAssign, 0);
  dlg.Click(REMOTE_SETUP_ATT_ID);
  // The value 2 means both are off and 1 means HA GAIN; clicking ATT from there replaces HA GAIN,
  // so the two are never on together here.
  EXPECT_EQ(store->m_nRemoteAttAssign, 2);
  EXPECT_FALSE(dlg.IsItemChecked(REMOTE_SETUP_ATT_ID) || dlg.IsItemChecked(REMOTE_SETUP_HA_GAIN_ID));
  dlg.Click(REMOTE_SETUP_HA_GAIN_ID);
  EXPECT_EQ(store->m_nRemoteAttAssign, 1);
  EXPECT_TRUE(dlg.IsItemChecked(REMOTE_SETUP_HA_GAIN_ID));
  dlg.Click(REMOTE_SETUP_ATT_ID);
  EXPECT_EQ(store->m_nRemoteAttAssign, 0);
  EXPECT_FALSE(dlg.IsItemChecked(REMOTE_SETUP_HA_GAIN_ID));
}

TEST_F(RemoteSetupDialogTest, APairModeChangeRelabelsWithoutChangingTheSettings) {
  CRemoteSetupDlg& dlg = Open();
  EXPECT_EQ(dlg.ListItem(RowList(0), 1), "CH 1/2");
  // Mode 1 pairs a channel with the one 48 above it: entry 1 changes from 1/2 to 1/49, while the
  // stored number stays 1.
  store->m_abyCommonSetup[CM_PAIR_MODE] = 1;
  RefreshRemoteSetupDialog();
  EXPECT_EQ(dlg.ListItem(RowList(0), 1), "CH 1/49");
  EXPECT_EQ(store->m_nRemoteChAssign[0], 1);
  EXPECT_EQ(dlg.ListSelection(RowList(0)), 1);
}

TEST_F(RemoteSetupDialogTest, WithoutAnIdentifiedConsoleOnlyTheMachineCanBeChosen) {
  CRemoteSetupDlg& dlg = Open();
  EXPECT_FALSE(dlg.IsItemEnabled(REMOTE_SETUP_RESYNC_ID));
  EXPECT_TRUE(dlg.IsItemEnabled(REMOTE_SETUP_MACHINE_ID));
  // The ONLINE picture (red, white lettering) at (15, 5) of the black indicator.
  EXPECT_FALSE(dlg.ShowsOffline());
  // (2, 2) lies outside the picture, and (16, 6) is one pixel inside its corner.
  EXPECT_EQ(dlg.ItemPixel(REMOTE_SETUP_INDICATOR_ID, 2, 2), ui::RGB(0, 0, 0));
  EXPECT_EQ(dlg.ItemPixel(REMOTE_SETUP_INDICATOR_ID, 16, 6), ui::RGB(0xFF, 0, 0));
  dlg.Click(REMOTE_SETUP_EXIT_ID);
  EXPECT_FALSE(dlg.IsVisible());
  // EXIT only hides the dialog, so dlg stays valid and a choice made while it is hidden is kept
  // for the next show.
  dlg.Choose(REMOTE_SETUP_MACHINE_ID, 3);
  ShowRemoteSetupDialog(*store);
  EXPECT_TRUE(dlg.IsVisible());
  EXPECT_EQ(&dlg, CurrentRemoteSetupDialog()) << "built once";
  EXPECT_EQ(dlg.ListSelection(REMOTE_SETUP_MACHINE_ID), 3);
}

}  // namespace
}  // namespace remotetest
