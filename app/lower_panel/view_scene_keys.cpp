/*
 * Links the lower panel's soft keys, the fader watch and the scene memory to the main view and the
 * data store. Messages and requests come in through OnAreaMessage and OnViewRequest and are passed
 * to the piece that handles them; the host overrides further down carry those pieces' wishes back
 * to the view. Create must run before keys or faders can react: until then the message and request
 * handlers return early. The store's preview state holds back the fader checks, and its DialogFlag
 * ties a requested scene store to the clean-up in OnOffline.
 */
#include "app/lower_panel/view_scene_keys.h"

#include "app/view/marovin_view.h"
#include "controls/base/message_popup.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/records/library_layout.h"
#include "platform/sys/program_messages.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/library/library_popup_hooks.h"
#include "screens/library/store_popup.h"
#include "screens/page/function_captions.h"
#include "screens/processing/processing_page.h"

namespace {

CSystemData* Store() { return CSystemData::Instance(); }

constexpr int kRecallPopupHeight = 150;
constexpr int MASK_SCENE_STEP = 2;

}  // namespace

// The scene memory receives this object as its host while construction is still under way, and the
// key pane stays null until Create.
CViewSceneKeys::CViewSceneKeys(CMarovinView& view) : m_View(view), m_Scenes(static_cast<SceneMemoryHost&>(*this)) {}
CViewSceneKeys::~CViewSceneKeys() = default;

void CViewSceneKeys::Create() {
  m_pKeys = std::make_unique<CUserKeysPane>(static_cast<UserKeysHost&>(*this));
  m_pKeys->Create(&m_View);
  m_pKeys->ShowWindow(ui::Show::Hide);
  // Built from the pane, so the pane must exist first. The header declares it after m_pKeys, so it
  // is also destroyed before the pane.
  m_pFaderStart = std::make_unique<CFaderStart>(*m_pKeys);
}

void CViewSceneKeys::ShowLowerPage(int page) {
  if (!m_pKeys) return;
  const bool keys = page >= USER_KEY_PAGE_FIRST && page <= USER_KEY_PAGE_LAST;
  // The page is chosen before the window is shown, so the pane appears with the right keys; a page
  // outside the range only hides it.
  if (keys) m_pKeys->ShowPage(page);
  m_pKeys->ShowWindow(keys ? ui::Show::Normal : ui::Show::Hide);
}

// For a scene message, wParam is the first address and lParam the count: 100 and 3 check 100, 101
// and 102, and a count of 0 checks nothing. The keys get the message first, even during a preview.
void CViewSceneKeys::OnAreaMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (!m_pKeys) return;
  m_pKeys->OnAreaMessage(msg, wParam, lParam);
  CSystemData* sd = Store();
  if (msg != WMU_AREA_SCENE || !sd || sd->IsPreviewOn()) return;
  const int first = static_cast<int>(wParam);
  for (int a = first; a < first + static_cast<int>(lParam); ++a) {
    // A negative index marks an address that is not watched.
    const int watch = CFaderStart::WatchIndexOf(a);
    if (watch >= 0) m_pFaderStart->CheckFaderStart(watch, sd->GetSceneByte(a));
  }
}

bool CViewSceneKeys::OnViewRequest(const ViewRequest& request, ui::LRESULT& result) {
  if (!m_pKeys) return false;
  CSystemData* sd = Store();
  // Requests without a value of their own answer 0. Before Create, result is left untouched.
  result = 0;
  switch (request.op) {
    case ViewOp::RefreshUserKeyStates: m_pKeys->RefreshInputDcaLeds(); return true;
    // The arguments go in swapped order, b before a.
    case ViewOp::RefreshUserKeyLed: m_pKeys->RefreshLedState(request.b, request.a); return true;
    case ViewOp::UserKeyBank: result = m_pKeys->Page(); return true;
    case ViewOp::ApplyTapTempo: m_pKeys->OnTapInterval(request.a & TAP_INTERVAL_MASK); return true;
    case ViewOp::GetSceneLinkState: result = m_Scenes.GetLinkState(request.a, request.b); return true;
    case ViewOp::SnapshotFaderLevels: m_pFaderStart->SnapshotFaderLevels(); return true;
    case ViewOp::CheckFaderStarts:
    case ViewOp::RefreshSceneIndicators:
      // During a preview the rescan is skipped, yet the request still counts as handled.
      if (sd && !sd->IsPreviewOn()) m_pFaderStart->RescanFaderLevels();
      return true;
    case ViewOp::RecallScene: result = m_Scenes.RecallSceneNumber(request.a, request.b, request.c); return true;
    case ViewOp::ClearRecallField: m_Scenes.ClearRecallFlags(); return true;
    case ViewOp::StoreRequestedScene:
      // A store the console asked for while the simulation answers: libraries, then scene.
      if (sd) sd->DialogFlag = DLG_SCENE_WRITING;
      m_Scenes.StoreLinkedLibraries(true);
      m_Scenes.StoreCurrentScene(true);
      return true;
    case ViewOp::ClearOperationBusy: GetSkinHost().m_bOperationBusy = 0; return true;
    default: return false;
  }
}

