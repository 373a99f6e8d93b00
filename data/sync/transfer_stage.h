#pragma once
// The working state of the transfers that bring whole items from the console: the scene
// directory collected during a download, the library file being received, the console's
// current memory read in preview mode and the stored scene read for the view, with the block
// counters that drive their progress reports.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/maps/scene_map.h"

constexpr int SCENE_STAGE_ENTRY_SIZE = 81;
constexpr const char* DOWNLOAD_FILE_NAME = "DOWNLOAD.TMP";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Scene, Patch, Unit and Name images in one block, in this order.
struct MemoryStage {
  std::vector<uint8_t> bytes;
  uint8_t* Scene() { return bytes.data(); }
  uint8_t* Patch();
  uint8_t* Unit();
  uint8_t* Name();
  void Ensure();
};

struct TransferStage {
  std::vector<uint8_t> sceneDirectory;   // SCENE_COUNT entries
  std::vector<bool> sceneStaged;         // entries received during this download
  std::unique_ptr<std::FILE, FileCloser> downloadFile;
  // Set when "DOWNLOAD.TMP" could not be created for the current item: its blocks are
  // received but nothing is loaded at its end.
  bool downloadFailed = false;
  MemoryStage consoleMemory;   // the console's current memory (preview mode)
  MemoryStage storedScene;     // a stored scene with its library entries
  int32_t blockCount = 0;      // blocks since the last progress report
  int32_t groupCount = 0;      // progress steps so far
  int32_t storedOffset = 0;    // next write offset of the stored-scene item
  int32_t reloadCounter = 0;   // progress counter of the Scene read of a reload
  uint8_t reloadArea = 0;      // area code a reload reads now

  void EnsureSceneDirectory();
  void ClearSceneDirectory();
};
