// The rack page's type faces: a layout record applied to the frames, knob slots, selectors and
// panels, and one parameter kind applied to one slot.
#include <algorithm>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/effect/effect/effect_param_kinds.h"
#include "screens/effect/effect/effect_slot_face.h"
#include "screens/effect/effect/effect_type_layouts.h"

namespace {

constexpr int kLayoutWetSlot = 21;
constexpr ui::Point kLayoutBalanceHeadingAt{721, 322};
constexpr int kLayoutCaptionInsetX = 4;
constexpr int kLayoutCaptionInsetY = 3;
constexpr int kLayoutCaptionHeight = 12;
constexpr int kLayoutGridColumns = 12;
constexpr int kLayoutFirstSlotCell = 2;   // cells 0 and 1 hold the attenuators
// The three GR meters of the multi-band type: entry 2322 + 3 rack + band.
constexpr uint32_t kLayoutBandGrMeter = 2322;
constexpr const char* kLayoutBandNames[EFFECT_BAND_BUTTONS] = {"LOW", "MID", "HIGH"};
constexpr const char* kLayoutFreezeButtons[2] = {"REC", "PLAY"};
constexpr int kLayoutFreezeFirstWord = 14;   // REC, then PLAY
constexpr int kLayoutFirstBandBit = 4;       // band b's switch: bit 4 + b of the rack's flags
constexpr int kLayoutToneM3StateWord = 20;   // low byte: DRIVE and the six EQ ON switches

void ColourLayoutKnob(CCKnob& knob, EffectColour colour) {
  const EffectColourFace face = EffectColourFaceOf(colour);
  knob.SetColourMode(face.pointer)->SetNameFont(face.pair);
}

bool LayoutPreviewing() {
  const CSystemData* sd = CSystemData::Instance();
  return sd && sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0);
}

}  // namespace

void CFEffectEdit::ApplyEffectLayout(const EffectTypeLayout& layout) {
  // Frames and their captions.
  m_nFrameCount = std::min(static_cast<int>(layout.frames.size()), EFFECT_FRAME_COUNT);
  for (int i = 0; i < m_nFrameCount; ++i) {
    const EffectFrameDef& f = layout.frames[static_cast<size_t>(i)];
    CCLabel& caption = m_aFrameCaption[static_cast<size_t>(i)];
    caption.SetText(f.caption)->SetFont(EffectColourFaceOf(f.colour).pair);
    // A frame is drawn wider than its cells where its caption needs it.
    EffectFrameRect r = EffectFrameRectOf(f);
    r.right = std::max(r.right, r.left + kLayoutCaptionInsetX + caption.TextWidth());
    m_aFrame[static_cast<size_t>(i)] = {r.left, r.top, r.right, r.bottom};
    // As wide as the frame, so that its background stays inside it.
    caption.SetRect({r.left + kLayoutCaptionInsetX, r.top + kLayoutCaptionInsetY, r.right, r.top + kLayoutCaptionInsetY + kLayoutCaptionHeight}, false);
    caption.Show(f.caption[0] != '\0');   // the branded models' frames carry no caption
  }

  // Knob colours: by the explicit ranges, or each frame's colour over the slots it covers.
  if (!layout.colours.empty()) {
    for (const EffectColourRange& c : layout.colours)
      for (int s = c.first; s <= c.last && s < EFFECT_SLOT_COUNT; ++s) ColourLayoutKnob(SlotKnob(s), c.colour);
  } else {
    for (const EffectFrameDef& f : layout.frames)
      for (int w = 0; w < f.width; ++w) {
        const int s = kLayoutGridColumns * f.row + f.column + w - kLayoutFirstSlotCell;
        if (s >= 0 && s < EFFECT_SLOT_COUNT) ColourLayoutKnob(SlotKnob(s), f.colour);
      }
  }
  ColourLayoutKnob(SlotKnob(kLayoutWetSlot), EffectColour::RedOnWhitePair);

  // Set up while hidden, then shown: each control draws once.
  for (const EffectSlotDef& d : layout.slots) SetupEffectParam(d.slot, d.param, d.kind);
  // With every name set: a longer name's place depends on the name before it.
  for (const EffectSlotDef& d : layout.slots) FitSlotName(d.slot);
  for (const EffectSlotDef& d : layout.slots) ShowSlot(d.slot, true);

  ShowLayoutPanels(layout.panels);
  SetupEffectTypeSelector(EffectSelectorOf(m_nType));
}

