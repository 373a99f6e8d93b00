/*
 * Shows a popup in which the user edits a name, and in some modes a second name or a comment,
 * before something is stored or saved. The mode's record from Row() decides which fields, labels
 * and buttons appear, and the scene modes add more. The constructor keeps the starting texts and
 * then creates the window, whose WM_CREATE builds the controls. Typing, clicks and pastes change
 * the active field, and UpdateState then adjusts the buttons. OK ends the popup at once or first
 * opens a message, whose answer arrives later in OnPopupResult. The Get methods and FilePath read
 * the fields for the opener.
 */
#include "screens/library/store_popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "controls/base/control_messages.h"
#include "controls/base/inclusive_rect.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/library/library_popup_hooks.h"

namespace {

// Callers test the result for null before using it, and fall back to a default or do nothing.
CSystemData* Store() { return CSystemData::Instance(); }

constexpr ui::Rect kSceneClient{0, 0, 530, 333};
constexpr ui::Rect kOtherClient{0, 0, 428, 274};
constexpr int kIdleSeconds = 30;
constexpr int kSceneLower = 59;       // the keyboard and its buttons sit lower in the scene modes
constexpr ui::Point kFirstLabelAt{24, 37};
constexpr ui::Size kFirstLabelSize{100, 10};
constexpr ui::Point kFirstFieldAt{20, 49};
constexpr int kSecondLabelYNames = 92, kSecondLabelY = 80;
constexpr ui::Size kSecondLabelSize{196, 12};
constexpr int kFieldBelowLabel = 14;
constexpr int kFieldColumns = 16;
constexpr int kLengthOverX = 247;
constexpr ui::Size kLengthOverSize{80, 11};
// The low byte of a COLORREF is red, so this is pure red, behind the white warning text.
constexpr ui::COLORREF kLengthOverBack = 0x0000FF;
constexpr ui::Rect kCopyShortRect{25, 74, 55, 89};
constexpr ui::Rect kCopyLongRect{57, 74, 87, 89};
constexpr char kCopyShortText[] = "\x04";
constexpr char kCopyLongText[] = "\x05";
constexpr ui::Point kKeyboardAt{20, 140};
constexpr ui::Rect kSceneStoreOk{388, 234, 505, 257};
constexpr ui::Rect kSceneTitleOk{388, 284, 505, 307};
constexpr ui::Rect kSceneCancel{388, 311, 505, 334};
constexpr ui::Rect kOtherOk{362, 225, 425, 248};
// OK is 23 pixels high, so 27 leaves a gap of 4 between it and CANCEL.
constexpr int kCancelBelowOk = 27;
constexpr ui::Rect kMidiEventRect{20, 177, 124, 195};
// The DEFAULT EDIT LIBRARY NO. block of SCENE STORE.
constexpr ui::COLORREF kLibraryPanelColour = 0x547446;   // red 70, green 116, blue 84
constexpr std::array<ui::Rect, 5> kLibraryPanels = {{{365, 49, 530, 87},
                                                     {388, 89, 506, 90},
                                                     {388, 92, 506, 93},
                                                     {365, 95, 530, 173},
                                                     {365, 186, 530, 264}}};
constexpr ui::Rect kLibraryHeadingRect{378, 53, 522, 60};
constexpr ui::Rect kNewRect{375, 64, 448, 83};   // shares its right edge with OVERWRITE
constexpr ui::Rect kOverwriteRect{448, 64, 521, 83};
constexpr ui::Rect kAutoStoreRect{388, 143, 506, 167};
constexpr int kRowWordX = 370, kRowWordY = 103, kRowNumberX = 403, kRowTitleX = 422, kRowY = 100, kRowPitch = 13;
// The library word's label is raised from its place to the row of its number and title: at its
// own place, 3 pixels lower, the word reads as if it belonged below its row.
constexpr int kRowWordRaise = 3;
constexpr int kRowNumberWidth = 19, kRowTitleWidth = 103, kRowHeight = 12, kRowWordWidth = 32, kLinkRowsLower = 91;
constexpr std::array<const char*, STORE_LIBRARIES> kLibraryWords = {"UNIT", "PATCH", "NAME"};
constexpr int kLibraryBlockFont = 0;   // the small font, white: the block's rows are narrow

// The flag is tested on the name handed in by the opener. The field never shows that raw byte:
// OnCreate puts a mark in its place.
constexpr uint8_t kShortNameAssigned = 0x80;    // a short name whose first byte has bit 7 set
// The first byte, 0xAD, has bit 7 set, so a name returned by GetTitle is recognised as assigned if
// it is passed to the constructor again.
constexpr char kAssignedShortName[] = "\xAD---";

ui::Rect At(ui::Point p, ui::Size s) { return {p.x, p.y, p.x + s.cx, p.y + s.cy}; }

}  // namespace

