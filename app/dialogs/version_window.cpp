// The "VERSION CHECK" popup: a grid of name, version and mark labels per component, built
// fresh at every opening and filled from the last check.
#include <cstdio>

#include "app/dialogs/version_check.h"
#include "controls/base/control_messages.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"

namespace {

constexpr const char* kTitle = "VERSION CHECK";
constexpr ui::Rect kClientRect{0, 0, 720, 456};
// WindowProc subtracts this id from the clicked control's id to get the popup's result, so OK ends
// the popup with 1361 - 1361 = 0.
constexpr ui::UINT kOkId = 1361;

constexpr ui::Rect kMessageRect{88, 53, 538, 69};
constexpr ui::Rect kOkRect{630, 48, 710, 73};
constexpr ui::Rect kProgramLineRect{28, 84, 388, 104};
constexpr int kMessageFont = 9, kProgramLineFont = 15, kHeaderFont = 11;
constexpr int kEmphasisedFont = 9, kEmphasisedMarkFont = 11;
constexpr int kBoardFont = 0, kBoardMarkFont = 2;
constexpr ui::COLORREF kMessageBack = 0x425A39;
constexpr ui::COLORREF kProgramLineBack = 0x848484;

// A row runs from x - 1 to x + 159, so the console column ends at 187, short of the engine
// column's 198. Widening a row means moving the columns to its right.
constexpr int kConsoleX = 28, kEngineX = 198, kInputX = 378, kOutputX = 548;
constexpr int kAppHeaderY = 108, kAppRowY = 123, kConsoleHeaderY = 158, kConsoleSummaryY = 173, kConsoleBoardY = 197;
constexpr int kBoardStep = 14, kUnitStep = 15, kEngineSummaryOffset = 15, kEngineBoardOffset = 39;
// Block A must end above block B. Its ninth board row starts at 108 + 39 + 14 * 8 = 259 and its
// tenth input row at 108 + 15 * 10 = 258, and both end at 273, before 288. Block B's inputs end at
// 453, just inside the 456 high client area.
constexpr int kEngineY[2] = {108, 288};
constexpr const char* kEngineHeaders[2] = {"ENGINE A", "ENGINE B"};

ui::Rect HeaderRect(int x, int y) { return {x, y, x + 159, y + 14}; }

}  // namespace

// The labels are created in the order name, version, mark, and MarkLabelOf depends on the mark
// following its version among the children. The row keeps the cell's address rather than a copy.
// That address is the key by which VersionLabelOf finds the row again, so it has to be the member
// cell itself.
void CPVersion::CreateRow(RowLabels& row, int x, int y, const char* name, bool emphasised, const VersionCell* cell) {
  // The rectangle is one pixel taller than the row step: 16 against kUnitStep 15 for an emphasised
  // row, 15 against kBoardStep 14 for a board. Neighbouring rows therefore share a border line
  // instead of drawing two.
  const int bottom = emphasised ? y + 15 : y + 14;
  row.cell = cell;
  row.name.Create(name, {x - 1, y - 1, x + 58, bottom}, this, CONTROL_ID_NONE);
  row.version.Create("", {x + 57, y - 1, x + 124, bottom}, this, CONTROL_ID_NONE)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  row.mark.Create("", {x + 124, y - 1, x + 159, bottom}, this, CONTROL_ID_NONE)->SetBackColour(ui::kBlack)->SetStaticEdge(true);
  // The mark is left out because it has its own black back and edge, and a font one table entry
  // larger in role than the text beside it.
  for (CCLabel* label : {&row.name, &row.version}) {
    label->SetFont(emphasised ? kEmphasisedFont : kBoardFont)
        ->SetBackColour(emphasised ? VERSION_EMPHASISED_BACK : VERSION_BOARD_BACK)
        ->SetFrame(true);
    if (!emphasised) label->SetTextColour(VERSION_BOARD_TEXT);
  }
  row.mark.SetFont(emphasised ? kEmphasisedMarkFont : kBoardMarkFont);
}

