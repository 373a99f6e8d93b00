#pragma once
// CFGroupMeter: the METER function (display function 6). It builds its four pages at once and
// stands them under the six tabs: the input page serves tabs 0 and 1, the output page tabs 2
// and 3. Deleting it takes the pages, and with them their meters, away.
#include <memory>

#include "screens/page/function_object.h"
#include "sections/meter/meter_group.h"

class CCPageTab;
class CFMeterInput;
class CFMeterOutput;
class CFMeterInputGr;
class CFMeterOutputGr;

class CFGroupMeter : public CFGroup {
 public:
  explicit CFGroupMeter(CCPageTab& strip);
  ~CFGroupMeter() override;

  CFMeterInput& Input() { return *m_pInput; }
  CFMeterOutput& Output() { return *m_pOutput; }
  CFMeterInputGr& InputGr() { return *m_pInputGr; }
  CFMeterOutputGr& OutputGr() { return *m_pOutputGr; }

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFMeterInput> m_pInput;
  std::unique_ptr<CFMeterOutput> m_pOutput;
  std::unique_ptr<CFMeterInputGr> m_pInputGr;
  std::unique_ptr<CFMeterOutputGr> m_pOutputGr;
};
