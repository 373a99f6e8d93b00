// The pending-event ring: admission, the sixth insertion, what starting each kind sends and
// the time-outs it arms.
#include <cstring>
#include <mutex>

#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "tests/data/sync_fixture.h"

namespace synctest {
namespace {

using testsupport::AddressOf;
using testsupport::AreaOf;
using testsupport::OperationOf;

// Puts events into the store's ring under a chosen sync state and looks at what stays queued and
// what is sent. A busy state keeps the events waiting, so admission can be read from Queued; with
// SYNC_IDLE an event starts on insertion, and its request, time-out limit and new state can be
// checked. RemovePendingEvent frees the oldest slot and lets the next event start. Queue inserts
// directly, while Event comes in as a console message and so also passes the checks on the link.
class RingTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    store->m_bOffline = 0;
  }
  // Queues while an exchange runs, so nothing starts.
  void Queue(int event, Bytes data = {0, 0}, int state = SYNC_RELOAD_CHANNEL) {
    // The store gets a bare pointer without a length, so the data must hold both bytes of the
    // event.
    store->InsertPendingEvent(event, state, data.data());
  }
  std::vector<int> Queued() {
    std::vector<int> events;
    // The ring is read under its own lock. The oldest event sits at the read position, and the
    // index wraps past the last slot.
    std::lock_guard lock(store->m_csEvent);
    const PendingEventRing& ring = store->m_PendingEvents;
    for (int i = 0; i < ring.count; ++i) events.push_back(ring.slots[(ring.read + i) % PENDING_EVENT_SLOTS].event);
    return events;
  }
  Bytes LastRequest() const {
    // Searches from the newest message back; an empty result means that no request was sent.
    for (auto m = console.Sent().rbegin(); m != console.Sent().rend(); ++m) {
      if (OperationOf(*m) == LINK_OP_REQUEST) return *m;
    }
    return {};
  }
};

TEST_F(RingTest, AdmissionByGroupIgnoresTheStartedSlot) {
  store->m_nSyncState = SYNC_ENGINE_SETUP_READ;   // busy: nothing starts
  Queue(EVT_SETUP_CHANGED);
  Queue(EVT_SETUP_CHANGED);                         // the first is at the read position
  Queue(EVT_PAIR_CHANGED);                          // refused: a 24 waits behind the oldest
  Queue(EVT_LIBRARY_CHANGED);
  // Goes in although another 404 already waits behind the oldest, so library events are not held
  // to the rule that refused the 330.
  Queue(EVT_LIBRARY_CHANGED);
  Queue(999);                                       // not a ring event
  EXPECT_EQ(Queued(), (std::vector<int>{24, 24, 404, 404}));
}

TEST_F(RingTest, ChannelEventsRefuseEachOtherButNotTheOldest) {
  store->m_nSyncState = SYNC_ENGINE_SETUP_READ;
  Queue(EVT_PAIR_CHANGED);
  Queue(EVT_CHANNEL_CHANGED);   // only the oldest holds a group event
  // By now 416 waits behind the oldest slot, and that is enough to turn this one away.
  Queue(EVT_PATCH_CHANGED);     // refused
  Queue(EVT_SETUP_CHANGED);     // 24 only looks for another 24
  EXPECT_EQ(Queued(), (std::vector<int>{330, 416, 24}));
}

TEST_F(RingTest, SixthInsertionIsAnOverload) {
  store->m_nSyncState = SYNC_ENGINE_SETUP_READ;
  // Library events are used because repeats of them are admitted; a repeated channel event would
  // be refused before the ring could fill.
  for (int i = 0; i < 5; ++i) Queue(EVT_LIBRARY_CHANGED);
  EXPECT_TRUE(view.MessagesOf(WMU_LINK_ERROR).empty());
  Queue(EVT_LIBRARY_CHANGED);
  EXPECT_EQ(Queued().size(), 5u);
  // The overload drops the new event, keeps the five that wait and reports error 2 once.
  EXPECT_EQ(PostedOrSent(WMU_LINK_ERROR), std::vector<int>{2});
}