// An out-of-range mode is clamped to the nearest valid one, since Row() depends on it. Create
// comes last because OnCreate reads the mode, the texts and the scene defaults set before it.
CPStore::CPStore(ui::Window* parent, int mode, int number, int /*unused*/, const char* firstText,
                 const char* secondText, int firstLength, int secondLength)
    : m_nMode(std::clamp(mode, 0, STORE_MODE_COUNT - 1)), m_nNumber(number) {
  m_nFirstTextLength = std::clamp(firstLength, 0, STORE_FIRST_TEXT_MAX);
  if (firstText) {
    // Copying stops at the length or at a zero byte, whichever comes first, so a shorter
    // terminated string is accepted.
    for (int i = 0; i < m_nFirstTextLength && firstText[i]; ++i) m_szFirstText[static_cast<size_t>(i)] = firstText[i];
  }
  m_nSecondTextLength = std::clamp(secondLength, 0, STORE_SECOND_TEXT_MAX);
  // Unlike the first text, this one is copied in full, zero bytes included. The caller must supply
  // at least the clamped length of readable bytes.
  if (secondText) std::memcpy(m_abySecondText.data(), secondText, static_cast<size_t>(m_nSecondTextLength));
  if (m_nMode == STORE_MODE_SCENE) {
    // Until the setup is read, the library rows hold no entry and don't follow the title, but
    // their store flags are already set.
    m_abyNumbers.fill(STORE_NO_ENTRY);
    m_abFollowsTitle.fill(false);
    m_abyStoreFlags.fill(1);
    m_byDataFull = 0;
    m_bAutoStore = false;
  }
  Create(Row().title, IsSceneMode() ? kSceneClient : kOtherClient, parent, kIdleSeconds);
}

// The message and the MIDI event popup were opened with this window as their parent, so they are
// released before it is destroyed.
CPStore::~CPStore() {
  m_pConfirm.reset();
  m_pMidiEvent.reset();
  Destroy();
}

void CPStore::SetReferenceText(const char* text) { m_strReference = text ? text : ""; }

// An unknown id gives CANCEL, so a caller gets a button for whatever id it passes.
CCButton& CPStore::Button(ui::UINT id) {
  switch (id) {
    case STORE_OK_ID: return m_Ok;
    case STORE_AUTO_ID: return m_AutoStore;
    case STORE_NEW_ID: return m_New;
    case STORE_OVERWRITE_ID: return m_Overwrite;
    case STORE_MIDI_EVENT_ID: return m_MidiEvent;
    case STORE_COPY_SHORT_ID: return m_CopyShort;
    case STORE_COPY_LONG_ID: return m_CopyLong;
    default: return m_Cancel;
  }
}

// ---- Creation -------------------------------------------------------------------------------

