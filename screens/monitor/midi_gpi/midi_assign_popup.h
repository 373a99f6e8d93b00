#pragma once
// CPMidiAssign: chooses one entry of the MIDI program change table (NO ASSIGN, a scene or an
// effect library on an effect rack) or of the control change table (NO ASSIGN or a parameter
// of an input channel, DCA, MIX, MATRIX, STEREO, effect or GEQ). OK writes the entry, a 14-bit
// parameter on controllers 1-31 also its LSB partner 32 above; the page shows the echo. It
// always ends with 0.
#include <array>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"

constexpr ui::UINT MIDI_ASSIGN_CANCEL_ID = 1536;
constexpr ui::UINT MIDI_ASSIGN_OK_ID = 1537;
constexpr ui::UINT MIDI_ASSIGN_CATEGORY_ID = 1538;   // + category 0-7
constexpr ui::UINT MIDI_ASSIGN_KNOB_ID = 1546;
constexpr ui::UINT MIDI_ASSIGN_SCENE_LIST_ID = 1547;
constexpr ui::UINT MIDI_ASSIGN_EFFECT_LIST_ID = 1549;
constexpr ui::UINT MIDI_ASSIGN_PARAM_LIST_ID = 1551;
constexpr int MIDI_ASSIGN_CATEGORIES = 8;

// One category of a table kind: {name (null: no button), list (-1 none, 0 scenes, 1 effect
// libraries, 2 parameters), knob count (0 none), knob label, minimum and maximum captions}.
struct MidiAssignCategory {
  const char* name;
  int list;
  int knobCount;
  const char* knobLabel;
  const char* minCaption;
  const char* maxCaption;
};
const MidiAssignCategory& MidiAssignCategoryOf(int kind, int category);

class CPMidiAssign : public CPBase {
 public:
  // A program change entry: channel 0-15, program 0-127.
  CPMidiAssign(ui::Window* owner, int channel, int program);
  // A control change entry: controller 0-119.
  CPMidiAssign(ui::Window* owner, int controller);
  ~CPMidiAssign() override;

  int Category() const { return m_nCategory; }
  int KnobValue() const { return m_anKnob[size_t(m_nCategory)]; }
  CCButton& CategoryButton(int c) { return m_Categories[size_t(c)]; }
  CCKnob& Knob() { return m_Knob; }
  CCList& SceneList() { return m_SceneList; }
  CCList& EffectList() { return m_EffectList; }
  CCList& ParamList() { return m_ParamList; }
  CCButton& OkButton() { return m_Ok; }
  CCButton& CancelButton() { return m_Cancel; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void Open(int kind, const char* title, ui::Window* owner);
  void ReadEntry();
  int OnCreate();
  void OnPaint();
  void SelectCategory(int c);
  void SetKnobRange();
  void OnKnob(int value);
  void OnListMoved(ui::UINT id);
  CCList* ListOfKind(int list);
  void WriteEntry();
  void WriteCtrlEntry();
  bool InputSurround() const;
  // Keys (midi_assign_keys.cpp).
  void OnKey(int key, bool shift);
  CCList* ShownList();
  ui::Window* KeyTarget(int focus, int key, bool shift);

  std::array<CCButton, MIDI_ASSIGN_CATEGORIES> m_Categories;
  CCLabel m_ModeHeading;
  CCLabel m_KnobLabel;
  CCKnob m_Knob;
  CCList m_SceneList;
  CCList m_EffectList;
  CCList m_ParamList;
  CCButton m_Cancel;
  CCButton m_Ok;
  int m_nKind = 0;
  int m_nChannel = 0;
  int m_nProgram = 0;
  int m_nController = 0;
  int m_nCategory = 0;
  std::array<int, MIDI_ASSIGN_CATEGORIES> m_anKnob{};
  std::array<int, MIDI_ASSIGN_CATEGORIES> m_anRow{};
  std::array<int, MIDI_ASSIGN_CATEGORIES> m_anTop{};
};
