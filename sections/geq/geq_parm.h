#pragma once
// CCGeqParm: the editor of one of the engine's 24 graphic EQs: 31 band faders over the GEQ's
// response and a 31-band meter, the gain range (LIMIT), four notch filters, GEQ ON/OFF, LINK,
// EQ FLAT, the module and insert indications, a library button and the IN/OUT meters. An
// embedded section with fixed ids; the GEQ PARAMETER page and popup own it and pass the GEQ
// number with every call.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/graphs/eq_graph.h"
#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/label.h"
#include "controls/values/geq_fader.h"
#include "data/accessors/geq_accessors.h"
#include "sections/geq/geq_components.h"
#include "sections/geq/geq_strip.h"
#include "sections/geq/geq_texts.h"

constexpr ui::UINT GEQ_MODULE_ID = 1536;
constexpr ui::UINT GEQ_MODULE_BUTTON_ID = 1537;
constexpr ui::UINT GEQ_INSERT_ID = 1538;
constexpr ui::UINT GEQ_INSERT_BUTTON_ID = 1539;
constexpr ui::UINT GEQ_ON_ID = 1540;
constexpr ui::UINT GEQ_LINK_ID = 1541;
constexpr ui::UINT GEQ_FLAT_ID = 1542;
constexpr ui::UINT GEQ_LIBRARY_ID = 1543;
constexpr ui::UINT GEQ_GRAPH_ID = 1544;
constexpr ui::UINT GEQ_LIMIT_ID = 1545;       // choices 1546-1549
constexpr ui::UINT GEQ_FADER_FIRST_ID = 1555;  // band 0
constexpr ui::UINT GEQ_NOTCH_FIRST_ID = 1586;  // + 4k: panel; Q + 1, F + 2, ON + 3
constexpr int GEQ_NOTCH_ID_STEP = 4;
constexpr ui::UINT GEQ_METER_STRIP_ID = 502;
constexpr int GEQ_ALL_CHANGED = 255;

class CCGeqParm {
 public:
  CCGeqParm();
  virtual ~CCGeqParm();

  void Create(ui::Window* parent, bool popupMode);
  void ShowGeq(int g);
  void ShowGeqName(int n);
  void SetNotAvailable(bool flag);
  void OnFaderMove(int g, ui::UINT id, int value);
  void OnCtrlClick(int g, ui::UINT id, int state);
  void OnCtrlValue(int g, ui::UINT id, int value);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM lParam);
  void OnSceneChange(int g, int address, int length);
  void OnSceneBitChange(int g, int address, int bit);
  void OnCommonSetupChange(int g, int address, int length);
  void OnPatchChange(int g, int index, int patchWord);
  void OnCursorKey(ui::Window* owner, int g, int key, bool shift);
  void OnDataWheel(int steps, bool shift);
  void OnPageActivate(ui::Window* owner);
  void EraseBkgnd(ui::DC& dc);

  // The GEQ number a Engine Setup byte 167 leaves available: g < 24 - 2 x (HMX effects).
  static bool IsGeqAvailable(int g, int hmxEffects);
  // The focus target of a key from `focused`, 0 for none.
  static ui::UINT FocusTarget(ui::UINT focused, int key, bool shift, bool popupMode);

  bool IsNotAvailable() const { return m_bNotAvailable; }
  bool IsLinkPopupOpen() const { return m_bLinkOpen; }
  bool IsReleasePopupOpen() const { return m_bReleaseOpen; }
  CCGeqFader& Fader(int b) { return m_fdr[static_cast<size_t>(b)]; }
  CCGeqNotch& Notch(int k) { return m_Notch[static_cast<size_t>(k)]; }
  CCGeqLimit& Limit() { return m_Limit; }
  CCButton& OnButton() { return m_btnOn; }
  CCButton& LinkButton() { return m_btnLink; }
  CCModuleInsertSelect& Insert() { return m_Insert; }
  CCModuleInsertSelect& Module() { return m_Module; }
  CCEqGraph& Graph() { return m_Graph; }
  CCGeqMeter& Meter() { return m_GeqMeter; }
  CCLabel& NotAvailableMessage() { return m_lblNotAvailable; }
  CCLabel& DbScale() { return m_lblDbScale; }

 private:
  ui::Point At(int x, int y) const;   // places that move in popup mode
  void ShowAvailability();
  void ShowOnLink(int g);
  void ShowRange(int g);
  void ShowFaders(int g);
  void ShowNotch(int g, int k);
  void ShowInsert(int g);
  void ApplyNotchLimit();
  void RedrawGraph(int item);
  void PressEnter(ui::Window* owner, int g, ui::UINT focused);
  void PressButton(ui::Window* owner, ui::UINT id, int state);

  CCModuleInsertSelect m_Module;
  CCModuleInsertSelect m_Insert;
  CCButton m_btnOn;
  CCButton m_btnLink;
  CCButton m_btnFlat;
  CCButton m_btnLibrary;
  CCGeqMeter m_GeqMeter;
  CCEqGraph m_Graph;
  CCGeqLimit m_Limit;
  CCLabel m_lblFreqScale;
  CCLabel m_lblDbScale;
  CCGeqFaderGroup m_grpFaders;
  std::array<CCGeqFader, GEQ_BANDS> m_fdr;
  std::array<CCGeqNotch, GEQ_NOTCHES> m_Notch;
  CCGroupPanel m_grpMeters;
  std::array<CCLevelMeter, 2> m_mtrInOut;
  std::array<CCLabel, 2> m_lblInOut;
  CCMeterStrip m_stpMeter;
  ui::Window* m_pParent = nullptr;
  bool m_bPopupMode = false;
  std::unique_ptr<CPBase> m_pLinkPopup;
  bool m_bLinkOpen = false;
  std::unique_ptr<CPBase> m_pReleasePopup;
  bool m_bReleaseOpen = false;
  bool m_bNotAvailable = false;
  CCGroupPanel m_grpNotAvailable;
  CCLabel m_lblNotAvailable;
  int m_nGeq = 0;
};