int CPStore::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  const StoreModeRecord& row = Row();
  // Scene modes move the keyboard down by 59, so its top is at 140 + 59 = 199 instead of 140.
  const int lower = IsSceneMode() ? kSceneLower : 0;
  if (row.firstLength > 0) {
    m_FirstLabel.Create(row.firstLabel, At(kFirstLabelAt, kFirstLabelSize), this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE);
    m_FirstField.Create(kFirstFieldAt, this, 1, row.firstLength, STORE_FIRST_FIELD_ID);
    // An assigned short name appears as the switcher mark and three blanks. GetTitle turns that
    // mark back into kAssignedShortName, so the pair of conversions must stay in step.
    if (m_nMode == STORE_MODE_SHORT_NAME && (static_cast<uint8_t>(m_szFirstText[0]) & kShortNameAssigned)) {
      const char shown[] = {static_cast<char>(NAME_MARK_SWITCHER), ' ', ' ', ' '};
      m_FirstField.SetText(shown, row.firstLength);
    } else {
      char padded[STORE_FIRST_TEXT_MAX + 1];
      // The field takes exactly firstLength cells, so a shorter text is filled up with blanks and
      // zero bytes are turned into blanks as well. The mode's firstLength has to fit in this
      // buffer.
      std::fill(padded, padded + row.firstLength, ' ');
      std::memcpy(padded, m_szFirstText.data(), static_cast<size_t>(std::min(m_nFirstTextLength, row.firstLength)));
      for (int i = 0; i < row.firstLength; ++i)
        if (padded[i] == '\0') padded[i] = ' ';
      m_FirstField.SetText(padded, row.firstLength);
    }
    m_nActiveField = 0;
    m_FirstField.ShowCursor(true);
  }
  if (row.secondLength > 0) {
    // The label sits at 92 in the two names modes and at 80 otherwise, which puts the field 14
    // pixels below, at 106 or 94.
    const int y = (m_nMode == STORE_MODE_NAMES_INPUT || m_nMode == STORE_MODE_NAMES) ? kSecondLabelYNames : kSecondLabelY;
    m_SecondLabel.Create(row.secondLabel, At({24, y}, kSecondLabelSize), this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
    // A length above 16 is split into rows of 16 by integer division: 48 cells give 3 rows. Such a
    // length must be a multiple of 16 or the remainder gets no cells, while 12 gives one row of
    // 12.
    const int rows = row.secondLength > kFieldColumns ? row.secondLength / kFieldColumns : 1;
    const int columns = row.secondLength > kFieldColumns ? kFieldColumns : row.secondLength;
    m_SecondField.Create({20, y + kFieldBelowLabel}, this, rows, columns, STORE_SECOND_FIELD_ID);
    uint8_t shown[STORE_COMMENT_CELLS];
    // Scene comments are stored in another form than they are shown in, so they are converted
    // here. For the other modes the block below overwrites this result with the plain text.
    CommentToDisplay(m_abySecondText.data(), m_nSecondTextLength, shown, row.secondLength);
    if (!IsSceneMode()) {
      // Names and file comments are plain text: copied and padded.
      std::fill(shown, shown + row.secondLength, ' ');
      std::memcpy(shown, m_abySecondText.data(), static_cast<size_t>(std::min(m_nSecondTextLength, row.secondLength)));
    }
    m_SecondField.SetText(reinterpret_cast<const char*>(shown), row.secondLength);
    // Created hidden; UpdateState shows it while the comment is too long.
    m_LengthOver.Create("LENGTH OVER!", At({kLengthOverX, y + 1}, kLengthOverSize), this, CONTROL_ID_NONE)
        ->SetFont(PAIR_FONT1_WHITE)
        ->SetBackColour(kLengthOverBack)
        ->SetFrame(true)
        ->SetBlink(true)
        ->Show(false);
    // The second field takes the cursor at the start only when the mode has no first field.
    if (row.firstLength == 0) {
      m_nActiveField = 1;
      m_SecondField.ShowCursor(true);
    } else {
      m_SecondField.ShowCursor(false);
    }
  }
  m_CopyShort.Create(kCopyShortText, ui::WS_VISIBLE, kCopyShortRect, this, STORE_COPY_SHORT_ID, BUTTON_MOMENTARY, true,
                     ui::kWhite, ui::kWhite);
  m_CopyLong.Create(kCopyLongText, ui::WS_VISIBLE, kCopyLongRect, this, STORE_COPY_LONG_ID, BUTTON_MOMENTARY, true,
                    ui::kWhite, ui::kWhite);
  // The copy buttons exist in all modes and are merely hidden where the mode has no use for them.
  // That is why OnKey has to refuse them as focus targets itself.
  m_CopyShort.Show(row.copyButtons);
  m_CopyLong.Show(row.copyButtons);

  // The keyboard types into Active(), so m_nActiveField must have been settled by the blocks
  // above.
  m_Keyboard.Create({kKeyboardAt.x, kKeyboardAt.y + lower}, this, &Active());
  m_Keyboard.SetMode(KeyboardModeOf(m_nActiveField));
  m_Keyboard.SetTarget(&Active());

  const ui::Rect ok = m_nMode == STORE_MODE_SCENE ? kSceneStoreOk : m_nMode == STORE_MODE_SCENE_TITLE ? kSceneTitleOk : kOtherOk;
  // Outside the scene modes CANCEL is derived from OK: 225 to 248 becomes 252 to 275.
  const ui::Rect cancel = IsSceneMode() ? kSceneCancel
                                        : ui::Rect{ok.left, ok.top + kCancelBelowOk, ok.right, ok.bottom + kCancelBelowOk};
  m_Ok.Create(StoreButtonWords[row.okWord], ui::WS_VISIBLE, ok, this, STORE_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite,
              ui::kWhite);
  m_Cancel.Create(StoreButtonWords[WORD_CANCEL], ui::WS_VISIBLE, cancel, this, STORE_CANCEL_ID, BUTTON_MOMENTARY, true,
                  ui::kWhite, ui::kWhite);

  if (m_nMode == STORE_MODE_SCENE) {
    m_LibraryHeading.Create("DEFAULT EDIT LIBRARY NO.", kLibraryHeadingRect, this, CONTROL_ID_NONE)
        ->SetFont(kLibraryBlockFont);
    m_New.Create(StoreButtonWords[WORD_NEW], ui::WS_VISIBLE, kNewRect, this, STORE_NEW_ID, BUTTON_RADIO, true, ui::kWhite,
                 ui::kWhite);
    m_Overwrite.Create(StoreButtonWords[WORD_OVERWRITE], ui::WS_VISIBLE, kOverwriteRect, this, STORE_OVERWRITE_ID,
                       BUTTON_RADIO, true, ui::kWhite, ui::kWhite);
    m_AutoStore.Create(StoreButtonWords[WORD_AUTO_STORE], ui::WS_VISIBLE, kAutoStoreRect, this, STORE_AUTO_ID,
                       BUTTON_MOMENTARY, true, ui::kWhite, ui::kWhite);
    for (int l = 0; l < STORE_LIBRARIES; ++l) {
      LibraryRow& r = m_aRows[static_cast<size_t>(l)];
      // Rows are 13 apart, so the third one is at 100 + 2 * 13 = 126. The raised word lands on the
      // same line, 103 + 26 - 3 = 126, and the link row is 91 lower, at 217.
      const int y = kRowY + kRowPitch * l;
      const int wordY = kRowWordY + kRowPitch * l;
      auto label = [this](CCLabel& target, const char* text, ui::Rect rect) {
        target.Create(text, rect, this, CONTROL_ID_NONE)->SetFont(kLibraryBlockFont);
      };
      label(r.word, kLibraryWords[static_cast<size_t>(l)], {kRowWordX, wordY - kRowWordRaise, kRowWordX + kRowWordWidth, wordY - kRowWordRaise + kRowHeight});
      label(r.storeNumber, "00", {kRowNumberX, y, kRowNumberX + kRowNumberWidth, y + kRowHeight});
      label(r.storeTitle, "---- ERROR  ----", {kRowTitleX, y, kRowTitleX + kRowTitleWidth, y + kRowHeight});
      label(r.linkWord, kLibraryWords[static_cast<size_t>(l)],
            {kRowWordX, wordY - kRowWordRaise + kLinkRowsLower, kRowWordX + kRowWordWidth,
             wordY - kRowWordRaise + kLinkRowsLower + kRowHeight});
      label(r.linkNumber, "00", {kRowNumberX, y + kLinkRowsLower, kRowNumberX + kRowNumberWidth, y + kLinkRowsLower + kRowHeight});
      label(r.linkTitle, "---- ERROR  ----",
            {kRowTitleX, y + kLinkRowsLower, kRowTitleX + kRowTitleWidth, y + kLinkRowsLower + kRowHeight});
    }
    // Called directly this once, after the radio buttons and rows exist; later calls come from the
    // setup messages in WindowProc.
    OnCommonSetupChanged();
  }
  if (IsSceneMode())
    m_MidiEvent.Create(StoreButtonWords[WORD_MIDI_EVENT], ui::WS_VISIBLE, kMidiEventRect, this, STORE_MIDI_EVENT_ID,
                       BUTTON_MOMENTARY, true, ui::kWhite, ui::kWhite);
  FocusControl(STORE_CANCEL_ID);
  // Runs last, so the enabled states and the warning already match the starting texts.
  UpdateState();
  return 0;
}

