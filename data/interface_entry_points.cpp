/*
 * Defines the one object that the program's interface entry points share.
 */
#include "data/interface_entry_points.h"

InterfaceEntryPoints gInterfaceEntryPoints;
