// The fuzz build of the range checks has no data store: the Unit image the Engine Setup
// check reads is empty.
#include "data/accessors/param_access.h"

namespace param {

int GetByte(AreaCode, int) { return 0; }

}  // namespace param