void CPStore::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  // The coloured panels belong to the library block, which OnCreate builds in this mode alone.
  if (m_nMode != STORE_MODE_SCENE) return;
  for (const ui::Rect& panel : kLibraryPanels) {
    dc.FillSolidRect(panel, kLibraryPanelColour);
    dc.FrameRect(panel, ui::kBlack);
  }
}

// ---- Results the opener reads ----------------------------------------------------------------

void CPStore::GetTitle(char* buffer, int n) const {
  // Writes exactly n bytes and no terminating zero. Callers that want a string must pass a zeroed
  // buffer with one byte to spare, as FilePath does.
  if (!buffer || n <= 0) return;
  char text[NAME_EDIT_MAX_CELLS + 1] = {};
  const int length = std::min(m_FirstField.GetLength(), 100);
  if (length > 0) m_FirstField.GetText(text, length);
  // The mark stands for an assigned short name, so the four stored bytes replace the mark and
  // blanks seen in the field.
  if (m_nMode == STORE_MODE_SHORT_NAME && static_cast<uint8_t>(text[0]) == NAME_MARK_SWITCHER) {
    std::memcpy(text, kAssignedShortName, 4);
  }
  // Never more than the field holds: the rest of the caller's bytes are blanks.
  for (int i = 0; i < n; ++i) buffer[i] = i < length ? text[i] : ' ';
}

void CPStore::GetComment(char* buffer, int n) const {
  if (!buffer || n <= 0) return;
  const int length = m_SecondField.GetLength();
  char text[NAME_EDIT_MAX_CELLS + 1] = {};
  if (length > 0) m_SecondField.GetText(text, length);
  // Scene comments go back from their displayed form to the stored one, within the n bytes the
  // caller offers. Other modes return the cells as they are, padded with blanks.
  if (IsSceneMode()) {
    DisplayToComment(reinterpret_cast<const uint8_t*>(text), length, reinterpret_cast<uint8_t*>(buffer), n);
    return;
  }
  for (int i = 0; i < n; ++i) buffer[i] = i < length ? text[i] : ' ';
}

void CPStore::SetTitle(const char* text, int n) {
  m_FirstField.SetText(text, n);
  ActivateField(0);
  UpdateState();
}

// Replaces the whole comment and makes the second field active, so typing continues there. The
// keyboard needs both the new mode and the new target, or its keys would still act on the first
// field.
void CPStore::SetComment(const uint8_t* comment, int n) {
  uint8_t shown[STORE_COMMENT_CELLS];
  const int length = m_SecondField.GetLength();
  CommentToDisplay(comment, n, shown, length);
  m_SecondField.SetText(reinterpret_cast<const char*>(shown), length);
  m_FirstField.ShowCursor(false);
  m_nActiveField = 1;
  m_Keyboard.SetMode(KeyboardModeOf(1));
  m_Keyboard.SetTarget(&m_SecondField);
  UpdateState();
}

// Both arrays must have room for STORE_LIBRARIES entries. They are given their starting values in
// SCENE STORE mode, so the result has meaning there.
void CPStore::GetLibraryLinks(uint8_t numbers[STORE_LIBRARIES], uint8_t storeFlags[STORE_LIBRARIES]) const {
  for (int l = 0; l < STORE_LIBRARIES; ++l) {
    numbers[l] = m_abyNumbers[static_cast<size_t>(l)];
    storeFlags[l] = m_abyStoreFlags[static_cast<size_t>(l)];
  }
}

// Joins the reference text, the name without trailing blanks and the extension. With "DIR/" and
// "SONG    " the result is "DIR/SONG.VX4"; no separator is added, so the reference text must bring
// its own.
std::string CPStore::FilePath() const {
  char name[NAME_EDIT_MAX_CELLS + 1] = {};
  GetTitle(name, Row().firstLength);
  int length = Row().firstLength;
  while (length > 0 && name[length - 1] == ' ') --length;
  return m_strReference + std::string(name, static_cast<size_t>(length)) + ".VX4";
}

// ---- Editing ---------------------------------------------------------------------------------

void CPStore::ActivateField(int field) {
  // A request for a field this mode doesn't have is ignored, so Tab, clicks and copies can't point
  // the keyboard at a control that was never created.
  if (field == 1 && Row().secondLength == 0) return;
  if (field == 0 && Row().firstLength == 0) return;
  m_nActiveField = field;
  CCNameEdit& other = field == 0 ? m_SecondField : m_FirstField;
  if (other.IsCreated()) other.ShowCursor(false);
  // In the names modes both fields keep the keyboard mode chosen in OnCreate; only the target
  // changes.
  if (m_nMode == STORE_MODE_FILE || IsSceneMode()) m_Keyboard.SetMode(KeyboardModeOf(field));
  m_Keyboard.SetTarget(&Active());
}

