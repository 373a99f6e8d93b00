#pragma once
// CPEffectLibrary: the EFFECT LIBRARY window of one effect rack. The list panel lists entries
// 1-199 (1-80 presets, 81-199 the user's); the preview shows the selected entry's type by name
// and picture, its type selectors and up to 22 parameter slots in the type's page, scrolled six
// columns at a time. RECALL sends the previewed entry, edits included, into the rack; STORE
// keeps the rack's effect in the entry and gives the rack its title; APPLY EDIT writes the
// preview's edits into the entry. The preview edits a buffer of its own and nothing else.
#include <array>
#include <cstdint>

#include "controls/base/group_panel.h"
#include "controls/graphs/effect_graph.h"
#include "controls/values/scroll_bar.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "data/records/library_layout.h"
#include "screens/effect/effect/effect_param_slot.h"
#include "screens/effect/effect/effect_slot_face.h"
#include "screens/library/library_window.h"

enum class EffectKind : uint8_t;
struct EffectTypeLayout;

constexpr ui::UINT EFFECT_LIBRARY_BASE_ID = 1584;
constexpr ui::UINT EFFECT_LIBRARY_SELECTOR_ID = 1539;   // + selector 0-1
constexpr ui::UINT EFFECT_LIBRARY_SCROLL_ID = 1541;
constexpr ui::UINT EFFECT_LIBRARY_KNOB_ID = 1552;       // + slot 0-21
constexpr int EFFECT_LIBRARY_COLUMNS = 12;
constexpr int EFFECT_LIBRARY_COLUMNS_SHOWN = 6;
constexpr int EFFECT_LIBRARY_SCROLL_MAX = EFFECT_LIBRARY_COLUMNS - EFFECT_LIBRARY_COLUMNS_SHOWN;
constexpr int EFFECT_LIBRARY_COLUMN_PITCH = 65;

// The window's own pending operations.
enum EffectLibraryOp : int32_t {
  EFFECT_LIBRARY_OP_NONE = -1,
  EFFECT_LIBRARY_OP_TITLE_EDIT = 1,
  EFFECT_LIBRARY_OP_STORE = 2,
  EFFECT_LIBRARY_OP_APPLY_EDIT = 3,
  EFFECT_LIBRARY_OP_RECALLED = 4,
  EFFECT_LIBRARY_OP_CLEAR = 5,
};

// The 66-byte entry: the library head, the type and 22 big-endian parameter words.
constexpr size_t kEffectEntryTypeAt = kLibraryBodyAt;
constexpr size_t kEffectEntryWordsAt = kEffectEntryTypeAt + 1;
constexpr int EFFECT_ENTRY_WORDS = 22;
constexpr size_t kEffectEntrySize = kEffectEntryWordsAt + 2 * EFFECT_ENTRY_WORDS;

class CPEffectLibrary : public CPLibraryWindow {
 public:
  // `id` is not used; a rack outside 0-7 opens nothing.
  CPEffectLibrary(ui::Window* owner, ui::UINT id, int rack);
  ~CPEffectLibrary() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void LoadEntry();
  void SaveEntry();
  void ReadRackEffect();
  void ShowEntry();
  // The value into the edit buffer and onto the slot.
  void SetSlotValue(int slot, int value);
  void SetModelReverbTime(int slot, int value);
  void ShowSelectors(int first, int second);
  // The page of the edit buffer's type (REVERB for a type past the table).
  void BuildParamPage();
  // Binds slot and parameter both ways and presents the parameter as `kind`.
  void SetupEffectParam(int slot, int param, EffectKind kind);
  void SetupEffectTypeSelector(EffectSelector selector);

