#pragma once
// Whether an engine can be reached and runs, as the top bar and the clock supervision judge it.
class CSystemData;

// Online, linked straight to an engine that has no console attached.
bool IsEngineOnlyLink(const CSystemData& sd);
// Online, not cut off behind the console's line to it (through a console link), and running
// (Engine Status byte 78 = 1). engine -1: the selected engine; engine B and the consoles are
// never reachable alone in engine-only operation.
bool IsEngineAvailable(const CSystemData& sd, int engine);
