#pragma once
// CFTcEvent: the TC EVENT tab of the MIDI/GPI/TC function. The time-code event list with the
// settings that govern its playback (TIME CODE IN, FRAME RATE, OFFSET, the internal
// generator's start time, EVENT RECALLING), the received time code with CAPTURE, the list
// edits (ADD, DELETE, ALL DELETE, MOVE UP / DOWN) and the recall of the previous, selected or
// next event. The list edits write the TC Event image at once under the store's lock, then
// send; the console's echo rewrites the same bytes.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/lists/event_list.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "sections/time_code/time_code.h"

class CPMessage;
class CPTcEvent;

constexpr ui::UINT TC_SOURCE_FIRST_ID = 1536;     // + button 0-4
constexpr ui::UINT TC_OFFSET_ID = 1544;           // knobs 1545-1548
constexpr ui::UINT TC_START_TIME_ID = 1549;       // knobs 1550-1553
constexpr ui::UINT TC_RATE_FIRST_ID = 1554;       // + rate code 0-5
constexpr ui::UINT TC_CAPTURE_ID = 1560;
constexpr ui::UINT TC_RECALLING_FIRST_ID = 1561;  // + button 0-2
constexpr ui::UINT TC_ADD_ID = 1564;
constexpr ui::UINT TC_DELETE_ID = 1565;
constexpr ui::UINT TC_DELETE_ALL_ID = 1566;
constexpr ui::UINT TC_MOVE_UP_ID = 1567;
constexpr ui::UINT TC_MOVE_DOWN_ID = 1568;
constexpr ui::UINT TC_PREV_ID = 1569;             // DIRECT 1570, NEXT 1571
constexpr ui::UINT TC_LIST_ID = 1572;             // row buttons 1574-1589
constexpr ui::UINT TC_ROW_FIRST_ID = TC_LIST_ID + 2;
constexpr int TC_SOURCE_BUTTONS = 5;
constexpr int TC_FRAME_RATES = 6;
constexpr int TC_RECALLING_BUTTONS = 3;
constexpr int TC_RECALL_BUTTONS = 3;

class CFTcEvent : public ui::Window {
 public:
  CFTcEvent();
  ~CFTcEvent() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void SetInputSource(int button);
  void SetRecallMode(int button);
  void SetFrameRate(int code);
  void SetOffset(const std::array<int, TIME_CODE_FIELDS>& time);
  void SetStartTime(const std::array<int, TIME_CODE_FIELDS>& time);
  void CaptureEvent();
  void MoveEvent(bool down);
  void DeleteEvent(int result);
  void DeleteAllEvents(int result);
  void UpdateEditButtons();

  CCButton& SourceButton(int b) { return m_Source[size_t(b)]; }
  CCButton& RecallingButton(int b) { return m_Recalling[size_t(b)]; }
  CCButton& RateButton(int code) { return m_Rate[size_t(code)]; }
  CCButton& EditButton(ui::UINT id) { return m_Edit[size_t(id - TC_ADD_ID)]; }
  CCButton& RecallButton(int b) { return m_Recall[size_t(b)]; }
  CCButton& Capture() { return m_Capture; }
  CCTimeCode& Offset() { return m_Offset; }
  CCTimeCode& StartTime() { return m_StartTime; }
  CCEventList& List() { return m_List; }
  CCLabel& ReceivedTime() { return m_TimeLabel; }
  CPTcEvent* OpenEventPopup() const { return m_pEvent.get(); }
  CPMessage* OpenConfirmation() const { return m_pConfirm.get(); }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void OnClicked(ui::UINT id, int state);
  void OnValueChanged(ui::UINT id, int value);
  void OnPopupResult(int result);
  void OnTcEvent(int address, int length);
  void OnCommonSetup(int address, int length);
  void ShowCurrentTimeCode(bool capture);
  void RefreshSettings(bool capture);
  void ShowInputSource();
  void ShowRecallMode();
  void ShowFrameRate();
  void ShowTimes();
  void UpdateGeneratorEnables();
  void OpenRow(int row);
  void Confirm(ui::UINT id);
  void ListChanged(int select);
  void OnKey(int key, bool shift);
  void OnJog(int steps, bool shift);
  void FocusOn(int id);
  ui::Window* ControlOf(int id);

  CCGroupPanel m_RecallingPanel, m_SourcePanel, m_RatePanel, m_TimePanel, m_EditPanel, m_RecallPanel;
  std::array<CCButton, TC_RECALLING_BUTTONS> m_Recalling;
  std::array<CCButton, TC_SOURCE_BUTTONS> m_Source;
  std::array<CCButton, TC_FRAME_RATES> m_Rate;
  CCTimeCode m_Offset, m_StartTime;
  CCLabel m_TimeLabel;
  CCButton m_Capture;
  CCEventList m_List;
  std::array<CCButton, TC_MOVE_DOWN_ID - TC_ADD_ID + 1> m_Edit;
  CCLabel m_RecallLabel;
  std::array<CCButton, TC_RECALL_BUTTONS> m_Recall;
  std::array<uint8_t, TIME_CODE_FIELDS> m_abyCaptured{};
  std::unique_ptr<CPTcEvent> m_pEvent;
  std::unique_ptr<CPMessage> m_pConfirm;
  ui::UINT m_nConfirmFor = 0;
};
