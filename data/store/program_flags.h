#pragma once
// Program-wide flags that the application, the view and the worker threads share with the
// data store. 32-bit values 0 or 1.
#include <atomic>
#include <cstdint>

// The application's start-allowed flag: cleared by the interface-library loader on a
// failure; the application then ends and the system-data object saves nothing at exit.
extern std::atomic<int32_t> gbStartAllowed;
// Set by the application when another copy of the program holds the single-instance lock:
// the system-data object then stays inert.
extern std::atomic<int32_t> gbAnotherCopyRunning;
// Set by the view when the program shuts down; the data-receive thread, the remote threads
// and the link-mode requests test it.
extern std::atomic<int32_t> gbProgramStop;
// Set by the view first thing at shut-down: the meter threads stop drawing and the meter
// requests stop collecting.
extern std::atomic<int32_t> gbProgramClosing;
