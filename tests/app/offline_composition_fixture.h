#pragma once
// The program's composition offline (tests/support/composition_fixture.h) with a stand-in
// view on this thread's queue.
#include "platform/sys/message.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/composition_fixture.h"

class OfflineCompositionTest : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    ProgramCompositionTest::SetUp();
    view.store = store.get();
    store->SetView(nullptr, &view);
    pump.RunUntil([] { return false; }, 50);   // what the start-up sent has gone
  }

  plat::QueuePump pump;
  synctest::FakeConsoleView view;
};