// Builds the labels for the console and for both engines whatever was checked; Refresh decides
// afterwards which of them are visible. A failure of the base class is passed on as -1 before any
// control is made.
int CPVersion::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_Message.Create("", kMessageRect, this, CONTROL_ID_NONE)
      ->SetFont(kMessageFont)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetBackColour(kMessageBack);
  m_Ok.Create("OK", ui::WS_VISIBLE, kOkRect, this, kOkId, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_ProgramLine.Create(m_strProgramLine.c_str(), kProgramLineRect, this, CONTROL_ID_NONE)
      ->SetFont(kProgramLineFont)
      ->SetBackColour(kProgramLineBack)
      ->SetModalFrame(true);
  auto header = [this](CCLabel& label, const char* text, int x, int y) {
    label.Create(text, HeaderRect(x, y), this, CONTROL_ID_NONE)->SetFont(kHeaderFont)->SetBackColour(ui::kBlack)->SetStaticEdge(true);
  };
  header(m_AppHeader, "CONSOLE(DISPLAY)", kConsoleX, kAppHeaderY);
  CreateRow(m_AppRow, kConsoleX, kAppRowY, "HR6NAPP", true, &m_AppCell);
  // This text stays on screen when the version record was not loaded, because Refresh then returns
  // before it applies any cell. After a successful load on a console link, ApplyCell overwrites
  // it.
  m_AppRow.version.SetText(m_Record.FieldText(VersionKey::ConsoleAppText).c_str());
  header(m_ConsoleHeader, "CONSOLE", kConsoleX, kConsoleHeaderY);
  CreateRow(m_ConsoleRow, kConsoleX, kConsoleSummaryY, "HR6N   ", true, &m_ConsoleSummary);
  static constexpr const char* kBoardNames[CONSOLE_BOARD_COUNT] = {"CMU     ", "C_TCU   ", "C_HIF   ", "PNL     ", "CNL     ",
                                                                    "PS      ", "IN01-12 ", "IN13-24 ", "IN25-36 ", "IN37-48 ",
                                                                    "INSEL   ", "MAS1    ", "MAS2    ", "OUTSEL  ", "METER   "};
  for (int i = 0; i < CONSOLE_BOARD_COUNT; ++i)
    CreateRow(m_aConsoleRows[static_cast<size_t>(i)], kConsoleX, kConsoleBoardY + kBoardStep * i, kBoardNames[i], false,
              &m_aConsoleBoards[static_cast<size_t>(i)]);
  static constexpr const char* kEngineBoardNames[ENGINE_BOARD_COUNT] = {"EMU     ", "UIF     ", "E_TCU   ", "E_HIF   ", "PDB     ",
                                                                         "GDB     ", "IDB1    ", "IDB2    ", "EDB     "};
  for (int e = 0; e < 2; ++e) {
    EngineLabels& labels = m_aEngineLabels[static_cast<size_t>(e)];
    EngineBlock& block = m_aEngines[static_cast<size_t>(e)];
    const int y = kEngineY[e];
    header(labels.header, kEngineHeaders[e], kEngineX, y);
    CreateRow(labels.summary, kEngineX, y + kEngineSummaryOffset, "KM5TB  ", true, &block.summary);
    for (int i = 0; i < ENGINE_BOARD_COUNT; ++i)
      CreateRow(labels.boards[static_cast<size_t>(i)], kEngineX, y + kEngineBoardOffset + kBoardStep * i, kEngineBoardNames[i],
                false, &block.boards[static_cast<size_t>(i)]);
    header(labels.inputHeader, "INPUT UNIT", kInputX, y);
    header(labels.outputHeader, "OUTPUT UNIT", kOutputX, y);
    char name[8];
    // Unit rows start one step below the header, so in block A unit 1 is at 108 + 15 = 123 and
    // unit 10 at 258. The numbers are provisional names that Refresh replaces for the engine that
    // was checked.
    for (int i = 0; i < INPUT_UNIT_COUNT; ++i) {
      std::snprintf(name, sizeof name, "%-2d", i + 1);
      CreateRow(labels.inputs[static_cast<size_t>(i)], kInputX, y + kUnitStep * (i + 1), name, true,
                &block.inputs[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < OUTPUT_UNIT_COUNT; ++i) {
      std::snprintf(name, sizeof name, "%-2d", i + 1);
      CreateRow(labels.outputs[static_cast<size_t>(i)], kOutputX, y + kUnitStep * (i + 1), name, true,
                &block.outputs[static_cast<size_t>(i)]);
    }
  }
  return 0;
}

// Restates every property a cell controls, so nothing from an earlier state of the labels shows
// through. Text beyond eight characters is cut, while shorter or empty text passes unchanged. The
// row's name is not touched.
void CPVersion::ApplyCell(RowLabels& row, const VersionCell& cell) {
  row.version.SetText(cell.text.substr(0, VERSION_TEXT_LENGTH).c_str())
      ->SetTextColour(cell.textColour)
      ->SetBackColour(cell.back)
      ->SetAlign(cell.centred ? TEXT_ALIGN_CENTRE : TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE)
      ->SetBlink(cell.blinking);
  row.mark.SetText(VersionMark(cell.code))->SetTextColour(VersionMarkColour(cell.code))->SetBackColour(ui::kBlack);
}

void CPVersion::ShowEngineBlock(int engine, bool visible) {
  EngineLabels& labels = m_aEngineLabels[static_cast<size_t>(engine)];
  for (CCLabel* label : {&labels.header, &labels.inputHeader, &labels.outputHeader}) label->Show(visible);
  auto rows = [visible](auto& array) {
    for (RowLabels& row : array)
      for (CCLabel* label : {&row.name, &row.version, &row.mark}) label->Show(visible);
  };
  for (CCLabel* label : {&labels.summary.name, &labels.summary.version, &labels.summary.mark}) label->Show(visible);
  rows(labels.boards);
  rows(labels.inputs);
  rows(labels.outputs);
}

// Copies the last check into labels that OnCreate has already made. Without a loaded record just
// the message and the blank application mark are set, and the rest keeps its initial look.
// Otherwise the link type selects either the console columns or the block of one engine, and the
// other part is hidden.
void CPVersion::Refresh() {
  m_Message.SetText(m_strMessage.c_str());
  if (!m_bLoaded) {
    m_AppRow.mark.SetText("");
    return;
  }
  m_AppRow.mark.SetText(VersionMark(VERSION_SAME));
  m_ProgramLine.SetText(m_strProgramLine.c_str());
  const bool console = !m_bEngineLink;
  for (CCLabel* label : {&m_AppHeader, &m_ConsoleHeader}) label->Show(console);
  for (RowLabels* row : {&m_AppRow, &m_ConsoleRow})
    for (CCLabel* label : {&row->name, &row->version, &row->mark}) label->Show(console);
  for (RowLabels& row : m_aConsoleRows)
    for (CCLabel* label : {&row.name, &row.version, &row.mark}) label->Show(console);
  if (console) {
    ApplyCell(m_AppRow, m_AppCell);
    ApplyCell(m_ConsoleRow, m_ConsoleSummary);
    for (size_t i = 0; i < m_aConsoleRows.size(); ++i) ApplyCell(m_aConsoleRows[i], m_aConsoleBoards[i]);
    ShowEngineBlock(0, false);
    ShowEngineBlock(1, false);
    return;
  }
  for (int e = 0; e < 2; ++e) {
    // With m_nCheckedEngine 0, block A is shown and filled while block B is hidden and its cells
    // are skipped.
    const bool checked = e == m_nCheckedEngine;
    ShowEngineBlock(e, checked);
    if (!checked) continue;
    EngineLabels& labels = m_aEngineLabels[static_cast<size_t>(e)];
    const EngineBlock& block = m_aEngines[static_cast<size_t>(e)];
    ApplyCell(labels.summary, block.summary);
    for (size_t i = 0; i < labels.boards.size(); ++i) ApplyCell(labels.boards[i], block.boards[i]);
    for (size_t i = 0; i < labels.inputs.size(); ++i) {
      labels.inputs[i].name.SetText(block.inputNames[i].c_str());
      ApplyCell(labels.inputs[i], block.inputs[i]);
    }
    for (size_t i = 0; i < labels.outputs.size(); ++i) {
      labels.outputs[i].name.SetText(block.outputNames[i].c_str());
      ApplyCell(labels.outputs[i], block.outputs[i]);
    }
  }
}

// Create has to succeed first, since Refresh writes to labels that exist only after OnCreate. When
// it fails, neither the dialog flag nor the focus is changed.
void CPVersion::Open() {
  if (!Create(kTitle, kClientRect, m_pOwnerView, POPUP_DEFAULT_IDLE_SECONDS)) return;
  Run();
  Refresh();
  if (CSystemData* sd = CSystemData::Instance()) sd->DialogFlag = DLG_VERSION_CHECK;
  GetSkinHost().SetFocusId(kOkId);
  m_Ok.TakeFocus();
}

// Matches by address, not by content: two cells with equal text are still different rows, and a
// copy of a cell finds nothing. The result is null for a cell that no row has been bound to.
CCLabel* CPVersion::VersionLabelOf(const VersionCell& cell) {
  auto find = [&cell](auto& rows) -> CCLabel* {
    for (RowLabels& row : rows)
      if (row.cell == &cell) return &row.version;
    return nullptr;
  };
  if (m_AppRow.cell == &cell) return &m_AppRow.version;
  if (m_ConsoleRow.cell == &cell) return &m_ConsoleRow.version;
  if (CCLabel* label = find(m_aConsoleRows)) return label;
  for (EngineLabels& labels : m_aEngineLabels) {
    if (labels.summary.cell == &cell) return &labels.summary.version;
    // The three searches all run before the loop tests their results. The order does not matter,
    // because a cell is bound to one row and at most one search succeeds.
    for (CCLabel* label : {find(labels.boards), find(labels.inputs), find(labels.outputs)})
      if (label) return label;
  }
  return nullptr;
}

CCLabel* CPVersion::MarkLabelOf(const VersionCell& cell) {
  CCLabel* version = VersionLabelOf(cell);
  if (!version) return nullptr;
  // The mark is created right after its version label.
  const auto& siblings = Children();
  // Writing the bound as i + 1 < size keeps the access to the next sibling in range and also copes
  // with an empty list, where size - 1 would wrap around.
  for (size_t i = 0; i + 1 < siblings.size(); ++i)
    if (siblings[i] == version) return dynamic_cast<CCLabel*>(siblings[i + 1]);
  return nullptr;
}

void CPVersion::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
}

// Returns 1 for the keys it acts on and 0 for the others. OK is the one button here, so left and
// right both simply give it the focus.
ui::LRESULT CPVersion::OnKey(ui::WPARAM key) {
  switch (key) {
    case KEY_RIGHT:
    case KEY_LEFT:
      m_Ok.TakeFocus();
      return 1;
    case KEY_PAGE_UP:
    case KEY_ESC:
      // Leaving by key goes through the OK button instead of calling EndPopup here; in this class
      // EndPopup is called from the WMU_CONTROL_CLICKED case alone.
      m_Ok.SetState(0, true);
      return 1;
    default: return 0;
  }
}

ui::LRESULT CPVersion::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Both ids are cast to int before the subtraction, so an id below kOkId would give a negative
    // result and not a huge unsigned one.
    case WMU_CONTROL_CLICKED: EndPopup(static_cast<int>(wParam) - static_cast<int>(kOkId)); return 0;
    case WMU_KEY: return OnKey(wParam);
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
