#include "screens/scene/scene_group.h"

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/page/page_tab.h"

CFGroupScene::CFGroupScene(CCPageTab& strip)
    : m_Strip(strip),
      m_pMemory(std::make_unique<CFSceneMemory>()),
      m_pSelectiveRecall(std::make_unique<CFSelectiveRecall>()),
      m_pRecallSafe(std::make_unique<CFRecallSafe>()),
      m_pDirectRecall(std::make_unique<CFDirectRecall>()),
      m_pFadeTime(std::make_unique<CFFadeTime>()),
      m_pTrackingRecall(std::make_unique<CFTrackingRecall>()),
      m_pGlobalPaste(std::make_unique<CFGlobalPaste>()),
      m_pNotAvailable(std::make_unique<CNotAvailablePane>()) {
  // The global paste works on the PC's files only: it is offered while the simulation stands
  // in for the console, and only on the first console.
  const CSystemData* store = CSystemData::Instance();
  const bool pasteOffered = store && store->IsVirtualCmuActive() && store->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == 0;
  ui::Window* paste = pasteOffered ? static_cast<ui::Window*>(m_pGlobalPaste.get()) : m_pNotAvailable.get();
  AddFunctionPages(strip, FUNCTION_SCENE, {m_pMemory.get(), m_pSelectiveRecall.get(), m_pRecallSafe.get(), m_pFadeTime.get(),
                                          m_pDirectRecall.get(), m_pTrackingRecall.get(), paste});
  // A remembered page the function does not have opens the MEMORY page.
  if (store && store->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_SCENE, 0) >= SCENE_PAGE_COUNT)
    strip.SelectPage(SCENE_PAGE_MEMORY);
}

// The strip forgets the pages before they go, in tab order.
CFGroupScene::~CFGroupScene() {
  m_Strip.RemoveAllPages();
  m_pMemory.reset();
  m_pSelectiveRecall.reset();
  m_pRecallSafe.reset();
  m_pFadeTime.reset();
  m_pDirectRecall.reset();
  m_pTrackingRecall.reset();
  m_pGlobalPaste.reset();
  m_pNotAvailable.reset();
}
