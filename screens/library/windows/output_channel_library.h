#pragma once
// CPOutputChannelLibrary: the OUTPUT CHANNEL LIBRARY window, the output twin of the input
// channel library. An entry is one MIX, MATRIX or STEREO output or a pair: EQ, compressor,
// delay, the matrix sends, stereo routing, insert, balance, groups 9-12 and fader. It recalls
// only onto an output of its own kind (STEREO A and B count as one) and pairing.
#include <array>

#include "controls/graphs/dyna_graph.h"
#include "controls/graphs/eq_graph.h"
#include "controls/values/fader.h"
#include "controls/values/knob.h"
#include "screens/library/windows/channel_library.h"
#include "screens/library/windows/channel_library_records.h"
#include "sections/channel/channel_module_blocks.h"
#include "sections/delay/delay_unit.h"

constexpr int OUTPUT_CHANNEL_LIBRARY_SLOTS = 6;
constexpr int OUTPUT_CHANNEL_LIBRARY_MATRICES = 24;
constexpr int OUTPUT_CHANNEL_LIBRARY_GROUPS = 4;   // groups 9-12

// The kind of output channel `ch` (0-75) as the record holds it.
int OutputChannelKindOf(int ch);

class CPOutputChannelLibrary : public CPChannelLibrary {
 public:
  // `mode` 1: the output CH VIEW's window; the window shows itself.
  CPOutputChannelLibrary(ui::Window* owner, int channel, int mode);
  ~CPOutputChannelLibrary() override;

  bool CanRecallTo(int channel) override;
  bool MatrixPaired(int matrix);
  uint8_t& Send(int side, int matrix);
  int EntryKind() { return At(OutputChannelLibraryRecord::KIND); }

  CCKnob& SlotKnob(int k) { return m_aSlots[static_cast<size_t>(k)].knob; }
  CCLabel& SlotNumber(int k) { return m_aSlots[static_cast<size_t>(k)].number; }
  CCLabel& SlotCaption(int k) { return m_aSlots[static_cast<size_t>(k)].caption; }
  CCGroupPanel& MatrixSection() { return m_grpMatrix; }
  CCGroupPanel& PanSection() { return m_grpPan; }
  CCGroupPanel& DcaSection() { return m_grpDca; }
  CCGroupPanel& LcrSection() { return m_grpLcr; }
  CCGroupPanel& BalanceSection() { return m_grpBal; }
  CCGroupPanel& GroupsSection() { return m_grpGroups; }
  CCKnob& PanKnob() { return m_knbPan; }
  CCDelayUnit& DelayUnit() { return m_Delay; }

 private:
  using Slot = ChannelLibrarySlot;
  using R = OutputChannelLibraryRecord;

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
  void OnSlotsScrolled() override { DrawMatrixSends(); }
  bool IsGraph(ui::UINT id) const override;
  ui::UINT Neighbour(ui::UINT focus, int key) const override;
  ui::UINT PanelLeaveTarget(bool upper) const override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void DrawMatrixSends();
  void DrawSlot(int k);
  void ShowCentredKnob(CCKnob& knob, int value);

  CCGroupPanel m_grpEq, m_grpComp, m_grpDelay, m_grpMatrix, m_grpPan, m_grpInsert, m_grpLcr, m_grpBal, m_grpGroups, m_grpDca,
      m_grpFader;
  CCEqGraph m_EqGraph;
  CCDynaGraph m_CompGraph;
  CCButton m_btnEqOn, m_btnCompOn;
  CCLabel m_lblEq, m_lblComp, m_lblPan, m_lblInsertPoint, m_lblDca, m_lblMute;
  CCLabel m_lblDelay;
  CCDelayUnit m_Delay;
  std::array<Slot, OUTPUT_CHANNEL_LIBRARY_SLOTS> m_aSlots;
  std::array<CCPairButton, 3> m_aRowPair;
  CCSendModeBlock m_SendMode;
  CCKnob m_knbPan, m_knbBal;
  CCButton m_btnStPost, m_btnToSt, m_btnInsert, m_btnLcr, m_btnOn;
  std::array<CCButton, OUTPUT_CHANNEL_LIBRARY_GROUPS> m_aDca, m_aMute;
  CCFader m_Fader;
  uint8_t m_aScratch[8] = {};   // the compressor popup's second record, from Scene 2348-2355
};
