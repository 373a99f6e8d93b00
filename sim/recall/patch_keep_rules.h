#pragma once
// Which inputs keep AUTO GAIN ADJUSTMENT across a recall: only those whose attenuator the
// recall leaves as it was, kept by the recalled scene's SELECTIVE RECALL or by the engine's
// RECALL SAFE. Every other input's bit leaves the patch-keep mask.
#include "sim/virtual_cmu.h"

// `record` is the recalled scene with its selective-recall marks; `selectiveOn` whether its
// selective recall applies (switched on in it and not bypassed).
void VirtualCmuApplyRecallKeepRules(VirtualCmu& cmu, SimImage record, bool selectiveOn, SimImage engineSetup);
