// What the user's knob turns, clicks, keys and data wheel do on the rack page: writes to the
// store, requests to the view, and the effect library window. The controls follow the echo.
#include <algorithm>

#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "data/accessors/effect_tempo.h"
#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/effect/effect/effect_cue.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/effect/effect/effect_library_opener.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kEffectSelectInput = 4;    // WMU_OPEN_SELECT_POPUP modes
constexpr int kEffectSelectOutput = 5;
constexpr int kToneM3DriveWord = 20;
constexpr int kToneM3GainWords[] = {2, 5, 8, 13, 16, 19};
constexpr int kToneM3FlatGain = 180;
constexpr int kToneM3MinGain18 = 72;
constexpr int kTapeSumMax = 1140;

}  // namespace

int CFEffectEdit::EditedWord(int i) const { return param::ComposedWord(AREA_SCENE, EffectParamWordAddress(m_nRack, i)); }

void CFEffectEdit::SetWord(int i, int value) { param::SendWord(AREA_SCENE, EffectParamWordAddress(m_nRack, i), value); }

void CFEffectEdit::OnKnobChange(ui::UINT id, int k) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  if (id == EFFECT_ATT_ID || id == EFFECT_ATT_ID + 1) {
    // The knob counts up from the lowest level, while the store holds a value from
    // -EFFECT_ATT_STEPS to 0 as a signed byte. One step below the top is -1, stored as 255.
    const int db = std::clamp(k, 0, EFFECT_ATT_STEPS) - EFFECT_ATT_STEPS;
    sd->SetSceneByte(EffectParamAddress(SC_EFFECT_ATT + static_cast<int>(id - EFFECT_ATT_ID), m_nRack), db & 0xFF);
  } else if (id >= EFFECT_SLOT_KNOB_ID && id < EFFECT_SLOT_KNOB_ID + EFFECT_SLOT_COUNT) {
    OnParamKnob(static_cast<int>(id - EFFECT_SLOT_KNOB_ID), k);
  } else if (id == EFFECT_SELECTOR_ID || id == EFFECT_SELECTOR_ID + 1) {
    // These words must match the ones FollowSelectors listens to, or the selector would not follow
    // its own change. In type 25 the first knob writes word 1 and the second word 0.
    if (m_nType >= 21 && m_nType <= 24)
      SetWord(12, k);
    else if (id == EFFECT_SELECTOR_ID && (m_nType == 25 || m_nType == 26))
      SetWord(1, k);
    else
      SetWord(0, k);
  } else if (id == EFFECT_TEMPO_ID) {
    const int word = std::clamp(k, 0, EFFECT_TEMPO_STEPS);
    // The store is offered the tempo itself first. Only when it answers 0 is the scene word
    // written here, as an offset from EFFECT_TEMPO_MIN.
    if (sd->SetEffectTempo(m_nRack, word + EFFECT_TEMPO_MIN) == 0) sd->SetSceneWord(EffectTempoAddress(m_nRack), word);
  }
}

void CFEffectEdit::OnParamKnob(int slot, int k) {
  CSystemData* sd = CSystemData::Instance();
  const int p = m_aSlot[static_cast<size_t>(slot)].SlotParam;
  if (!sd || p < 0 || p >= EFFECT_PARAM_WORDS) return;
  // An answer of 1 ends the turn before any coupled word has been written.
  if (sd->CheckEffectNote(m_nRack, p, k) == 1) return;
  // Couplings of the branded models, written before the parameter itself.
  if (m_nType == 36) {
    // While word 18 is 1, words 0 to 4 and 12 to 16 move as pairs: a turn of word 3 also writes
    // word 15, and a turn of word 15 writes word 3.
    if (p < 5 && EditedWord(18) == 1) SetWord(p + 12, k);
    if (p >= 12 && p <= 16 && EditedWord(18) == 1) SetWord(p - 12, k);
    // Any change of word 18 copies the first five words over their partners, so a link that is
    // switched on starts with equal pairs.
    if (p == 18)
      for (int i = 0; i < 5; ++i) SetWord(12 + i, EditedWord(i));
  } else if (m_nType == 38) {
    // Word 17 above 1 requires word 18 to be at least 72. This line raises word 18 when word 17
    // goes up.
    if (p == 17 && k > 1 && EditedWord(18) < kToneM3MinGain18) SetWord(18, kToneM3MinGain18);
    // The same limit from the other side: with word 17 at 2, turning word 18 to 50 gives 72.
    // Changing k itself makes the write and the note calls below use the limited value.
    if (p == 18 && EditedWord(17) >= 2 && k < kToneM3MinGain18) k = kToneM3MinGain18;
  } else if (m_nType == 39 && EditedWord(8) == 1) {
    if (p == 1) {
      // Words 1 and 5 trade against each other around the sum kept by ShowParamWord. With a sum of
      // 500, turning word 1 to 350 sets word 5 to 150, and turning it to 600 would give -100,
      // which is held at 0.
      const int sum = static_cast<int16_t>(EffectTapeSum(m_nRack));
      SetWord(5, std::clamp(static_cast<int>(static_cast<int16_t>(sum - k)), 0, kTapeSumMax));
    }
    // Turning word 5 directly releases the coupling.
    if (p == 5) SetWord(8, 0);
  }
  // The value is written before the two note calls, which receive the same k.
  SetEffectParamValue(*sd, m_nRack, p, k, m_aSlot[static_cast<size_t>(slot)].WideValue != 0);
  sd->UpdateEffectNoteFromTime(m_nRack, p, k);
  sd->ApplyEffectNote(m_nRack, p, k);
}

