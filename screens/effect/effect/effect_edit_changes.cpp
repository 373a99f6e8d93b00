// The rack page's answers to the store's change notices: only data of the rack on screen.
#include <algorithm>

#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/effect/effect/effect_edit.h"

namespace {

constexpr int kEffectRateByte = 48;
constexpr int kEffectOfflineRateIndexByte = 53;

// The end is exclusive, so a notice of length 0 covers nothing.
bool Covers(int address, int length, int at) { return at >= address && at < address + length; }

}  // namespace

// The word that holds a selector depends on the type: 12 for types 21 to 24, 0 and 1 for type 25,
// 1 for type 26, and 0 for the rest. A change of another word leaves the selectors alone.
void CFEffectEdit::FollowSelectors(int word) {
  if (m_nType >= 21 && m_nType <= 24) {
    if (word == 12) ShowTypeSelector(Word(12), 1);
  } else if (m_nType == 25) {
    if (word == 0) ShowTypeSelector(Word(0), 2);
    if (word == 1) ShowTypeSelector(Word(1), 1);
  } else if (m_nType == 26) {
    if (word == 1) ShowTypeSelector(Word(1), 1);
  } else if (word == 0) {
    ShowTypeSelector(Word(0), 1);
  }
  // Word 7 affects how parameter 1 is shown, so that slot is drawn again from its knob's present
  // value. ParamSlot can be negative, and the max keeps the knob index valid in that case.
  if (m_nType >= 31 && m_nType <= 33 && word == 7) ShowHaloZRevTime(ParamSlot(1), SlotKnob(std::max(ParamSlot(1), 0)).GetValue());
}

// Parameter word i changed; `wide` is set when the walk is to step over word i + 1 too.
void CFEffectEdit::ShowParamWord(int i, int& wideNext) {
  CSystemData* sd = CSystemData::Instance();
  const int v = Word(i);
  const int s = ParamSlot(i);
  wideNext = 0;
  if (m_nType == 30 && (i == 14 || i == 15)) {
    m_aBand[static_cast<size_t>(i - 14)].SetState(v ? 1 : 0, false);
  } else if (m_nType >= 31 && m_nType <= 33 && i == 1) {
    ShowHaloZRevTime(s, v);
  } else if (m_nType == 38 && i == 20) {
    ShowToneM3Buttons(v & 0xFF);
  } else if (m_nType == 39 && i == 8) {
    // OnParamKnob holds this sum constant while word 8 is 1, so it is taken at the moment word 8
    // becomes 1.
    if (v == 1) EffectTapeSum(m_nRack) = static_cast<uint16_t>(Word(1) + Word(5));
    ShowParamValue(s, v);
  } else {
    const bool wide = s >= 0 && m_aSlot[static_cast<size_t>(s)].WideValue != 0;
    const int value = sd ? GetEffectParamValue(*sd, m_nRack, i, wide) : v;
    wideNext = wide ? 1 : 0;
    ShowParamValue(s, value);
    // OnSceneChange raises this count on a tempo change. Each ordinary word then uses up one count
    // instead of having its note worked out from its time; the special cases above do not consume
    // any.
    if (m_byTempoSkip != 0)
      --m_byTempoSkip;
    else if (sd)
      sd->CacheEffectNoteFromTime(m_nRack, i, value);
  }
  FollowSelectors(i);
}

void CFEffectEdit::OnSceneChange(int address, int length) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Each case sets the address of the item after its own, so an item several bytes long is drawn
  // once per notice.
  for (int a = address; a < address + length;) {
    int rack = -1;
    int index = -1;
    const int id = SceneAddressToParam(a, &rack, &index, SCENE_NO_BIT);
    int next = a + 1;
    if (id == SC_EFFECT_TITLE) {
      // The division finds the rack even when the notice starts inside a title: an address within
      // rack 1's title gives rack 1 and moves on to the start of rack 2's.
      rack = (a - SC_EFFECT_TITLE) / SC_EFFECT_TITLE_SIZE;
      next = SC_EFFECT_TITLE + SC_EFFECT_TITLE_SIZE * (rack + 1);
      if (rack == m_nRack) ShowTitle();
    } else if (id == SC_EFFECT_TEMPO) {
      rack = (a - SC_EFFECT_TEMPO) / 2;
      next = EffectTempoAddress(rack) + 2;
      if (rack == m_nRack) {
        ShowTempo();
        m_byTempoSkip = static_cast<uint8_t>(m_byTempoSkip + EffectSyncRecordOf(m_nType).count);
      }
    } else if (rack == m_nRack && id == SC_EFFECT_TYPE) {
      // The type is replaced first, so parameter words later in the same notice are handled under
      // the new type.
      m_nType = sd->GetSceneByte(a) & EFFECT_TYPE_MASK;
      DispatchEffectType();
    } else if (rack == m_nRack && id == SC_EFFECT_ATT && index >= 0 && index <= 1) {
      ShowAttenuator(index, sd->GetSceneByte(a));
    } else if (rack == m_nRack && id == SC_EFFECT_WORDS && index >= 0 && index < EFFECT_PARAM_WORDS) {
      int wide = 0;
      ShowParamWord(index, wide);
      // A wide parameter takes two words: after a wide word 4 the walk goes on at word 6.
      next = EffectParamWordAddress(m_nRack, index + 1 + wide);
    }
    // Moving at least one byte forward guarantees that the walk ends.
    a = std::max(next, a + 1);
  }
}

void CFEffectEdit::OnSceneBitChange(int address, int bit) {
  if (address != EffectParamAddress(SC_EFFECT_FLAGS, m_nRack)) return;
  if (bit == 7) ShowBypass();
  const CSystemData* sd = CSystemData::Instance();
  // Flag bits 4 to 6 belong to band buttons 0 to 2 in type 29 only.
  if (sd && m_nType == 29 && bit >= 4 && bit <= 6)
    m_aBand[static_cast<size_t>(bit - 4)].SetState(sd->GetSceneBit(address, bit), false);
}

void CFEffectEdit::ShowDynamicsTimeVariants() {
  for (const EffectRateTextSlot& r : EffectRateTextSlots())
    if (r.type == m_nType) ShowEffectRateText(m_aSlot[static_cast<size_t>(r.slot)], SlotKnob(r.slot), r.hold, &CFEffectEdit::GetHoldTexts);
}

void CFEffectEdit::OnCommonSetupChange(int address, int length) {
  if (Covers(address, length, kEffectRateByte) || Covers(address, length, kEffectOfflineRateIndexByte))
    ShowDynamicsTimeVariants();
}

void CFEffectEdit::OnEngineSetupChange(int address, int length) {
  const int cue = CueByte();
  for (int a = address; a < address + length; ++a) {
    if (a == ES_HMX_EFFECT_RACKS) {
      ShowPictureMode();
      return;
    }
    if (a == cue) {
      ShowCue();
      return;
    }
  }
}
