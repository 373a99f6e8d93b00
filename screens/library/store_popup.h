#pragma once
// CPStore: the popup in which a title, a name, a file name or a scene comment is typed before
// something is stored or renamed. It edits the texts, asks for confirmation where its mode
// says so and ends with a result (0 cancel, 1 OK / STORE / SAVE, 2 AUTO STORE); the opener
// reads the texts and does the storing. SCENE STORE also chooses the unit, patch and name
// library entries that are stored with the scene.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/base/button.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "sections/name/name_edit.h"
#include "sections/name/name_keyboard.h"

constexpr ui::UINT STORE_POPUP_ID = 9216;
constexpr ui::UINT STORE_OK_ID = 9217;
constexpr ui::UINT STORE_CANCEL_ID = 9218;
constexpr ui::UINT STORE_AUTO_ID = 9219;
constexpr ui::UINT STORE_NEW_ID = 9220;
constexpr ui::UINT STORE_OVERWRITE_ID = 9221;
constexpr ui::UINT STORE_MIDI_EVENT_ID = 9222;
constexpr ui::UINT STORE_COPY_SHORT_ID = 9223;
constexpr ui::UINT STORE_COPY_LONG_ID = 9224;
constexpr ui::UINT STORE_FIRST_FIELD_ID = 9232;
constexpr ui::UINT STORE_SECOND_FIELD_ID = 9296;

enum StoreMode : int {
  STORE_MODE_SCENE = 0,
  STORE_MODE_SCENE_TITLE = 1,
  STORE_MODE_LIBRARY = 2,
  STORE_MODE_LIBRARY_TITLE = 3,
  STORE_MODE_NAMES_INPUT = 4,
  STORE_MODE_NAMES = 5,
  STORE_MODE_FILE = 6,
  STORE_MODE_LONG_NAME = 7,
  STORE_MODE_SHORT_NAME = 8,
  STORE_MODE_SECOND_LONG_NAME = 9,
};
constexpr int STORE_MODE_COUNT = 10;
constexpr int STORE_RESULT_CANCEL = 0;
constexpr int STORE_RESULT_OK = 1;
constexpr int STORE_RESULT_AUTO = 2;

// The button words; a mode row holds the index of its OK word.
enum StoreWord : uint8_t { WORD_CANCEL, WORD_STORE, WORD_OK, WORD_SAVE, WORD_MANUAL_STORE, WORD_AUTO_STORE, WORD_NEW,
                           WORD_OVERWRITE, WORD_MIDI_EVENT };
extern const std::array<const char*, 9> StoreButtonWords;

// One row per mode: popup title, the two fields (length 0 = no such field) with their labels,
// the keyboard modes of the first and the second field, the OK word, whether the name-copy
// buttons show and whether OK needs a title that is not blank.
struct StoreModeRecord {
  const char* title;
  int firstLength;
  int secondLength;
  const char* firstLabel;
  const char* secondLabel;
  int firstKeyboardMode;
  int secondKeyboardMode;
  StoreWord okWord;
  bool copyButtons;
  bool titleRequired;
};
extern const std::array<StoreModeRecord, STORE_MODE_COUNT> StoreModeTable;

constexpr int STORE_TITLE_SIZE = 16;
constexpr int STORE_FIRST_TEXT_MAX = 32;
constexpr int STORE_SECOND_TEXT_MAX = 48;
constexpr int STORE_COMMENT_BYTES = 32;    // a scene's stored comment
constexpr int STORE_COMMENT_CELLS = 64;    // the comment field
constexpr int STORE_LIBRARIES = 3;         // UNIT, PATCH, NAME
constexpr uint8_t STORE_NO_ENTRY = 255;
constexpr uint8_t SCENE_EVENT_MARKER = 0xFE;

// The scene comment in its stored form (text, then events behind 0xFE) and as the comment
// field shows it (0xFE as 169, a decimal event's type 169 as 176, data bytes as digits).
void CommentToDisplay(const uint8_t* source, int sourceLength, uint8_t* field, int fieldLength);
void DisplayToComment(const uint8_t* field, int fieldLength, uint8_t* comment, int commentLength);
// How many stored bytes a comment field's text takes, and where its first 169 stands (-1 none).
int CountCommentBytes(const uint8_t* field, int fieldLength, int* firstMarker);
// A FILE SAVE name that the file system may take: no leading blank, none of * + | = \ [ ] ; : , . / < > ? ".
bool IsLegalFileName(const char* name, int length);
bool IsFileNameForbidden(unsigned character);

// What the MIDI event editor opened from the comment hands back.
struct MidiEventResult {
  int32_t textLength = 0;
  std::array<uint8_t, 64> text{};
  std::array<uint16_t, 40> events{};
};
constexpr uint16_t MIDI_EVENT_NONE = 0x100;
// Text bytes, then the low bytes of the events other than MIDI_EVENT_NONE, at most 32 bytes;
// filled with 0xFE after an event, else with blanks.
void BuildEventComment(const MidiEventResult& result, uint8_t* comment);

class CPStore : public CPBase {
 public:
  CPStore(ui::Window* parent, int mode, int number, int unused, const char* firstText, const char* secondText,
          int firstLength, int secondLength);
  ~CPStore() override;

