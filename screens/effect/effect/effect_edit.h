#pragma once
// CFEffectEdit: the effect rack page behind the tabs "EFFECT1" to "EFFECT8"; the tab index is
// the rack it shows. The rack's type (name and picture), title, input sources and output
// destinations with their meters, the attenuators, BYPASS and CUE, the centre panels (type
// selectors, TEMPO, gain-reduction meters, band and tone buttons) and 22 parameter slots.
// Every value follows the store's change notices; the user's edits only write the store.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/effect_graph.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"
#include "screens/effect/effect/effect_param_slot.h"
#include "screens/effect/effect/effect_slot_face.h"
#include "screens/effect/effect/effect_tape_sums.h"
#include "sections/dynamics/dynamics_texts.h"

class CPBase;
enum class EffectKind : uint8_t;
enum class EffectSelector : uint8_t;
struct EffectTypeLayout;

// Control ids.
constexpr ui::UINT EFFECT_INPUT_SEL_ID = 1536;    // + side
constexpr ui::UINT EFFECT_OUTPUT_SEL_ID = 1552;   // + side
constexpr ui::UINT EFFECT_LIBRARY_BUTTON_ID = 1569;
constexpr ui::UINT EFFECT_BYPASS_ID = 1571;
constexpr ui::UINT EFFECT_CUE_ID = 1572;
constexpr ui::UINT EFFECT_BAND_ID = 1584;         // + band 0-2
constexpr ui::UINT EFFECT_DRIVE_ID = 1587;
constexpr ui::UINT EFFECT_CLEAN_ID = 1588;
constexpr ui::UINT EFFECT_EQ_FLAT_ID = 1589;
constexpr ui::UINT EFFECT_EQ_ON_ID = 1590;        // + band 0-5: LO, MID1-4, HI
constexpr ui::UINT EFFECT_SLOT_KNOB_ID = 1600;    // + slot
constexpr ui::UINT EFFECT_SELECTOR_ID = 1632;     // + selector 0-1
constexpr ui::UINT EFFECT_ATT_ID = 1648;          // + side
constexpr ui::UINT EFFECT_TEMPO_ID = 1664;

constexpr int EFFECT_FRAME_COUNT = 9;
constexpr int EFFECT_EQ_ON_BANDS = 6;
constexpr int EFFECT_BAND_BUTTONS = 3;
constexpr int EFFECT_TEMPO_STEPS = 280;
constexpr int EFFECT_ATT_STEPS = 96;

class CFEffectEdit : public ui::Window {
 public:
  CFEffectEdit();
  ~CFEffectEdit() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // Lays the page out for the current type: name, picture, panels hidden, slots unbound, then
  // the type's layout.
  void DispatchEffectType();
  void ShowInsertPoints();
  void ShowTypeSelector(int value, int selector);
  void ShowSlot(int slot, bool show);
  // The slot's name label wide enough for its text.
  void FitSlotName(int slot);
  void ShowTypeSelectors(bool show1, bool show2);
  void ShowTempoPanel(bool show);
  void ShowBandButtons(bool show);
  void ShowGrMeterPair(bool show);
  void ShowToneM3Panels(bool show);
  void ShowCompGrMeters();
  // A type's face from its record: frames and captions, knob colours, the slots shown and set
  // up, the extra panels and the selector.
  void ApplyEffectLayout(const EffectTypeLayout& layout);
  // Binds slot and parameter both ways and presents the parameter as `kind` on this type;
  // slots or parameters outside 0-21 set up nothing.
  void SetupEffectParam(int slot, int param, EffectKind kind);
  // Fills and shows the selector panel(s) of `selector`; None leaves them hidden.
  void SetupEffectTypeSelector(EffectSelector selector);
  void ShowParamValue(int slot, int raw);
  void ShowHaloZRevTime(int slot, int raw);
  void ShowAttenuator(int side, int value);
  // The sampling-rate variants of the DECAY (the release table) and HOLD texts: the
  // program-wide choice, updated from the store at each call.
  static const std::array<const char*, RELEASE_TEXTS>& GetDecayTexts();
  static const std::array<const char*, HOLD_TEXTS>& GetHoldTexts();

