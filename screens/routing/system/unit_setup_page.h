#pragma once
// CFUnitSetup: the INPUT UNIT and OUTPUT UNIT pages of the SYSTEM CONNECTION function (one
// class, two objects; the side follows the tab of each page refresh). It shows one I/O unit:
// its front panel with the eight card slots and UNIT ID, the unit buttons, the unit's model
// picture and name, the STATUS list and, below, the card view of the selected slot. Units and
// cards the console does not detect are set through the unit type and card popups; every
// edit goes to the console and shows when it comes back.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"
#include "sections/unit/unit_parm.h"

constexpr ui::UINT UNIT_SETUP_CARD_SELECT_ID = 1536;   // + card slot 0-7
constexpr ui::UINT UNIT_SETUP_UNIT_ID = 1552;          // + unit 0-9
constexpr ui::UINT UNIT_SETUP_SLOT_PICTURE_ID = 1584;  // + card slot
constexpr ui::UINT UNIT_SETUP_UNIT_PICTURE_ID = 1616;
constexpr ui::UINT UNIT_SETUP_LIBRARY_ID = 1617;
constexpr ui::UINT UNIT_SETUP_TDIF_ID = 1632;          // + bit-length index 0-3
constexpr ui::UINT UNIT_SETUP_RECALL_SAFE_ID = 1648;   // + switch 0-7
constexpr ui::UINT UNIT_SETUP_NAME_ID = 1664;
constexpr ui::UINT UNIT_SETUP_AUTO_DELAY_ID = 1665;
constexpr ui::UINT UNIT_SETUP_LIBRARY_POPUP_ID = 4700;
constexpr int UNIT_SETUP_PANELS = 4;
constexpr int UNIT_SETUP_BUTTONS = 10;
constexpr int UNIT_SETUP_SLOTS = 8;
constexpr int UNIT_SETUP_TDIF_LENGTHS = 4;
constexpr int UNIT_SETUP_PORT_NAME_SIZE = 20;
// Bitmaps the page draws itself.
constexpr int UNIT_SETUP_FRONT_PANEL_BITMAP = 941;
constexpr int UNIT_SETUP_BLANK_UNIT_BITMAP = 540;

// The id of unit parameter panel p of the card view.
constexpr ui::UINT UnitSetupPanelId(int p) { return static_cast<ui::UINT>(UNIT_PARM_ID_STEP + 1000 * (p + 1)); }

// UNIT ID pictures: the input units' 1-10, then the output units' 01-06.
extern const int UnitNumberPictureTable[2][UNIT_SETUP_BUTTONS];
// The GAIN SW read-out of an output card's channel, by the status nibble.
extern const char* const GainSwitchTextTable[16];
extern const char* const UnitSetupOnOffText[2];

// The unit shown and the slot selected (1-8) per side, kept for the whole program run.
struct UnitSetupMemory {
  std::array<int, 2> gnUnitSetupUnit{0, 0};
  std::array<int, 2> gnUnitSetupSlot{1, 1};
};
UnitSetupMemory& UnitSetupState();
void ResetUnitSetupMemory();

class CFUnitSetup : public ui::Window {
 public:
  ~CFUnitSetup() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void ShowUnit(int u, int s);
  void SelectSlot(int s);
  void ShowUnitPicture(int side, int u);
  void ShowSlotCard(int c, int type, int card, int look);
  int GetShownInputUnitType(int u, int* mismatch) const;
  int GetShownOutputUnitType(int u, int* mismatch) const;
  int GetShownInputCard(int u, int c, int configured) const;
  int GetShownOutputCard(int u, int c, int configured) const;
  // Card view (unit_setup_card_view.cpp).
  void ShowSlotView(int s0);
  int ShowInputCard(int s0);
  int ShowOutputCard(int s0);
  static int GetPanelPort(int card, int p, int q, int u, int s);
  void ShowPortName(int port, int side, int panel);
  // Changes (unit_setup_changes.cpp).
  void SetInputCard(int u, int c, int card);

  int Side() const { return m_nSide; }
  int PanelCount() const { return m_nPanelCount; }
  int ShownCardModel() const { return m_nShownCard; }
  CCButton& CardSelectButton(int c) { return m_aCardSelect[At(c)]; }
  CCButton& UnitButton(int n) { return m_aUnit[At(n)]; }
  CCLabel& SlotPicture(int c) { return m_aSlotPicture[At(c)]; }
  CCLabel& SlotCaption(int c) { return m_aSlotCaption[At(c)]; }
  CCLabel& SlotName(int c) { return m_aSlotName[At(c)]; }
  CCGroupPanel& SlotGroup() { return m_grpSlot; }
  CCGroupPanel& OptionGroup() { return m_grpOption; }
  CCUnitParm& Panel(int p) { return m_aPanel[At(p)]; }
  CCButton& TdifButton(int i) { return m_aTdif[At(i)]; }
  CCLabel& TdifCaption() { return m_lblTdif; }
  CCLabel& GainSwitchValue(int k) { return m_aGainValue[At(k)]; }
  CCLabel& GainSwitchCaption() { return m_lblGainSw; }
  CCButton& RecallSafe(int b) { return m_aRecallSafe[At(b)]; }
  CCLabel& RecallSafeCaption() { return m_lblRecallSafe; }
  CCButton& AutoDelay() { return m_btnAutoDelay; }
  CCButton& UnitPictureButton() { return m_btnUnitPicture; }
  CCButton& LibraryButton() { return m_btnLibrary; }
  CCLabel& NameLabel() { return m_lblName; }
  int UnitIdBitmap() const { return m_nUnitIdBitmap; }
  CPBase* CardPopup() const { return m_pCardSelect.get(); }
  CPBase* UnitPopup() const { return m_pUnitSelect.get(); }

