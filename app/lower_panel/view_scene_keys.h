#pragma once
// The soft keys, the fader-start watch and the scene memory as the main view holds them: this
// object answers what they ask of the view and takes the view's messages that concern them.
#include <memory>

#include "app/lower_panel/fader_start.h"
#include "app/lower_panel/scene_memory_view.h"
#include "app/lower_panel/user_keys_pane.h"
#include "platform/ui/window.h"

class CMarovinView;
struct ViewRequest;

class CViewSceneKeys : private UserKeysHost, private SceneMemoryHost {
 public:
  explicit CViewSceneKeys(CMarovinView& view);
  ~CViewSceneKeys() override;

  // Creates the keys (hidden until a key page of the lower panel is shown).
  void Create();
  // Lower-panel page -1 (message pane) or 0-3: the keys show on pages 1-3.
  void ShowLowerPage(int page);
  // Every data-change message: the keys follow them, a fader byte may start a transport.
  void OnAreaMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  // The requests of the data store these pieces answer; false for the others.
  bool OnViewRequest(const ViewRequest& request, ui::LRESULT& result);
  // The 10 ms panel tick, which runs only while the keys ask for it.
  void PanelTick();
  // Going offline ends a store the console never confirmed, and takes the faders' levels.
  void OnOffline();

  CUserKeysPane& Keys() { return *m_pKeys; }
  CFaderStart& FaderStart() { return *m_pFaderStart; }
  CSceneMemoryView& Scenes() { return m_Scenes; }

 private:
  // UserKeysHost
  void RecallSceneNumber(int scene) override;
  void MaskForSceneRecall() override;
  int FunctionUnderMenu() const override;
  bool PopupOpen() const override;
  bool FocusTempoKnob() override;
  void RunPanelTick(bool on) override;
  // SceneMemoryHost
  int CloseAllPopups() override;
  void SetWindowMask(int unmask, int reason) override;
  void OpenRecallConfirmation(int width, const char* line1, const char* line2) override;
  bool ScenePageShown() const override;
  void SendToScenePage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
  bool OpenStorePopup(int flag, int mode, int scene, const char* title, const char* comment) override;
  CPStore* StorePopup() const override;
  void DeleteStorePopup() override;
  bool OpenStoreChainWindow(int flag, int kind) override;
  void DeleteStoreChainWindow() override;

  CMarovinView& m_View;
  std::unique_ptr<CUserKeysPane> m_pKeys;
  std::unique_ptr<CFaderStart> m_pFaderStart;
  CSceneMemoryView m_Scenes;
};
