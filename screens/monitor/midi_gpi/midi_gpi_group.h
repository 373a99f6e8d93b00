#pragma once
// CFGroupMidiGpi: the MIDI/GPI/TC function (display function 3). The MIDI page serves the
// tabs MIDI PGM CHANGE and MIDI CTRL CHANGE, then come GPI, TC EVENT and FADER START; TC EVENT
// stands on the not-available page until its page is built.
#include <memory>

#include "screens/page/function_object.h"

class CCPageTab;
class CFMidi;
class CFGpi;
class CFFaderStart;
class CFTcEvent;

class CFGroupMidiGpi : public CFGroup {
 public:
  explicit CFGroupMidiGpi(CCPageTab& strip);
  ~CFGroupMidiGpi() override;

 private:
  CCPageTab& m_Strip;
  std::unique_ptr<CFMidi> m_pMidi;
  std::unique_ptr<CFGpi> m_pGpi;
  std::unique_ptr<CFTcEvent> m_pTcEvent;
  std::unique_ptr<CFFaderStart> m_pFaderStart;
};