 private:
  static size_t At(int i) { return static_cast<size_t>(i); }
  int OnCreate();
  void OnPaint();
  void OnPageRefresh(int tab);
  void OnControlClicked(ui::UINT id, int state);
  void OnLabelClicked(ui::UINT id);
  void ClearPanelFocusMarks();
  void ShowUnitName();
  void RefreshTdifButtons();
  void SetRecallSafeSwitch(int b);
  void SetAutoDelaySwitch();
  void SetPanelMeter(int p, int q, int port);
  int ShownType() const;
  int ShownCard(int s0) const;
  // Data changes.
  void OnUnitChanged(int address, int length);
  void OnUnitBitChanged(int address, int bit);
  void OnPortSettings(int address, int length);
  void OnCommonSetupChanged(int address);
  void OnEngineSetupChanged(int address, int length);
  void OnEngineSetupBitChanged(int address, int bit);
  void OnEngineStatusChanged(int engine, int address, int length);
  void OnConsoleStatusBitChanged(int address);
  // Card view clicks (unit_setup_card_view.cpp).
  bool OnCardViewClick(ui::UINT id, int state);
  void OnValueChanged(ui::UINT id, int value);
  // Popups (unit_setup_changes.cpp).
  void OpenPopup(ui::UINT id);
  void OnPopupResult(int result);
  void OnCardResult(int result);
  void OnUnitTypeResult(int result);
  void OnNameResult(int result);
  // Keys (unit_setup_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  int KeyTarget(int focused, ui::WPARAM key, bool shift);
  int NavigatePanels(ui::WPARAM key, int focused, int panelCount);
  bool Focus(int id);

  int m_nSide = 0;
  int m_nPanelCount = 0;
  int m_nShownCard = 255;   // the card the card view names
  int m_nConsoleStatus71 = 0;
  std::array<uint8_t, UNIT_SETUP_PANELS> m_abyAB{};
  std::array<uint8_t, UNIT_SETUP_BUTTONS> m_abyUnitFlags{};
  std::array<int, UNIT_SETUP_SLOTS> m_anRecallPort{};   // the port of each RECALL SAFE switch, -1 none
  std::array<std::array<std::array<char, UNIT_SETUP_PORT_NAME_SIZE>, 2>, UNIT_SETUP_PANELS> m_aszPortName{};
  int m_nCardSlot = 0;   // the card slot the card popup is open for
  std::unique_ptr<CPBase> m_pUnitSelect;
  std::unique_ptr<CPBase> m_pCardSelect;
  std::unique_ptr<CPBase> m_pUnitLibrary;
  std::unique_ptr<CPBase> m_pNameEditor;
  ui::Bitmap m_bmFrontPanel;
  ui::Bitmap m_bmUnitId;
  int m_nUnitIdBitmap = 0;

  std::array<CCButton, UNIT_SETUP_SLOTS> m_aCardSelect;
  std::array<CCButton, UNIT_SETUP_BUTTONS> m_aUnit;
  std::array<CCLabel, UNIT_SETUP_SLOTS> m_aSlotPicture;
  CCGroupPanel m_grpSlot;
  std::array<CCUnitParm, UNIT_SETUP_PANELS> m_aPanel;
  CCLabel m_lblTdif;
  std::array<CCButton, UNIT_SETUP_TDIF_LENGTHS> m_aTdif;
  CCLabel m_lblGainSw;
  std::array<CCLabel, 4> m_aChannel;
  std::array<CCLabel, 4> m_aGainValue;
  std::array<CCLabel, 4> m_aDb;
  CCGroupPanel m_grpStatus;
  std::array<CCLabel, UNIT_SETUP_SLOTS> m_aSlotCaption;
  std::array<CCLabel, UNIT_SETUP_SLOTS> m_aSlotName;
  CCGroupPanel m_grpOption;
  CCLabel m_lblOption;
  CCButton m_btnAutoDelay;
  std::array<CCButton, UNIT_SETUP_SLOTS> m_aRecallSafe;
  CCLabel m_lblRecallSafe;
  CCButton m_btnUnitPicture;
  CCButton m_btnLibrary;
  CCLabel m_lblName;
};
