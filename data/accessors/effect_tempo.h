#pragma once
// Tempo synchronisation of the effect racks: the note list, which parameters of which effect
// type follow the tempo, and the conversions between note lengths, delay times and modulation
// frequencies. A note value counts 48ths of a quarter note, a time tenths of a millisecond, a
// frequency index i stands for (i + 1) x 0.05 Hz, a tempo is in BPM.
#include <array>
#include <cstddef>
#include <cstdint>

class CSystemData;

constexpr int EFFECT_RACK_COUNT = 8;
constexpr int EFFECT_PARAM_WORDS = 22;
constexpr int EFFECT_SYNC_MAX_PARAMS = 4;
constexpr int EFFECT_NOTE_COUNT = 15;
// A frequency parameter's NOTE raw value r stands for entry r + this of the note list.
constexpr int EFFECT_FREQ_NOTE_SHIFT = 2;
constexpr int EFFECT_FREQ_NOTE_MAX = EFFECT_NOTE_COUNT - 1 - EFFECT_FREQ_NOTE_SHIFT;
constexpr int EFFECT_TEMPO_MIN = 20;    // BPM; the Scene word holds tempo - EFFECT_TEMPO_MIN
constexpr int EFFECT_TEMPO_MAX = 300;
constexpr int EFFECT_TYPE_MASK = 0x7F;
// What UpdateEffectNoteFromTime gives back for a parameter that does not follow the tempo.
constexpr int EFFECT_NOTE_NONE = 65535;
// A two-word value v: the first word holds v >> 14, the second v & 0x3FFF.
constexpr int EFFECT_JOIN_SHIFT = 14;
constexpr int EFFECT_JOIN_MASK = 0x3FFF;

// Note values by the NOTE raw value of a time parameter.
extern const std::array<int, EFFECT_NOTE_COUNT> EffectNoteValueTable;

enum class EffectSyncKind : uint8_t { Time = 0, Frequency = 1 };

struct EffectSyncRecord {
  EffectSyncKind kind;
  int count;      // synchronised parameters, 0 for none
  bool twoWord;   // each time value spans two words
  std::array<int, EFFECT_SYNC_MAX_PARAMS> params;
  int maximum;    // raw maximum of every parameter of the record

  int NoteWord(int j) const { return params[static_cast<size_t>(j)] + (twoWord ? 2 : 1); }
  // j of parameter p or of NOTE word q, -1 when the record has none.
  int IndexOfParam(int p) const;
  int IndexOfNoteWord(int q) const;
};

// The records; record 0 has no synchronised parameter.
extern const std::array<EffectSyncRecord, 8> EffectSyncRecords;
// The record index of each effect type 0-39.
extern const std::array<uint8_t, 40> EffectTempoSyncTable;
// The record of a type (the low 7 bits of a type byte); record 0 for types without one.
const EffectSyncRecord& EffectSyncRecordOf(int type);

int NoteToTime(int tempo, double note);
double TimeToNote(int tempo, int time);
// The caller makes sure that note is above zero.
int NoteToFreqIndex(int tempo, double note);
double FreqIndexToNote(int tempo, int index);
int NoteLengthIndex(double note);
int FreqNoteLengthIndex(double note);
// The tempo in BPM that a rack's tempo word stands for; a word past the range counts as the
// fastest tempo.
int EffectTempoOfWord(int word);
// The note value of a NOTE raw value of a record's kind, or -1 past the kind's list.
double EffectNoteOfRaw(EffectSyncKind kind, int raw);

// The note a value of a record's parameter stands for at `tempo` (into `cache`), and the NOTE
// raw value of that note. A time just below a list note is taken for the note, except the
// time 0 and the maximum.
int EffectNoteFromValue(const EffectSyncRecord& record, int tempo, int value, double* cache);
// The time or frequency index of a note (above zero for a frequency) at `tempo`.
int EffectValueOfNote(const EffectSyncRecord& record, int tempo, double note);
// True when the note would put the record's parameter out of its range at `tempo`.
bool EffectNoteOutOfRange(const EffectSyncRecord& record, int tempo, double note);

// Parameter word p of a rack as a value, two words joined when `twoWord`; and its write, the
// two words of a joined value in one write.
int GetEffectParamValue(const CSystemData& sd, int rack, int p, bool twoWord);
bool SetEffectParamValue(CSystemData& sd, int rack, int p, int value, bool twoWord);
