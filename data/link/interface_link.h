#pragma once
// Wires the real devices, interface library and line into the data store's start-up and
// shut-down (LinkLineSlot): the device list from the machine's ports, the library the
// settings choose loaded from the program folder, the line opened and the data-receive
// thread started. The program's composition registers it before constructing CSystemData.
class LinkLineHooks;
LinkLineHooks& ProgramInterfaceLink();