void CFEffectEdit::OnCueClick(int state) { WriteEffectCueBit(m_nRack, state); }

void CFEffectEdit::OnEqFlat() {
  for (int w : kToneM3GainWords) SetWord(w, kToneM3FlatGain);
  int word = EditedWord(kToneM3DriveWord);
  const int before = word;
  // Bits 1 and 6 are the switches of the first and last EQ ON buttons. Flattening clears them only
  // while words 0 and 17 respectively are below 2; the other bits stay as they are.
  if (EditedWord(0) < 2) word &= ~(1 << 1);
  if (EditedWord(17) < 2) word &= ~(1 << 6);
  if (word != before) SetWord(kToneM3DriveWord, word);
}

void CFEffectEdit::OnCtrlClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int flags = EffectParamAddress(SC_EFFECT_FLAGS, m_nRack);
  if (id == EFFECT_INPUT_SEL_ID || id == EFFECT_INPUT_SEL_ID + 1 || id == EFFECT_OUTPUT_SEL_ID || id == EFFECT_OUTPUT_SEL_ID + 1) {
    // This comparison relies on the input ids being lower than the output ids.
    const bool input = id < EFFECT_OUTPUT_SEL_ID;
    // The message carries the address of this local, so the receiver may use it only while
    // SendMessage runs.
    SelectPopupArgs args{static_cast<uint32_t>(m_nRack), id - (input ? EFFECT_INPUT_SEL_ID : EFFECT_OUTPUT_SEL_ID)};
    if (ui::Window* view = GetSkinHost().MainView())
      view->SendMessage(WMU_OPEN_SELECT_POPUP, static_cast<ui::WPARAM>(input ? kEffectSelectInput : kEffectSelectOutput),
                        reinterpret_cast<ui::LPARAM>(&args));
  } else if (id == EFFECT_LIBRARY_BUTTON_ID) {
    // One library window at a time: while m_pLibrary is set, another click does nothing, and OnJog
    // and OnCursorKey pass their input to that window.
    if (!m_pLibrary) m_pLibrary = EffectLibrarySlot::Get().OpenEffectLibrary(this, m_nRack);
  } else if (id == EFFECT_BYPASS_ID) {
    sd->SetSceneBit(flags, 7, state ? 1 : 0);
  } else if (id == EFFECT_CUE_ID) {
    OnCueClick(state ? 1 : 0);
  } else if (id >= EFFECT_BAND_ID && id < EFFECT_BAND_ID + EFFECT_BAND_BUTTONS) {
    const int band = static_cast<int>(id - EFFECT_BAND_ID);
    // The same buttons serve two types: type 29 keeps them in flag bits 4 to 6, type 30 keeps the
    // first two in words 14 and 15.
    if (m_nType == 29) sd->SetSceneBit(flags, 4 + band, state ? 1 : 0);
    if (m_nType == 30 && band < 2) SetWord(14 + band, state ? 1 : 0);
  } else if (m_nType != 38) {
    return;   // the tone buttons belong to TONE-M3 only
  } else if (id == EFFECT_DRIVE_ID || id == EFFECT_CLEAN_ID) {
    // DRIVE and CLEAN are two faces of bit 0, so only the button going on writes; the one going
    // off would otherwise undo it.
    if (state == 1) SetWord(kToneM3DriveWord, id == EFFECT_DRIVE_ID ? EditedWord(kToneM3DriveWord) | 1 : EditedWord(kToneM3DriveWord) & ~1);
  } else if (id == EFFECT_EQ_FLAT_ID) {
    OnEqFlat();
  } else if (id >= EFFECT_EQ_ON_ID && id < EFFECT_EQ_ON_ID + EFFECT_EQ_ON_BANDS) {
    // Bit 0 belongs to DRIVE, so EQ ON button 0 uses bit 1 and button 5 uses bit 6.
    const int bit = 1 << (id - EFFECT_EQ_ON_ID + 1);
    const int word = EditedWord(kToneM3DriveWord);
    SetWord(kToneM3DriveWord, state ? word | bit : word & ~bit);
  }
}

