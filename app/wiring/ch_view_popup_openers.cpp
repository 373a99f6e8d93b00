/*
 * Builds the window for a requested popup kind and gives its ownership to the caller, or returns
 * null when creation failed. The EQ and dynamics popups must pass the IsCreated check before Run
 * is called, while the library windows are returned without a Run. Kinds without a case here fall
 * through to the InChViewPopupHooks base class.
 */
#include "app/wiring/ch_view_popup_openers.h"

#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/eq/eq_parameter_hosts.h"
#include "screens/library/windows/input_channel_library.h"
#include "screens/library/windows/output_channel_library.h"

std::unique_ptr<ui::Window> ProgramChViewPopups::OpenInputPopup(ui::Window* owner, InChViewPopupKind kind, int channel) {
  switch (kind) {
    case IN_POPUP_EQ: {
      // A popup that could not be created (three open) opens nothing.
      auto popup = std::make_unique<CPInputEqParameter>(owner, channel);
      if (!popup->IsCreated()) return nullptr;
      popup->Run();
      return popup;
    }
    case IN_POPUP_GATE:
    case IN_POPUP_COMP: {
      // Gate and compressor share one popup class; this flag picks the title and the type
      // together, so the two must stay in step.
      const bool gate = kind == IN_POPUP_GATE;
      auto popup = std::make_unique<CPDynamicsParameter>(gate ? "INPUT GATE PARAMETER" : "INPUT COMP PARAMETER",
                                                         DYNA_POPUP_RECT, owner, gate ? DYNA_POPUP_GATE : DYNA_POPUP_COMP, 0);
      if (!popup->IsCreated()) return nullptr;
      // The constructor is not given the channel, so Refresh has to supply it before Run.
      popup->Refresh(channel);
      popup->Run();
      return popup;
    }
    case IN_POPUP_LIBRARY: {
      // The window shows itself; one that could not be created is none.
      auto window = std::make_unique<CPInputChannelLibrary>(owner, channel, 1);
      if (!window->IsCreated()) return nullptr;
      return window;
    }
    default: return InChViewPopupHooks::OpenInputPopup(owner, kind, channel);
  }
}

std::unique_ptr<ui::Window> ProgramChViewPopups::OpenOutputPopup(ui::Window* owner, OutChViewPopupKind kind, int channel) {
  switch (kind) {
    case OUT_POPUP_EQ: {
      auto popup = std::make_unique<CPOutputEqParameter>(owner, channel);
      // Returning null here also destroys the failed popup, as the unique_ptr still owns it.
      if (!popup->IsCreated()) return nullptr;
      popup->Run();
      return popup;
    }
    case OUT_POPUP_COMP: {
      // Same class and type as the input compressor; the title and the channel passed to Refresh
      // are what differ here.
      auto popup = std::make_unique<CPDynamicsParameter>("OUTPUT COMP PARAMETER", DYNA_POPUP_RECT, owner, DYNA_POPUP_COMP, 0);
      if (!popup->IsCreated()) return nullptr;
      popup->Refresh(channel);
      popup->Run();
      return popup;
    }
    case OUT_POPUP_LIBRARY: {
      auto window = std::make_unique<CPOutputChannelLibrary>(owner, channel, 1);
      if (!window->IsCreated()) return nullptr;
      return window;
    }
    default: return InChViewPopupHooks::OpenOutputPopup(owner, kind, channel);
  }
}