  void SetReferenceText(const char* text);
  void GetTitle(char* buffer, int n) const;
  void GetComment(char* buffer, int n) const;
  void SetTitle(const char* text, int n);
  void SetComment(const uint8_t* comment, int n);
  void GetLibraryLinks(uint8_t numbers[STORE_LIBRARIES], uint8_t storeFlags[STORE_LIBRARIES]) const;
  void ApplyLibraryTitle(int library);
  // The FILE SAVE path: reference text + file name (trailing blanks cut) + ".VX4".
  std::string FilePath() const;

  int Mode() const { return m_nMode; }
  int ActiveField() const { return m_nActiveField; }
  CCNameEdit& FirstField() { return m_FirstField; }
  CCNameEdit& SecondField() { return m_SecondField; }
  CCNameKeyboard& Keyboard() { return m_Keyboard; }
  CCButton& Button(ui::UINT id);
  const CCLabel& LengthOver() const { return m_LengthOver; }
  CPMessage* Confirmation() const { return m_pConfirm.get(); }
  bool MidiEventOpen() const { return m_bMidiEventOpen; }
  const CCLabel& StoreRowNumber(int l) const { return m_aRows[static_cast<size_t>(l)].storeNumber; }
  const CCLabel& StoreRowTitle(int l) const { return m_aRows[static_cast<size_t>(l)].storeTitle; }
  const CCLabel& LinkRowNumber(int l) const { return m_aRows[static_cast<size_t>(l)].linkNumber; }
  bool DataFull(int l) const { return (m_byDataFull >> l) & 1; }

  // The MIDI event editor's end, from its opener.
  void OnMidiEventResult(int result, const MidiEventResult* events);
  void TakeMidiEvents(const MidiEventResult& events);

  bool PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  struct LibraryRow {
    CCLabel word;
    CCLabel storeNumber;
    CCLabel storeTitle;
    CCLabel linkWord;
    CCLabel linkNumber;
    CCLabel linkTitle;
  };

  int OnCreate();
  void OnPaint();
  void OnControlClicked(ui::UINT id);
  void OnCommonSetupChanged();
  void OnNameFieldClicked(ui::UINT id);
  void OnPopupResult(int result);
  void OnKey(int key, bool shift);
  void UpdateState();
  void RefreshNewTitles();
  void ComputeLibraryDefaults();
  bool IsFreeOfProtectedScene(int library, int number) const;
  int FindFreeLibraryNumber(int library) const;
  void SetStoreRowToEntry(int library, int number, bool enabled);
  void SetStoreRowToNew(int library, int number);
  void ShowDataFull(int library);
  void ShowLinkRow(int library, int number, bool enabled);
  void Confirm();
  void OpenMidiEvent();
  void ActivateField(int field);
  void CopyName(bool toLong);
  void FocusControl(ui::UINT id);
  bool IsSceneMode() const { return m_nMode == STORE_MODE_SCENE || m_nMode == STORE_MODE_SCENE_TITLE; }
  const StoreModeRecord& Row() const { return StoreModeTable[static_cast<size_t>(m_nMode)]; }
  CCNameEdit& Active() { return m_nActiveField == 0 ? m_FirstField : m_SecondField; }
  int KeyboardModeOf(int field) const { return field == 0 ? Row().firstKeyboardMode : Row().secondKeyboardMode; }

  int m_nMode;
  int m_nNumber;
  std::array<char, STORE_FIRST_TEXT_MAX + 1> m_szFirstText{};
  int m_nFirstTextLength = 0;
  std::array<uint8_t, STORE_SECOND_TEXT_MAX> m_abySecondText{};
  int m_nSecondTextLength = 0;
  int m_nActiveField = 0;
  std::string m_strReference;

  CCLabel m_FirstLabel;
  CCLabel m_SecondLabel;
  CCNameEdit m_FirstField;
  CCNameEdit m_SecondField;
  CCLabel m_LengthOver;
  CCNameKeyboard m_Keyboard;
  CCButton m_Ok;
  CCButton m_Cancel;
  CCButton m_CopyShort;
  CCButton m_CopyLong;
  CCButton m_MidiEvent;
  CCButton m_AutoStore;
  CCButton m_New;
  CCButton m_Overwrite;
  CCLabel m_LibraryHeading;
  std::array<LibraryRow, STORE_LIBRARIES> m_aRows;

  std::unique_ptr<CPMessage> m_pConfirm;
  std::unique_ptr<CPBase> m_pMidiEvent;
  bool m_bMidiEventOpen = false;
  bool m_bIllegalName = false;
  bool m_bAutoStore = false;
  bool m_bCtrlDown = false;
  std::array<uint8_t, STORE_LIBRARIES> m_abyNumbers{};
  std::array<std::array<char, STORE_TITLE_SIZE + 1>, STORE_LIBRARIES> m_aszTitles{};
  std::array<bool, STORE_LIBRARIES> m_abFollowsTitle{};
  std::array<uint8_t, STORE_LIBRARIES> m_abyStoreFlags{};
  uint8_t m_byDataFull = 0;
};