void CViewSceneKeys::PanelTick() {
  if (m_pKeys) m_pKeys->TapLedTick();
}

// Only a pending scene write is reset; another dialog's flag stays as it is. The fader snapshot is
// taken in either case.
void CViewSceneKeys::OnOffline() {
  CSystemData* sd = Store();
  if (sd && sd->DialogFlag == DLG_SCENE_WRITING) {
    sd->DialogFlag = DLG_NONE;
    sd->m_bSceneBusy = 0;
  }
  if (m_pFaderStart) m_pFaderStart->SnapshotFaderLevels();
}

// ---- What the keys and the scene memory ask of the view ---------------------------------------

void CViewSceneKeys::RecallSceneNumber(int scene) { m_View.RecallSceneNumber(scene); }

void CViewSceneKeys::MaskForSceneRecall() { m_View.SetWindowMask(0, MASK_SCENE_STEP); }

// Gives the function that was open before the menu, or -1 when the menu is not the current
// function.
int CViewSceneKeys::FunctionUnderMenu() const {
  return m_View.FunctionNo() == FUNCTION_MENU ? m_View.PrevFunction() : -1;
}

bool CViewSceneKeys::PopupOpen() const { return m_View.PopupDepth() > 0; }

// The tempo knob of the rack page, when the rack page is on screen.
bool CViewSceneKeys::FocusTempoKnob() {
  // The cast yields null for another kind of page, so the answer is then false and no focus is
  // attempted.
  auto* page = dynamic_cast<CFEffectEdit*>(m_View.PageTab().GetCurrentPage());
  return page && FocusControl(*page, EFFECT_TEMPO_ID);
}

void CViewSceneKeys::RunPanelTick(bool on) { m_View.RunPanelTick(on); }

int CViewSceneKeys::CloseAllPopups() { return m_View.CloseAllPopups(); }

void CViewSceneKeys::SetWindowMask(int unmask, int reason) { m_View.SetWindowMask(unmask, reason); }

void CViewSceneKeys::OpenRecallConfirmation(int width, const char* line1, const char* line2) {
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, kRecallPopupHeight}, &m_View, "SCENE RECALL",
                                           MESSAGE_CANCEL_OK, POPUP_DEFAULT_IDLE_SECONDS);
  popup->SetText(line1, line2);
  // Ownership of the popup passes to the view, so it must not be used here after the move.
  m_View.OpenPopup(DLG_SCENE_RECALL, PopupSlot::Message, std::move(popup));
}

bool CViewSceneKeys::ScenePageShown() const {
  return m_View.FunctionNo() == FUNCTION_SCENE && m_View.PageTab().Current() == 0;
}

bool CViewSceneKeys::OpenStorePopup(int flag, int mode, int scene, const char* title, const char* comment) {
  auto popup = std::make_unique<CPStore>(&m_View, mode, scene, 0, title, comment, static_cast<int>(kTitleSize),
                                         static_cast<int>(kCommentSize));
  return m_View.OpenPopup(flag, PopupSlot::Store, std::move(popup));
}

// The cast is unchecked: it relies on the Store slot holding nothing but a CPStore, as
// OpenStorePopup puts there. An empty slot's null stays null.
CPStore* CViewSceneKeys::StorePopup() const { return static_cast<CPStore*>(m_View.Popup(PopupSlot::Store)); }

void CViewSceneKeys::DeleteStorePopup() { m_View.DeletePopup(PopupSlot::Store); }

bool CViewSceneKeys::OpenStoreChainWindow(int flag, int kind) {
  return m_View.OpenPopup(flag, PopupSlot::LibraryWindow, LibraryPopupSlot::Get().OpenStoreChainWindow(&m_View, kind), false);
}

void CViewSceneKeys::DeleteStoreChainWindow() { m_View.DeletePopup(PopupSlot::LibraryWindow); }

void CViewSceneKeys::SendToScenePage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // The message goes to whichever page is current, without a test that it is the scene page;
  // ScenePageShown answers that. With no page, it is dropped.
  if (ui::Window* page = m_View.PageTab().GetCurrentPage()) page->SendMessage(msg, wParam, lParam);
}
