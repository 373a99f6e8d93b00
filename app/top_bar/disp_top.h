#pragma once
// CDispTop: the strip along the top of the main view that repeats the console's status
// display: function, console number and cascade, engines A/B, link state and device, scene
// number and title with its flags, and six lamps. It has no window of its own: its controls
// are children of the view, so their clicks reach the view. It keeps no copy of what it
// shows: every refresh reads the data store again.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

class CSystemData;

constexpr ui::UINT TOP_BAR_BASE_ID = 1041;
constexpr ui::UINT TOP_FUNCTION_LABEL_ID = 1038;
constexpr ui::UINT TOP_SCENE_NUMBER_ID = 1039;
constexpr ui::UINT TOP_SCENE_TITLE_ID = 1040;
constexpr ui::UINT TOP_ENGINE_A_ID = TOP_BAR_BASE_ID + 1536;
constexpr ui::UINT TOP_ENGINE_B_ID = TOP_BAR_BASE_ID + 1537;
constexpr int TOP_FUNCTION_MENU_PICTURE = 479;

// The I/O activity lamps, by priority.
enum IoLed : int { IO_LED_RS422 = 0, IO_LED_GPI = 1, IO_LED_MIDI = 2, IO_LED_BUSY = 3, IO_LED_COUNT = 4 };

// The display function names by function number (24 is the function menu).
// "00.0" .. "99.9" for scenes 0-999; empty for any other number.
void FormatSceneNumber(int scene, char (&out)[8]);

class CDispTop {
 public:
  void Create(ui::Window* parent, ui::UINT baseId);

  void RefreshAll();
  void ShowFunctionName();
  void RefreshConsoleState();
  void RefreshEngineButtons();
  void RefreshLinkState();
  void RefreshScene();
  void ShowSceneNumber();
  void RefreshPreview();
  void RefreshEdit();
  void RefreshTimeCode();
  void RefreshMonitorLamps();
  void RefreshCue();
  void RefreshCommIn();
  void RefreshLcr();
  void RefreshFade();
  // index 0-3, on 0/1; the lamp shows the first lit of RS422, GPI, MIDI, else BUSY.
  void SetIoLed(int index, int on);

  // Data changes: (first address, length) of a data write, or (address, BitChangeInfo*).
  int OnSceneData(uintptr_t address, intptr_t length);
  int OnSceneBit(uintptr_t address, intptr_t info);
  int OnCommonSetupData(uintptr_t address, intptr_t length);
  int OnCommonSetupBit(uintptr_t address, intptr_t info);
  int OnConsoleSetupData(uintptr_t address, intptr_t length);
  int OnConsoleSetupBit(uintptr_t address, intptr_t info);
  int OnEngineSetupData(uintptr_t address, intptr_t length);
  int OnEngineSetupBit(uintptr_t address, intptr_t info);
  int OnConsoleStatusData(uintptr_t address, intptr_t length);
  int OnConsoleStatusBit(uintptr_t address, intptr_t info);
  int OnEngineStatusData(int engine, uintptr_t address, intptr_t length);
  int OnTcEventData(uintptr_t address, intptr_t length);
  int OnTcEventBit(uintptr_t address, intptr_t info);
  int OnFaderData();
  int OnTrackingData(uintptr_t address, intptr_t length);

  // For tests and pictures.
  const CCLabel& FunctionLabel() const { return m_Function; }
  const CCLabel& ConsoleNumber() const { return m_ConsoleNumber; }
  const CCLabel& DualIcon() const { return m_DualIcon; }
  const CCLabel& LinkIcon() const { return m_LinkIcon; }
  const CCLabel& DeviceName() const { return m_DeviceName; }
  const CCLabel& SceneNumber() const { return m_SceneNumber; }
  const CCLabel& SceneTitle() const { return m_SceneTitle; }
  const CCButton& EngineButton(int engine) const { return m_Engine[engine ? 1 : 0]; }
  enum Flag { FLAG_EDIT, FLAG_TC, FLAG_PREVIEW, FLAG_PROTECT, FLAG_COUNT };
  enum Lamp { LAMP_CUE, LAMP_TALKBACK, LAMP_COMM_IN, LAMP_LCR, LAMP_IO, LAMP_FADE, LAMP_COUNT };
  const CCLabel& FlagLabel(Flag f) const { return m_Flags[f]; }
  const CCLabel& LampLabel(Lamp l) const { return m_Lamps[l]; }

 private:
  // Shows `lamp` with `picture`, or hides it for picture 0.
  void ShowLamp(Lamp lamp, int picture);
  void ShowFlag(Flag flag, int picture);
  static bool CoversAddress(uintptr_t first, intptr_t length, int address);

  CCLabel m_ConsoleNumber;
  CCLabel m_DualIcon;
  CCLabel m_LinkIcon;
  CCLabel m_DeviceName;
  std::array<CCButton, 2> m_Engine;
  CCLabel m_Function;
  CCLabel m_SceneNumber;
  CCLabel m_SceneTitle;
  std::array<CCLabel, FLAG_COUNT> m_Flags;
  std::array<CCLabel, LAMP_COUNT> m_Lamps;
  std::array<int32_t, IO_LED_COUNT> m_anLedState{};
};
