/*
 * Joins a CSystemData to its test doubles through process-wide slots and entry points, so only one
 * fixture can be live at a time. Messages from the store end in the view's WindowProc, which
 * records them and may call back into the store. Deliver() drives the full exchange, alternating
 * the message queue with the console's answers, while Event() enters the store directly. SetUp
 * fills the slots before the store is made, and TearDown destroys the store before it empties
 * them.
 */
#pragma once
// A data store linked to a scripted console, with a view that answers as the main view does:
// it opens the CONNECTION popup and chooses UPLOAD or DOWNLOAD, kicks the transfer when the
// setup progress first arrives, goes online or offline when asked, and answers the data
// store's view requests from settable values. Everything runs on the test's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/link/interface_entry_points.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/link/simulation_link.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/view_messages.h"
#include "platform/sys/message.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted_console.h"
#include "tests/support/temp_program_folder.h"

namespace synctest {

using testsupport::Bytes;

class FakeConsoleView : public testsupport::RecordingView {
 public:
  enum class Choice { Upload, Download, Cancel };

  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    // Recorded before the switch, so that messages answered below are also found by MessagesOf().
    RecordingView::WindowProc(msg, wParam, lParam);
    switch (msg) {
      case WMU_VIEW_REQUEST: return Answer(*reinterpret_cast<const ViewRequest*>(lParam));
      case WMU_LINK_CONNECT:
        // Both flags are cleared first, so that at most one is set afterwards and a cancel leaves
        // neither.
        store->m_bUpload = store->m_bDownload = 0;
        store->m_nSyncState = 9;
        if (choice == Choice::Cancel) {
          // Posted, not handled here: the store goes offline only when the queue is next pumped,
          // after this call has returned.
          plat::PostMessage(this, WMU_SET_OFFLINE, 1, 0);
          return 0;
        }
        (choice == Choice::Upload ? store->m_bUpload : store->m_bDownload) = 1;
        store->SendConnectRequest();
        return 0;
      case WMU_SETUP_PROGRESS:
        progress.push_back(static_cast<int>(wParam));
        // Starts the transfer once per setup: the first value up to 100 opens it, later ones are
        // only recorded, and 255 allows the next start. The flag is set before RunInitialSync so
        // that progress arriving during that call cannot start a second one.
        if (wParam <= 100 && !progressOpen) {
          progressOpen = true;
          store->RunInitialSync(0, 0, 0);
        }
        if (wParam == 255) progressOpen = false;
        return 0;
      case WMU_SET_OFFLINE:
        store->m_bOffline = static_cast<int32_t>(wParam);
        store->m_bConnecting = store->m_bUpload = store->m_bDownload = 0;
        store->m_byDestId = LINK_ID_SIMULATION;
        // Only going offline resets the sync state; going online (wParam 0) keeps it. The
        // destination becomes the simulation in both cases.
        if (wParam) store->m_nSyncState = 0;
        return 0;
      default: return 0;
    }
  }

  // Notes each request for Count() before answering it. Operations without a case of their own get
  // 0.
  plat::LRESULT Answer(const ViewRequest& r) {
    ops.push_back(r.op);
    switch (r.op) {
      // A null text is stored as an empty string, because a std::string must not be built from a
      // null pointer.
      case ViewOp::ShowConsoleMessage: pane.emplace_back(r.a, r.text ? r.text : ""); return 0;
      case ViewOp::WithdrawConsoleMessage: withdrawn.push_back(r.a); return 0;
      case ViewOp::SetWindowMask: masks.push_back(r.a ? -1 : r.b); return 0;
      case ViewOp::DialogLevel: return dialogLevel;
      case ViewOp::PopupDepth: return popupDepth;
      case ViewOp::RunVersionCheck: return versionResult;
      case ViewOp::UserKeyBank: return userKeyBank;
      case ViewOp::RefreshUserKeyLed: leds.emplace_back(r.a, r.b); return 0;
      case ViewOp::ManagerVersionWord: return 0x0203;
      default: return 0;
    }
  }
  int Count(ViewOp op) const { return static_cast<int>(std::count(ops.begin(), ops.end(), op)); }

  CSystemData* store = nullptr;
  Choice choice = Choice::Download;
  bool progressOpen = false;
  int dialogLevel = 0;
  int popupDepth = 0;
  int versionResult = 0;
  int userKeyBank = 1;
  std::vector<int> progress;
  std::vector<ViewOp> ops;
  std::vector<std::pair<int, std::string>> pane;
  std::vector<int> withdrawn;
  std::vector<int> masks;   // reason of each mask, -1 for an unmask
  std::vector<std::pair<int, int>> leds;
};

struct MarkRecorder : StoreStateHooks {
  std::vector<int> marks;
  void SetCurrentDataModified(CSystemData&, int kind) override { marks.push_back(kind); }
};

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gInterfaceEntryPoints = {};
    gInterfaceEntryPoints.MessageSend = &testsupport::ScriptedConsole::MessageSend;
    SetSimulationEntries({});
    LinkEndpointSlot::Set(&endpoint);
    StoreStateSlot::Set(&marks);
    store = std::make_unique<CSystemData>();
    store->m_bLineOpen = 1;
    // Set before the store gets the view, since the view's handlers call through this pointer
    // without checking it.
    view.store = store.get();
    store->SetView(nullptr, &view);
  }
  void TearDown() override {
    // The store goes first, while the hooks it may call are still in place.
    store.reset();
    LinkEndpointSlot::Set(nullptr);
    StoreStateSlot::Set(nullptr);
    gInterfaceEntryPoints = {};
  }

  // Hands the console's answers to the receive path until the exchange rests.
  void Deliver() {
    // Queued messages run first, since their handlers may send the requests that the console is to
    // answer.
    pump.ProcessPending();
    console.Run([this](const uint8_t* m) { store->DispatchReceivedMessage(m); }, [this] { pump.ProcessPending(); });
  }
  void Event(int event, Bytes data, int operation = LINK_OP_DATA) {
    store->EventProc(operation, event, data.data(), static_cast<int>(data.size()));
  }
  // Gives the wParam values in the order recorded. A posted message counts only once the queue has
  // been pumped.
  std::vector<int> PostedOrSent(plat::UINT msg) const {
    std::vector<int> values;
    for (const auto& m : view.MessagesOf(msg)) values.push_back(static_cast<int>(m.wParam));
    return values;
  }

  testsupport::TempProgramFolder folder;
  plat::QueuePump pump;
  FakeConsoleView view;
  testsupport::ScriptedConsole console;
  LinkEndpointHooks endpoint;   // its defaults are the data store's own handlers
  MarkRecorder marks;
  // Declared last and so destroyed first, which keeps the view and the hooks alive for as long as
  // the store, even if TearDown has not run.
  std::unique_ptr<CSystemData> store;
};

}  // namespace synctest
