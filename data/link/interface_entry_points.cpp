/*
 * Defines the program-wide entry-point table, whose entries all start as null.
 */
#include "data/link/interface_entry_points.h"

InterfaceEntryPoints gInterfaceEntryPoints;
