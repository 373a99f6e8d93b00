#pragma once
// CFGroupUtility: the UTILITY function (display function 4). Its tabs PREFERENCE, USER DEFINE,
// LOAD / SAVE, PANEL ASSIGN, PAIR MODE and SECURITY; PANEL ASSIGN and SECURITY stand on the
// not-available page for good, LOAD / SAVE until its page is built.
#include <memory>

#include "screens/page/function_object.h"

class CCPageTab;
class CFPreference;
class CFUserDefine;
class CFPairMode;
class CNotAvailablePane;
class FUtilityFile;

constexpr int UTILITY_PAGE_PREFERENCE = 0;
constexpr int UTILITY_PAGE_USER_DEFINE = 1;
constexpr int UTILITY_PAGE_LOAD_SAVE = 2;
constexpr int UTILITY_PAGE_PANEL_ASSIGN = 3;
constexpr int UTILITY_PAGE_PAIR_MODE = 4;
constexpr int UTILITY_PAGE_SECURITY = 5;

class CFGroupUtility : public CFGroup {
 public:
  explicit CFGroupUtility(CCPageTab& strip);
  ~CFGroupUtility() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFPreference> m_pPreference;
  std::unique_ptr<CFUserDefine> m_pUserDefine;
  std::unique_ptr<FUtilityFile> m_pLoadSave;
  std::unique_ptr<CFPairMode> m_pPairMode;
  std::unique_ptr<CNotAvailablePane> m_pNotAvailable;
};