void CPStore::OnNameFieldClicked(ui::UINT id) {
  if (id == STORE_FIRST_FIELD_ID) ActivateField(0);
  if (id == STORE_SECOND_FIELD_ID) ActivateField(1);
  UpdateState();
}

// Copies the first four cells of one name into the other and blanks the rest of the target. The
// target then becomes the active field, ready for further typing.
void CPStore::CopyName(bool toLong) {
  char shortName[NAME_EDIT_MAX_CELLS + 1] = {};
  char longName[NAME_EDIT_MAX_CELLS + 1] = {};
  m_FirstField.GetText(shortName, m_FirstField.GetLength());
  m_SecondField.GetText(longName, m_SecondField.GetLength());
  CCNameEdit& target = toLong ? m_SecondField : m_FirstField;
  char text[NAME_EDIT_MAX_CELLS + 1];
  const int length = target.GetLength();
  std::fill(text, text + length, ' ');
  std::memcpy(text, toLong ? shortName : longName, static_cast<size_t>(std::min(4, length)));
  target.SetText(text, length);
  ActivateField(toLong ? 1 : 0);
  int last = length;
  while (last > 0 && text[last - 1] == ' ') --last;
  // The cursor goes just behind the last non-blank cell but stays inside the field. "KICK" copied
  // to a 12-cell name puts it at 4; copied to a 4-cell name it is held at 3.
  target.SetCursor(std::min(last, length - 1));
  target.ShowCursor(true);
}

// Library entries marked as following the title are shown under the scene's name, so their rows
// are rewritten while the user types. Other rows keep their own titles.
void CPStore::RefreshNewTitles() {
  if (m_nMode != STORE_MODE_SCENE) return;
  char title[STORE_TITLE_SIZE + 1] = {};
  GetTitle(title, STORE_TITLE_SIZE);
  for (int l = 0; l < STORE_LIBRARIES; ++l) {
    if (!m_abFollowsTitle[static_cast<size_t>(l)]) continue;
    std::memcpy(m_aszTitles[static_cast<size_t>(l)].data(), title, STORE_TITLE_SIZE);
    m_aRows[static_cast<size_t>(l)].storeTitle.SetText(m_aszTitles[static_cast<size_t>(l)].data());
  }
}

// Brings buttons and warning in line with the current texts. It must run after any change to a
// field, and the IsCreated tests let it run for modes that lack some of the controls.
void CPStore::UpdateState() {
  const StoreModeRecord& row = Row();
  // A mode without a first field counts as titled, since there is nothing to fill in.
  const bool titled = row.firstLength == 0 || !m_FirstField.IsBlank();
  if (row.titleRequired && m_Ok.IsCreated()) m_Ok.SetEnable(titled);
  if (m_nMode == STORE_MODE_SCENE && m_AutoStore.IsCreated()) {
    // AUTO STORE needs a title and also m_byDataFull at 0, a condition OK does not have.
    m_AutoStore.SetEnable(titled && m_byDataFull == 0);
    RefreshNewTitles();
  }
  if (!IsSceneMode() || !m_SecondField.IsCreated()) return;
  char text[NAME_EDIT_MAX_CELLS + 1] = {};
  m_SecondField.GetText(text, m_SecondField.GetLength());
  int firstMarker = -1;
  // The limit is on stored bytes, not on visible cells, so the field's text is counted in its
  // stored form.
  const int bytes = CountCommentBytes(reinterpret_cast<const uint8_t*>(text), m_SecondField.GetLength(), &firstMarker);
  const bool over = bytes > STORE_COMMENT_BYTES;
  m_LengthOver.Show(over);
  // An overlong comment blocks MIDI EVENT when it has no marker or its first marker lies beyond
  // STORE_COMMENT_BYTES. With a marker within the limit the button stays enabled, so existing
  // events can still be opened.
  if (m_MidiEvent.IsCreated()) m_MidiEvent.SetEnable(!(over && (firstMarker < 0 || firstMarker > STORE_COMMENT_BYTES)));
}

// ---- Buttons ---------------------------------------------------------------------------------

void CPStore::OnControlClicked(ui::UINT id) {
  RestartIdle();
  CSystemData* sd = Store();
  // Without system data this is false, and scenes and libraries are stored with no question asked.
  const bool confirm = sd && sd->GetConsoleSetupBit(CS_RECALL_CONFIRM, CS_STORE_CONFIRM_BIT, 0);
  switch (id) {
    case STORE_OK_ID:
      // Saving a file always goes through Confirm, because the name has to be checked there.
      // Scenes and libraries ask only if the preference is set, and the remaining modes close at
      // once.
      if (m_nMode == STORE_MODE_FILE || ((m_nMode == STORE_MODE_SCENE || m_nMode == STORE_MODE_LIBRARY) && confirm)) {
        Confirm();
        return;
      }
      EndPopup(STORE_RESULT_OK);
      return;
    case STORE_AUTO_ID:
      if (m_nMode != STORE_MODE_SCENE) return;
      if (confirm) {
        // Remembers which button was pressed, because the message's answer alone doesn't tell OK
        // from AUTO STORE.
        m_bAutoStore = true;
        Confirm();
        return;
      }
      EndPopup(STORE_RESULT_AUTO);
      return;
    case STORE_CANCEL_ID: EndPopup(STORE_RESULT_CANCEL); return;
    case STORE_NEW_ID:
    case STORE_OVERWRITE_ID:
      // The radio buttons follow the preference when its change comes back.
      if (sd) sd->SetCommonSetupBit(CM_DEFAULT_EDIT_LIBRARY, 0, id == STORE_OVERWRITE_ID ? 1 : 0);
      return;
    case STORE_MIDI_EVENT_ID: OpenMidiEvent(); return;
    case STORE_COPY_SHORT_ID: CopyName(false); break;
    case STORE_COPY_LONG_ID: CopyName(true); break;
    // Reached from the keyboard's own key or from Ctrl+V in PreTranslateMessage.
    case NAME_KEY_PASTE_ID: {
      char scratch[NAME_EDIT_MAX_CELLS + 1];
      Active().Paste(scratch, Active().GetLength());
      m_Keyboard.UpdateKeys();
      break;
    }
    // Cases that end the popup, open another or change a preference return directly; those that
    // edit text break out so that UpdateState runs.
    default: return;
  }
  UpdateState();
}

