#pragma once
// Word runs of the Patch image (two bytes per word): for each input, output
// and internal sink the port or source patched to it. The words from PATCH_INPUT_SOURCES to
// PATCH_OUTPUT_PORTS name input ports (sources, insert returns and the special words).
constexpr int PATCH_INPUT_SOURCES = 148;    // + 2 x input channel
constexpr int PATCH_INPUT_INSERTS = 372;    // insert returns of the inputs
constexpr int PATCH_OUTPUT_INSERTS = 596;   // insert returns of the outputs
constexpr int PATCH_SPECIAL_WORDS = 748;
constexpr int PATCH_ENGINE_WORD = 752;
constexpr int PATCH_SPECIAL_OUTPUTS = 756;
constexpr int PATCH_OUTPUT_PORTS = 764;     // sources of the 232 output ports
constexpr int PATCH_EFFECT_INPUTS = 1148;
constexpr int PATCH_GEQ_INPUTS = 1180;
constexpr int PATCH_END = 1228;
