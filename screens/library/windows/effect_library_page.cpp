// The effect library preview's page of a type, taken from the type's layout record (headings
// from its frames, knob colours, the slots shown and their kinds), and the cursor moves among
// the preview's own controls.
#include <algorithm>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/effect/effect/effect_type_layouts.h"
#include "screens/library/windows/effect_library.h"

namespace {

constexpr int kPageWetSlot = 21;
constexpr int kPageGridOffset = 2;   // grid column of slot 0
constexpr int kPageLowerRow = 10;    // the first slot of the lower row
constexpr int kPageRowSlots = 12;
constexpr const char* kPageBalanceHeading = "BALANCE";
constexpr int kPageBalanceFont = 9;
constexpr int kPageBlankHeadingFont = 9;   // a frame without a caption still shows its heading, empty

int FrameFirstSlot(const EffectFrameDef& f) { return kPageRowSlots * f.row + f.column - kPageGridOffset; }

void ColourPageKnob(CCKnob& knob, EffectColour colour) {
  const EffectColourFace face = EffectColourFaceOf(colour);
  knob.SetColourMode(face.pointer)->SetNameFont(face.pair);
}

constexpr ui::UINT kPageSelector1 = EFFECT_LIBRARY_SELECTOR_ID;
constexpr ui::UINT kPageSelector2 = EFFECT_LIBRARY_SELECTOR_ID + 1;
constexpr ui::UINT kPageList = EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_LIST;
constexpr ui::UINT kPageListScroll = EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_SCROLL;
constexpr ui::UINT kPageRecall = EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_RECALL;
constexpr ui::UINT kPageStore = EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_STORE;
constexpr ui::UINT kPageExit = EFFECT_LIBRARY_BASE_ID + LIBRARY_PANEL_EXIT;
constexpr ui::UINT PageKnob(int s) { return EFFECT_LIBRARY_KNOB_ID + static_cast<ui::UINT>(s); }

}  // namespace

void CPEffectLibrary::BuildParamPage() {
  const EffectTypeLayout* layout = EffectLayoutOf(m_byType < EFFECT_TYPE_COUNT ? m_byType : 0);
  if (!layout) return;
  // Headings: each frame's caption over its first slot (and the slot below on a two-row frame),
  // in its colour group's font; WET's "BALANCE".
  auto heading = [&](int s, const char* text, int font) {
    if (s < 0 || s >= EFFECT_SLOT_COUNT) return;
    m_aHeading[static_cast<size_t>(s)].SetText(text)->SetFont(font)->Show(true);
  };
  for (const EffectFrameDef& f : layout->frames) {
    const int font = f.caption && *f.caption ? EffectColourFaceOf(f.colour).pair : kPageBlankHeadingFont;
    heading(FrameFirstSlot(f), f.caption, font);
    if (f.rows == 2) heading(FrameFirstSlot(f) + kPageRowSlots, f.caption, font);
  }
  heading(kPageWetSlot, kPageBalanceHeading, kPageBalanceFont);

  // Colours: the layout's explicit ranges, or each frame's colour over the slots it covers.
  if (!layout->colours.empty()) {
    for (const EffectColourRange& c : layout->colours)
      for (int s = c.first; s <= c.last && s < EFFECT_SLOT_COUNT; ++s) ColourPageKnob(m_aKnob[static_cast<size_t>(s)], c.colour);
  } else {
    for (const EffectFrameDef& f : layout->frames)
      for (int r = 0; r < f.rows; ++r)
        for (int w = 0; w < f.width; ++w) {
          const int s = FrameFirstSlot(f) + w + kPageRowSlots * r;
          if (s >= 0 && s < EFFECT_SLOT_COUNT) ColourPageKnob(m_aKnob[static_cast<size_t>(s)], f.colour);
        }
  }
  ColourPageKnob(m_aKnob[kPageWetSlot], EffectColour::RedOnWhitePair);

  // Visibility, then the rows of the shown slots.
  std::array<bool, EFFECT_SLOT_COUNT> shown{};
  for (const EffectSlotDef& d : layout->slots)
    if (d.slot < EFFECT_SLOT_COUNT) shown[d.slot] = true;
  for (int s = 0; s < EFFECT_SLOT_COUNT; ++s) ShowSlot(s, shown[static_cast<size_t>(s)]);
  for (const EffectSlotDef& d : layout->slots) SetupEffectParam(d.slot, d.param, d.kind);
}

void CPEffectLibrary::SetupEffectParam(int slot, int param, EffectKind kind) {
  if (slot < 0 || slot >= EFFECT_SLOT_COUNT || param < 0 || param >= EFFECT_SLOT_COUNT) return;
  const size_t i = static_cast<size_t>(slot);
  m_aSlots[i].SlotParam = param;
  m_anParamSlot[static_cast<size_t>(param)] = slot;
  // A type past the table is laid out as REVERB, and its rows read as REVERB's.
  const int type = m_byType < EFFECT_TYPE_COUNT ? m_byType : 0;
  ApplyEffectKind(m_aSlots[i], {m_aKnob[i], m_aName[i], m_aUnit[i]}, kind, type, slot, param);
  if (const char* name = EffectKindPreviewName(kind, type, slot)) m_aName[i].SetText(name);
}

// ---- Keys ------------------------------------------------------------------------------------

bool CPEffectLibrary::OnScreen(int s) const {
  const int column = (s + kPageGridOffset) % kPageRowSlots;
  return column >= m_nScrollPos && column < m_nScrollPos + EFFECT_LIBRARY_COLUMNS_SHOWN;
}

