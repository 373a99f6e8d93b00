#pragma once
// CCNameKeyboard: the on-screen keyboard that edits a name field (its target). Seven editing
// keys, 68 character keys laid out like a typewriter, SHIFT LOCK, SPACE and one mode key whose
// caption and mark depend on what is being named. A keyboard mode decides which keys may be
// used; after every action the keys are enabled again from the mode, the cursor and the text.
// Keys typed on the PC keyboard arrive from the owner as WMU_NAME_KEY and pass the same filter.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "platform/ui/window.h"
#include "sections/name/name_edit.h"

class CCNameEdit;

constexpr ui::UINT NAME_KEYBOARD_ID = 5888;
constexpr ui::UINT NAME_KEY_INS_ID = 5889;
constexpr ui::UINT NAME_KEY_DEL_ID = 5890;
constexpr ui::UINT NAME_KEY_CLEAR_ID = 5891;
constexpr ui::UINT NAME_KEY_LEFT_ID = 5892;
constexpr ui::UINT NAME_KEY_RIGHT_ID = 5893;
constexpr ui::UINT NAME_KEY_PASTE_ID = 5894;
constexpr ui::UINT NAME_KEY_COPY_ID = 5895;
constexpr ui::UINT NAME_KEY_CHAR_FIRST_ID = 5896;   // + character key 0-67
constexpr ui::UINT NAME_KEY_SHIFT_ID = 5964;
constexpr ui::UINT NAME_KEY_SPACE_ID = 5965;
constexpr ui::UINT NAME_KEY_MODE_ID = 5966;
constexpr int NAME_CHAR_KEYS = 68;
constexpr int NAME_AREA_KEYS = 70;          // the character keys, SHIFT LOCK, SPACE
constexpr int NAME_FUNCTION_KEYS = 8;       // INS DEL CLEAR left right PASTE COPY mode
constexpr int NAME_KEYBOARD_MODES = 12;
// WMU_NAME_KEY's lParam while the owner sees Ctrl held.
constexpr ui::LPARAM NAME_KEY_CTRL_HELD = 1;

enum NameKeyboardModeNumber : int {
  NAME_MODE_PLAIN = 0,
  NAME_MODE_DCA = 1,
  NAME_MODE_INPUT_CHANNEL = 2,
  NAME_MODE_SWITCHER = 3,
  NAME_MODE_COMMENT = 4,
  NAME_MODE_EVENT_NEXT = 5,
  NAME_MODE_EVENT_START = 6,
  NAME_MODE_EVENT_HEX = 7,
  NAME_MODE_FILE = 8,
  NAME_MODE_PASSWORD = 9,
  NAME_MODE_DIGITS = 10,
  NAME_MODE_EVENT_DECIMAL = 11,
};

// Which character keys a mode allows.
enum class NameKeyFilter : uint8_t { All, EventNext, EventStart, Hex, FileName, Digits };

// One keyboard mode. enables: INS DEL CLEAR left right PASTE COPY mode key (the last also
// shows or hides the mode key).
struct NameKeyboardModeRecord {
  std::array<uint8_t, NAME_FUNCTION_KEYS> enables;
  bool shiftForced;          // SHIFT LOCK shows on and is disabled
  bool spaceAllowed;
  uint16_t modeKeyIndex;     // the NameCharacterTable index the mode key enters
  uint32_t ctrlShortcut;     // the control code of Ctrl + letter that presses the mode key, 0 none
  const char* caption;       // the mode key's caption; null keeps the one shown
  NameKeyFilter filter;
};
extern const std::array<NameKeyboardModeRecord, NAME_KEYBOARD_MODES> NameKeyboardModeTable;

// The state every keyboard shares (one is in use at a time); a keyboard's creation resets it.
int& NameKeyboardMode();
int& NameKeyboardActive();
int& NameKeyboardShiftLock();
void ResetNameKeyboardState();

// Where a cursor key moves the focus from keyboard key `id` (0 Up, 1 Down, 2 Right, 3 Left);
// the same id to stay, 0 for an id that is no key.
ui::UINT NameKeyboardFocusStep(ui::UINT id, int key, bool modeKeyShown);

class CCNameKeyboard : public ui::Window {
 public:
  ~CCNameKeyboard() override;

  bool Create(ui::Point origin, ui::Window* parent, CCNameEdit* target);

  void SetTarget(CCNameEdit* field);
  void SetActive(bool on);
  // Modes outside 0-11 are refused (false).
  bool SetMode(int mode);
  void ShowShiftLock();
  void UpdateCopyKey();
  void FocusKey(ui::UINT id);
  void OnCursorKey(ui::UINT focusedId, int key);
  void UpdateKeys();
  void TypeKey(int index, bool shift);
  void OnTypedKey(ui::WPARAM code, bool ctrl);
  void PressKey(ui::UINT id);

  const CCButton* Key(ui::UINT id) const;
  bool KeyEnabled(ui::UINT id) const;
  CCNameEdit* Target() const { return m_pTarget; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnKeyClicked(ui::UINT id, int state);
  CCButton* KeyById(ui::UINT id);
  void SetKeyEnable(ui::UINT id, bool on);
  void NotifyOwner(ui::UINT msg, ui::WPARAM wParam);
  int RecomputeEventMode(const uint8_t* text, int cursor, bool& refuseE) const;

  std::array<CCButton, NAME_FUNCTION_KEYS> m_aFunctionKeys;
  std::array<CCButton, NAME_AREA_KEYS> m_aAreaKeys;
  CCNameEdit* m_pTarget = nullptr;
  int m_nPopupLevel = 0;
};
