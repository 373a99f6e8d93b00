#include "screens/scene/scene_group.h"

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/page/page_tab.h"

CFGroupScene::CFGroupScene(CCPageTab& strip)
    : m_Strip(strip),
      m_pMemory(std::make_unique<CFSceneMemory>()),
      m_pDirectRecall(std::make_unique<CFDirectRecall>()),
      m_pNotAvailable(std::make_unique<CNotAvailablePane>()) {
  ui::Window* none = m_pNotAvailable.get();
  AddFunctionPages(strip, FUNCTION_SCENE, {m_pMemory.get(), none, none, none, m_pDirectRecall.get(), none, none});
  // A remembered page the function does not have opens the MEMORY page.
  const CSystemData* sd = CSystemData::Instance();
  if (sd && sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_SCENE, 0) >= SCENE_PAGE_COUNT)
    strip.SelectPage(SCENE_PAGE_MEMORY);
}

// The strip forgets the pages before they go.
CFGroupScene::~CFGroupScene() { m_Strip.RemoveAllPages(); }