  int Rack() const { return m_nRack; }
  int Type() const { return m_nType; }
  uint8_t TempoSkip() const { return m_byTempoSkip; }
  EffectParamSlot& Slot(int s) { return m_aSlot[static_cast<size_t>(s)]; }
  // The slot showing parameter word p, -1 none; the layouts set both maps together.
  int ParamSlot(int p) const { return p >= 0 && p < EFFECT_SLOT_COUNT ? m_anParamSlot[static_cast<size_t>(p)] : -1; }
  void BindSlot(int s, int p);
  int& FrameCount() { return m_nFrameCount; }
  ui::Rect& Frame(int i) { return m_aFrame[static_cast<size_t>(i)]; }
  CCLabel& FrameCaption(int i) { return m_aFrameCaption[static_cast<size_t>(i)]; }
  int& SelectorCount() { return m_nSelectorCount; }
  const char*& SelectorOption(int selector, int i) { return m_apOptions[static_cast<size_t>(selector)][static_cast<size_t>(i)]; }

  CCKnob& SlotKnob(int s) { return m_aSlotKnob[static_cast<size_t>(s)]; }
  CCLabel& SlotName(int s) { return m_aSlotName[static_cast<size_t>(s)]; }
  CCLabel& SlotUnit(int s) { return m_aSlotUnit[static_cast<size_t>(s)]; }
  CCKnob& Attenuator(int side) { return m_aAtt[static_cast<size_t>(side)]; }
  CCKnob& TempoKnob() { return m_TempoKnob; }
  CCLabel& TempoValue() { return m_TempoValue; }
  CCKnob& SelectorKnob(int i) { return m_aSelKnob[static_cast<size_t>(i)]; }
  CCLabel& SelectorCaption(int i) { return m_aSelCaption[static_cast<size_t>(i)]; }
  CCLabel& SelectorValue(int i) { return m_aSelValue[static_cast<size_t>(i)]; }
  CCLabel& TypeName() { return m_TypeName; }
  CCLabel& BalanceHeading() { return m_Balance; }
  CCGroupPanel& GrTriplePanel() { return m_GrTriplePanel; }
  CCLevelMeter& GrTripleMeter(int i) { return m_aGrTriple[static_cast<size_t>(i)]; }
  CCLabel& GrTripleLabel(int i) { return m_aGrTripleLabel[static_cast<size_t>(i)]; }
  CCGroupPanel& GrPairPanel() { return m_GrPairPanel; }
  CCGroupPanel& ToneTypePanel() { return m_TypePanel; }
  CCLabel& Title() { return m_Title; }
  CCEffectGraph& Picture() { return m_Picture; }
  CCButton& Bypass() { return m_Bypass; }
  CCButton& Cue() { return m_Cue; }
  CCButton& Band(int i) { return m_aBand[static_cast<size_t>(i)]; }
  CCButton& Drive() { return m_Drive; }
  CCButton& Clean() { return m_Clean; }
  CCButton& EqOn(int i) { return m_aEqOn[static_cast<size_t>(i)]; }
  CCGroupPanel& TempoPanel() { return m_TempoPanel; }
  CCGroupPanel& SoloPanel() { return m_SoloPanel; }
  CCGroupPanel& SelectorPanel(int i) { return m_aSelPanel[static_cast<size_t>(i)]; }
  // io 0 the inputs, 1 the outputs.
  CCLabel& Source(int io, int side) { return m_aSource[static_cast<size_t>(2 * io + side)]; }
  CCLabel& SourceName(int io, int side) { return m_aSourceName[static_cast<size_t>(2 * io + side)]; }
  CCLevelMeter& Meter(int io, int side) { return m_aMeter[static_cast<size_t>(2 * io + side)]; }
  CCLevelMeter& GrPairMeter(int i) { return m_aGrPair[static_cast<size_t>(i)]; }
  CPBase* Library() const { return m_pLibrary.get(); }

