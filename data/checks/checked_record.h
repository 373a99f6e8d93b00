#pragma once
// The kinds of block and record that the range checks repair in place, and their sizes.
#include <cstddef>

enum class CheckedRecord {
  None,
  SceneDirectory,
  InputEq,
  OutputEq,
  InputComp,
  OutputComp,
  Gate,
  Effect,
  Geq,
  InputChannel,
  OutputChannel,
  Unit,
  Patch,
  Name,
  CommonSetup,
  ConsoleSetup,
  EngineSetup,
  SceneSlow,
  SceneQuick,
  SceneNormal,
};
constexpr int kCheckedRecordCount = 20;

// The bytes a check of `kind` reads and writes; 0 for None. The three scene sections take
// the whole scene image.
size_t CheckedRecordSize(CheckedRecord kind);
