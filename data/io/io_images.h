/*
 * Gives the I/O code free functions over the CSystemData singleton. Each accessor asks for the
 * instance again on its call, so none holds a pointer between reads, and the byte and word reads
 * are masked to plain unsigned values that callers can shift and join. Code that writes takes the
 * pointer from Store and must test it for null.
 */
#pragma once
// The store's images as the I/O model reads them: each read is range-checked by the store
// and gives 0 when no store exists.
#include <cstdint>

#include "data/records/record_bytes.h"
#include "data/store/system_data.h"

namespace io {

inline CSystemData* Store() { return CSystemData::Instance(); }

inline int UnitByte(int address) {
  const CSystemData* sd = Store();
  // The mask turns a byte of 0xFF into 255 even if the getter's type is signed, so a comparison
  // with an id of 255 holds.
  return sd ? sd->GetUnitByte(address) & 0xFF : 0;
}
inline int PatchByte(int address) {
  const CSystemData* sd = Store();
  return sd ? sd->GetPatchByte(address) & 0xFF : 0;
}
inline int StatusByte(int address, int engine) {
  const CSystemData* sd = Store();
  return sd ? sd->GetEngineStatusByte(address, engine) & 0xFF : 0;
}
inline int StatusWord(int address, int engine) {
  const CSystemData* sd = Store();
  return sd ? sd->GetEngineStatusWord(address, engine) & 0xFFFF : 0;
}
inline int EngineSetupByte(int address, int engine) {
  const CSystemData* sd = Store();
  return sd ? sd->GetEngineSetupByte(address, engine) & 0xFF : 0;
}
inline int EngineSetupWord(int address, int engine) {
  const CSystemData* sd = Store();
  return sd ? sd->GetEngineSetupWord(address, engine) & 0xFFFF : 0;
}
inline int CommonByte(int address) {
  const CSystemData* sd = Store();
  return sd ? sd->GetCommonSetupByte(address) & 0xFF : 0;
}
inline int CommonWord(int address) {
  const CSystemData* sd = Store();
  return sd ? sd->GetCommonSetupWord(address) & 0xFFFF : 0;
}
inline int ConsoleSetupByte(int address) {
  const CSystemData* sd = Store();
  return sd ? sd->GetConsoleSetupByte(address, 0) & 0xFF : 0;
}
inline int SelectedEngine() {
  const CSystemData* sd = Store();
  // Without a store the answer is the same as for engine 0, so it can't serve as a test for a
  // store.
  return sd ? sd->GetSelectedEngine() : 0;
}
inline bool IsOffline() {
  const CSystemData* sd = Store();
  // A missing store counts as offline.
  return !sd || sd->m_bOffline != 0;
}


constexpr int kWordNone = 0xFFFF;

}  // namespace io