// Words the question for the mode and opens it. For a file it also checks the name, and turns the
// question into an error if the name is illegal or into an overwrite warning if the file exists.
void CPStore::Confirm() {
  CSystemData* sd = Store();
  char line[80];
  const char* title = Row().title;
  int width = 300;
  int style = MESSAGE_CANCEL_OK;
  const char* line2 = "Are you sure ?";
  if (m_nMode == STORE_MODE_SCENE) {
    // The last decimal digit is shown after the point: 47 reads "#04.7" and 123 reads "#12.3".
    std::snprintf(line, sizeof(line), "Will store Scene #%02d.%1d.", m_nNumber / 10, m_nNumber % 10);
  } else if (m_nMode == STORE_MODE_LIBRARY) {
    // The low seven bits select the function, and functions 0, 18 and 23 use three digits. Number
    // 7 reads "#007" there and "#07" elsewhere.
    const int function = sd ? (sd->GetConsoleSetupByte(CS_FUNCTION, 0) & 0x7F) : 0;
    const bool threeDigits = function == 0 || function == 18 || function == 23;
    std::snprintf(line, sizeof(line), threeDigits ? "Will store Library #%03d." : "Will store Library #%02d.", m_nNumber);
  } else {
    char name[NAME_EDIT_MAX_CELLS + 1] = {};
    GetTitle(name, Row().firstLength);
    int length = Row().firstLength;
    while (length > 0 && name[length - 1] == ' ') --length;
    if (!IsLegalFileName(name, length)) {
      // Tells OnPopupResult that the coming answer only acknowledges an error, so the popup must
      // stay open.
      m_bIllegalName = true;
      width = 400;
      style = MESSAGE_ERROR_OK;
      title = "FILE SAVE";
      std::snprintf(line, sizeof(line), "[ERROR] Illegal file name!");
      line2 = "";
    } else if (std::error_code ec; std::filesystem::exists(FilePath(), ec)) {
      // The test with an error code doesn't throw; if the path can't be examined it counts as
      // absent and the plain save question is used.
      width = 400;
      title = "FILE SAVE AS?";
      std::snprintf(line, sizeof(line), "This file already exists.");
      line2 = "Overwrite it ?";
    } else {
      title = "FILE SAVE";
      std::snprintf(line, sizeof(line), "Will save file.");
    }
  }
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, 150}, this, title, style, kIdleSeconds);
  if (!popup->IsCreated()) {
    // With no message there will be no answer, so both flags are cleared to keep them from
    // colouring a later one. This popup stays open.
    m_bIllegalName = false;
    m_bAutoStore = false;
    return;
  }
  popup->SetText(line, line2);
  popup->Run();
  // OnPopupResult ignores an answer while m_pConfirm is empty, so the message must be kept here
  // before its result is handled.
  m_pConfirm = std::move(popup);
  // The message has an idle time of its own; this popup's is started again when the answer
  // arrives.
  StopIdle();
}

void CPStore::OnPopupResult(int result) {
  // Both child popups answer with the same message, and this flag tells whose result it is.
  if (m_bMidiEventOpen) {
    MidiEventResult events;
    // The events must be read now, since OnMidiEventResult releases the popup that holds them.
    if (result == 1 && m_pMidiEvent) LibraryPopupSlot::Get().ReadMidiEvents(*m_pMidiEvent, events);
    OnMidiEventResult(result, result == 1 ? &events : nullptr);
    return;
  }
  if (!m_pConfirm) return;
  m_pConfirm.reset();
  RestartIdle();
  if (m_nMode == STORE_MODE_FILE && m_bIllegalName) {
    m_bIllegalName = false;
    // Blanks the rejected name and leaves the popup open for another try. The literal holds eight
    // blanks, so the file mode's firstLength must not exceed that.
    SetTitle("        ", Row().firstLength);
    return;
  }
  // A refusal, result 0, falls through to the end, where the flag is cleared and the popup closes
  // with 0.
  if (m_nMode == STORE_MODE_SCENE && m_bAutoStore && result != 0) {
    EndPopup(STORE_RESULT_AUTO);
    return;
  }
  m_bAutoStore = false;
  // The answer becomes this popup's own result, so refusing the question closes this popup too
  // instead of returning to the fields.
  EndPopup(result);
}

