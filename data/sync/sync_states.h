/*
 * Gives the link code one shared set of numbers for a single state field, so that one value at a
 * time tells what the link is busy with. Each number must stay unique; the numbering has gaps, for
 * example between 12 and 23.
 */
#pragma once
// Values of CSystemData::m_nSyncState besides SYNC_IDLE (system_data.h).
#include <cstdint>

constexpr int32_t SYNC_OFFLINE = 0;
constexpr int32_t SYNC_ENGINE_MODE = 1;
constexpr int32_t SYNC_ENGINE_IDS = 2;
constexpr int32_t SYNC_ENGINE_NUMBER = 3;
constexpr int32_t SYNC_ENGINE_STATUS_A = 4;
constexpr int32_t SYNC_ENGINE_STATUS_B = 5;
constexpr int32_t SYNC_CONSOLE_STATUS_1 = 6;
constexpr int32_t SYNC_CONSOLE_STATUS_2 = 7;
constexpr int32_t SYNC_CONNECT_REQUESTED = 8;
constexpr int32_t SYNC_CONNECT_POPUP = 9;
constexpr int32_t SYNC_CONNECT_INFO = 10;
constexpr int32_t SYNC_DOWNLOAD_CHOSEN = 11;
constexpr int32_t SYNC_DOWNLOAD_FIRST = 12;
constexpr int32_t SYNC_DOWNLOAD_SCENE = 23;
constexpr int32_t SYNC_UPLOAD_CHOSEN = 24;
constexpr int32_t SYNC_UPLOAD_DIALOGUE = 37;
constexpr int32_t SYNC_FILE_UPLOAD_CHOSEN = 38;
// In this state EndFileTransfer sends the transfer's result out as an event; in other states it
// only closes the view's progress display.
constexpr int32_t SYNC_BULK_UPLOAD = 39;
// The bulk transfer's receiving and list-sending code reports progress only while this is the
// state.
constexpr int32_t SYNC_BULK_DOWNLOAD = 40;
constexpr int32_t SYNC_PATCH_ECHO = 43;
constexpr int32_t SYNC_UNIT_ECHO = 44;
constexpr int32_t SYNC_NAME_ECHO = 45;
constexpr int32_t SYNC_DIRECTORY_DOWNLOAD = 46;
constexpr int32_t SYNC_LIBRARY_DOWNLOAD = 47;
constexpr int32_t SYNC_STORED_SCENE = 52;
constexpr int32_t SYNC_RELOAD_SETUP = 53;
constexpr int32_t SYNC_DIRECTORY_UPDATE = 54;
constexpr int32_t SYNC_RELOAD_CHANNEL = 55;
constexpr int32_t SYNC_LIBRARY_UPDATE = 56;
constexpr int32_t SYNC_ENGINE_STATUS_READ = 57;
constexpr int32_t SYNC_ENGINE_SETUP_READ = 58;
constexpr int32_t SYNC_SCENE_RECALL = 59;
constexpr int32_t SYNC_RELOAD_SCENE = 60;
constexpr int32_t SYNC_RELOAD_BLOCK = 61;
constexpr int32_t SYNC_RELOAD_NAME = 62;
constexpr int32_t SYNC_RELOAD_COMMON = 63;
