#pragma once
// CFEffectAssign: the EFFECT ASSIGN page, the eight effect racks side by side. Each rack panel
// shows its type (name and picture), title, input meters, BYPASS and CUE, the two sources of
// its inputs and the two places its outputs return to, each with SEL for the patch selection.
// A picture click opens the rack's tab; a picture dragged onto another rack copies the effect
// after the data-copy confirmation. Edits only write the store; the page follows the echo.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/effect_graph.h"
#include "controls/graphs/float_wnd.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

class CPBase;

constexpr int EFFECT_ASSIGN_RACKS = 8;
constexpr int EFFECT_ASSIGN_WORDS = 22;   // the parameter words of a rack
constexpr int EFFECT_ASSIGN_TITLE_SIZE = 16;
constexpr ui::UINT EFFECT_ASSIGN_BYPASS_ID = 1536;    // + rack
constexpr ui::UINT EFFECT_ASSIGN_CUE_ID = 1552;       // + rack
constexpr ui::UINT EFFECT_ASSIGN_SEL_ID = 1568;       // + 4 rack + 2 side (0 input, 1 output) + row (0 L, 1 R)
constexpr ui::UINT EFFECT_ASSIGN_PICTURE_ID = 1600;   // + rack

// The looks of a patch name (font 0 pairs): an input channel, an output channel, anything else.
constexpr int EFFECT_ASSIGN_INPUT_PAIR = 2;
constexpr int EFFECT_ASSIGN_OUTPUT_PAIR = 4;
constexpr int EFFECT_ASSIGN_OTHER_PAIR = 0;

enum EffectAssignPopupKind : int { EFFECT_ASSIGN_NO_POPUP = 0, EFFECT_ASSIGN_COPY_POPUP = 2 };

class CFEffectAssign : public ui::Window {
 public:
  CFEffectAssign();
  ~CFEffectAssign() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static ui::Point RackOrigin(int rack);

  void RefreshEffectAssign();
  // side 0 L, 1 R.
  void ShowEffectInput(int rack, int side);
  void ShowEffectOutput(int rack, int side);
  void ShowEffectTitle(int rack);
  void ShowEffectCues();

  int PendingKind() const { return m_nPendingKind; }
  CPBase* Popup() const { return m_pPopup.get(); }
  int Column() const { return m_nColumn; }
  CCGroupPanel& Panel(int r) { return m_aPanel[static_cast<size_t>(r)]; }
  CCEffectGraph& Picture(int r) { return m_aPicture[static_cast<size_t>(r)]; }
  CCLabel& TypeName(int r) { return m_aTypeName[static_cast<size_t>(r)]; }
  CCLabel& Title(int r) { return m_aTitle[static_cast<size_t>(r)]; }
  CCLevelMeter& Meter(int r, int side) { return m_aMeter[static_cast<size_t>(2 * r + side)]; }
  CCButton& Bypass(int r) { return m_aButton[static_cast<size_t>(2 * r)]; }
  CCButton& Cue(int r) { return m_aButton[static_cast<size_t>(2 * r + 1)]; }
  // io 0 input, 1 output; side 0 L, 1 R.
  CCButton& Sel(int r, int io, int side) { return m_aSel[static_cast<size_t>(4 * r + 2 * io + side)]; }
  CCLabel& PatchName(int r, int io, int side) { return m_aPatchName[static_cast<size_t>(4 * r + 2 * io + side)]; }
  CCFloatWnd& DragImage() { return m_Drag; }

 private:
  int OnCreate();
  void CreateRack(int r);
  void OnPaint();
  void OnPageActivate();
  void OnCtrlClick(ui::UINT id, int state);
  void OnGraphClick(ui::UINT id);
  void OnPatchChange(int address, int length);
  void OnEngineSetupChange(int address, int length);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address);
  void ShowPatchName(CCLabel& label, const char* text, int font);

  // The drag copy (effect_assign_drag.cpp).
  void OnDragBegin(ui::UINT id, ui::Point point);
  void OnDragMove(ui::Point point);
  void OnDragDrop(ui::Point point);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void ApplyEffectCopy();

  // Keys (effect_assign_keys.cpp).
  void OnKey(int key);
  ui::UINT KeyTarget(ui::UINT from, int key) const;

  CCFloatWnd m_Drag;
  std::unique_ptr<CPBase> m_pPopup;
  std::array<CCEffectGraph, EFFECT_ASSIGN_RACKS> m_aPicture;
  std::array<CCGroupPanel, EFFECT_ASSIGN_RACKS> m_aPanel;
  std::array<CCLabel, EFFECT_ASSIGN_RACKS> m_aTypeName;
  std::array<CCLevelMeter, 2 * EFFECT_ASSIGN_RACKS> m_aMeter;
  std::array<CCMeterStrip, EFFECT_ASSIGN_RACKS> m_aStrip;
  std::array<CCLabel, EFFECT_ASSIGN_RACKS> m_aInputCaption;
  std::array<CCButton, 2 * EFFECT_ASSIGN_RACKS> m_aButton;   // per rack BYPASS, CUE
  std::array<CCLabel, EFFECT_ASSIGN_RACKS> m_aTitle;
  std::array<CCLabel, 2 * EFFECT_ASSIGN_RACKS> m_aHeading;   // per rack INPUT, OUTPUT
  std::array<CCButton, 4 * EFFECT_ASSIGN_RACKS> m_aSel;
  std::array<CCLabel, 4 * EFFECT_ASSIGN_RACKS> m_aPatchName;
  int m_nPendingKind = EFFECT_ASSIGN_NO_POPUP;
  ui::Bitmap m_PanelPicture;
  // The drag: source and destination rack, the source's type, parameter words and title.
  int m_nDragSource = -1;
  int m_nDragDestination = -1;
  int m_nDragType = 0;
  // Which of BYPASS / CUE (0 / 1) the keys go back to from a picture.
  int m_nColumn = 0;
  std::array<uint8_t, EFFECT_ASSIGN_TITLE_SIZE + 1> m_abyDragTitle{};
  std::array<uint16_t, EFFECT_ASSIGN_WORDS> m_awDragWords{};
};
