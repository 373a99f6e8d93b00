#pragma once
// The view's side of the scene memory: recall (with its confirmation, the console's event, or
// offline the scene file and its linked libraries loaded into the images, or handed to the
// simulation as a direct recall), the store into the images, the directory and the scene
// file, the put-back after a failed store, and the store undo.
#include <array>
#include <cstdint>
#include <string>

#include "data/link/link_message.h"
#include "data/maps/scene_map.h"
#include "platform/ui/window.h"

class CSystemData;
class CDataFiles;
class CPStore;

// What the scene memory needs of the main view.
class SceneMemoryHost {
 public:
  virtual ~SceneMemoryHost() = default;
  virtual int CloseAllPopups() = 0;
  virtual void SetWindowMask(int unmask, int reason) = 0;
  // The SCENE RECALL confirmation (two lines, `width` wide) under DialogFlag 7.
  virtual void OpenRecallConfirmation(int width, const char* line1, const char* line2) = 0;
  // Whether the SCENE MEMORY page (function 2, page 0) is shown, and a message to it.
  virtual bool ScenePageShown() const = 0;
  virtual void SendToScenePage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) = 0;
  // The store popup (mode 0 SCENE STORE, 1 SCENE TITLE EDIT) under DialogFlag `flag`; false
  // when it has no window (three popups are open) and the flag was cleared.
  virtual bool OpenStorePopup(int flag, int mode, int scene, const char* title, const char* comment) = 0;
  virtual CPStore* StorePopup() const = 0;
  virtual void DeleteStorePopup() = 0;
  // The library window of the store chain for kind 0 unit, 1 patch, 2 name under `flag`;
  // false when none opens (its owner not built, or three popups open).
  virtual bool OpenStoreChainWindow(int flag, int kind) = 0;
  virtual void DeleteStoreChainWindow() = 0;
};


class CSceneMemoryView {
 public:
  explicit CSceneMemoryView(SceneMemoryHost& host) : m_Host(host) {}

  // ---- Recall -------------------------------------------------------------------------------
  // kind 0: confirmed when Console Setup byte 188 bit 1 asks; `conflict` is the console's.
  void OnSceneRecall(int kind, int conflict);
  void OnSceneRecallResult(int result);
  void OfflineSceneRecall();
  // The direct recall into the simulation: 0 accepted, -1 refused (flag set, no scene).
  int RecallSceneNumber(int engine, int scene, int flag);
  void ClearRecallFlags() { m_wDirectRecallFlags = 0; }
  // 0 linked and valid, 1 no link, 2 linked to an empty or unusable entry.
  int GetLinkState(int scene, int kind) const;

  // ---- Store --------------------------------------------------------------------------------
  void OnSceneStore(int mode);
  // The results of the store popup and of the library windows of its chain (DialogFlag 8, 12,
  // 11, 13), and of SCENE TITLE EDIT (DialogFlag 9).
  void OnStoreResult(int result);
  void OnStoreTitleResult(int result);
  void StoreCurrentScene(bool titleFromBuffer);
  void StoreLinkedLibraries(bool fromConsole);
  void OnStoreUndo();
  static std::string FormatTimeStamp(int month, int day, int year, int hour, int minute, int second);

  int RecallScene() const { return m_nRecallScene; }
  uint16_t DirectRecallFlags() const { return m_wDirectRecallFlags; }

 private:
  bool Virtual() const;
  bool Simulated() const;
  void DoSceneRecall();
  void RequestConsoleRecall();
  bool LoadRecallScene();
  void RecallSceneIntoImages();
  void RecallSceneIntoSimulation();
  void MarkRemoteAfterRecall();
  void OpenNextLibraryWindow();
  void CancelSceneStore();
  void FinishSceneStore();
  void RestoreAfterStoreFailure(int code);
  void FinishStoreUndo(int code);
  const uint8_t* LibraryRecord(int kind, int link) const;

  SceneMemoryHost& m_Host;
  uint16_t m_nRecallScene = 0;
  uint16_t m_nStoreScene = 0;
  uint8_t m_nRecallMode = 0;
  std::array<uint8_t, SCENE_IMAGE_SIZE> m_RecallBuffer{};
  // The scene image a store writes to its file, taken under the image lock.
  std::array<uint8_t, SCENE_IMAGE_SIZE> m_StoreBuffer{};
  const uint8_t* m_pRecallUnitRec = nullptr;
  const uint8_t* m_pRecallPatchRec = nullptr;
  const uint8_t* m_pRecallNameRec = nullptr;
  uint16_t m_wDirectRecallFlags = 0;
  std::array<uint8_t, 88> m_SavedEntry{};
  bool m_bMidiBracketOpen = false;
};
