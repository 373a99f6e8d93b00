#pragma once
// CFGroupScene: the SCENE function (display function 2). Its pages under the tabs MEMORY,
// SELECTIVE RECALL, RECALL SAFE, FADE TIME, DIRECT RECALL, TRACKING RECALL and GLOBAL PASTE;
// until their pages are built the others stand on the not-available page.
#include <memory>

#include "screens/page/function_object.h"
#include "screens/page/not_available_pane.h"
#include "screens/scene/direct_recall.h"
#include "screens/scene/fade_time.h"
#include "screens/scene/global_paste_page.h"
#include "screens/scene/recall_safe.h"
#include "screens/scene/scene_memory.h"
#include "screens/scene/selective_recall.h"
#include "screens/scene/tracking_recall.h"

class CCPageTab;

constexpr int SCENE_PAGE_MEMORY = 0;
constexpr int SCENE_PAGE_SELECTIVE_RECALL = 1;
constexpr int SCENE_PAGE_RECALL_SAFE = 2;
constexpr int SCENE_PAGE_FADE_TIME = 3;
constexpr int SCENE_PAGE_DIRECT_RECALL = 4;
constexpr int SCENE_PAGE_TRACKING_RECALL = 5;
constexpr int SCENE_PAGE_GLOBAL_PASTE = 6;
constexpr int SCENE_PAGE_COUNT = 7;

class CFGroupScene : public CFGroup {
 public:
  explicit CFGroupScene(CCPageTab& strip);
  ~CFGroupScene() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFSceneMemory> m_pMemory;
  std::unique_ptr<CFSelectiveRecall> m_pSelectiveRecall;
  std::unique_ptr<CFRecallSafe> m_pRecallSafe;
  // Built in member order, which puts DIRECT RECALL before FADE TIME; the tabs have them the other way.
  std::unique_ptr<CFDirectRecall> m_pDirectRecall;
  std::unique_ptr<CFFadeTime> m_pFadeTime;
  std::unique_ptr<CFTrackingRecall> m_pTrackingRecall;
  std::unique_ptr<CFGlobalPaste> m_pGlobalPaste;
  std::unique_ptr<CNotAvailablePane> m_pNotAvailable;
};