  int Rack() const { return m_nRack; }
  int Type() const { return m_byType; }
  int Status() const { return m_byStatus; }
  int PendingEffectOp() const { return m_nPendingOp; }
  int ScrollPos() const { return m_nScrollPos; }
  int TapeSum() const { return m_nTapeSum; }
  uint16_t Word(int p) const { return p >= 0 && p < EFFECT_ENTRY_WORDS ? m_awParams[static_cast<size_t>(p)] : 0; }
  int ParamSlot(int p) const { return p >= 0 && p < EFFECT_SLOT_COUNT ? m_anParamSlot[static_cast<size_t>(p)] : -1; }
  const EffectParamSlot& Slot(int s) const { return m_aSlots[static_cast<size_t>(s)]; }
  int SelectorCount() const { return m_nSelectorCount; }
  const char* SelectorOption(int selector, int i) const { return m_aOptions[static_cast<size_t>(selector)][static_cast<size_t>(i)]; }
  CCKnob& SlotKnob(int s) { return m_aKnob[static_cast<size_t>(s)]; }
  CCLabel& SlotName(int s) { return m_aName[static_cast<size_t>(s)]; }
  CCLabel& SlotUnit(int s) { return m_aUnit[static_cast<size_t>(s)]; }
  CCLabel& Heading(int s) { return m_aHeading[static_cast<size_t>(s)]; }
  CCKnob& SelectorKnob(int i) { return m_aSelKnob[static_cast<size_t>(i)]; }
  CCLabel& SelectorValue(int i) { return m_aSelValue[static_cast<size_t>(i)]; }
  CCGroupPanel& SelectorGroup(int i) { return m_aSelGroup[static_cast<size_t>(i)]; }
  CCLabel& TypeName() { return m_TypeName; }
  CCEffectGraph& Picture() { return m_Picture; }
  CCScrollBar& ScrollBar() { return m_ScrollBar; }
  CCGroupPanel& ParamPanel() { return m_ParamPanel; }
  // Whether slot s is shown (its knob's window is visible).
  bool SlotShown(int s) const;

 private:
  void CreatePreview() override;
  void LoadSelectedRecord() override;
  int ExitResult() const override { return 0; }
  int FocusFromPanel(int leaveCode) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;
  void OnPreviewJog(ui::UINT focus, int steps, bool shift) override;
  void OnPanelClick(ui::UINT id) override;

  void OnEffectPanelResult(ui::WPARAM wParam, int result);
  void TakeEntryTitle();
  void OnParamKnob(int slot, int value);
  void OnSelectorKnob(int selector, int value);
  void OnScroll(int code, int position);
  void ShowSlot(int s, bool show);
  void PlaceSlots();
  void ShowAvailability();
  void KeepAvailability();
  // The selected entry holds an effect of a known type.
  bool ShowsStoredEffect() const;
  void ShowRateTexts();
  void ShowStoredSelectors();
  void SetParam(int p, int value);
  void Recall();
  bool SaveSelectedEntry();
  void NotifyUpdate(int n);
  // Keys: the control a cursor key moves to from one of the preview's own controls, 0 to stay.
  ui::UINT PreviewTarget(ui::UINT from, int key) const;
  ui::UINT LeftFromPanel(ui::UINT from) const;
  bool OnScreen(int s) const;
  bool Visible(int s) const { return s >= 0 && s < EFFECT_SLOT_COUNT && OnScreen(s) && SlotShown(s); }
  uint8_t* SelectedEntry();

  int32_t m_nPendingOp = EFFECT_LIBRARY_OP_NONE;
  // Type area.
  CCLabel m_TypeCaption;
  CCLabel m_TypeName;
  CCEffectGraph m_Picture;
  // Type selectors.
  std::array<CCGroupPanel, 2> m_aSelGroup;
  std::array<CCLabel, 2> m_aSelTitle;
  std::array<CCKnob, 2> m_aSelKnob;
  std::array<CCLabel, 2> m_aSelValue;
  // Parameter panel.
  CCGroupPanel m_ParamPanel;
  std::array<CCLabel, EFFECT_SLOT_COUNT> m_aName;
  std::array<CCKnob, EFFECT_SLOT_COUNT> m_aKnob;
  std::array<CCLabel, EFFECT_SLOT_COUNT> m_aUnit;
  std::array<CCLabel, EFFECT_SLOT_COUNT> m_aHeading;
  CCScrollBar m_ScrollBar;
  std::array<EffectParamSlot, EFFECT_SLOT_COUNT> m_aSlots{};
  std::array<int, EFFECT_SLOT_COUNT> m_anParamSlot{};
  // Edit buffer.
  uint8_t m_byType = 0;
  std::array<uint16_t, EFFECT_ENTRY_WORDS> m_awParams{};
  std::array<char, kTitleSize> m_szTitle{};
  uint8_t m_byStatus = 0;
  std::array<uint8_t, 2 * EFFECT_ENTRY_WORDS> m_abyPacked{};
  // Selector state.
  int m_nSelectorCount = 0;
  std::array<EffectSelectorOptions, 2> m_aOptions{};
  int m_nRack = 0;
  int m_nScrollPos = 0;
  int16_t m_nTapeSum = 0;
};
