#pragma once
// The link time-outs and the Console Setup ranges a download first sends from the PC.
#include <cstdint>

constexpr int SYNC_TIMEOUT_COUNT = 12;

struct SyncTimeout {
  int32_t id;
  uint32_t milliseconds;
};
extern const SyncTimeout SyncTimeoutTable[SYNC_TIMEOUT_COUNT];

// Entries of SyncTimeoutTable by their user.
constexpr int TIMEOUT_RELOAD = 1;              // reloads, checksum error, setup answer
constexpr int TIMEOUT_LIBRARY = 2;             // library update
constexpr int TIMEOUT_STATUS_CONSOLE = 6;      // status phase, console link
constexpr int TIMEOUT_STATUS_ENGINE = 7;       // status phase (engine link), connect info and answer
constexpr int TIMEOUT_DOWNLOAD = 8;            // a normal download, a directory update
constexpr int TIMEOUT_UPLOAD_CONSOLE = 9;
constexpr int TIMEOUT_DOWNLOAD_ENGINE = 10;    // a download from an engine without console
constexpr int TIMEOUT_UPLOAD_ENGINE = 11;
constexpr uint32_t STORED_SCENE_TIMEOUT_MS = 120000;
// The console answers each request of a download at once: longer than this between two answers
// the download waited for, and an answer was lost (line noise), however many other frames
// arrive meanwhile. Far above the console's answer time (the status phase allows 2 s), so that
// a slow PC is not taken for a lost answer.
constexpr uint32_t DOWNLOAD_ANSWER_GAP_MS = 5000;

// Inclusive Console Setup A address ranges; the list ends with first = KEEP_RANGES_END.
struct AddressSpan {
  uint16_t first;
  uint16_t last;
};
constexpr uint16_t KEEP_RANGES_END = 0xFFFF;
extern const AddressSpan ConsoleSetupKeepRanges[];
