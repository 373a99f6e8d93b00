// The order rules of the time-code event list over plain TC Event bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "screens/monitor/midi_gpi/tc_event_list.h"

namespace {

using Image = std::vector<uint8_t>;

TcRecord Tc(int h, int m, int s, int f) { return TcTimeCodeRecord(h, m, s, f); }

// An image holding `events` from index 0, each with action word 0x4000 + its index.
Image ListOf(const std::vector<TcRecord>& events) {
  // Zero filling leaves every action word at 0, so a non-zero word in a test can only come from a
  // store it made itself.
  Image image(TC_LIST_END, 0);
  // Zeroed triggers would not read as empty, so the whole trigger table is marked first; the count
  // then ends right behind the given events.
  std::memset(image.data() + TC_TRIGGER_BASE, TC_NO_EVENT, TC_EVENT_STRIDE * TC_EVENT_COUNT);
  for (size_t i = 0; i < events.size(); ++i) {
    TcEventList::WriteTrigger(image.data(), int(i), events[i]);
    // The word doubles as a tag: finding 0x4004 at index 3 later proves that event 4's action
    // moved along with its trigger.
    TcEventList::StoreActionWord(image.data(), int(i), 0x4000 + int(i));
  }
  return image;
}

TcRecord TriggerAt(const Image& image, int i) {
  TcRecord r;
  std::memcpy(r.data(), image.data() + TcTriggerAddress(i), TC_EVENT_STRIDE);
  return r;
}

// FindIndex is given the count and the time-code flag rather than finding them itself, so Count
// has to run on the same image first.
TEST(TcEventOrder, FindIndexPlacesATimeCodeEvent) {
  const TcRecord manual = TcManualRecord(), interval = TcIntervalRecord(50);
  struct Case {
    const char* what;
    std::vector<TcRecord> list;
    TcRecord record;
    int index;
    bool duplicate;
  };
  // In the second case 0:00:30 passes the 0:00:10 event at index 1 together with the interval and
  // manual behind it, and lands at 4, in front of 0:01:00. Without a time code in the list the
  // index equals the count. A duplicate reports the index of the equal event, and the 0x60 record
  // does not push the index from 1 to 2.
  const Case cases[] = {
      {"empty list", {}, Tc(0, 0, 30, 0), 0, false},
      {"before the later time code", {manual, Tc(0, 0, 10, 0), interval, manual, Tc(0, 1, 0, 0)}, Tc(0, 0, 30, 0), 4, false},
      {"no time code appends", {interval, manual, interval}, Tc(0, 0, 30, 0), 3, false},
      {"frames count at 30 per second", {Tc(0, 0, 1, 0)}, Tc(0, 0, 0, 29), 0, false},
      {"behind the last later manual", {Tc(0, 0, 1, 0), manual, interval}, Tc(0, 0, 2, 0), 3, false},
      {"duplicate", {Tc(0, 59, 59, 29), Tc(1, 0, 0, 0)}, Tc(1, 0, 0, 0), 1, true},
      {"kinds never written are passed over", {Tc(0, 0, 1, 0), {0x60, 0, 0, 0}}, Tc(0, 0, 2, 0), 1, false},
  };
  for (const Case& c : cases) {
    const Image image = ListOf(c.list);
    const TcEventCount count = TcEventList::Count(image.data());
    // Reset for each case, so a true left by the duplicate case cannot leak into the next one.
    bool duplicate = false;
    EXPECT_EQ(TcEventList::FindIndex(image.data(), count.n, count.hasTimeCode, c.record.data(), duplicate), c.index)
        << c.what;
    EXPECT_EQ(duplicate, c.duplicate) << c.what;
  }
}

TEST(TcEventOrder, CountStopsAtTheFirstEmptyRecordAndAFullListCountsAThousand) {
  Image image = ListOf({TcManualRecord(), TcManualRecord()});
  EXPECT_EQ(TcEventList::Count(image.data()).n, 2);
  EXPECT_FALSE(TcEventList::Count(image.data()).hasTimeCode);
  // With no empty record left to end the count, only the table size can stop it.
  for (int i = 0; i < TC_EVENT_COUNT; ++i) TcEventList::WriteTrigger(image.data(), i, Tc(0, 0, 0, 0));
  EXPECT_EQ(TcEventList::Count(image.data()).n, TC_EVENT_COUNT);
}

TEST(TcEventEdits, RemoveShiftsBothTablesAndEmptiesTheLastRecord) {
  const TcRecord m = TcManualRecord();
  Image image = ListOf({m, m, m, TcIntervalRecord(3), TcIntervalRecord(4)});
  const TcEventSpan span = TcEventList::Remove(image.data(), 3);
  EXPECT_EQ(span.first, 3);
  // Five events were listed, so the span covers the shifted record 3, the emptied record 4 and one
  // more behind the old end.
  EXPECT_EQ(span.count, 3) << "records 3-5";
  EXPECT_EQ(TriggerAt(image, 3), TcIntervalRecord(4));
  EXPECT_EQ(TcEventList::ActionWord(image.data(), 3), 0x4004);
  EXPECT_EQ(image[TcTriggerAddress(4)], TC_NO_EVENT);
  EXPECT_EQ(TriggerAt(image, TC_EVENT_COUNT - 1), (TcRecord{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(TcEventList::ActionWord(image.data(), TC_EVENT_COUNT - 1), 0);
  // Index 4 was emptied by the first removal; a count of 0 reports that nothing changed.
  EXPECT_EQ(TcEventList::Remove(image.data(), 4).count, 0) << "an empty record";
}

TEST(TcEventEdits, RemoveAllOfAFullListCoversBothWholeTables) {
  Image image = ListOf({});
  for (int i = 0; i < TC_EVENT_COUNT; ++i) {
    TcEventList::WriteTrigger(image.data(), i, TcManualRecord());
    // A non-zero action everywhere makes the zero check below prove that the action table was
    // cleared as well.
    TcEventList::StoreActionWord(image.data(), i, 0x4001);
  }
  image[TC_LIST_END - 1] = 0x55;   // past the tables: kept
  const TcEventSpan span = TcEventList::RemoveAll(image.data());
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.count, TC_EVENT_COUNT);
  for (int i = 0; i < TC_EVENT_COUNT; ++i) {
    ASSERT_EQ(image[TcTriggerAddress(i)], TC_NO_EVENT) << i;
    ASSERT_EQ(TcEventList::ActionWord(image.data(), i), 0) << i;
  }
  EXPECT_EQ(image[TC_LIST_END - 1], 0) << "action bytes 2-3 of the last record are zeroed too";
  EXPECT_EQ(TcEventList::RemoveAll(image.data()).count, 0);
}

TEST(TcEventEdits, MoveGroupCarriesTheIntervalsBehindATimeCodeEvent) {
  const TcRecord i1 = TcIntervalRecord(1), i2 = TcIntervalRecord(2), m = TcManualRecord();
  Image image = ListOf({Tc(0, 1, 0, 0), i1, i2, Tc(0, 2, 0, 0), m});
  // The group is the time code at 0 plus intervals 1 and 2; the next time code at 3 ends it.
  EXPECT_EQ(TcEventList::GroupSize(image.data(), 0, 5), 3);
  // The target index counts in the list with the group already taken out: 0:02:00 and the manual
  // remain, and index 2 is behind both. The move does not sort, so 0:02:00 ends up ahead of
  // 0:01:00.
  TcEventSpan span = TcEventList::MoveGroup(image.data(), 0, 3, 2);
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.count, 5);
  const std::vector<TcRecord> later = {Tc(0, 2, 0, 0), m, Tc(0, 1, 0, 0), i1, i2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TriggerAt(image, i), later[size_t(i)]) << i;
  EXPECT_EQ(TcEventList::ActionWord(image.data(), 2), 0x4000) << "the action moves with its event";
  // Moving back touches the same records: the span runs from the lower of the two positions, 0, to
  // the end of the group at the higher one, 2 + 3 = 5.
  span = TcEventList::MoveGroup(image.data(), 2, 3, 0);
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.count, 5);
  EXPECT_EQ(TriggerAt(image, 0), Tc(0, 1, 0, 0));
  EXPECT_EQ(TriggerAt(image, 4), m);
}

}  // namespace
