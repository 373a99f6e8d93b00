#pragma once
// Tracking recall in the simulated console: the tracking switches and offsets the PC writes,
// the offsets a fader move changes, and the offset operations of the scene recall. The
// simulation works on the PC's own Tracking image.
#include <cstdint>

#include "sim/virtual_cmu.h"

// The Tracking entry of the link senders: 0 handled, 1 passed on to the line (setup writes
// while preview is on online with a console).
int VirtualCmuReceiveTracking(VirtualCmu& cmu, const uint8_t* message);

// The fader handler's hook, after the fader write has been applied; `kind` is the fader
// row's channel kind.
void VirtualCmuTrackFaderMove(VirtualCmu& cmu, const uint8_t* message, int kind);

// Tracking channels 0-197: CH 0-95, ST IN channels 96-111, MIX 112-159, STEREO A and B
// 160-161, MATRIX 162-185, DCA 186-197.
constexpr int TRACKING_CHANNELS = 198;
constexpr int TRACKING_FIRST_MIX = 112;
constexpr int TRACKING_FIRST_MATRIX = 162;
constexpr uint16_t TRACKING_OFFSETS = 64;
constexpr uint16_t TRACKING_REFERENCES = 768;

// The recall side's offset operations (channel numbers as above unless said).
// With tracking off, clears the offset of every DCA whose bit is set in the record's mask
// (bytes 106-107).
void VirtualCmuClearDcaOffsets(VirtualCmu& cmu, const uint8_t* record);
// Tracking channel of an input (0-111), MIX or MATRIX: enable bits of the pair that differ
// are both cleared with their offsets; bits that agree, unless `keep`, average the two
// offsets. STEREO and DCA channels are left alone.
void VirtualCmuReconcilePairTracking(VirtualCmu& cmu, int input, bool keep);
void VirtualCmuAveragePairOffset(VirtualCmu& cmu, int input);
// A recalled fader of input 0-111 or output 0-71 (MIX, MATRIX): reference and offset follow
// it; returns the fader to store.
uint8_t VirtualCmuApplyInputTracking(VirtualCmu& cmu, int input, uint8_t fader, bool reverse);
uint8_t VirtualCmuApplyOutputTracking(VirtualCmu& cmu, int output, uint8_t fader, bool reverse);
// The same by tracking channel (0-197): inputs and buses as above, STEREO and DCA alone.
uint8_t VirtualCmuApplyChannelTracking(VirtualCmu& cmu, int channel, uint8_t fader, bool reverse);