TEST_F(RingTest, WaitingEventStartsWhenTheRunningOneIsRemoved) {
  store->m_nSyncState = SYNC_IDLE;
  Queue(EVT_SETUP_CHANGED, {0, 0}, SYNC_RELOAD_SETUP);   // starts at once
  EXPECT_EQ(store->m_nSyncState, SYNC_RELOAD_SETUP);
  Queue(EVT_PAIR_CHANGED);                                // waits behind it
  EXPECT_EQ(store->m_nSyncState, SYNC_RELOAD_SETUP);
  EXPECT_EQ(console.EventsSent(EVT_RELOAD), std::vector<Bytes>{{1}});
  EXPECT_EQ(store->m_AnswerWait.load().m_dwAnswerLimit, 30000u);
  EXPECT_EQ(AreaOf(LastRequest()), AREA_ENGINE_SETUP);

  // Stands in for the end of the running exchange. The state has to be idle before the slot is
  // removed, so that the removal can start the event behind it.
  store->m_nSyncState = SYNC_IDLE;
  store->RemovePendingEvent();
  EXPECT_EQ(Queued(), std::vector<int>{330});
  EXPECT_EQ(store->m_nSyncState, SYNC_RELOAD_CHANNEL);
  // Two starts and no end: the first reload was cut short here, so its closing 0 was never posted.
  EXPECT_EQ(PostedOrSent(WMU_SETUP_PHASE), (std::vector<int>{1, 1}));
}

TEST_F(RingTest, DirectoryEventBlanksTheRestAndAsksForTheItem) {
  // Fills the entries of scenes 299 and 300, one on each side of the point where the blanking
  // starts.
  std::memset(store->m_pLibMemory.get() + 299 * 88, 'A', 88 * 2);
  store->m_nSyncState = SYNC_IDLE;
  // The top four bits of the first byte are the mode and the remaining twelve the scene: 0x51,
  // 0x2C gives mode 5 and 0x12C = 300.
  Queue(EVT_DIRECTORY_CHANGED, {0x51, 0x2C}, SYNC_DIRECTORY_UPDATE);   // mode 5, scene 300

  EXPECT_EQ(store->m_byDirectoryUpdateMode, 5);
  EXPECT_EQ(store->m_wTransferScene, 300);
  EXPECT_EQ(store->m_pLibMemory[299 * 88], 'A') << "scenes before 300 are kept";
  EXPECT_EQ(store->m_pLibMemory[300 * 88], ' ') << "the title is blanked";
  EXPECT_EQ(store->GetSceneStatus(300), 0);
  // The 10-byte item request: length 0, item 300, on the console's transfer area, source 15.
  EXPECT_EQ(LastRequest(), (Bytes{9, 0xC0 | AREA_TRANSFER, LINK_ID_SIMULATION, 15, 0, 0, 0, 0, 0x01, 0x2C}));
  // Four times the limit that a setup reload or a library request gets.
  EXPECT_EQ(store->m_AnswerWait.load().m_dwAnswerLimit, 120000u);
  EXPECT_EQ(store->m_nSyncState, SYNC_DIRECTORY_UPDATE);
}

TEST_F(RingTest, LibraryEventAsksForTheLibraryOrRefreshesAtOnce) {
  store->m_nSyncState = SYNC_IDLE;
  // The top bit is the changed flag and the lower bits hold the kind minus one, so 0x02 is kind 3
  // and 0x80 is kind 1 with the flag set.
  Queue(EVT_LIBRARY_CHANGED, {0x02, 0}, SYNC_LIBRARY_UPDATE);   // kind 3, not changed
  // The first byte counts the bytes after it: 7 in this 8-byte request, 9 in the 10-byte item
  // request.
  EXPECT_EQ(LastRequest(), (Bytes{7, 0xC0 | AREA_TRANSFER, LINK_ID_SIMULATION, 15, 0, 3, 0, 0}));
  EXPECT_EQ(store->m_AnswerWait.load().m_dwAnswerLimit, 30000u);
  EXPECT_EQ(store->m_nSyncState, SYNC_LIBRARY_UPDATE);

  // Changed on the console while a library page shows: refresh, and the slot is freed.
  store->m_nSyncState = SYNC_IDLE;
  store->RemovePendingEvent();
  store->m_abyConsoleSetup[0][92] = 5;
  const int refreshes = view.Count(ViewOp::RefreshCurrentPage);
  Queue(EVT_LIBRARY_CHANGED, {0x80, 0}, SYNC_LIBRARY_UPDATE);
  EXPECT_EQ(view.Count(ViewOp::RefreshCurrentPage), refreshes + 1);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
}