 private:
  int OnCreate();
  void CreateSides();
  void CreateTypeArea();
  void CreateCentrePanels();
  void CreateKnobArea();
  void OnPaint();
  void OnPageActivate(int rack);
  void ShowTitle();
  void ShowTempo();
  void ShowCue();
  void ShowBypass();
  void ShowToneM3Buttons(int word);
  void ShowPictureMode();
  void ShowLayoutPanels(uint8_t panels);
  void ShowDynamicsTimeVariants();
  void FollowSelectors(int word);
  void ShowParamWord(int i, int& skipNext);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, int bit);
  void OnCommonSetupChange(int address, int length);
  void OnEngineSetupChange(int address, int length);
  // Input.
  void OnKnobChange(ui::UINT id, int k);
  void OnParamKnob(int slot, int k);
  void OnCtrlClick(ui::UINT id, int state);
  void OnEqFlat();
  void OnCueClick(int state);
  void OnCursorKey(int key, bool shift);
  void OnJog(int steps);
  void OnPopupResult();
  ui::UINT KeyTarget(ui::UINT from, int key) const;
  CCKnob* KnobOfId(ui::UINT id, bool tempoToo);
  int Word(int i) const;
  // The word an edit builds on: the value last sent while its echo is on the way, else the
  // image's, so two quick edits of one word do not undo each other.
  int EditedWord(int i) const;
  void SetWord(int i, int value);
  int CueByte() const;
  bool CueLinked() const;

  std::unique_ptr<CPBase> m_pLibrary;
  std::array<EffectParamSlot, EFFECT_SLOT_COUNT> m_aSlot{};
  std::array<int, EFFECT_SLOT_COUNT> m_anParamSlot{};
  int m_nRack = 0;
  int m_nType = 0;
  int m_nFrameCount = 0;
  std::array<ui::Rect, EFFECT_FRAME_COUNT> m_aFrame{};
  int m_nSelectorCount = 0;
  std::array<EffectSelectorOptions, 2> m_apOptions{};
  uint8_t m_byTempoSkip = 0;

  // Input and output sides.
  std::array<CCLevelMeter, 4> m_aMeter;
  std::array<CCMeterStrip, 2> m_aStrip;
  std::array<CCLabel, 2> m_aMeterCaption;
  std::array<CCLabel, 4> m_aBoxCaption;
  std::array<CCButton, 4> m_aSel;
  std::array<CCLabel, 4> m_aSourceName;
  std::array<CCLabel, 4> m_aSource;
  // Type area.
  CCLabel m_Title;
  CCButton m_LibraryButton;
  CCLabel m_TypeName;
  CCEffectGraph m_Picture;
  CCButton m_Bypass;
  CCButton m_Cue;
  // Centre right.
  std::array<CCGroupPanel, 2> m_aSelPanel;
  std::array<CCLabel, 2> m_aSelCaption;
  std::array<CCKnob, 2> m_aSelKnob;
  std::array<CCLabel, 2> m_aSelValue;
  CCGroupPanel m_TempoPanel;
  CCLabel m_TempoCaption;
  CCKnob m_TempoKnob;
  CCLabel m_TempoValue;
  CCGroupPanel m_GrTriplePanel;
  std::array<CCLevelMeter, 3> m_aGrTriple;
  std::array<CCLabel, 3> m_aGrTripleLabel;
  CCGroupPanel m_SoloPanel;
  std::array<CCButton, EFFECT_BAND_BUTTONS> m_aBand;
  CCGroupPanel m_GrPairPanel;
  std::array<CCLevelMeter, 2> m_aGrPair;
  std::array<CCLabel, 2> m_aGrPairLabel;
  CCGroupPanel m_TypePanel;
  CCButton m_Drive;
  CCButton m_Clean;
  CCGroupPanel m_EqFlatPanel;
  CCButton m_EqFlat;
  CCGroupPanel m_EqOnPanel;
  std::array<CCButton, EFFECT_EQ_ON_BANDS> m_aEqOn;
  // Knob area.
  CCLabel m_AttCaption;
  std::array<CCLabel, 2> m_aAttName;
  std::array<CCKnob, 2> m_aAtt;
  std::array<CCLabel, 2> m_aAttUnit;
  std::array<CCLabel, EFFECT_SLOT_COUNT> m_aSlotName;
  std::array<CCKnob, EFFECT_SLOT_COUNT> m_aSlotKnob;
  std::array<CCLabel, EFFECT_SLOT_COUNT> m_aSlotUnit;
  std::array<CCLabel, EFFECT_FRAME_COUNT> m_aFrameCaption;
  CCLabel m_Balance;
};
