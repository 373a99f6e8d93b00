/*
 * Calls the five rebuild steps once each, with no condition between them.
 */
#include "data/io/io_refresh.h"

#include "data/io/channel_lists.h"
#include "data/io/port_lists.h"

void RebuildIoTables() {
  BuildChannelLists();
  BuildInputPortList();
  BuildOutputPortList();
  RecountInputPatchUse();
  RecountOutputPatchUse();
}
