#pragma once
// CPDynamicsLibrary: the INPUT GATE, INPUT COMP and OUTPUT COMP LIBRARY windows. The preview
// shows the selected entry's curve and its parameters in boxes of knobs (a compressor also its
// KNEE and key-in filter), all editable. RECALL sends the entry to the selected channel's gate
// or compressor, keeping the channel's own key-in source (a gate also its key-in filters);
// STORE keeps the channel's gate or compressor in the entry.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/dyna_graph.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "screens/library/library_window.h"

constexpr ui::UINT DYNAMICS_LIBRARY_BASE_ID = 1536;
constexpr ui::UINT DYNAMICS_LIBRARY_KNEE_FIRST_ID = 1824;   // + knee 0-5
constexpr ui::UINT DYNAMICS_LIBRARY_HPF_ID = 1840;          // then LPF, filter ON
constexpr ui::UINT DYNAMICS_LIBRARY_FILTER_KNOB_ID = 2304;
constexpr ui::UINT DYNAMICS_LIBRARY_KNOB_FIRST_ID = 2305;   // + box 0-5
constexpr int DYNAMICS_LIBRARY_BOXES = 6;
constexpr int DYNAMICS_LIBRARY_KNEES = 6;
// The opener's dynamics type.
constexpr int DYNAMICS_LIBRARY_GATE = 0;
constexpr int DYNAMICS_LIBRARY_COMP = 2;

class CPDynamicsLibrary : public CPLibraryWindow {
 public:
  // `type` DYNAMICS_LIBRARY_GATE or _COMP; the opener runs the window.
  CPDynamicsLibrary(const char* title, ui::Window* owner, int type);
  ~CPDynamicsLibrary() override;

  bool IsGate() const { return m_nType == DYNAMICS_LIBRARY_GATE; }
  // The compressor type shown, 0-3.
  int CompType() const { return m_nCompType; }
  // The channel the window works on: the selected input or output channel.
  int Channel() const;
  const CCLabel& TypeName() const { return m_lblType; }
  CCKnob& Knob(int box) { return m_aBoxes[static_cast<size_t>(box)].knob; }
  const CCGroupPanel& Box(int box) const { return m_aBoxes[static_cast<size_t>(box)].group; }
  CCButton& KneeButton(int k) { return m_aKnee[static_cast<size_t>(k)]; }
  const CCGroupPanel& KneeBox() const { return m_grpKnee; }
  CCKnob& FilterKnob() { return m_knbFilter; }
  CCButton& FilterButton(int i) { return m_aFilter[static_cast<size_t>(i)]; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  struct ParameterBox {
    CCGroupPanel group;
    CCLabel name;
    CCKnob knob;
    CCLabel unit;
  };

  void CreatePreview() override;
  void ShowPreview() override;
  void LoadDefault() override;
  void ReadCurrentData() override;
  void RecallEditBuffer() override;
  int FocusFromPanel(int leaveCode) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;

  void LayOut(bool compander);
  void ShowKnob(int box);
  void ShowTimeTexts();
  void OnControlClicked(ui::UINT id, int state);
  void OnKnobChanged(ui::UINT id, int value);
  void OnCommonSetup(int address, int length);
  int SceneParamAddress() const;
  uint8_t& Byte(int i) { return EditBuffer()[static_cast<size_t>(i)]; }
  bool IsCompander() const { return m_nCompType >= 2; }

  int m_nType;
  CCLabel m_lblType;
  CCDynaGraph m_Graph;
  CCGroupPanel m_grpKnee;
  CCLabel m_lblKnee;
  std::array<CCButton, DYNAMICS_LIBRARY_KNEES> m_aKnee;
  CCGroupPanel m_grpFilter;
  CCLabel m_lblFilter;
  CCLabel m_lblHz;
  CCKnob m_knbFilter;
  std::array<CCButton, 3> m_aFilter;
  std::array<ParameterBox, DYNAMICS_LIBRARY_BOXES> m_aBoxes;
  int m_nCompType = -1;
  bool m_bFilterOn = false;
  int m_nLastRate = 0;
};
