#pragma once
// CFGroupScene: the SCENE function (display function 2). Its pages under the tabs MEMORY,
// SELECTIVE RECALL, RECALL SAFE, FADE TIME, DIRECT RECALL, TRACKING RECALL and GLOBAL PASTE;
// until their pages are built the others stand on the not-available page.
#include <memory>

#include "screens/page/function_object.h"
#include "screens/page/not_available_pane.h"
#include "screens/scene/direct_recall.h"
#include "screens/scene/scene_memory.h"

class CCPageTab;

constexpr int SCENE_PAGE_MEMORY = 0;
constexpr int SCENE_PAGE_DIRECT_RECALL = 4;
constexpr int SCENE_PAGE_COUNT = 7;

class CFGroupScene : public CFGroup {
 public:
  explicit CFGroupScene(CCPageTab& strip);
  ~CFGroupScene() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFSceneMemory> m_pMemory;
  std::unique_ptr<CFDirectRecall> m_pDirectRecall;
  std::unique_ptr<CNotAvailablePane> m_pNotAvailable;
};
