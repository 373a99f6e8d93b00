#pragma once
// Everything the simulated console says leaves through here: a write is applied to the image
// it concerns, given the addressing bytes a console's answer carries, and handed to the
// interface library (offline its loop-back returns it through the PC's receive path).
#include <cstddef>
#include <cstdint>

#include "sim/virtual_cmu.h"

// Ids the callers of VirtualCmuSendEvent pass to ask for the defaults.
constexpr int CMU_EVENT_DEST_DEFAULT = -1;     // 31
constexpr int CMU_EVENT_SOURCE_DEFAULT = -1;   // the PC's own link id

// Applies the write, then answers it (wrapped as a remote-origin event while a remote change
// is applied and preview is off).
void VirtualCmuSendToPc(VirtualCmu& cmu, uint8_t* message, SimImage image);
// Answers without applying: for messages whose effect is already in the image.
void VirtualCmuForward(VirtualCmu& cmu, uint8_t* message);
void VirtualCmuApplyOnly(VirtualCmu& cmu, const uint8_t* message, SimImage image);
// Data writes and answers copy their bytes, bit writes set or clear bits, requests change
// nothing. Writes are clipped at the image's end.
void VirtualCmuApply(VirtualCmu& cmu, const uint8_t* message, SimImage image);
void VirtualCmuApplyData(VirtualCmu& cmu, const uint8_t* message, SimImage image);
void VirtualCmuApplyBits(VirtualCmu& cmu, const uint8_t* message, SimImage image);
// Keeps the bytes that the two Console Setup images share in step after a write to either.
void MirrorConsoleSetup(VirtualCmu& cmu, SimImage image);
// The same bytes between two Console Setup images of the caller's.
void CopyConsoleSetupMirrorRanges(const uint8_t* from, uint8_t* to);
// Chooses destination and source by the answer mode and sends.
void VirtualCmuTransmit(VirtualCmu& cmu, uint8_t* message);
// A scene range handler that only applies and answers.
void VirtualCmuAnswerOnly(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart);
// Writes to the Engine Setup of gbCmuEngine, applied and answered.
void VirtualCmuSetEngineSetupWord(VirtualCmu& cmu, uint16_t address, uint16_t word);
void VirtualCmuSetEngineSetupByte(VirtualCmu& cmu, uint16_t address, uint8_t value);
// Wraps a whole message into the remote-origin event.
void SendRemoteOriginEvent(VirtualCmu& cmu, const uint8_t* message);
// Sends data in messages of at most LINK_MAX_DATA bytes at rising addresses; applies nothing.
void VirtualCmuSendEvent(VirtualCmu& cmu, AreaCode area, uint16_t address, const uint8_t* data,
                         size_t length, uint8_t operation, int destination, int source);
// Builds the event reply of a reply kind in the send buffer and sends it; kinds built whole
// by the caller take `data` as the whole message.
void VirtualCmuBuildReply(VirtualCmu& cmu, uint16_t kind, uint8_t source, const uint8_t* data);

// Entry points for the remote link: the remote channel byte + 1 while a remote change is
// applied, 0 otherwise.
void SetRemoteOrigin(VirtualCmu& cmu, uint8_t origin);
uint8_t GetRemoteOrigin(VirtualCmu& cmu);

// Event that carries a write made on behalf of the remote link.
constexpr uint16_t EVENT_REMOTE_ORIGIN = 312;