void CPStore::OpenMidiEvent() {
  if (!IsSceneMode()) return;
  uint8_t comment[STORE_COMMENT_CELLS];
  GetComment(reinterpret_cast<char*>(comment), STORE_COMMENT_CELLS);
  int cursor = m_SecondField.GetCursor();
  // A cursor outside the comment would be no valid place for the setup popup to start, so it
  // begins at cell 0.
  if (cursor < 0 || cursor >= STORE_COMMENT_CELLS) cursor = 0;
  m_pMidiEvent = LibraryPopupSlot::Get().OpenMidiEventSetup(this, m_nNumber, cursor, comment);
  // The flag is set only if a popup was really opened. Otherwise PreTranslateMessage would go on
  // ignoring the keyboard with no result to end it.
  m_bMidiEventOpen = m_pMidiEvent != nullptr;
}

void CPStore::OnMidiEventResult(int result, const MidiEventResult* events) {
  m_bMidiEventOpen = false;
  // Any result but 1 leaves the comment as it was.
  if (result == 1 && events) TakeMidiEvents(*events);
  m_pMidiEvent.reset();
}

// The comment built from the events replaces the old one entirely, and SetComment converts it for
// display.
void CPStore::TakeMidiEvents(const MidiEventResult& events) {
  uint8_t comment[STORE_COMMENT_BYTES];
  BuildEventComment(events, comment);
  SetComment(comment, STORE_COMMENT_BYTES);
}

// ---- Keys ------------------------------------------------------------------------------------

namespace {

// Targets that depend on the mode or on CANCEL being enabled.
constexpr ui::UINT kAutoOrKey = 1;          // AUTO STORE in SCENE STORE, else key 5937
// These small numbers share the target columns with real control ids, so no control in the table
// may have an id from 0 to 5.
constexpr ui::UINT kCancelIfEnabled = 2;
constexpr ui::UINT kMidiOrCopyLong = 3;     // MIDI EVENT in the scene modes, else copy-to-long
constexpr ui::UINT kMidiOrCopyShort = 4;
constexpr ui::UINT kCancelOrOk = 5;
constexpr ui::UINT kNone = 0;

// From, then the targets of Up, Down, Left and Right (0 none).
struct StoreFocusRow {
  ui::UINT from;
  ui::UINT up, down, left, right;
};
// The row with from 0 ends the search in OnKey and must stay last. Keyboard keys are listed only
// where a cursor key leads from the keyboard to a button.
constexpr std::array<StoreFocusRow, 21> kStoreFocusTable = {{
    {STORE_OK_ID, kAutoOrKey, kCancelIfEnabled, 5937, kNone},
    {STORE_CANCEL_ID, STORE_OK_ID, kNone, 5963, kNone},
    {STORE_AUTO_ID, STORE_NEW_ID, STORE_OK_ID, 5893, kNone},
    {STORE_NEW_ID, kNone, STORE_AUTO_ID, 5893, STORE_OVERWRITE_ID},
    {STORE_OVERWRITE_ID, kNone, STORE_AUTO_ID, STORE_NEW_ID, kNone},
    {STORE_MIDI_EVENT_ID, kNone, 5894, kNone, 5889},
    {STORE_COPY_SHORT_ID, kNone, 5894, kNone, STORE_COPY_LONG_ID},
    {STORE_COPY_LONG_ID, kNone, 5889, STORE_COPY_SHORT_ID, 5889},
    {5889, kMidiOrCopyLong, kNone, kNone, kNone},
    {5890, kMidiOrCopyLong, kNone, kNone, kNone},
    {5891, kMidiOrCopyLong, kNone, kNone, kNone},
    {5892, kMidiOrCopyLong, kNone, kNone, kNone},
    {5893, kMidiOrCopyLong, kNone, kNone, STORE_OK_ID},
    {5894, kMidiOrCopyShort, kNone, kNone, kNone},
    {5909, kNone, kNone, kNone, STORE_OK_ID},
    {5923, kNone, kNone, kNone, STORE_OK_ID},
    {5937, kNone, kNone, kNone, STORE_OK_ID},
    {5950, kNone, kNone, kNone, STORE_OK_ID},
    {5963, kNone, kNone, kNone, kCancelOrOk},
    {5965, kNone, kNone, kNone, kCancelOrOk},
    {0, kNone, kNone, kNone, kNone},
}};

// The range ends one id past NAME_KEY_MODE_ID.
bool IsKeyboardKey(ui::UINT id) { return id >= NAME_KEY_INS_ID && id <= NAME_KEY_MODE_ID + 1; }

}  // namespace

