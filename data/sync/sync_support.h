#pragma once
// Helpers shared by the connection, the reloads and the transfers.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "data/link/link_message.h"

class CSystemData;

// Source id of the transfer-area requests and writes.
constexpr int TRANSFER_SOURCE_ID = 15;
// The transfer area's scene recall word.
constexpr int TRANSFER_SCENE_RECALL_ADDRESS = 258;
// A reload start that counts as a read Scene.
constexpr int RELOAD_PREVIEW_SKIP_ADDRESS = 0x5001;
// Setup phases (lParam of WMU_SETUP_PHASE).
constexpr int SETUP_PHASE_SETUP_RELOAD = 1;
constexpr int SETUP_PHASE_STORED_SCENE = 2;
constexpr int SETUP_PHASE_DIRECTORY = 3;
constexpr int SETUP_PHASE_CHANNEL_RELOAD = 4;
constexpr int SETUP_PHASE_LIBRARY = 5;
constexpr int PROGRESS_DONE = 100;
constexpr int PROGRESS_CLOSE = 255;

// Link flags (CSystemData::m_byLinkFlags).
constexpr uint8_t LINK_FLAG_ENGINE = 0x01;
constexpr uint8_t LINK_FLAG_ENGINE_B = 0x02;
constexpr uint8_t LINK_FLAG_CONSOLE_ATTACHED = 0x04;

// Reports setup progress to the view through the console's echo (event 423).
void ReportSetupProgress(CSystemData& sd, int value);

enum class AreaRead { Ignored, NextRequested, Complete };
// One received write of an area read block by block: complete when the write of the expected
// area reaches its end; the next block is requested when it arrived at the expected address.
// Shared images (Scene, Patch, Unit, Name, Tracking) also match their second code.
AreaRead StepAreaRead(CSystemData& sd, AreaCode expected, AreaCode area, int address, int length);
// What StepAreaRead makes of the write, without requesting anything.
AreaRead ClassifyAreaRead(AreaCode expected, AreaCode area, int address, int length);
// Starts reading an area from 0 to its end, block by block.
void RequestWholeArea(CSystemData& sd, AreaCode area);
// The reload in progress reads `area` next: it becomes the area the reload's steps expect,
// and its first block is requested.
void StartReloadArea(CSystemData& sd, AreaCode area);

// The tap-delay sums of the effects of type 39 whose tap mode is on.
void RecomputeEffectTapSums(CSystemData& sd);

// The area code of the selected engine's Engine Setup on an engine link to engine B, else A.
AreaCode LinkedEngineSetupArea(const CSystemData& sd);
bool IsEngineLink(const CSystemData& sd);
bool IsEngineWithoutConsole(const CSystemData& sd);
// The progress scale of a connection's area transfer: 1 when it is only the first half (the
// scene directory and the libraries, or a file transfer, follow: a console link or an engine
// with a console attached), 0 for an engine alone.
int32_t SplitProgressOf(const CSystemData& sd);

// Online on an engine link with no console attached.
bool IsEngineOnly(const CSystemData& sd);

// The link message carried inside an event after a 16-bit origin word.
struct WrappedMessage {
  uint16_t origin;
  AreaCode area;
  uint8_t operation;
  int address;
  const uint8_t* data;
  int length;
};
// False when the event is too short for its header or for the inner count.
bool ParseWrappedMessage(const uint8_t* data, int length, WrappedMessage* out);

// The event-399 dialogue of a connection's upload.
void OnTransferControlEvent(CSystemData& sd, uint8_t value);
// The Scene progress counter of a reload between reloads (a reload that reads the Scene first
// counts from it).
int ReloadCounterAtRest(const CSystemData& sd);
// Reading the console's memory in preview mode: the first request.
void StartConsoleMemoryRead(CSystemData& sd);
// Unless the remote link resynchronises already: start its hold timer and mark everything.
void StartRemoteAfterConnect(CSystemData& sd);
// The kick of an upload (states 24 and 38).
void StartUpload(CSystemData& sd);
// Sends the unit configuration and the fixed part of the patch again from the images: Unit
// 4-19 (byte by byte when `byteWise`), Unit 20-99 and 100-147, Patch 4-147.
void SendUnitConfiguration(CSystemData& sd, bool byteWise);

template <size_t N>
bool OneOf(const int (&list)[N], int value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

inline int BigEndianWord(const uint8_t* data) { return data[0] << 8 | data[1]; }
