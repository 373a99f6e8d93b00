#pragma once
// CUserKeysPane: lower-panel pages 1-3, eight soft keys that repeat the console's user-define
// keys (page 1), the functions of the console's GPI inputs (page 2) and of the selected
// engine's GPI inputs (page 3). A click writes the key's pressed bit; the function runs when
// the bit comes back. The pane also keeps the LEDs and the GPI outputs that follow the data,
// and runs what a GPI input triggers while the simulation answers for the console.
#include <array>
#include <cstdint>

#include "app/lower_panel/user_key_tables.h"
#include "controls/base/button.h"
#include "platform/ui/window.h"

class CSystemData;

// The pulse of a GPI output: timer USER_KEYS_PULSE_TIMER + port, USER_KEYS_PULSE_MS long.
constexpr ui::UINT USER_KEYS_PULSE_TIMER = 2;
constexpr uint32_t USER_KEYS_PULSE_MS = 300;

// What the keys need of the main view.
class UserKeysHost {
 public:
  virtual ~UserKeysHost() = default;
  // Recalls a scene the way the view recalls a stored scene offline (flags word cleared).
  virtual void RecallSceneNumber(int scene) = 0;
  // The view masked while a scene recall runs.
  virtual void MaskForSceneRecall() = 0;
  // The function the function menu was opened from; -1 while no menu is shown.
  virtual int FunctionUnderMenu() const = 0;
  virtual bool PopupOpen() const = 0;
  // Gives the effect page's tempo knob the focus; false when it has it already or is absent.
  virtual bool FocusTempoKnob() = 0;
  // Runs the view's panel tick (TapLedTick every 10 ms) while a tap-tempo LED flashes, and
  // stops it when none does, so an idle program does not wake for it. Called on each change.
  virtual void RunPanelTick(bool on) = 0;
};

class CUserKeysPane : public ui::Window {
 public:
  using Clock = uint32_t (*)();

  explicit CUserKeysPane(UserKeysHost& host, Clock clock = nullptr);
  ~CUserKeysPane() override;

  // At (96, 541)-(796, 592) of the view; shows page 1.
  bool Create(ui::Window* parent);
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // ---- Page and keys ------------------------------------------------------------------------
  void ShowPage(int page);
  int Page() const { return m_nPage; }
  void RefreshKeyLed(int page, int key);
  void UpdateKeyCaption(int key);
  const char* Caption(int key) const { return m_szCaptions[static_cast<size_t>(key)]; }
  CCButton& Key(int key) { return m_Keys[static_cast<size_t>(key)]; }
  // The press bit of `key` on `page` came back.
  void OnKeyPressBit(int page, int key, int pressed);

  // ---- Functions ----------------------------------------------------------------------------
  void RefreshLedState(int page, int key);
  void DoKeyAction(int source, int key);
  bool IsGpiInActive(int side, int port) const;
  bool IsTallyLit(int key) const;
  void SetGpiOut(int kind, int key, int port, int value);
  void UpdateGpiOutByFunction(int group);
  void RefreshGpiOutLevels(int side, int first, int count);
  void FaderStartGpi(int lineKind, int a, int b, int mode);
  void FaderStartMmc(int target, int deviceId, int mode);
  void FaderStartRemote(int target, int mode);
  void TapLedTick();
  void BindTapTempo(int page, int key, bool enable);
  void OnTapInterval(int milliseconds);
  void ExpireTaps();
  void FlashTick();
  void SetFlashKey(int page, int key, bool on);
  void RefreshRemoteKeys(int target);
  void RefreshMonitorBKeys();
  void RefreshBookmarkCaptions();
  // The INPUT/DCA ON LEDs of pages 2 and 3 (after recalls and channel ON changes).
  void RefreshInputDcaLeds();
  static int ToBcd(int n);

