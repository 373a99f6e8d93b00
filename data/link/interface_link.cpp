#include "data/link/interface_link.h"

#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"

namespace {

class InterfaceLink : public LinkLineHooks {
 public:
  // Both MIDI lists are read once, for the device list here and for the remote link.
  void EnumDevices(CSystemData& sd) override {
    sd.EnumSerialPorts();
    sd.m_MidiDevicesAtStart = plat::MidiDeviceNames();
    sd.FillMidiOutList(sd.m_MidiDevicesAtStart.outputs);
  }
  bool LoadInterfaceLibrary(CSystemData& sd) override { return sd.LoadInterfaceLibrary() != 0; }
  bool OpenInterface(CSystemData& sd) override { return sd.OpenInterface() != 0; }
  void FreeInterfaceLibrary(CSystemData& sd) override { sd.FreeInterfaceLibrary(); }
};

}  // namespace

LinkLineHooks& ProgramInterfaceLink() {
  static InterfaceLink link;
  return link;
}
