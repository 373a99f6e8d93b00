#pragma once
// CPUserDefineKey: the window in which the user picks the function of one assignment and its
// parameters: a user-define key (kind 0), a GPI IN port of the console or the engine (kind 1)
// or a fader-start entry (kind 2). It reads the record into working fields when it opens and,
// on OK, applies the port rules and writes the record back; it ends with 1 after OK, 0 after
// CANCEL. Arguments out of range leave the window uncreated.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/lists/list.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "sections/time_code/time_code.h"

enum UserDefineKeyKind : int { USER_DEFINE_KEY_KIND_KEY = 0, USER_DEFINE_KEY_KIND_GPI = 1, USER_DEFINE_KEY_KIND_FADER = 2 };

constexpr ui::UINT UDK_LIST_ID = 1537;
constexpr ui::UINT UDK_SCROLL_ID = 1538;
constexpr ui::UINT UDK_OK_ID = 1539;
constexpr ui::UINT UDK_CANCEL_ID = 1540;
constexpr ui::UINT UDK_RADIO_FIRST_ID = 1541;
constexpr ui::UINT UDK_SOURCE_FIRST_ID = 1544;   // + source id 0-78
constexpr ui::UINT UDK_SOURCE_LAST_ID = 1622;
constexpr ui::UINT UDK_VALUE0_ID = 1623;
constexpr ui::UINT UDK_TRANSPORT_FIRST_ID = 1624;
constexpr ui::UINT UDK_TIME_CODE_ID = 1628;       // fields 1629-1632
constexpr ui::UINT UDK_VALUE1_ID = 1633;
constexpr ui::UINT UDK_EVENT_FIRST_ID = 1634;     // DIRECT, NEXT, PREV, ENABLE, ENABLE [ALL MANUAL]
constexpr int UDK_RADIOS = 3;
constexpr int UDK_SOURCES = 79;
constexpr int UDK_TRANSPORTS = 4;
constexpr int UDK_EVENT_FUNCTIONS = 5;
constexpr int MONI_ASGN_MAX = 4;
constexpr uint8_t UDK_NONE = 255;
constexpr int UDK_WIDTH = 587;
constexpr int UDK_HEIGHT = 424;

// The list rows of a kind: the function item of each row (kinds 0 and 1) or the fader-start
// kind (kind 2).
int UserDefineKeyRowCount(int kind);
int UserDefineKeyRowItem(int kind, int row);

class CPUserDefineKey : public CPBase {
 public:
  // kind 0: index key 0-7, place 0; kind 1: index port 0-7, place 0 console, 1 engine;
  // kind 2: place 0 index input channel 0-111, place 1 index input port 0-319.
  CPUserDefineKey(ui::Window* owner, int kind, int index, int place);
  ~CPUserDefineKey() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  int Row() const { return m_nRow; }
  int Item() const { return m_nItem; }
  int RecordAddress() const { return m_nRecordAddress; }
  int Value0() const { return m_wValue0; }
  int Value1() const { return m_wValue1; }
  int Group() const { return m_byGroup; }
  const std::array<uint8_t, TIME_CODE_FIELDS>& Time() const { return m_abyTime; }
  CCList& List() { return m_List; }
  CCButton& Ok() { return m_Ok; }
  CCButton& Cancel() { return m_Cancel; }
  CCButton& Radio(int i) { return m_aRadio[static_cast<size_t>(i)]; }
  CCButton& Source(int id) { return m_aSource[static_cast<size_t>(id)]; }
  CCButton& Transport(int i) { return m_aTransport[static_cast<size_t>(i)]; }
  CCButton& Event(int i) { return m_aEvent[static_cast<size_t>(i)]; }
  CCKnob& Knob(int n) { return n ? m_Value1 : m_Value0; }
  CCTimeCode& TimeCodeField() { return m_TimeCode; }
  CCLabel& HeaderLabel(int n) { return m_aHeader[static_cast<size_t>(n)]; }

  void SelectFunctionRow(int row);

 private:
  bool Validate(int kind, int index, int place);
  int OnCreate();
  void CreateControls();
  void ShowHeader();
  void ResetWorkingFields();

  // Loading and storing the record.
  void LoadAssignment();
  void LoadFaderStart();
  void StoreAssignment();
  void StoreFaderStart();
  void StoreRs422Format(int unit, int source);
  int RecordTable() const;

  // Showing the working fields.
  void ShowParameters();
  void ShowRadioGroup();
  void ShowValueKnobs();
  void ShowValueText(int n);
  void ShowSources();
  void ShowTransport();
  void ShowTimeCode();
  void ShowEvents();
  void ApplyFrameLimit();
  void RefreshOk();
  int FrameLimit() const;
  int ConsoleFormat() const;
  int UnitFormat(int unit) const;

  void OnClicked(ui::UINT id, int state);
  void OnValueChanged(ui::UINT id, int value);
  void ToggleSource(int source);
  void OnKey(int key, bool shift);
  void Focus(ui::UINT id);
  bool Shown(ui::UINT id);

  int m_nKind;
  int m_nIndex;
  int m_nPlace;
  int m_nRecordAddress = 0;
  bool m_bValid = false;

  int m_nRow = 0;
  int m_nLoadedRow = 0;
  int m_nRowCount = 0;
  int m_nItem = 0;
  uint8_t m_byGroup = 0;
  uint8_t m_byTransport = UDK_NONE;
  std::array<uint8_t, MONI_ASGN_MAX> m_abySource{};
  int m_nMoniAsgnCount = 0;
  uint16_t m_wValue0 = 0;
  uint16_t m_wValue1 = 0;
  std::array<uint8_t, TIME_CODE_FIELDS> m_abyTime{};
  uint8_t m_byEventFunction = 0;

  std::array<CCLabel, 3> m_aHeader;
  CCLabel m_ParameterHeading;
  CCLabel m_RadioHeading;
  CCLabel m_TransportHeading;
  CCLabel m_MixHeading;
  CCLabel m_MatrixHeading;
  CCLabel m_EventRecallHeading;
  CCLabel m_EventRecallingHeading;
  CCList m_List;
  CCButton m_Ok;
  CCButton m_Cancel;
  std::array<CCButton, UDK_RADIOS> m_aRadio;
  std::array<CCButton, UDK_SOURCES> m_aSource;
  std::array<CCButton, UDK_TRANSPORTS> m_aTransport;
  std::array<CCButton, UDK_EVENT_FUNCTIONS> m_aEvent;
  CCKnob m_Value0;
  CCKnob m_Value1;
  std::array<CCLabel, 2> m_aKnobCaption;
  CCTimeCode m_TimeCode;
};