void CFEffectEdit::ShowLayoutPanels(uint8_t panels) {
  if (panels & EFFECT_PANEL_TEMPO) ShowTempoPanel(true);
  if (panels & EFFECT_PANEL_COMP_GR) ShowCompGrMeters();
  const CSystemData* sd = CSystemData::Instance();
  if (panels & EFFECT_PANEL_TONE_M3) {
    ShowToneM3Panels(true);
    ShowToneM3Buttons(Word(kLayoutToneM3StateWord) & 0xFF);
  }
  if (panels & EFFECT_PANEL_MULTI_BAND) {
    m_GrTriplePanel.ShowWindow(LayoutPreviewing() ? ui::Show::Hide : ui::Show::Normal);
    for (int b = 0; b < EFFECT_BAND_BUTTONS; ++b) {
      const size_t i = static_cast<size_t>(b);
      m_aGrTriple[i].SetSource(kLayoutBandGrMeter + static_cast<uint32_t>(3 * m_nRack + b), METER_NO_SOURCE);
      m_aGrTripleLabel[i].SetText(kLayoutBandNames[b]);
      m_aBand[i].SetText(kLayoutBandNames[b]);
      if (sd) m_aBand[i].SetState(sd->GetSceneBit(EffectParamAddress(SC_EFFECT_FLAGS, m_nRack), kLayoutFirstBandBit + b), false);
      m_aBand[i].ShowWindow(ui::Show::Normal);
    }
    ShowBandButtons(true);
  }
  if (panels & EFFECT_PANEL_FREEZE) {
    // The buttons serve the band switches of other types: they take the rack's REC and PLAY
    // words, or they would show the switches of the last multi-band rack.
    for (int b = 0; b < EFFECT_BAND_BUTTONS; ++b) {
      const size_t i = static_cast<size_t>(b);
      if (b < 2) m_aBand[i].SetText(kLayoutFreezeButtons[b])->SetState(Word(kLayoutFreezeFirstWord + b) ? 1 : 0, false);
      m_aBand[i].ShowWindow(b < 2 ? ui::Show::Normal : ui::Show::Hide);
    }
    ShowBandButtons(true);
  }
}

void CFEffectEdit::SetupEffectParam(int slot, int param, EffectKind kind) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT || param < 0 || param >= EFFECT_SLOT_COUNT) return;
  BindSlot(slot, param);
  const EffectKindFace face = ApplyEffectKind(Slot(slot), {SlotKnob(slot), SlotName(slot), SlotUnit(slot)}, kind, m_nType, slot, param,
                                              &CFEffectEdit::GetHoldTexts);
  if (face.balanceHeading) m_Balance.MoveTo(kLayoutBalanceHeadingAt, false)->Show(true);
  // Its captions depend on the room size: the rule writes them, so none of the last type's stay.
  if (face.haloZRevTime) ShowHaloZRevTime(slot, Word(param));
}

void CFEffectEdit::SetupEffectTypeSelector(EffectSelector selector) {
  const int count = ApplyEffectSelector(selector, {m_aSelCaption[0], m_aSelKnob[0], m_aSelValue[0], m_apOptions[0]},
                                        {m_aSelCaption[1], m_aSelKnob[1], m_aSelValue[1], m_apOptions[1]});
  if (count == 0) return;
  m_nSelectorCount = count;
  ShowTypeSelectors(true, count == 2);
}
