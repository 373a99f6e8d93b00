#pragma once
// The bulk transfer of a file-transfer connection: instead of synchronising area by area, the
// PC and the console exchange whole items over the transfer area in use. In an upload the PC
// sends its system areas, compares the console's scene and library lists with its own and
// sends what differs; in a download it fetches the console's sample names and answers the
// console's list requests, and stores the scenes and library items the console sends.
// Everything runs on the data-receive thread, one chunk in flight at a time.
#include <cstdint>

#include "data/link/link_message.h"

class CSystemData;

// Every transfer-area message while the connection is in states 39 or 40.
void OnTransferMessage(CSystemData& sd, AreaCode area, int operation, int address, const uint8_t* data, int length);
// The upload begins once the console has answered event 399 with step 0.
void StartSystemDataUpload(CSystemData& sd, AreaCode area);
// The download begins after the areas of the connection were read.
void StartSampleNameDownload(CSystemData& sd, AreaCode area);
// Compares the console's lists with the PC's data and starts sending what differs.
void BuildSceneTransferTable(CSystemData& sd);

// Transfer results (CSystemData::m_nTransferResult).
constexpr int32_t TRANSFER_COMPLETED = 9;
constexpr int32_t TRANSFER_LINK_ERROR = 10;
constexpr int32_t TRANSFER_ABORTED = 11;
// Disconnect causes (m_nTransferResult while a connection ends).
constexpr int32_t TRANSFER_CAUSE_TIMEOUT = 1;
constexpr int32_t TRANSFER_CAUSE_SETUP_CANCELLED = 2;
constexpr int32_t TRANSFER_CAUSE_PERMISSION = 3;
constexpr int32_t TRANSFER_CAUSE_CONSOLE_ATTACHED = 4;
constexpr int32_t TRANSFER_CAUSE_NO_CONSOLE = 5;
constexpr int32_t TRANSFER_CAUSE_OVERLOAD = 6;
constexpr int32_t TRANSFER_CAUSE_USER_CLOSED = 8;
