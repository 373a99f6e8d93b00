/*
 * Owns one zero-filled vector per image and hands out a DataStoreImages of raw pointers into them,
 * so code working through the view changes the very bytes a test reads from the vectors. The view
 * owns nothing: the struct has to outlive it, and no vector may be resized while it is in use.
 */
#pragma once
// Every image of a data store and its library memory block as plain buffers, for the data-file
// tests, the benchmarks and the fuzz targets.
#include <cstdint>
#include <vector>

#include "data/records/library_layout.h"
#include "files/backups/data_store_view.h"
#include "files/defaults/default_contents.h"

struct ImageBuffers {
  // The size goes in parentheses inside a constructor call, because a braced size would be read as
  // a list with one element.
  std::vector<uint8_t> scene = std::vector<uint8_t>(SCENE_IMAGE_SIZE);
  std::vector<uint8_t> patch = std::vector<uint8_t>(PATCH_IMAGE_SIZE);
  std::vector<uint8_t> unit = std::vector<uint8_t>(UNIT_IMAGE_SIZE);
  std::vector<uint8_t> name = std::vector<uint8_t>(NAME_IMAGE_SIZE);
  std::vector<uint8_t> meter = std::vector<uint8_t>(METER_IMAGE_SIZE);
  std::vector<uint8_t> common = std::vector<uint8_t>(COMMON_SETUP_IMAGE_SIZE);
  std::vector<uint8_t> console[2] = {std::vector<uint8_t>(CONSOLE_SETUP_IMAGE_SIZE), std::vector<uint8_t>(CONSOLE_SETUP_IMAGE_SIZE)};
  std::vector<uint8_t> engine[2] = {std::vector<uint8_t>(ENGINE_SETUP_IMAGE_SIZE), std::vector<uint8_t>(ENGINE_SETUP_IMAGE_SIZE)};
  std::vector<uint8_t> consoleStatus[2] = {std::vector<uint8_t>(CONSOLE_STATUS_IMAGE_SIZE), std::vector<uint8_t>(CONSOLE_STATUS_IMAGE_SIZE)};
  std::vector<uint8_t> engineStatus[2] = {std::vector<uint8_t>(ENGINE_STATUS_IMAGE_SIZE), std::vector<uint8_t>(ENGINE_STATUS_IMAGE_SIZE)};
  std::vector<uint8_t> tc = std::vector<uint8_t>(TC_EVENT_IMAGE_SIZE);
  std::vector<uint8_t> midi = std::vector<uint8_t>(MIDI_IMAGE_SIZE);
  std::vector<uint8_t> tracking = std::vector<uint8_t>(TRACKING_IMAGE_SIZE);
  std::vector<uint8_t> sampleLong = std::vector<uint8_t>(SAMPLE_LONG_NAMES_SIZE);
  std::vector<uint8_t> sampleShort = std::vector<uint8_t>(SAMPLE_SHORT_NAMES_SIZE);
  std::vector<uint8_t> lib = std::vector<uint8_t>(kLibraryMemorySize);
  // As large as lib, so a full copy of the block fits.
  std::vector<uint8_t> spare = std::vector<uint8_t>(kLibraryMemorySize);

  DataStoreImages View() {
    // Only pointers are set here, no lengths; a user of the view has to keep to the size constants
    // above. A view taken before the struct is copied still points into the original's buffers.
    DataStoreImages v;
    v.scene = scene.data(); v.patch = patch.data(); v.unit = unit.data(); v.name = name.data();
    v.meter = meter.data(); v.commonSetup = common.data();
    for (int i = 0; i < 2; ++i) {
      v.consoleSetup[i] = console[i].data(); v.engineSetup[i] = engine[i].data();
      v.consoleStatus[i] = consoleStatus[i].data(); v.engineStatus[i] = engineStatus[i].data();
    }
    v.tcEvent = tc.data(); v.midi = midi.data(); v.tracking = tracking.data();
    v.sampleLongNames = sampleLong.data(); v.sampleShortNames = sampleShort.data();
    v.libMemory = lib.data(); v.libMemorySpare = spare.data();
    return v;
  }
};