  // ---- Data changes ---------------------------------------------------------------------------
  // The view's fan-out hands every data-change and bit-change message here; the pane picks
  // the areas it follows.
  void OnAreaMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void OnSceneData(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnCommonSetupData(int address, int length);
  void OnConsoleSetupBit(int address, int bit);
  void OnConsoleSetupData(int address, int length);
  void OnConsoleStatusBit(int address, int bit);
  void OnConsoleStatusData(int address, int length);
  void OnEngineSetupBit(int address, int bit);
  void OnEngineSetupData(int address, int length);
  void OnEngineStatusBit(int address, int bit);
  void OnEngineStatusData(int address, int length);
  void OnTrackingBit(int address, int bit);
  void OnTcEventData(int address, int length);

 private:
  using Record = UserDefineKeyRecord;

  void OnCreate();
  void OnControlClicked(ui::UINT id, int state);
  void OnTimer(ui::UINT id);
  void OnBookmarkHold();
  void StoreBookmark();

  // Record, pressed and LED bits of a table row (page 1-3) or a source.
  Record RecordOf(int page, int key) const;
  static int PageOfSource(int source, int shownPage);
  int PressedBit(int page, int key) const;
  int LedBit(int page, int key) const;
  void WriteLedBit(int page, int key, int on);
  void WriteRecordByte(int page, int key, int index, int value);
  void WritePressedBit(int page, int key, int value);
  // The LED rule's outcome: stored as the page-1 state, lit by tally, written when it differs.
  void ApplyLed(int page, int key, int on, bool always = false);
  void ShowLedOff(int page, int key);
  bool ConsoleRunsOnGpiPage(int page, const Record& r) const;
  bool LedLeftAlone(int page, const Record& r) const;
  bool Simulated() const;
  bool SourcePressed(int source, int key) const;
  bool ActionAllowed(int source) const;
  int EventTarget(const Record& r) const;
  int RemoteType(int targetByte) const;
  int RemoteStatus(int targetByte) const;
  bool RemoteTransportLit(const Record& r) const;

  // GPI ports: 0-7 the console's, 8-15 the selected engine's.
  int GpiOutBit(int port, int consoleAddress, int engineAddress) const;
  bool IsGpiOutActive(int port) const;
  void WriteGpiOutState(int port, int state);
  void StartWaitingPulse(int port);
  void OnGpiRecordsWritten(int side, int address, int length);
  void RefreshLedsOfCode(int code, int page = 0);
  void RefreshSwitchLeds(int sub);
  void RefreshGpiOutLeds();
  void RefreshPageLeds(int page);

  // The actions that need more than a line.
  void Tap(int key);
  void SceneStep(const Record& r, bool pressed);
  void PageSelect(const Record& r);
  void Bookmark(int key, const Record& r);
  void MonitorSource(const Record& r);
  void Switch(const Record& r, bool pressed);
  void TalkbackDirect(int key, const Record& r, bool pressed);
  void TcEvent(const Record& r);
  void SendRemoteTransport(const Record& r);
  void SendRemoteLocate(const Record& r);
  bool TalkbackLit(const Record& r) const;
  bool MonitorLit(const Record& r) const;
  void StartFlashing(bool on);
  void OnRemoteStatusChange(int target);

  UserKeysHost& m_Host;
  Clock m_Clock;
  std::array<CCButton, USER_KEY_COUNT> m_Keys;
  char m_szCaptions[USER_KEY_COUNT][30] = {};
  int m_nPage = PAGE_USER_DEFINE;
  int m_nHoldKey = 0;
  std::array<int, 16> m_nPulseSource{};
  std::array<int, 16> m_nPulseKey{};
  // Console Status 78, Engine Status 2736, Console Setup 405, Engine Setup 299, Console
  // Status 79, Engine Status 2737.
  std::array<uint8_t, 6> m_byCached{};
  std::array<uint8_t, 3> m_byFlashMask{};
  bool m_bHoldHandled = false;
  bool m_bFlashing = false;
  bool m_bFlashPhase = false;
  bool m_bDual = false;
  std::array<int, USER_KEY_COUNT> m_nPage1Led{};
  std::array<std::array<int, USER_KEY_COUNT>, 2> m_nHold{};   // [console/engine][port]
  std::array<uint8_t, 16> m_byPulseState{};
  uint8_t m_byTalkbackKey = 255;
  int m_nSavedTalkbackOn = 0;
  std::array<uint8_t, 10> m_bySavedTalkback{};
  uint32_t m_dwTalkbackPressTime = 0;
  std::array<uint32_t, USER_KEY_COUNT> m_dwTapLedTime{};
  std::array<bool, USER_KEY_COUNT> m_bTapLedOn{};
  bool m_bPanelTickWanted = false;   // what the host was last told
  std::array<uint8_t, USER_KEY_COUNT> m_byTapEffect{};
  std::array<uint32_t, USER_KEY_COUNT> m_dwTapTime{};
  std::array<std::array<uint32_t, 3>, USER_KEY_COUNT> m_dwTapInterval{};
  std::array<int, USER_KEY_COUNT> m_nTapCount{};
};
