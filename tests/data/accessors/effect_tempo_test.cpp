// Tempo synchronisation of the effect racks: the conversions, and the store's operations on a
// rack's notes, values and tempo checks as the writes they send.
#include "data/accessors/effect_tempo.h"

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

// Type numbers as the rack's SC_EFFECT_TYPE byte holds them; kRack is the rack index that the
// store tests work on.
constexpr int kDelayLcr = 4;
constexpr int kEcho = 5;
constexpr int kChorus = 6;
constexpr int kReverb = 0;
constexpr int kRack = 3;

TEST(EffectTempoConversions, NotesTimesAndFrequenciesGoBothWays) {
  struct Case {
    int type, tempo, value;
    double note;
    int raw;
  };
  // DELAY LCR's quarter at 120 BPM; at 70 BPM the truncated time reads back just below the
  // quarter and is snapped to it; CHORUS's quarter is index 39 (2.0 Hz); time 0 is no note.
  const Case cases[] = {{kDelayLcr, 120, 5000, 48, 9}, {kDelayLcr, 70, 8571, 48, 9}, {kChorus, 120, 39, 48, 7},
                        {kDelayLcr, 120, 0, 0, 0},      {kDelayLcr, 120, 54600, 524.16, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const EffectSyncRecord& record = EffectSyncRecordOf(c.type);
    double note = -1;
    EXPECT_EQ(EffectNoteFromValue(record, c.tempo, c.value, &note), c.raw);
    EXPECT_NEAR(note, c.note, 1e-9);
    // The way back is checked just for values lying exactly on a listed note. 54600 reads as
    // 524.16, which is longer than the last note, so converting note 14 would not return it.
    if (c.raw && c.note == EffectNoteOfRaw(record.kind, c.raw)) {
      EXPECT_EQ(EffectValueOfNote(record, c.tempo, EffectNoteOfRaw(record.kind, c.raw)), c.value);
    }
  }
  // A quarter counts as 48, and a time is note x 12500 / tempo: 48 x 12500 / 70 = 8571.4, cut to
  // 8571, which converts back to 47.9976.
  EXPECT_NEAR(TimeToNote(70, 8571), 47.9976, 1e-4);
  EXPECT_EQ(NoteToTime(70, 48), 8571);
  // Without the snap the cache keeps the value's own note.
  EXPECT_LT(TimeToNote(70, 8571), 48.0);
}

// An index names the longest listed note that does not exceed the length; 0 means shorter than the
// first one, and lengths past the end stay on the last index. The lookup itself does not snap:
// 47.99 gives 8, not 9, which is why EffectNoteFromValue has to snap before it picks an index.
TEST(EffectTempoConversions, NoteLengthIndicesFollowTheList) {
  const std::pair<double, int> times[] = {{-1, 0}, {0, 0}, {3.9, 1}, {8, 2}, {47.99, 8}, {48, 9}, {383, 13}, {900, 14}};
  for (auto [note, raw] : times) EXPECT_EQ(NoteLengthIndex(note), raw) << note;
  const std::pair<double, int> freqs[] = {{11.9, 0}, {12, 1}, {48, 7}, {384, 12}, {1000, 12}};
  for (auto [note, raw] : freqs) EXPECT_EQ(FreqNoteLengthIndex(note), raw) << note;
  EXPECT_EQ(EffectNoteOfRaw(EffectSyncKind::Time, 15), -1);
  EXPECT_EQ(EffectNoteOfRaw(EffectSyncKind::Frequency, 12), 384);
  EXPECT_EQ(EffectNoteOfRaw(EffectSyncKind::Frequency, 13), -1);
  EXPECT_EQ(EffectSyncRecordOf(40 | 0x80).count, 0) << "types past 39 follow no tempo";
  EXPECT_EQ(EffectTempoOfWord(400), 300);
}

class EffectTempoTest : public AccessorTest {
 protected:
  // Sets the type and tempo straight in the image, so no write is sent and the note cache is left
  // as it was. The tests rely on that to change the tempo under a cached note. The tempo word
  // holds the distance from EFFECT_TEMPO_MIN.
  void Rack(int type, int bpm) {
    sd->m_abyScene[EffectParamAddress(SC_EFFECT_TYPE, kRack)] = uint8_t(type);
    Word(EffectTempoAddress(kRack), bpm - EFFECT_TEMPO_MIN);
  }
  // Words lie high byte first.
  void Word(int address, int value) {
    sd->m_abyScene[address] = uint8_t(value >> 8);
    sd->m_abyScene[address + 1] = uint8_t(value);
  }
  // A time takes two parameter words of 14 bits each, high part first. 54600 = 3 x 16384 + 5448
  // becomes {0, 3, 0x15, 0x48}; 5000 fits in the low word, so the high one is 0.
  static Bytes Joined(int value) {
    const int high = value >> 14, low = value & 0x3FFF;
    return {uint8_t(high >> 8), uint8_t(high), uint8_t(low >> 8), uint8_t(low)};
  }
  static Write ParamWords(int word, Bytes data) { return SceneData(EffectParamWordAddress(kRack, word), std::move(data)); }
};

TEST_F(EffectTempoTest, ANoteSetsItsTimeAndTheTempoChecksReadTheCache) {
  Rack(kDelayLcr, 120);
  // The second argument is the parameter word of the note, not the delay's number: word 2 belongs
  // to the time in words 0 and 1 and to cache entry 0, word 6 to the time in words 4 and 5.
  sd->ApplyEffectNote(kRack, 2, 9);   // a quarter for the first delay
  EXPECT_EQ(Sent(), std::vector<Write>{ParamWords(0, Joined(5000))});
  EXPECT_EQ(sd->GetEffectNoteCache(kRack, 0), 48);

  sd->ApplyEffectNote(kRack, 2, 14);   // two wholes
  Sent();
  // A result of 1 means refused and 0 accepted. The tempo is only tested against the cached notes,
  // with nothing written: two wholes are 384, and 384 x 12500 / 20 = 240000 is over the longest
  // delay.
  EXPECT_EQ(sd->SetEffectTempo(kRack, 20), 1) << "240000 > 54600";
  EXPECT_EQ(sd->SetEffectTempo(kRack, 90), 0) << "53333";
  EXPECT_EQ(sd->CheckEffectNote(kRack, 6, 14), 0) << "the second delay at 120 BPM: 40000";
  // CheckEffectNote takes the tempo from the rack's image, so the note accepted at 120 BPM is now
  // refused.
  Rack(kDelayLcr, 20);
  EXPECT_EQ(sd->CheckEffectNote(kRack, 6, 14), 1);
  EXPECT_EQ(sd->CheckEffectNote(kRack, 6, 15), 1) << "no such note";
  EXPECT_EQ(sd->CheckEffectNote(kRack, 5, 14), 0) << "no NOTE word";
  EXPECT_TRUE(Sent().empty());

  // ECHO has a shorter limit than DELAY LCR, so a tempo can fail here with a note that DELAY LCR
  // accepts.
  Rack(kEcho, 120);
  sd->ApplyEffectNote(kRack, 2, 14);
  Sent();
  EXPECT_EQ(sd->SetEffectTempo(kRack, 120), 1) << "40000 > 27300";
}

TEST_F(EffectTempoTest, ATempoChangeRewritesTheValuesThatHaveANote) {
  Rack(kDelayLcr, 120);
  sd->ApplyEffectNote(kRack, 6, 9);
  Sent();
  // Only the image tempo changes; the cached quarter stays, and the new time comes from it: 48 x
  // 12500 / 60 = 10000.
  Rack(kDelayLcr, 60);
  sd->UpdateEffectTimesFromNotes(kRack);
  EXPECT_EQ(Sent(), std::vector<Write>{ParamWords(4, Joined(10000))}) << "the delays without a note keep their times";
  Rack(kDelayLcr, 20 + 400);   // a word past the range counts as 300 BPM
  sd->UpdateEffectTimesFromNotes(kRack);
  EXPECT_EQ(Sent(), std::vector<Write>{ParamWords(4, Joined(2000))});
}

TEST_F(EffectTempoTest, AFrequencyWithoutANoteRefusesEveryTempoAndDividesByNothing) {
  Rack(kChorus, 120);
  // The cache entry is 0 here, and a frequency is computed by dividing by the note, so the zero
  // has to be caught before the division.
  EXPECT_EQ(sd->SetEffectTempo(kRack, 120), 1);
  sd->UpdateEffectTimesFromNotes(kRack);
  EXPECT_TRUE(Sent().empty());
  sd->ApplyEffectNote(kRack, 1, 13);   // past the frequency notes
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(sd->GetEffectNoteCache(kRack, 0), 0);
  // A frequency takes one word, not two. The quarter gives 120 x 16 / 48 = 40, stored as index 39
  // because index 0 stands for 1.
  sd->ApplyEffectNote(kRack, 1, 7);
  EXPECT_EQ(Sent(), std::vector<Write>{ParamWords(0, {0, 39})});
  sd->ApplyEffectNote(kRack, 1, 12);
  Sent();
  EXPECT_EQ(sd->SetEffectTempo(kRack, 20), 1) << "20 x 16 / 384 is below 1.0";
  // 30 x 16 / 384 = 1.25 reaches the lowest step, so this tempo is accepted.
  EXPECT_EQ(sd->SetEffectTempo(kRack, 30), 0);
}

TEST_F(EffectTempoTest, AValueRewritesItsNoteWordOnlyWhenItDiffers) {
  Rack(kDelayLcr, 120);
  sd->UpdateEffectNoteFromTime(kRack, 8, 5000);
  EXPECT_EQ(Sent(), std::vector<Write>{ParamWords(10, {0, 9})});
  // Plays the echo of the note word by hand; with 9 already in the image, the second call has
  // nothing to change.
  Word(EffectParamWordAddress(kRack, 10), 9);
  sd->UpdateEffectNoteFromTime(kRack, 8, 5000);
  sd->UpdateEffectNoteFromTime(kRack, 9, 5000);   // not a synchronised parameter
  EXPECT_TRUE(Sent().empty());

  // The result pointer works both ways: it brings in the effect type and takes back the note
  // index. The cache is still updated on this path.
  int result = kDelayLcr;
  sd->UpdateEffectNoteFromTime(kRack, 12, 2500, &result);
  EXPECT_EQ(result, 6) << "an eighth";
  EXPECT_EQ(sd->GetEffectNoteCache(kRack, 3), 24);
  // The rack's own type byte still says DELAY LCR, for which parameter 0 is a synchronised time,
  // so EFFECT_NOTE_NONE shows that the type came from result.
  result = kReverb;
  sd->UpdateEffectNoteFromTime(kRack, 0, 5000, &result);
  EXPECT_EQ(result, EFFECT_NOTE_NONE);
  EXPECT_TRUE(Sent().empty()) << "with a result nothing is written";

  // The whole rack: each delay's note from its time.
  Word(EffectParamWordAddress(kRack, 0), 0);
  Word(EffectParamWordAddress(kRack, 1), 2500);
  sd->UpdateEffectNotesFromTimes(kRack);
  // Word 10 still holds note 9 beside a zero time, so further writes can follow; only the first is
  // compared.
  const std::vector<Write> sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), ParamWords(2, {0, 6}));
}

}  // namespace
}  // namespace datatest
