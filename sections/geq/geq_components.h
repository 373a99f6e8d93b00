#pragma once
// The small GEQ components the GEQ panel and the GEQ library window share: the LIMIT choice of
// the gain range, one notch filter, and the MODULE / INSERT indication.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"

constexpr int GEQ_LIMIT_CHOICES = 4;

// The four gain ranges as radio buttons, ids own + 1 .. + 4.
class CCGeqLimit : public CCGroupPanel {
 public:
  ~CCGeqLimit() override;
  CCGeqLimit* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  CCButton& Choice(int range) { return m_btnRange[static_cast<size_t>(range)]; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  std::array<CCButton, GEQ_LIMIT_CHOICES> m_btnRange;
};

// One notch filter: Q knob (id + 1), frequency knob (id + 2) and ON (id + 3).
class CCGeqNotch {
 public:
  virtual ~CCGeqNotch();
  void Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  void SetOn(int k, bool on);
  void ShowFreq(int f);
  void ShowQ(int q);
  CCKnob& QKnob() { return m_knbQ; }
  CCKnob& FreqKnob() { return m_knbFreq; }
  CCButton& OnButton() { return m_btnOn; }
  CCGroupPanel& Panel() { return m_Group; }

 private:
  CCGroupPanel m_Group;
  CCKnob m_knbQ;
  CCKnob m_knbFreq;
  CCButton m_btnOn;
};

// The group around the GEQ panel's band faders, with the etched bracket that joins the LIMIT
// choice to EQ FLAT.
class CCGeqFaderGroup : public CCGroupPanel {
 public:
  ~CCGeqFaderGroup() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
};

// MODULE or INSERT: the push button (id + 1) and the name beside it.
class CCModuleInsertSelect : public CCGroupPanel {
 public:
  ~CCModuleInsertSelect() override;
  CCModuleInsertSelect* Create(ui::Point origin, ui::Window* parent, ui::UINT id, bool isInsert, bool disabled);
  CCButton& Button() { return m_btnSelect; }
  CCLabel& Name() { return m_lblName; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  CCButton m_btnSelect;
  CCLabel m_lblName;
  bool m_bInsert = false;
  bool m_bDisabled = false;
};