void CPStore::OnKey(int key, bool shift) {
  RestartIdle();
  // While a message is open it gets the keys, and this popup's focus must not move behind it.
  if (m_pConfirm) {
    m_pConfirm->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  const ui::UINT focus = GetSkinHost().GetFocusId();
  if (key == static_cast<int>(KEY_ESC) || (key == static_cast<int>(KEY_PAGE_DOWN) && focus == STORE_CANCEL_ID)) {
    m_Cancel.SetState(0, true);
    return;
  }
  // This relies on the order of the key codes. Whatever gets past here and is not Up, Down or Left
  // is treated as Right by the switch below.
  if (key > static_cast<int>(KEY_LEFT)) return;
  // The keyboard handles the key first, but the table is searched with the focus read before that
  // move. Right on key 5893 therefore still leads to OK.
  if (IsKeyboardKey(focus)) m_Keyboard.OnCursorKey(focus, key);
  const auto row = std::find_if(kStoreFocusTable.begin(), kStoreFocusTable.end(),
                                [focus](const StoreFocusRow& r) { return r.from == focus || r.from == 0; });
  if (row->from == 0) return;
  ui::UINT target = kNone;
  switch (key) {
    case static_cast<int>(KEY_UP): target = row->up; break;
    case static_cast<int>(KEY_DOWN): target = row->down; break;
    case static_cast<int>(KEY_LEFT): target = row->left; break;
    default: target = row->right; break;
  }
  // Resolves the placeholders for the present mode. Up from OK leads to AUTO STORE in SCENE STORE
  // and to key 5937 in the other modes; a disabled CANCEL is never chosen.
  switch (target) {
    case kAutoOrKey: target = m_nMode == STORE_MODE_SCENE ? STORE_AUTO_ID : 5937; break;
    case kCancelIfEnabled: target = m_Cancel.IsEnabled() ? STORE_CANCEL_ID : kNone; break;
    case kMidiOrCopyLong: target = IsSceneMode() ? STORE_MIDI_EVENT_ID : STORE_COPY_LONG_ID; break;
    case kMidiOrCopyShort: target = IsSceneMode() ? STORE_MIDI_EVENT_ID : STORE_COPY_SHORT_ID; break;
    case kCancelOrOk: target = m_Cancel.IsEnabled() ? STORE_CANCEL_ID : STORE_OK_ID; break;
    default: break;
  }
  if (target == kNone) return;
  // In a mode with hidden copy buttons, Up from key 5889 would land on one of them, so the focus
  // stays where it is.
  if ((target == STORE_COPY_SHORT_ID || target == STORE_COPY_LONG_ID) && !Row().copyButtons) return;
  FocusControl(target);
}

void CPStore::FocusControl(ui::UINT id) {
  GetSkinHost().SetFocusId(id);
  // Keys of the on-screen keyboard are drawn and focused by that control, so they must not reach
  // Button, which would take them for CANCEL.
  if (IsKeyboardKey(id)) {
    m_Keyboard.FocusKey(id);
    return;
  }
  CCButton& button = Button(id);
  if (button.IsCreated()) button.TakeFocus();
}

bool CPStore::PreTranslateMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM) {
  // While the MIDI event popup is open its typing must not end up in the fields here.
  if (m_bMidiEventOpen) return false;
  // Taken before the message is handled, so the press of Ctrl itself is still sent without the
  // flag.
  const ui::LPARAM ctrl = m_bCtrlDown ? NAME_KEY_CTRL_HELD : 0;
  bool swallowed = false;
  if (msg == ui::WM_CHAR) {
    ui::WPARAM code = wParam;
    if (m_nMode == STORE_MODE_FILE && m_nActiveField == 0) {
      // A character not allowed in a file name is swallowed, so it never reaches the field.
      // Letters are raised to capitals: 'b' is 98 - 97 + 65 = 66, 'B'.
      if (IsFileNameForbidden(static_cast<unsigned>(code))) return true;
      if (code >= 'a' && code <= 'z') code = code - 'a' + 'A';
    }
    m_Keyboard.SendMessage(WMU_NAME_KEY, code, ctrl);
    swallowed = true;
  } else if (msg == ui::WM_KEYDOWN) {
    if (wParam == ui::VK_CONTROL) m_bCtrlDown = true;
    if (wParam == ui::VK_INSERT) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_INSERT, ctrl);
    if (wParam == ui::VK_DELETE) m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_DELETE, ctrl);
    if (m_bCtrlDown && wParam == 'C') m_Keyboard.SendMessage(WMU_NAME_KEY, NAME_KEY_COPY, ctrl);
    // Ctrl+V takes the same path as the PASTE key and is refused when that key is disabled.
    if (m_bCtrlDown && wParam == 'V' && m_Keyboard.KeyEnabled(NAME_KEY_PASTE_ID)) OnControlClicked(NAME_KEY_PASTE_ID);
    if (wParam == ui::VK_TAB && Row().firstLength > 0 && Row().secondLength > 0) {
      // 1 minus the active field swaps 0 and 1.
      ActivateField(1 - m_nActiveField);
      swallowed = true;
    }
  } else if (msg == ui::WM_KEYUP) {
    if (wParam == ui::VK_CONTROL) m_bCtrlDown = false;
  } else {
    // Leaves before UpdateState, so painting, mouse and other traffic doesn't recount the comment
    // each time.
    return false;
  }
  UpdateState();
  return swallowed;
}

ui::LRESULT CPStore::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_COMMON_SETUP_BIT:
      // Bit 0 of this byte is the one the NEW and OVERWRITE buttons write, so their click takes
      // effect on screen through this message.
      if (m_nMode == STORE_MODE_SCENE && static_cast<int>(wParam) == CM_DEFAULT_EDIT_LIBRARY &&
          ChangeNamesBit(reinterpret_cast<const BitChangeInfo*>(lParam), 0))
        OnCommonSetupChanged();
      return 0;
    case WMU_AREA_COMMON_SETUP: {
      const int first = static_cast<int>(wParam);
      // A block change covers lParam bytes from first. Starting two bytes before the preference, a
      // length of 3 includes it and a length of 2 does not.
      if (m_nMode == STORE_MODE_SCENE && first <= CM_DEFAULT_EDIT_LIBRARY && first + static_cast<int>(lParam) > CM_DEFAULT_EDIT_LIBRARY)
        OnCommonSetupChanged();
      return 0;
    }
    case WMU_NAMEEDIT_CLICKED: OnNameFieldClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_NAMEKEY_CHANGED: RestartIdle(); UpdateState(); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(static_cast<int>(lParam));
      return 0;
    case WMU_KEY: OnKey(static_cast<int>(wParam), lParam == 1); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