ui::UINT CPEffectLibrary::PreviewTarget(ui::UINT from, int key) const {
  // The groups' own shown state, as the type set them up, whether or not the window is on screen.
  const bool sel1 = m_nSelectorCount >= 1 && (m_aSelGroup[0].GetStyle() & ui::WS_VISIBLE);
  const bool sel2 = m_nSelectorCount >= 2 && (m_aSelGroup[1].GetStyle() & ui::WS_VISIBLE);
  const int pos = m_nScrollPos;
  auto nearest = [&](int s, int step) -> int {
    for (int t = s + step; t >= 0 && t < EFFECT_SLOT_COUNT; t += step)
      if (Visible(t)) return t;
    return -1;
  };
  auto fromSelector2Down = [&]() -> ui::UINT {
    const int s = std::max(pos - kPageGridOffset, 0);
    if (Visible(s)) return PageKnob(s);
    if (Visible(s + kPageRowSlots)) return PageKnob(s + kPageRowSlots);
    return EFFECT_LIBRARY_SCROLL_ID;
  };
  if (from == kPageSelector1) {
    if (key == static_cast<int>(KEY_DOWN)) return sel2 ? kPageSelector2 : fromSelector2Down();
    return key == static_cast<int>(KEY_RIGHT) ? kPageList : 0;
  }
  if (from == kPageSelector2) {
    if (key == static_cast<int>(KEY_UP)) return sel1 ? kPageSelector1 : 0;
    if (key == static_cast<int>(KEY_DOWN)) return fromSelector2Down();
    return key == static_cast<int>(KEY_RIGHT) ? kPageList : 0;
  }
  if (from == EFFECT_LIBRARY_SCROLL_ID) {
    if (key == static_cast<int>(KEY_RIGHT)) return kPageExit;
    if (key != static_cast<int>(KEY_UP)) return 0;
    for (int s = pos + kPageLowerRow; s <= pos + kPageLowerRow + 5; ++s)
      if (Visible(s)) return PageKnob(s);
    const int above = pos + kPageLowerRow + 5 - kPageRowSlots;
    return Visible(above) ? PageKnob(above) : 0;
  }
  if (from < EFFECT_LIBRARY_KNOB_ID || from >= EFFECT_LIBRARY_KNOB_ID + EFFECT_SLOT_COUNT) return 0;
  const int s = static_cast<int>(from - EFFECT_LIBRARY_KNOB_ID);
  const bool upper = s < kPageLowerRow;
  switch (key) {
    case static_cast<int>(KEY_UP):
      if (upper) return sel2 ? kPageSelector2 : sel1 ? kPageSelector1 : 0;
      return s >= kPageRowSlots && Visible(s - kPageRowSlots) ? PageKnob(s - kPageRowSlots) : 0;
    case static_cast<int>(KEY_DOWN):
      if (upper && Visible(s + kPageRowSlots)) return PageKnob(s + kPageRowSlots);
      return EFFECT_LIBRARY_SCROLL_ID;
    case static_cast<int>(KEY_LEFT): {
      const int t = nearest(s, -1);
      return t >= 0 ? PageKnob(t) : 0;
    }
    case static_cast<int>(KEY_RIGHT): {
      const int t = nearest(s, 1);
      return t >= 0 ? PageKnob(t) : kPageList;
    }
    default: return 0;
  }
}

// Leaving the panel leftwards: from the list to the upper row's rightmost slot on screen, from
// RECALL and STORE to the lower row's, from EXIT to the scroll bar.
ui::UINT CPEffectLibrary::LeftFromPanel(ui::UINT from) const {
  if (from == kPageExit) return EFFECT_LIBRARY_SCROLL_ID;
  int first = -1;
  int last = -1;
  if (from == kPageList || from == kPageListScroll) {
    first = std::max(m_nScrollPos - kPageGridOffset, 0);
    last = m_nScrollPos + 3;
  } else if (from == kPageRecall || from == kPageStore) {
    first = m_nScrollPos + kPageLowerRow;
    last = m_nScrollPos + kPageLowerRow + 5;
  }
  for (int s = last; s >= first && s >= 0; --s)
    if (Visible(s)) return PageKnob(s);
  return 0;
}

int CPEffectLibrary::FocusFromPanel(int leaveCode) {
  if (leaveCode != LIBRARY_LEAVE_LEFT) return -1;
  const ui::UINT to = LeftFromPanel(GetSkinHost().GetFocusId());
  return to ? static_cast<int>(to) : -1;
}

void CPEffectLibrary::OnPreviewKey(ui::UINT focus, int key, bool) {
  if (key > static_cast<int>(KEY_LEFT)) return;   // Enter on the preview's own controls does nothing
  if (const ui::UINT to = PreviewTarget(focus, key)) FocusTo(to);
}

void CPEffectLibrary::OnPreviewJog(ui::UINT focus, int steps, bool) {
  if (m_nPendingOp != EFFECT_LIBRARY_OP_NONE) return;
  if (focus >= EFFECT_LIBRARY_KNOB_ID && focus < EFFECT_LIBRARY_KNOB_ID + EFFECT_SLOT_COUNT)
    m_aKnob[focus - EFFECT_LIBRARY_KNOB_ID].StepNow(steps, false);
  else if (focus == EFFECT_LIBRARY_SCROLL_ID)
    m_ScrollBar.ScrollBy(steps);
}