// Dropping the window also gives the keys and the data wheel back to the page.
void CFEffectEdit::OnPopupResult() { m_pLibrary.reset(); }

// ---- Keys and data wheel -------------------------------------------------------------------

CCKnob* CFEffectEdit::KnobOfId(ui::UINT id, bool tempoToo) {
  if (id >= EFFECT_SLOT_KNOB_ID && id < EFFECT_SLOT_KNOB_ID + EFFECT_SLOT_COUNT) return &SlotKnob(static_cast<int>(id - EFFECT_SLOT_KNOB_ID));
  if (id == EFFECT_SELECTOR_ID || id == EFFECT_SELECTOR_ID + 1) return &SelectorKnob(static_cast<int>(id - EFFECT_SELECTOR_ID));
  if (id == EFFECT_ATT_ID || id == EFFECT_ATT_ID + 1) return &Attenuator(static_cast<int>(id - EFFECT_ATT_ID));
  // The tempo knob is reached by the page keys but not by the data wheel, which passes false.
  return tempoToo && id == EFFECT_TEMPO_ID ? &m_TempoKnob : nullptr;
}

void CFEffectEdit::OnJog(int steps) {
  if (m_pLibrary) {
    m_pLibrary->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(steps), 0);
    return;
  }
  CCKnob* knob = KnobOfId(FocusedControlId(), false);
  if (knob) knob->StepNow(steps, false);
}

void CFEffectEdit::OnCursorKey(int key, bool shift) {
  if (m_pLibrary) {
    m_pLibrary->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  // Keys 0 to 3 are the arrows and fall through to KeyTarget at the end.
  enum { kPageUp = 4, kPageDown = 5, kEnter = 6 };
  const ui::UINT f = FocusedControlId();
  if (key == kPageUp || key == kPageDown) {
    CCKnob* knob = KnobOfId(f, true);
    // Shift makes the step ten times larger, so page down with shift is -10.
    const int step = (key == kPageUp ? 1 : -1) * (shift ? 10 : 1);
    if (knob) knob->StepNow(step, false);
    return;
  }
  if (key == kEnter) {
    ui::Window* w = FindDescendant(f);
    // The cast gives null when the focus is on a knob or on nothing, and Enter then does nothing.
    auto* button = dynamic_cast<CCButton*>(w);
    if (!button) return;
    const bool press = f == EFFECT_LIBRARY_BUTTON_ID || (f >= EFFECT_INPUT_SEL_ID && f <= EFFECT_INPUT_SEL_ID + 1) ||
                       (f >= EFFECT_OUTPUT_SEL_ID && f <= EFFECT_OUTPUT_SEL_ID + 1);
    const bool toggle = f == EFFECT_BYPASS_ID || f == EFFECT_CUE_ID || (f >= EFFECT_BAND_ID && f < EFFECT_BAND_ID + EFFECT_BAND_BUTTONS);
    // Buttons that open something are always set to 1, while the switches below change to their
    // opposite state.
    if (press) button->SetState(1, true);
    if (toggle) button->SetState(button->GetState() ? 0 : 1, true);
    return;
  }
  const ui::UINT target = KeyTarget(f, key);
  // A target of 0 means there is nowhere to go, and the focus stays.
  if (target != 0) FocusControl(*this, target);
}
