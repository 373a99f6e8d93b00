/*
 * Holds the link time-outs, where each entry's id equals its index, and the address ranges, which
 * readers must scan up to the end entry.
 */
#include "data/sync/sync_tables.h"

const SyncTimeout SyncTimeoutTable[SYNC_TIMEOUT_COUNT] = {
    {0, 15000}, {1, 30000}, {2, 30000},  {3, 15000},   {4, 30000},   {5, 30000},
    {6, 2000},  {7, 2000},  {8, 120000}, {9, 120000}, {10, 120000}, {11, 120000},
};

const AddressSpan ConsoleSetupKeepRanges[] = {
    {34, 41},   {56, 89},   {91, 95},   {124, 124}, {132, 143},
    {186, 193}, {272, 335}, {406, 409}, {KEEP_RANGES_END, KEEP_RANGES_END},
};
