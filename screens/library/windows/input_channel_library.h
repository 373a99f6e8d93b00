#pragma once
// CPInputChannelLibrary: the INPUT CHANNEL LIBRARY window. An entry is one input channel or a
// linked pair as a whole: EQ and HPF, gate, compressor, delay, the 48 mix sends with their
// pairing, pan and its pair modes, insert, LCR, groups, ON and fader. The preview edits the
// edit buffer only; RECALL sends the entry to the selected channel (and its pair) with the
// INITIAL entry first fitted to the console's mix pairing, and writes the tracking bytes.
#include <array>

#include "controls/graphs/dyna_graph.h"
#include "controls/graphs/eq_graph.h"
#include "controls/values/fader.h"
#include "controls/values/knob.h"
#include "screens/library/windows/channel_library.h"
#include "screens/library/windows/channel_library_records.h"
#include "sections/delay/delay_unit.h"

constexpr int INPUT_CHANNEL_LIBRARY_SLOTS = 6;
constexpr int INPUT_CHANNEL_LIBRARY_MIXES = 48;
constexpr int INPUT_CHANNEL_LIBRARY_GROUPS = 12;

class CPInputChannelLibrary : public CPChannelLibrary {
 public:
  // `unused` is the word the CH VIEW page passes; the window shows itself.
  CPInputChannelLibrary(ui::Window* owner, int channel, int unused);
  ~CPInputChannelLibrary() override;

  bool CanRecallTo(int channel) override;
  // The pan mode is BAL and MIX m is paired, on a VARI bus or with FIXED MIX PAN on.
  bool BalApplies(int mix);
  bool MixPaired(int mix);
  bool MixFixed(int mix);
  void SetSend(int mix, int value);
  void SetPan(int pan);
  void CopyPanToSends(int side);
  uint8_t& Send(int side, int mix);
  int Pan(int side) { return static_cast<int8_t>(SideByte(InputChannelLibraryRecord::PAN, InputChannelLibraryRecord::PAN_SECOND, side)); }

  CCKnob& SlotKnob(int k) { return m_aSlots[static_cast<size_t>(k)].knob; }
  CCLabel& SlotCaption(int k) { return m_aSlots[static_cast<size_t>(k)].caption; }
  CCLabel& SlotNumber(int k) { return m_aSlots[static_cast<size_t>(k)].number; }
  CCButton& SlotOn(int k) { return m_aSlots[static_cast<size_t>(k)].on; }
  CCButton& SlotPrePost(int k) { return m_aSlots[static_cast<size_t>(k)].prePost; }
  CCKnob& PanKnob() { return m_knbPan; }
  CCLabel& PanCaption() { return m_lblPan; }
  CCFader& Fader() { return m_Fader; }
  CCDelayUnit& DelayUnit() { return m_Delay; }
  CCGroupPanel& MixSendSection() { return m_grpMix; }

 private:
  struct Slot : ChannelLibrarySlot {
    CCButton on, prePost;
  };
  using R = InputChannelLibraryRecord;

  void CreatePreview() override;
  bool EntryHasData() override;
  void ReadChannel(int channel) override;
  void Recall() override;
  void ShowSections(bool shown) override;
  void DrawPreview() override;
  void ShowShownDelay() override;
  void ResetDelayRange() override;
  bool OnPreviewClick(ui::UINT id, int state) override;
  bool OnPreviewValue(ui::UINT id, int value) override;
  void OnFader(int value) override;
  void OpenGraphPopup(ui::UINT graph) override;
  void TakePopupValues() override;
  void OnSlotsScrolled() override { DrawMixSends(); }
  bool IsGraph(ui::UINT id) const override;
  ui::UINT Neighbour(ui::UINT focus, int key) const override;
  ui::UINT FitMove(ui::UINT target, ui::UINT from, int key) override;
  ui::UINT PanelLeaveTarget(bool upper) const override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void DrawMixSends();
  void DrawSlot(int k);
  void ShowPanKnob(int pan);
  bool Bit(int at, int index) { return (At(at + (index >> 3)) >> (index & 7)) & 1; }
  void SetBit(int at, int index, bool on);
  bool SurroundLocked(int mix) const;
  // The INITIAL entry fitted to the console and the target.
  void FitInitialEntry(bool paired);

  CCGroupPanel m_grpEq, m_grpGate, m_grpComp, m_grpDelay, m_grpMix, m_grpGroups, m_grpLcr, m_grpInsert, m_grpPan, m_grpFader;
  CCEqGraph m_EqGraph;
  CCDynaGraph m_GateGraph, m_CompGraph;
  CCButton m_btnEqOn, m_btnGateOn, m_btnCompOn;
  CCLabel m_lblEq, m_lblGate, m_lblComp, m_lblDca, m_lblMute, m_lblInsertPoint;
  CCLabel m_lblDelay;
  CCDelayUnit m_Delay;
  std::array<Slot, INPUT_CHANNEL_LIBRARY_SLOTS> m_aSlots;
  std::array<CCPairButton, 3> m_aRowPair;
  std::array<CCButton, INPUT_CHANNEL_LIBRARY_GROUPS> m_aDca, m_aMute;
  CCButton m_btnLcr, m_btnInsert;
  CCLabel m_lblPan;
  CCKnob m_knbPan;
  std::array<CCButton, 3> m_aPanButtons;
  CCFader m_Fader;
  CCButton m_btnOn;
};
