/*
 * Defines the shared flags; only the start-allowed flag begins set.
 */
#include "data/store/program_flags.h"

std::atomic<int32_t> gbStartAllowed{1};
std::atomic<int32_t> gbAnotherCopyRunning{0};
std::atomic<int32_t> gbProgramStop{0};
std::atomic<int32_t> gbProgramClosing{0};
