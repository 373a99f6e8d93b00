#include "data/accessors/effect_tempo.h"

#include <algorithm>

#include "data/accessors/param_access.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

// A quarter note (48) at 1 BPM lasts 12500 x 48 tenths of a millisecond.
constexpr double kTenthsMsPerNoteBeat = 12500.0;
// A note at tempo t repeats t x 16 / note times in 0.05 Hz steps.
constexpr double kFreqNoteFactor = 16.0;
// A time made from a list note by the truncating NoteToTime reads back just below the note:
// within this distance it is taken for the note.
constexpr double kNoteSnapDistance = 0.05;
constexpr double kNoteSnapEpsilon = 1e-12;

const std::array<int, EFFECT_NOTE_COUNT> EffectNoteValueTable = {0,  4,  8,  12, 16,  18,  24, 32,
                                                                 36, 48, 72, 96, 144, 192, 384};

int EffectSyncRecord::IndexOfParam(int p) const {
  for (int j = 0; j < count; ++j)
    if (params[static_cast<size_t>(j)] == p) return j;
  return -1;
}

int EffectSyncRecord::IndexOfNoteWord(int q) const {
  for (int j = 0; j < count; ++j)
    if (NoteWord(j) == q) return j;
  return -1;
}

// Rows: kind, count, two-word, the parameters, their maximum.
const std::array<EffectSyncRecord, 8> EffectSyncRecords = {{
    {EffectSyncKind::Time, 0, false, {0, 0, 0, 0}, 0},
    {EffectSyncKind::Time, 4, true, {0, 4, 8, 12}, 54600},        // DELAY LCR
    {EffectSyncKind::Time, 4, true, {0, 4, 8, 12}, 27300},        // ECHO
    {EffectSyncKind::Frequency, 1, false, {0, 0, 0, 0}, 799},     // the modulation effects
    {EffectSyncKind::Time, 1, false, {3, 0, 0, 0}, 10000},        // HQ.PITCH
    {EffectSyncKind::Time, 2, false, {6, 9, 0, 0}, 10000},        // DUAL PITCH
    {EffectSyncKind::Frequency, 1, false, {5, 0, 0, 0}, 799},     // the reverb combinations
    {EffectSyncKind::Time, 3, true, {0, 4, 8, 0}, 40000},         // the delay combinations
}};

// The record of each effect type 0-39.
const std::array<uint8_t, 40> EffectTempoSyncTable = {
    0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 4, 5, 6, 6, 6, 6, 6, 6,
    6, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

const EffectSyncRecord& EffectSyncRecordOf(int type) {
  const int t = type & EFFECT_TYPE_MASK;
  const size_t record = t < static_cast<int>(EffectTempoSyncTable.size()) ? EffectTempoSyncTable[static_cast<size_t>(t)] : 0;
  return EffectSyncRecords[record];
}

int NoteToTime(int tempo, double note) { return static_cast<int>(note * kTenthsMsPerNoteBeat / tempo); }

double TimeToNote(int tempo, int time) { return static_cast<double>(time) * tempo / kTenthsMsPerNoteBeat; }

int NoteToFreqIndex(int tempo, double note) { return static_cast<int>(tempo * kFreqNoteFactor / note - 1); }

double FreqIndexToNote(int tempo, int index) { return tempo * kFreqNoteFactor / (index + 1); }

int NoteLengthIndex(double note) {
  if (note <= 0) return 0;
  if (note < EffectNoteValueTable[2]) return 1;
  // The last list entry not above the note.
  int i = 2;
  while (i + 1 < EFFECT_NOTE_COUNT && note >= EffectNoteValueTable[static_cast<size_t>(i + 1)]) ++i;
  return i;
}

int FreqNoteLengthIndex(double note) {
  const int i = NoteLengthIndex(note) - EFFECT_FREQ_NOTE_SHIFT;
  return std::max(i, 0);
}

int EffectTempoOfWord(int word) {
  return std::clamp(word, 0, EFFECT_TEMPO_MAX - EFFECT_TEMPO_MIN) + EFFECT_TEMPO_MIN;
}

double EffectNoteOfRaw(EffectSyncKind kind, int raw) {
  const int i = kind == EffectSyncKind::Frequency ? raw + EFFECT_FREQ_NOTE_SHIFT : raw;
  if (raw < 0 || i >= EFFECT_NOTE_COUNT) return -1;
  return EffectNoteValueTable[static_cast<size_t>(i)];
}

int EffectNoteFromValue(const EffectSyncRecord& record, int tempo, int value, double* cache) {
  if (record.kind == EffectSyncKind::Frequency) {
    *cache = FreqIndexToNote(tempo, value);
    return FreqNoteLengthIndex(*cache);
  }
  double note = TimeToNote(tempo, value);
  if (value != 0 && value != record.maximum) {
    for (size_t i = 1; i + 1 < EffectNoteValueTable.size(); ++i) {
      const double above = EffectNoteValueTable[i + 1];
      if (!(EffectNoteValueTable[i] < note && note < above)) continue;
      if (above - note < kNoteSnapDistance && TimeToNote(tempo, value + 1) - above > kNoteSnapEpsilon) note = above;
      break;
    }
  }
  *cache = note;
  return NoteLengthIndex(note);
}

int EffectValueOfNote(const EffectSyncRecord& record, int tempo, double note) {
  return record.kind == EffectSyncKind::Frequency ? NoteToFreqIndex(tempo, note) : NoteToTime(tempo, note);
}

bool EffectNoteOutOfRange(const EffectSyncRecord& record, int tempo, double note) {
  if (record.kind == EffectSyncKind::Time) return NoteToTime(tempo, note) > record.maximum;
  // No note (a cache still empty) has no frequency: refused rather than divided by.
  if (note <= 0) return true;
  return tempo * kFreqNoteFactor / note < 1.0 || NoteToFreqIndex(tempo, note) > record.maximum;
}

int GetEffectParamValue(const CSystemData& sd, int rack, int p, bool twoWord) {
  const int word = sd.GetSceneWord(EffectParamWordAddress(rack, p));
  if (!twoWord) return word;
  return word << EFFECT_JOIN_SHIFT | (sd.GetSceneWord(EffectParamWordAddress(rack, p + 1)) & EFFECT_JOIN_MASK);
}

// Sent as a field setter sends, so that a coupled word written right after builds on this one.
bool SetEffectParamValue(CSystemData& sd, int rack, int p, int value, bool twoWord) {
  const int address = EffectParamWordAddress(rack, p);
  const int high = twoWord ? value >> EFFECT_JOIN_SHIFT : value;
  const int low = value & EFFECT_JOIN_MASK;
  const uint8_t bytes[4] = {static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high), static_cast<uint8_t>(low >> 8),
                            static_cast<uint8_t>(low)};
  return param::SendBytes(sd, AREA_SCENE, address, bytes, twoWord ? 4 : 2);
}
