// The store's tempo synchronisation of the effect racks: notes and values of the parameters
// that follow a rack's tempo, kept in step through the note cache.
#include <mutex>

#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

namespace {

bool IsEffectRack(int n) { return n >= 0 && n < EFFECT_RACK_COUNT; }

// Only the bits under EFFECT_TYPE_MASK select the sync record; whatever else shares the type byte
// is dropped here.
int RackTypeOf(const CSystemData& sd, int n) {
  return sd.GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, n)) & EFFECT_TYPE_MASK;
}

int RackTempoOf(const CSystemData& sd, int n) { return EffectTempoOfWord(sd.GetSceneWord(EffectTempoAddress(n))); }

}  // namespace

// The index j is a position in the sync record of the rack's effect type, not a parameter number.
// A bad rack or position reads as 0, the same value the dash (no note) has.
double CSystemData::GetEffectNoteCache(int n, int j) const {
  if (!IsEffectRack(n) || j < 0 || j >= EFFECT_SYNC_MAX_PARAMS) return 0;
  std::lock_guard lock(m_csImages);
  return m_adEffectNoteCache[n][j];
}

// Direction value to note: the stored values are taken as right, and the cache and the scene's
// note words are rewritten from them through UpdateEffectNoteFromTime without a result pointer.
void CSystemData::UpdateEffectNotesFromTimes(int n) {
  if (!IsEffectRack(n)) return;
  const EffectSyncRecord& record = EffectSyncRecordOf(RackTypeOf(*this, n));
  for (int j = 0; j < record.count; ++j)
    UpdateEffectNoteFromTime(n, record.params[static_cast<size_t>(j)],
                             GetEffectParamValue(*this, n, record.params[static_cast<size_t>(j)], record.twoWord));
}

// Opposite direction: the cached notes are kept and the parameter values are recalculated for the
// rack's stored tempo, so a new tempo must already be in the scene when this runs.
void CSystemData::UpdateEffectTimesFromNotes(int n) {
  if (!IsEffectRack(n)) return;
  const EffectSyncRecord& record = EffectSyncRecordOf(RackTypeOf(*this, n));
  const int tempo = RackTempoOf(*this, n);
  double notes[EFFECT_SYNC_MAX_PARAMS] = {};
  {
    // The notes are copied out first, so that m_csImages is free again before the parameter
    // setters below are called.
    std::lock_guard lock(m_csImages);
    for (int j = 0; j < record.count; ++j) notes[j] = m_adEffectNoteCache[n][j];
  }
  for (int j = 0; j < record.count; ++j) {
    // A cached 0 is the dash, which follows no tempo; the parameter keeps the value it has.
    if (notes[j] <= 0) continue;
    SetEffectParamValue(*this, n, record.params[static_cast<size_t>(j)], EffectValueOfNote(record, tempo, notes[j]),
                        record.twoWord);
  }
}

// Takes a raw note r for note word q into the cache and derives the parameter value from it. The
// note word itself is not written here.
void CSystemData::ApplyEffectNote(int n, int q, int r) {
  if (!IsEffectRack(n)) return;
  const EffectSyncRecord& record = EffectSyncRecordOf(RackTypeOf(*this, n));
  const int j = record.IndexOfNoteWord(q);
  // An unknown note word is turned into -1 as well, so the single test below rejects it together
  // with a raw value that names no note, before j is used as an index.
  const double note = j < 0 ? -1 : EffectNoteOfRaw(record.kind, r);
  if (note < 0) return;
  {
    std::lock_guard lock(m_csImages);
    m_adEffectNoteCache[n][j] = note;
  }
  // The dash (no note) on a time sets the time to 0; a frequency note is never 0.
  if (note > 0 || record.kind == EffectSyncKind::Time)
    SetEffectParamValue(*this, n, record.params[static_cast<size_t>(j)],
                        EffectValueOfNote(record, RackTempoOf(*this, n), note), record.twoWord);
}

// Works in two modes. With a result pointer, *result comes in as the effect type and goes out as
// the raw note, and the scene's note word stays untouched. Without one, the type is read from the
// rack and the note word is updated. The cache is written in both modes, and the tempo is the
// rack's stored one.
void CSystemData::UpdateEffectNoteFromTime(int n, int p, int v, int* result) {
  if (!IsEffectRack(n)) {
    if (result) *result = EFFECT_NOTE_NONE;
    return;
  }
  const EffectSyncRecord& record = EffectSyncRecordOf(result ? *result : RackTypeOf(*this, n));
  const int j = record.IndexOfParam(p);
  if (j < 0) {
    if (result) *result = EFFECT_NOTE_NONE;
    return;
  }
  double note = 0;
  const int raw = EffectNoteFromValue(record, RackTempoOf(*this, n), v, &note);
  {
    std::lock_guard lock(m_csImages);
    m_adEffectNoteCache[n][j] = note;
  }
  if (result) {
    *result = raw;
    return;
  }
  const int noteAddress = EffectParamWordAddress(n, record.NoteWord(j));
  // Writing only a changed word spares the store a scene edit when the note stays the same.
  if (GetSceneWord(noteAddress) != raw) SetSceneWord(noteAddress, raw);
}

// Refreshes the cache alone, straight from the conversion of v; neither the note word nor the
// parameter is written.
void CSystemData::CacheEffectNoteFromTime(int n, int p, int v) {
  if (!IsEffectRack(n)) return;
  const EffectSyncRecord& record = EffectSyncRecordOf(RackTypeOf(*this, n));
  const int j = record.IndexOfParam(p);
  if (j < 0) return;
  const int tempo = RackTempoOf(*this, n);
  const double note = record.kind == EffectSyncKind::Frequency ? FreqIndexToNote(tempo, v) : TimeToNote(tempo, v);
  std::lock_guard lock(m_csImages);
  m_adEffectNoteCache[n][j] = note;
}

// Stores nothing: it answers 1 when the tempo must be refused and 0 when it may be used. A single
// synced parameter whose cached note falls out of range at that tempo is enough to refuse it.
int CSystemData::SetEffectTempo(int n, int tempo) const {
  if (!IsEffectRack(n)) return 0;
  if (tempo < EFFECT_TEMPO_MIN || tempo > EFFECT_TEMPO_MAX) return 1;
  const EffectSyncRecord& record = EffectSyncRecordOf(RackTypeOf(*this, n));
  std::lock_guard lock(m_csImages);
  for (int j = 0; j < record.count; ++j)
    if (EffectNoteOutOfRange(record, tempo, m_adEffectNoteCache[n][j])) return 1;
  return 0;
}

// Uses the same answers as SetEffectTempo, 1 for refused and 0 for accepted. A word that is not a
// note word of this effect type gets 0, as the tempo sets no limit on it.
int CSystemData::CheckEffectNote(int n, int q, int r) const {
  if (!IsEffectRack(n)) return 0;
  const EffectSyncRecord& record = EffectSyncRecordOf(RackTypeOf(*this, n));
  if (record.IndexOfNoteWord(q) < 0) return 0;
  const double note = EffectNoteOfRaw(record.kind, r);
  // A raw value past the note list names no note: refused like one out of range.
  if (note < 0) return 1;
  return EffectNoteOutOfRange(record, RackTempoOf(*this, n), note) ? 1 : 0;
}
