#pragma once
// CPUnitLibrary: the UNIT LIBRARY window. Its entries are whole unit setups (the types and
// cards of the 10 input and 6 output unit slots, the head-amp settings and the port and unit
// names). The preview shows one unit of the selected entry card position by card position,
// two positions (analog units) or one digital half at a time in eight strips; its edits go to
// the window's copy of the entry until APPLY EDIT stores them. RECALL merges the entry into
// the current unit setup and, with AUTO GAIN ADJUSTMENT on, re-sends the attenuators that
// follow the changed gains.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "data/io/port_names.h"
#include "data/io/unit_entry_ports.h"
#include "data/io/unit_types.h"
#include "screens/library/windows/record_library.h"
#include "sections/unit/unit_sel_parm.h"

class CPStore;

constexpr ui::UINT UNIT_LIBRARY_BASE_ID = 300;
constexpr ui::UINT UNIT_LIBRARY_STORE_CHAIN_ID = 65535;   // the window's id during a scene store
constexpr ui::UINT UNIT_LIBRARY_UNIT_FIRST_ID = 100;   // + unit 0-9
constexpr ui::UINT UNIT_LIBRARY_SCROLL_ID = 200;
constexpr ui::UINT UNIT_LIBRARY_INPUT_ID = 400;        // then OUTPUT
constexpr ui::UINT UNIT_LIBRARY_UNIT_NAME_ID = 570;
constexpr int UNIT_LIBRARY_STRIPS = 8;
constexpr int UNIT_LIBRARY_UNITS = 10;
// Strip s has id 1000 (s + 1); its controls add their UnitSelControl offset.
constexpr ui::UINT UnitLibraryStripId(int s) { return 1000 * static_cast<ui::UINT>(s + 1); }

// The name being entered in the window's own name popup.
enum UnitLibraryNameEdit : int { UNIT_LIBRARY_NAME_NONE = 0, UNIT_LIBRARY_NAME_PORT = 1, UNIT_LIBRARY_NAME_UNIT = 2 };

class CPUnitLibrary : public CPRecordLibrary {
 public:
  // `side` 0 input, 1 output; `id` the window's control id, by which its owner knows it.
  CPUnitLibrary(ui::Window* owner, int side, ui::UINT id);
  ~CPUnitLibrary() override;

  // The side with unit n (1-based) or, for 0, its lowest fitted unit.
  void ShowSide(int unit);
  void ShowUnit(int n);

  int Side() const { return m_nSide; }
  int SelectedUnit() const { return m_nUnit; }
  int NameEdit() const { return m_nNameEdit; }
  CPStore* NamePopup() const { return m_pNamePopup.get(); }
  CCUnitSelParm& Strip(int s) { return m_aStrips[static_cast<size_t>(s)]; }
  const CCGroupPanel& StripPanel(int s) const { return m_aStripPanels[static_cast<size_t>(s)]; }
  // Card position 1-8 and channel 1-8 that strip s shows, 0 for a blank strip.
  int StripPosition(int s) const { return m_aStripPosition[static_cast<size_t>(s)]; }
  int StripChannel(int s) const { return m_aStripChannel[static_cast<size_t>(s)]; }
  CCButton& UnitButton(int i) { return m_aUnitButtons[static_cast<size_t>(i)]; }
  CCButton& SideButton(int side) { return m_aSideButtons[static_cast<size_t>(side)]; }
  const CCLabel& Caption(int i) const { return m_aCaptions[static_cast<size_t>(i)]; }
  const CCLabel& CardPicture(int i) const { return m_aCardPictures[static_cast<size_t>(i)]; }
  const CCLabel& UnitPicture() const { return m_UnitPicture; }
  const CCLabel& UnitName() const { return m_UnitName; }
  CCScrollBar& ScrollBar() { return m_Scroll; }

  // The port settings of the edit buffer (unit, card position, channel 0-based; ab 0 / 1).
  // Each setter also shows the value on strip s, whose number mod 2 is the port's ab.
  int GetPortInputB(int u, int p, int c) const;
  void SetPortInputB(int s, int u, int p, int c, int b);
  int GetPortPhantom(int u, int p, int c, int ab) const;
  void SetPortPhantom(int s, int u, int p, int c, int on);
  int GetPortSwitch2(int u, int p, int c, int ab) const;
  void SetPortSwitch2(int s, int u, int p, int c, int on);
  int GetPortGain(int u, int p, int c, int ab) const;
  void SetPortGain(int s, int u, int p, int c, int knob);
  void GetPortName(int u, int p, int c, int ab, char name[PORT_NAME_SIZE + 1]) const;
  void SetPortName(int s, int u, int p, int c, const char* name);

  // The ATT bytes of the attenuator groups marked in `groups`, sent from the scene image.
  static void ResendCompensatedAtt(const uint8_t* scene, uint8_t groups);

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void CreatePreview() override;
  void ShowPreview() override;
  void Recall() override;
  void OnPanelClick(ui::UINT id) override;
  int FocusFromPanel(int leaveCode) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;
  void OnPreviewJog(ui::UINT focus, int steps, bool shift) override;

  UnitEntryPort Port(int u, int p, int c, int ab) const { return {m_nSide, u, p, c, ab}; }
  // The strips of card position `position` (1-8) from strip `first`; the strips it fills.
  int FillPositionStrips(int first, int position, int captionRow);
  void FillStrip(int s, int layout, int card, const char* name, int position, int channel);
  void BlankStrip(int s);
  void ShowStripsAndCaptions(bool show);
  void OnStripControl(ui::UINT id, int value);
  void OnLabelClicked(ui::UINT id);
  void OnNameResult(int result);
  void OnControlClicked(ui::UINT id, int value);
  void OnVScroll(int code, int position);
  void ScrollTo(int position);
  void MarkStripEdited();
  void FocusStripControl(int s, int control, int direction);
  int UnitType(int u) const { return UnitEntryType(m_Record.data(), m_nSide, u); }

  std::array<CCButton, 2> m_aSideButtons;
  CCGroupPanel m_UnitGroup;
  std::array<CCButton, UNIT_LIBRARY_UNITS> m_aUnitButtons;
  CCLabel m_UnitPicture;
  CCLabel m_UnitName;
  std::array<CCLabel, 2> m_aCaptions;
  std::array<CCLabel, 2> m_aCardPictures;
  std::array<CCGroupPanel, UNIT_LIBRARY_STRIPS> m_aStripPanels;
  std::array<CCUnitSelParm, UNIT_LIBRARY_STRIPS> m_aStrips;
  CCScrollBar m_Scroll;
  std::unique_ptr<CPStore> m_pNamePopup;
  int m_nUnit = 0;
  std::array<int, UNIT_LIBRARY_STRIPS> m_aStripPosition{};
  std::array<int, UNIT_LIBRARY_STRIPS> m_aStripChannel{};
  int m_nSide = 0;
  int m_nNameEdit = UNIT_LIBRARY_NAME_NONE;
  int m_nNameStrip = -1;
};
