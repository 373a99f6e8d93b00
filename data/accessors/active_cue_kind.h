#pragma once
// The first active cue of this console, in the order the console's cue lamp ranks them.
enum ActiveCueKind : int {
  CUE_KIND_KEY_IN = 0,
  CUE_KIND_EFFECT = 1,
  CUE_KIND_SUB_IN = 2,
  CUE_KIND_INPUT = 3,
  CUE_KIND_DCA = 4,
  CUE_KIND_OUTPUT = 5,
  CUE_KIND_NONE = 6,
};

class CSystemData;

// Reads the cue block of the selected engine's setup that belongs to this console (the
// second block for console 2); with cascade on, the cascade byte adds the cues of the
// cascaded consoles.
int GetActiveCueKind(const CSystemData& store);
// The same on the live store; CUE_KIND_NONE without one.
int GetActiveCueKind();
