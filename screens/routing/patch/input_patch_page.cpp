#include "screens/routing/patch/input_patch_page.h"

#include "controls/base/message_popup.h"
#include "data/accessors/patch_accessors.h"
#include "data/io/port_names.h"
#include "data/maps/patch_layout.h"
#include "screens/page/function_captions.h"
#include "screens/routing/patch/patch_page_refresh.h"

namespace {

constexpr int kCornerBitmap = 229;
constexpr int kPageScrollX = 705;
constexpr ui::Point kGridOrigin{161, 39};
constexpr int kGridColumns = 32;
constexpr ui::Rect kAutoSetupRect{277, 8, 369, 27};
constexpr ui::Rect kConfirmRect{0, 0, 300, 150};
constexpr int kConfirmIdleSeconds = 30;
// Port headers left of this column go up to AUTO SETUP, the others to PATCH LIBRARY.
constexpr int kAutoSetupColumns = 22;

// The fixed controls' moves: Up, Down, Right, Left, and Enter.
constexpr PatchKeyRow kKeyPlan[] = {
    {2768, {KEY_NOTHING, 2607, KEY_NOTHING, 2769}, KEY_PRESS},
    {2769, {KEY_NOTHING, 2584, 2768, 2576}, KEY_PRESS},
    {2770, {2607, 2771, KEY_NOTHING, KEY_CELL_ROW_LAST_COLUMN}, KEY_NOTHING},
    {2771, {KEY_CELL_LAST_ROW_COLUMN, KEY_NOTHING, 2770, 2719}, KEY_NOTHING},
};

}  // namespace

PatchPageMemory& InputPatchMemory() {
  static PatchPageMemory memory;
  return memory;
}

void ResetInputPatchMemory() { InputPatchMemory() = PatchPageMemory{}; }

CFInputPatch::CFInputPatch() : CFPatchPage(InputPatchMemory(), FUNCTION_INPUT_FIRST, kCornerBitmap, kPageScrollX) {}

CFInputPatch::~CFInputPatch() {
  m_pConfirm.reset();
  m_pLibrary.reset();
  Destroy();
}

void CFInputPatch::CreateGrids() {
  m_Grid.Create(kGridOrigin, this, kGridColumns, PATCH_PAGE_ROWS, 0);
  AddButton(m_AutoSetup, "AUTO SETUP", kAutoSetupRect, PATCH_AUTO_SETUP_ID);
}

void CFInputPatch::SetGridModes() { m_Grid.SetMode(0); }

std::span<const PatchKeyRow> CFInputPatch::KeyPlan() const { return kKeyPlan; }

int CFInputPatch::LeaveRight(size_t, bool) const { return PATCH_PAGE_SCROLL_ID; }

int CFInputPatch::LeaveLeft(size_t, bool header) const {
  return static_cast<int>(CHANNEL_COLUMN_FIRST_ID) + (header ? 0 : std::max(0, HighlightRow()));
}

int CFInputPatch::HeaderUp(size_t, int column) const {
  return column < kAutoSetupColumns ? PATCH_AUTO_SETUP_ID : PATCH_LIBRARY_ID;
}

bool CFInputPatch::FocusOwnControl(ui::UINT id) {
  if (id != PATCH_AUTO_SETUP_ID) return false;
  m_AutoSetup.TakeFocus();
  return true;
}

void CFInputPatch::OnUnitChange(int address, int length) {
  (void)length;
  if (IsUnitCardTypeAddress(address)) {
    m_Grid.SetMode(0);
    m_Grid.UpdatePortLabels();
    m_Grid.UpdateCells();
  } else if (IsInputUnitNameAddress(address)) {
    m_Grid.UpdatePortLabels();
  }
}

void CFInputPatch::OnPatchChange(int address, int length) {
  if (length >= PATCH_BLOCK_WRITE) {
    m_Grid.UpdatePortLabels();
    m_Grid.UpdateCells();
  } else if (address >= PATCH_INPUT_SOURCES && address < PATCH_INPUT_INSERTS) {
    m_Grid.UpdatePortLabels();
    m_Grid.UpdateChannelRow((address - PATCH_INPUT_SOURCES) / 2);
  } else if (address >= PATCH_INPUT_INSERTS && address < PATCH_OUTPUT_PORTS) {
    for (int c = 0; c < m_Grid.Columns(); ++c) m_Grid.UpdateRowLabel(c);
  }
}

int CFInputPatch::OnOwnButton(ui::UINT id) {
  if (id != PATCH_AUTO_SETUP_ID || m_pConfirm || m_bLibraryOpen) return 0;
  auto popup = std::make_unique<CPMessage>(kConfirmRect, this, "PATCH AUTO SETUP", MESSAGE_CANCEL_OK, kConfirmIdleSeconds);
  if (!popup->IsCreated()) return 0;
  popup->SetText("Start Auto Setup.", "Are you sure ?");
  popup->Run();
  m_pConfirm = std::move(popup);
  return 0;
}

bool CFInputPatch::OnOwnPopupResult(ui::LPARAM result) {
  if (!m_pConfirm) return false;
  if (result == 1) SetInputPatchFromList();
  m_pConfirm.reset();
  return true;
}
