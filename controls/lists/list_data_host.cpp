/*
 * Hands out the host that was set or, while none is set, one shared plain host.
 */
#include "controls/lists/list_data_host.h"

namespace {

ListDataHost& PlainHost() {
  static ListDataHost plain;
  return plain;
}

ListDataHost* gInstalled = nullptr;

}  // namespace

ListDataHost& GetListDataHost() { return gInstalled ? *gInstalled : PlainHost(); }

void SetListDataHost(ListDataHost* host) { gInstalled = host; }
