#pragma once
// The program's composition over a real data store offline, the test interface library on a
// temporary program folder and a stand-in view on this thread's queue: what the store sends
// goes to the built-in simulation and comes back through the receive thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/wiring/program_composition.h"
#include "data/link/interface_entry_points.h"
#include "data/store/system_data.h"
#include "platform/sys/message.h"
#include "platform/ui/message_box.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

class OfflineCompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetMessageBoxHookForTesting([](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      return ui::MessageResult::Ok;
    });
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    view.store = store.get();
    store->SetView(nullptr, &view);
    pump.RunUntil([] { return false; }, 50);   // what the start-up sent has gone
  }
  void TearDown() override {
    composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
  }

  testsupport::TempProgramFolder folder;
  plat::QueuePump pump;
  synctest::FakeConsoleView view;
  std::unique_ptr<testsupport::TestInterface> library;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
};
