#pragma once
// The records the program itself supplies to every library: the blank record that marks an
// entry empty, the read-only presets below each library's first user entry, the ten
// built-in scenes of the scene directory and the ten built-in unit, patch and name entries.
#include <cstddef>
#include <cstdint>

#include "data/link/link_message.h"
#include "data/records/library_layout.h"

class CLibraryInit {
 public:
  CLibraryInit() = default;
  virtual ~CLibraryInit() = default;

  void BlankSceneEntry(uint8_t* record);
  // Slots 0..9 of the scene directory become the built-in scenes.
  void SetPresetSceneEntries(uint8_t* directory);
  void BlankLibraryIndexEntry(uint8_t* entry);
  void SetPresetIndexEntries(uint8_t* index);
  // kind 0 unit, 1 patch, any other name: the default record (preset 0).
  void BuildDefaultLibraryRecord(uint8_t* record, int kind);

  // The library's blank record into one entry.
  static void BlankEntry(BuiltInLibrary library, uint8_t* record);
  // The library's presets into entries 1..k (the channel libraries: "Initial Data" into 0).
  static void SetPresets(BuiltInLibrary library, uint8_t* firstEntry);
  // Entries below this number are built in.
  static size_t FirstUserEntry(BuiltInLibrary library);

  void BlankInputEqEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::InputEq, r); }
  void BlankOutputEqEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::OutputEq, r); }
  void BlankInputCompEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::InputComp, r); }
  void BlankOutputCompEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::OutputComp, r); }
  void BlankGateEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::Gate, r); }
  void BlankEffectEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::Effect, r); }
  void BlankGeqEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::Geq, r); }
  void BlankInputViewEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::InputView, r); }
  void BlankOutputViewEntry(uint8_t* r) { BlankEntry(BuiltInLibrary::OutputView, r); }
  void SetInputEqPresets(uint8_t* l) { SetPresets(BuiltInLibrary::InputEq, l); }
  void SetOutputEqPresets(uint8_t* l) { SetPresets(BuiltInLibrary::OutputEq, l); }
  void SetInputCompPresets(uint8_t* l) { SetPresets(BuiltInLibrary::InputComp, l); }
  void SetOutputCompPresets(uint8_t* l) { SetPresets(BuiltInLibrary::OutputComp, l); }
  void SetGatePresets(uint8_t* l) { SetPresets(BuiltInLibrary::Gate, l); }
  void SetEffectPresets(uint8_t* l) { SetPresets(BuiltInLibrary::Effect, l); }
  void SetGeqPresets(uint8_t* l) { SetPresets(BuiltInLibrary::Geq, l); }
  void SetInputViewPresets(uint8_t* l) { SetPresets(BuiltInLibrary::InputView, l); }
  void SetOutputViewPresets(uint8_t* l) { SetPresets(BuiltInLibrary::OutputView, l); }
};