TEST_F(RingTest, ChangedLibraryRefreshesTheFunctionsAndPagesThatShowIt) {
  // Functions 5, 9 and 23 refresh on the pages tried, function 3 does not, and 7, 8 and 16 depend
  // on the page, so each of those has rows for both outcomes.
  const struct {
    int function, page;
    bool refreshed;
  } cases[] = {
      {5, 0, true},   {5, 8, true},   {9, 200, true}, {23, 12, true},  {3, 0, false},
      {7, 4, true},   {7, 2, false},  {7, 8, false},  {7, 255, false}, {8, 3, true},
      {8, 11, false}, {16, 4, true},  {16, 3, false}, {16, 12, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "function " << c.function << " page " << c.page);
    store->m_nSyncState = SYNC_IDLE;
    store->m_abyConsoleSetup[0][92] = uint8_t(c.function);
    // Each function keeps its current page in its own byte: for function 7 that is byte 71.
    store->m_abyConsoleSetup[0][64 + c.function] = uint8_t(c.page);
    const int refreshes = view.Count(ViewOp::RefreshCurrentPage);
    Queue(EVT_LIBRARY_CHANGED, {0x81, 0}, SYNC_LIBRARY_UPDATE);   // kind 2, changed
    EXPECT_EQ(view.Count(ViewOp::RefreshCurrentPage), refreshes + (c.refreshed ? 1 : 0));
    // The slot is freed with or without a refresh; otherwise the next pass would queue behind it
    // and never start.
    EXPECT_TRUE(Queued().empty());
  }
}

TEST_F(RingTest, EventsOutsideTheirRangeDoNotHoldTheRing) {
  store->m_nSyncState = SYNC_IDLE;
  Queue(EVT_LIBRARY_CHANGED, {0x20, 0}, SYNC_LIBRARY_UPDATE);    // kind 33
  Queue(EVT_DIRECTORY_CHANGED, {0x70, 0}, SYNC_DIRECTORY_UPDATE);  // mode 7
  // Both events are dropped on the spot. With no exchange to end them, they would block the ring
  // for everything queued later.
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
}

TEST_F(RingTest, EventsQueueOnlyOnline) {
  // The busy state makes the empty ring meaningful: an event that was admitted would stay there to
  // be seen.
  store->m_nSyncState = SYNC_ENGINE_SETUP_READ;
  store->m_bOffline = 1;
  Event(EVT_LIBRARY_CHANGED, {1});
  Event(EVT_DIRECTORY_CHANGED, {1, 0});
  EXPECT_TRUE(Queued().empty());
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_ENGINE;   // engine alone: event 24 only unmasks
  Event(EVT_SETUP_CHANGED, {0});
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(view.masks, std::vector<int>{-1});
}

TEST_F(RingTest, PeekCopiesTheOldestSlot) {
  PendingEvent out;
  EXPECT_FALSE(store->PeekPendingEvent(&out));
  store->m_nSyncState = SYNC_ENGINE_SETUP_READ;
  Queue(EVT_LIBRARY_CHANGED, {7, 8}, SYNC_LIBRARY_UPDATE);
  ASSERT_TRUE(store->PeekPendingEvent(&out));
  EXPECT_EQ(out.event, EVT_LIBRARY_CHANGED);
  EXPECT_EQ(out.state, SYNC_LIBRARY_UPDATE);
  EXPECT_EQ(out.data[1], 8);
  EXPECT_EQ(out.status, PENDING_WAITING);
  // A null target is refused even though a slot is occupied, so false does not always mean an
  // empty ring.
  EXPECT_FALSE(store->PeekPendingEvent(nullptr));
}

}  // namespace
}  // namespace synctest
