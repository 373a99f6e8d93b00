#include "data/link/interface_link.h"

#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"

namespace {

class InterfaceLink : public LinkLineHooks {
 public:
  void EnumDevices(CSystemData& sd) override {
    sd.EnumSerialPorts();
    sd.EnumMidiOutDevices();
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
