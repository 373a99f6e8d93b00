/*
 * Sends the writes of a channel copy to the Scene, marked as a copy when the console has to be
 * told.
 */
#include "screens/processing/drag_copy_writes.h"

#include "data/io/patch_lock.h"
#include "data/link/link_message.h"
#include "data/store/system_data.h"

DragCopyWrites::DragCopyWrites() {
  const CSystemData* sd = CSystemData::Instance();
  // Decided once, so all writes of one copy and its closing event agree even if the connection
  // changes midway.
  m_bMirror = sd && sd->m_bOffline == 0 && !IsSelectedEngineSimulated();
}

// With bit 15 as the mark, 0x0120 becomes 0x8120 in a mirrored copy and stays 0x0120 otherwise.
int DragCopyWrites::Address(int address) const { return m_bMirror ? address | LINK_SCENE_COPY_MARK : address; }

void DragCopyWrites::Str(int address, const uint8_t* data, int length) const {
  if (CSystemData* sd = CSystemData::Instance()) sd->SetSceneStr(Address(address), data, length);
}

void DragCopyWrites::Byte(int address, int value) const {
  if (CSystemData* sd = CSystemData::Instance()) sd->SetSceneByte(Address(address), value);
}

void DragCopyWrites::Bit(int address, int bit, int value) const {
  if (CSystemData* sd = CSystemData::Instance()) sd->SetSceneBit(Address(address), bit, value);
}

void DragCopyWrites::Finish(int kind, int flags, int channel, int stereo, int mode) const {
  if (!m_bMirror) return;
  if (CSystemData* sd = CSystemData::Instance()) sd->SendChannelLibraryEvent(kind, flags, channel, stereo, mode);
}
