#pragma once
// CPTcEvent: the TC EVENT popup that adds or edits one time-code event: its trigger (MANUAL,
// INTERVAL with a time, TIME CODE with a time) and its recall (DIRECT with a scene, INC, DEC,
// DISABLE). OK places the event by the list's order rules, writes the TC Event image under the
// store's lock, sends the changed bytes, selects the event and ends with its index; the page
// only tidies up.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "sections/time_code/time_code.h"

constexpr ui::UINT TCP_RECALL_FIRST_ID = 1536;   // DIRECT, INC, DEC, DISABLE
constexpr ui::UINT TCP_SCENE_ID = 1544;
constexpr ui::UINT TCP_TIME_ID = 1545;           // knobs 1546-1549
constexpr ui::UINT TCP_KIND_FIRST_ID = 1550;     // MANUAL, INTERVAL, TIME CODE
constexpr ui::UINT TCP_INTERVAL_ID = 1553;
constexpr ui::UINT TCP_OK_ID = 1554;
constexpr ui::UINT TCP_CANCEL_ID = 1555;
constexpr int TC_NO_ROW = 65535;

// What one TC EVENT popup hands the next for the whole run, and the page's list position.
struct TcEventMemory {
  int kind = 0;          // the trigger kind being edited
  int lastKind = 0;      // the kind applied at the last OK
  std::array<uint8_t, TIME_CODE_FIELDS> lastTime{};
  int lastInterval = 1;
  int lastRecall = 0;
  int lastScene = 0;
  int listTop = 0;
  int listSelection = 0;
};
TcEventMemory& TcEventValues();

class CPTcEvent : public CPBase {
 public:
  // byte0-byte3: the trigger record in edit mode, the received time code in add mode.
  CPTcEvent(ui::Window* owner, int index, int byte0, int byte1, int byte2, int byte3, bool add);
  ~CPTcEvent() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  int Apply();
  int Kind() const { return TcEventValues().kind; }
  int RecallMode() const { return m_nRecall; }
  int Interval() const { return m_nInterval; }
  CCButton& KindButton(int kind) { return m_Kind[size_t(2 - kind)]; }
  CCButton& RecallButton(int mode) { return m_RecallButtons[size_t(mode == 0 ? 3 : mode - 1)]; }
  CCButton& Ok() { return m_Ok; }
  CCButton& Cancel() { return m_Cancel; }
  CCKnob& SceneKnob() { return m_Scene; }
  CCKnob& IntervalKnob() { return m_Interval; }
  CCTimeCode& Time() { return m_Time; }
  CCLabel& SceneTitle() { return m_SceneTitle; }

 private:
  int OnCreate();
  void ShowAll();
  void ShowKindSections();
  void ShowRecallSection();
  void ShowSceneTitle();
  void ShowIntervalText();
  void ShowTimeFields();
  void OnClicked(ui::UINT id);
  void OnKey(int key);
  ui::Window* ControlOf(int id);
  void OnValueChanged(ui::UINT id, int value);
  int ApplyAdd(int n, bool hasTimeCode);
  int ApplyEdit(int n, bool hasTimeCode);
  void WriteRecord(uint8_t* image, int i);
  void StoreActionWord(uint8_t* image, int i);

  int m_nIndex = TC_NO_ROW;
  bool m_bAdd = true;
  std::array<uint8_t, TIME_CODE_FIELDS> m_abyTime{};
  int m_nInterval = 1;
  int m_nRecall = 0;
  int m_nSceneValue = 0;
  bool m_bSceneKnown = true;   // a stored scene past the directory shows no title
  int m_nFrameLimit = 30;

  CCGroupPanel m_TriggerPanel, m_RecallPanel, m_IntervalSection, m_SceneSection;
  std::array<CCButton, 3> m_Kind;
  CCKnob m_Interval;
  CCLabel m_IntervalUnit;
  CCTimeCode m_Time;
  std::array<CCButton, 4> m_RecallButtons;
  CCKnob m_Scene;
  CCLabel m_SceneTitle;
  CCButton m_Ok, m_Cancel;
};
