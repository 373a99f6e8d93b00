/*
 * Lists which bytes are reset in which mode, as data for the loop in ResetTransientState's
 * helpers. Each row names an image, a start address, a length, a mask of modes, an operation and
 * its value. The helpers pick the rows of one image and apply them in table order, so rows that
 * touch the same byte in the same mode depend on their position here.
 */
#include "data/sync/transient_reset_table.h"

namespace {
constexpr uint8_t kStartUp = ResetModes({0});
constexpr uint8_t kUploadStep = ResetModes({2, 4});
constexpr uint8_t kReloaded = ResetModes({5});
constexpr uint8_t kStartOrReload = ResetModes({0, 5});
constexpr uint8_t kFileTransfer = ResetModes({6});
// Leaves out mode 1 alone. No other mask contains it either, so the end of a transfer applies no
// row of this table.
constexpr uint8_t kAllButTransfer = ResetModes({0, 2, 3, 4, 5, 6});
using I = ResetImage;
using O = ResetOp;
}  // namespace

// The Engine Setup ranges differ by one byte on purpose of mode: start-up clears 202 to 229, an
// upload clears 202 to 228 and keeps 229, and a reload clears 229 alone. The range at 266 follows
// the same pattern with byte 293.
const TransientResetRow TransientResetTable[] = {
    // Both Engine Setups.
    {I::EngineSetups, 202, 28, kStartUp, O::Fill, 0},
    {I::EngineSetups, 266, 28, kStartUp, O::Fill, 0},
    {I::EngineSetups, 202, 27, kUploadStep, O::Fill, 0},
    {I::EngineSetups, 266, 27, kUploadStep, O::Fill, 0},
    {I::EngineSetups, 229, 1, kReloaded, O::Fill, 0},
    {I::EngineSetups, 293, 1, kReloaded, O::Fill, 0},
    {I::EngineSetups, 173, 1, kStartUp, O::Fill, 0},
    {I::EngineSetups, 175, 1, kStartUp, O::Fill, 0},
    {I::EngineSetups, 66, 2, kStartUp, O::Fill, 0},
    {I::EngineSetups, 174, 1, kStartUp, O::EngineNumber, 0},
    // Console Setup A.
    {I::ConsoleSetupA, 263, 1, kStartOrReload, O::Fill, 0},
    {I::ConsoleSetupA, 138, 1, kStartOrReload, O::Fill, 0},
    {I::ConsoleSetupA, 133, 1, kStartUp, O::ClearBits, 0x04},
    {I::ConsoleSetupA, 139, 1, kStartUp, O::ClearBits, 0x04},
    {I::ConsoleSetupA, 220, 1, kStartUp, O::ClearBits, 0x01},
    {I::ConsoleSetupA, 178, 1, kStartUp, O::ClearBits, 0x01},
    {I::ConsoleSetupA, 196, 1, kStartUp, O::ClearBits, 0x01},
    {I::ConsoleSetupA, 150, 1, kStartUp, O::Fill, 0},
    {I::ConsoleSetupA, 91, 1, kStartUp, O::Fill, 0},
    {I::ConsoleSetupA, 262, 1, kStartUp, O::Fill, 0},
    {I::ConsoleSetupA, 135, 1, kStartUp, O::ClearBits, 0x7F},
    {I::ConsoleSetupA, 33, 1, kStartUp, O::SetBits, 0x08},
    {I::ConsoleSetupA, 136, 1, kStartUp, O::Fill, 12},
    {I::ConsoleSetupA, 90, 1, kUploadStep, O::Fill, 0},
    {I::ConsoleSetupA, 178, 1, kUploadStep, O::ClearBits, 0x01},
    {I::ConsoleSetupA, 196, 1, kFileTransfer, O::ClearBits, 0x01},
    // Common Setup and Tracking.
    {I::CommonSetup, 34, 4, kAllButTransfer, O::Fill, 0xFF},
    {I::CommonSetup, 25, 1, kAllButTransfer, O::Fill, 0},
    {I::CommonSetup, 118, 2, kAllButTransfer, O::Fill, 0},
    {I::CommonSetup, 38, 2, kStartOrReload, O::Fill, 0},
    {I::Tracking, 0, 1, kStartUp, O::Fill, 0},
    // PC-side state bytes.
    {I::TcEvent, 0, 1, kAllButTransfer, O::Fill, 7},
    {I::Midi, 1, 1, kAllButTransfer, O::ClearBits, 0x80},
    {I::Meter, 2140, 1, kStartOrReload, O::Fill, 0},
};

const int TransientResetRowCount = sizeof TransientResetTable / sizeof TransientResetTable[0];
