// The Get/Set/Send accessors of every data area. A getter reads the image; a setter sends a
// write and leaves the image to the echo (the console's, or the simulation's through the
// interface's loop-back). Only the Console Setup Set forms write the image first.
#include <cstring>
#include <mutex>

#include "data/maps/scene_map.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"

namespace {

// Reads and writes the console's data areas through one small set of shared bodies. A getter picks
// an area code and ends in ImageBit, ImageByte, ImageWord or ImageStr, which check the range and
// copy from the local image under that image's lock. A setter picks the code in the same way and
// ends in SendAreaBit or SendAreaData, so a read straight after it may still give the old value
// until the echo arrives. Library events take a further path: the channel and its pairing are
// folded into the event number, and the record is sent to that number.
constexpr int kBitsPerByte = 8;
constexpr int kPairedEventOffset = 128;   // library events of a linked pair
constexpr int kChannelModulo = 256;
constexpr int kGeqEventBase = 2816;
constexpr int kEffectEventBase = 3072;
// The GEQ and effect records have one fixed size each, taken from the library layout, so the two
// event senders below need no length argument.
constexpr int kGeqRecordLength = int(kGeqRegion.recordSize);
constexpr int kEffectRecordLength = int(kEffectRegion.recordSize);

// Guards the shifts in the bit accessors, since a negative or too large bit number would shift
// outside the byte.
bool ValidBit(int bit) { return bit >= 0 && bit < kBitsPerByte; }

// The lock the data-receive thread holds while it writes the area's image: the meter image
// has its own, every other image the store's.
plat::CriticalSection& ImageLockOf(const CSystemData& sd, AreaCode area) {
  // The code goes through ImageArea first, so the choice of lock follows the image that is really
  // read, not the code the caller passed. Code that touches an image must take this same lock, or
  // a reader can see a half-written value.
  return CSystemData::ImageArea(area) == AREA_METER ? sd.m_csMeter : sd.m_csImages;
}

// The areas each engine keeps; the rest belong to a console or to the whole system.
bool IsEngineArea(AreaCode area) {
  // The first test relies on the order of the AreaCode values: a new code placed at or below
  // AREA_FADER counts as kept per engine, and its setters through SelectedEngineArea then follow
  // the engine selection.
  return area <= AREA_FADER || area == AREA_ENGINE_SETUP || area == AREA_ENGINE_STATUS || area == AREA_TRACKING;
}

// The Console Setup images, whose Set forms write the image before the echo.
bool IsConsoleSetupArea(AreaCode area) {
  // Both codes are tested because callers of SetAreaBit and SetAreaData pass a finished area code,
  // which may already be that of console B.
  return area == AREA_CONSOLE_SETUP || area == AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET;
}

// 0-255 also for a negative argument: -1 names channel 255, never an event below the base.
int ChannelModulo(int channel) { return ((channel % kChannelModulo) + kChannelModulo) % kChannelModulo; }

// Console A first, then console B; true when both were sent.
template <class Access>
bool ForBothConsoles(Access access) {
  // Both results are taken before they are combined. Written as access(0) && access(1), a failure
  // on console A would skip console B and leave the two with different settings.
  const bool a = access(0);
  const bool b = access(1);
  return a && b;
}

}  // namespace

// ---- Selector resolution ----------------------------------------------------------------

AreaCode CSystemData::SelectedEngineArea(AreaCode area) const {
  // Moves to the second engine's code only for an area kept per engine and only while engine 1 is
  // selected. A shared or console area comes back unchanged, whatever the selection.
  return IsEngineArea(area) && GetSelectedEngine() == 1 ? static_cast<AreaCode>(area + AREA_SECOND_OFFSET) : area;
}

// Unlike SelectedEngineArea, this does not check the kind of area, so it must be called only with
// areas that have a second code.
AreaCode CSystemData::EngineArea(AreaCode area, int engine) const {
  // An engine of -1 stands for the selected one and is resolved at the moment of the call, so a
  // later change of selection does not move a write already sent.
  if (engine == -1) engine = GetSelectedEngine();
  return engine != 0 ? static_cast<AreaCode>(area + AREA_SECOND_OFFSET) : area;
}

// Console 0 keeps the base code and any other number gives the second console's code. There is no
// "selected console" value here: -1 also means the second one.
AreaCode CSystemData::ConsoleArea(AreaCode area, int console) {
  return console != 0 ? static_cast<AreaCode>(area + AREA_SECOND_OFFSET) : area;
}

// ---- Shared bodies ----------------------------------------------------------------------

int CSystemData::ImageBit(AreaCode area, int address, int bit) const {
  // A bad bit number reads as 0, the same as a cleared bit. The range check and the lock are left
  // to ImageByte. For a byte of 0x50, bit 4 gives 0x50 >> 4 = 5, and 5 & 1 = 1.
  if (!ValidBit(bit)) return 0;
  return (ImageByte(area, address) >> bit) & 1;
}

// The result is 0 to 255, never sign-extended. An address out of range also gives 0, so a caller
// cannot tell a refused read from a stored zero.
int CSystemData::ImageByte(AreaCode area, int address) const {
  if (!CheckRange(area, address, 1, "get byte")) return 0;
  std::lock_guard lock(ImageLockOf(*this, area));
  return AreaImage(area)[address];
}

// Words are stored high byte first: the bytes 0x01 and 0x2C read as 1 * 256 + 44 = 300. The result
// is unsigned, 0 to 65535.
int CSystemData::ImageWord(AreaCode area, int address) const {
  if (!CheckRange(area, address, 2, "get word")) return 0;
  const uint8_t* image = AreaImage(area);
  // One lock covers both bytes, so a word is not put together from an old high byte and a new low
  // byte. Two ImageByte calls would lose that.
  std::lock_guard lock(ImageLockOf(*this, area));
  return image[address] << 8 | image[address + 1];
}

// Copies raw bytes and adds no terminator. On a refused range it returns null and leaves the
// destination as it was, so callers must test the result before using the buffer.
void* CSystemData::ImageStr(AreaCode area, int address, void* destination, int length) const {
  if (!CheckRange(area, address, length, "get string")) return nullptr;
  std::lock_guard lock(ImageLockOf(*this, area));
  std::memcpy(destination, AreaImage(area) + address, static_cast<size_t>(length));
  return destination;
}

// The send counterpart of ImageBit: a bit outside 0 to 7 is refused here and nothing is sent. The
// image is not touched.
bool CSystemData::SendBit(AreaCode area, int address, int bit, int value) {
  if (!ValidBit(bit)) return false;
  return SendAreaBit(area, address, bit, value);
}

// Only the low eight bits go out: 300 is sent as 44, and -1 as 255. Callers with wider values must
// limit them first.
bool CSystemData::SendByte(AreaCode area, int address, int value) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return SendAreaData(area, address, &byte, 1);
}

// Splits the value high byte first, matching ImageWord: 300 goes out as 0x01, 0x2C. Bits above the
// sixteenth are dropped, so -1 is sent as 0xFFFF and reads back as 65535.
bool CSystemData::SendWord(AreaCode area, int address, int value) {
  const uint8_t word[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return SendAreaData(area, address, word, 2);
}

// Sends exactly length bytes and looks for no terminator, so the data must hold at least that many
// bytes, text included.
bool CSystemData::SendStr(AreaCode area, int address, const void* data, int length) {
  return SendAreaData(area, address, static_cast<const uint8_t*>(data), length);
}

// Changes the image at once, so that a read after the call already sees the new bit, then sends
// the same change. Both checks come before the write, so a refused call alters nothing.
bool CSystemData::WriteBitThenSend(AreaCode area, int address, int bit, int value) {
  if (!ValidBit(bit) || !CheckRange(area, address, 1, "set bit")) return false;
  {
    // The lock covers the whole read, change and store of the byte. Without it, a change to a
    // neighbouring bit made by the receive thread in between could be lost. The braces release it
    // before the send.
    std::lock_guard lock(m_csImages);
    uint8_t& byte = AreaImage(area)[address];
    // Clearing first and then setting makes any nonzero value count as 1. With bit 3, 0xFF becomes
    // 0xF7 for a value of 0 and stays 0xFF for any other.
    byte = static_cast<uint8_t>(byte & ~(1u << bit));
    if (value != 0) byte = static_cast<uint8_t>(byte | 1u << bit);
  }
  return SendAreaBit(area, address, bit, value);
}

// The byte-block form of WriteBitThenSend: check, write under the lock, then send after the lock
// is released. The result is that of the send; a failed send does not take back the image write.
bool CSystemData::WriteThenSend(AreaCode area, int address, const uint8_t* data, int length) {
  if (!CheckRange(area, address, length, "set")) return false;
  {
    std::lock_guard lock(m_csImages);
    // memmove allows the source to overlap the target, for instance when the caller passes a
    // pointer into the same image.
    std::memmove(AreaImage(area) + address, data, static_cast<size_t>(length));
  }
  return SendAreaData(area, address, data, length);
}

// For callers that hold an area code instead of using a named accessor. It keeps the same rule as
// those: Console Setup writes the image first, any other area only sends. The code is used as
// given, so the engine or console must already be chosen.
bool CSystemData::SetAreaBit(AreaCode area, int address, int bit, int value) {
  return IsConsoleSetupArea(area) ? WriteBitThenSend(area, address, bit, value) : SendBit(area, address, bit, value);
}

// Makes the same choice as SetAreaBit for a run of bytes, and likewise expects a finished area
// code.
bool CSystemData::SetAreaData(AreaCode area, int address, const uint8_t* data, int length) {
  return IsConsoleSetupArea(area) ? WriteThenSend(area, address, data, length) : SendStr(area, address, data, length);
}

// ---- Name --------------------------------------------------------------------------------

char* CSystemData::GetNameStr(int address, char* destination, int length) const {
  // The null test must come before the terminator: after a refused read the buffer is left alone,
  // not cut short at position length.
  if (!ImageStr(AREA_NAME, address, destination, length)) return nullptr;
  // The stored name has no guaranteed end, so one is added here. The destination therefore needs
  // length + 1 bytes: a 12-byte name needs 13.
  destination[length] = '\0';
  return destination;
}
// The write is addressed to the selected engine, while GetNameStr asks for the plain AREA_NAME
// code. The Patch, Unit, Scene and Tracking accessors follow the same pattern.
bool CSystemData::SetNameStr(int address, const void* data, int length) {
  return SendStr(SelectedEngineArea(AREA_NAME), address, data, length);
}

// ---- Patch -------------------------------------------------------------------------------

int CSystemData::GetPatchByte(int address) const { return ImageByte(AREA_PATCH, address); }
int CSystemData::GetPatchWord(int address) const { return ImageWord(AREA_PATCH, address); }
void* CSystemData::GetPatchStr(int address, void* destination, int length) const {
  return ImageStr(AREA_PATCH, address, destination, length);
}
bool CSystemData::SetPatchByte(int address, int value) {
  return SendByte(SelectedEngineArea(AREA_PATCH), address, value);
}
// Patch entries are 16 bits wide and go out as one two-byte write, so the two halves of a source
// number are not sent separately.
bool CSystemData::SetPatchWord(int address, int value) {
  return SendWord(SelectedEngineArea(AREA_PATCH), address, value);
}
bool CSystemData::SetPatchStr(int address, const void* data, int length) {
  return SendStr(SelectedEngineArea(AREA_PATCH), address, data, length);
}

// ---- Unit --------------------------------------------------------------------------------

int CSystemData::GetUnitBit(int address, int bit) const { return ImageBit(AREA_UNIT, address, bit); }
int CSystemData::GetUnitByte(int address) const { return ImageByte(AREA_UNIT, address); }
void* CSystemData::GetUnitStr(int address, void* destination, int length) const {
  return ImageStr(AREA_UNIT, address, destination, length);
}
// Sends a single bit instead of reading the byte, changing it and sending it back, which could
// overwrite neighbouring bits with stale values.
bool CSystemData::SetUnitBit(int address, int bit, int value) {
  return SendBit(SelectedEngineArea(AREA_UNIT), address, bit, value);
}
bool CSystemData::SetUnitByte(int address, int value) {
  return SendByte(SelectedEngineArea(AREA_UNIT), address, value);
}
bool CSystemData::SetUnitStr(int address, const void* data, int length) {
  return SendStr(SelectedEngineArea(AREA_UNIT), address, data, length);
}

// ---- Scene -------------------------------------------------------------------------------

int CSystemData::GetSceneBit(int address, int bit) const { return ImageBit(AREA_SCENE, address, bit); }
int CSystemData::GetSceneByte(int address) const { return ImageByte(AREA_SCENE, address); }
int CSystemData::GetSceneWord(int address) const { return ImageWord(AREA_SCENE, address); }
// As with ImageStr, the bytes come without a terminator and the result is null when the range is
// refused.
void* CSystemData::GetSceneStr(int address, void* destination, int length) const {
  return ImageStr(AREA_SCENE, address, destination, length);
}
bool CSystemData::SetSceneBit(int address, int bit, int value) {
  return SendBit(SelectedEngineArea(AREA_SCENE), address, bit, value);
}
bool CSystemData::SetSceneByte(int address, int value) {
  return SendByte(SelectedEngineArea(AREA_SCENE), address, value);
}
bool CSystemData::SetSceneWord(int address, int value) {
  return SendWord(SelectedEngineArea(AREA_SCENE), address, value);
}
bool CSystemData::SetSceneStr(int address, const void* data, int length) {
  return SendStr(SelectedEngineArea(AREA_SCENE), address, data, length);
}

// ---- Common Setup ------------------------------------------------------------------------

int CSystemData::GetCommonSetupBit(int address, int bit) const {
  return ImageBit(AREA_COMMON_SETUP, address, bit);
}
int CSystemData::GetCommonSetupByte(int address) const { return ImageByte(AREA_COMMON_SETUP, address); }
int CSystemData::GetCommonSetupWord(int address) const { return ImageWord(AREA_COMMON_SETUP, address); }
void* CSystemData::GetCommonSetupStr(int address, void* destination, int length) const {
  return ImageStr(AREA_COMMON_SETUP, address, destination, length);
}
// The Common Setup setters use the plain area code: there is one such area for the whole system,
// so the engine selection plays no part.
bool CSystemData::SetCommonSetupBit(int address, int bit, int value) {
  return SendBit(AREA_COMMON_SETUP, address, bit, value);
}
bool CSystemData::SetCommonSetupByte(int address, int value) {
  return SendByte(AREA_COMMON_SETUP, address, value);
}
bool CSystemData::SetCommonSetupWord(int address, int value) {
  return SendWord(AREA_COMMON_SETUP, address, value);
}
bool CSystemData::SetCommonSetupStr(int address, const void* data, int length) {
  return SendStr(AREA_COMMON_SETUP, address, data, length);
}

// ---- Console Setup -----------------------------------------------------------------------

int CSystemData::GetConsoleSetupBit(int address, int bit, int console) const {
  // The console argument picks the image to read, through the same ConsoleArea call that the
  // setters use, so a Get with the same console sees what a Set has just written.
  return ImageBit(ConsoleArea(AREA_CONSOLE_SETUP, console), address, bit);
}
int CSystemData::GetConsoleSetupByte(int address, int console) const {
  return ImageByte(ConsoleArea(AREA_CONSOLE_SETUP, console), address);
}
int CSystemData::GetConsoleSetupWord(int address, int console) const {
  return ImageWord(ConsoleArea(AREA_CONSOLE_SETUP, console), address);
}
void* CSystemData::GetConsoleSetupStr(int address, void* destination, int length, int console) const {
  return ImageStr(ConsoleArea(AREA_CONSOLE_SETUP, console), address, destination, length);
}
// The Set forms of this area go through the write-first bodies, unlike the setters of the other
// areas.
bool CSystemData::SetConsoleSetupBit(int address, int bit, int value, int console) {
  return WriteBitThenSend(ConsoleArea(AREA_CONSOLE_SETUP, console), address, bit, value);
}
bool CSystemData::SetConsoleSetupByte(int address, int value, int console) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return WriteThenSend(ConsoleArea(AREA_CONSOLE_SETUP, console), address, &byte, 1);
}
// Builds the word high byte first itself, because SendWord would send without writing the image.
// The order must stay the same as in ImageWord, or the value would read back with its bytes
// swapped.
bool CSystemData::SetConsoleSetupWord(int address, int value, int console) {
  const uint8_t word[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return WriteThenSend(ConsoleArea(AREA_CONSOLE_SETUP, console), address, word, 2);
}
bool CSystemData::SetConsoleSetupStr(int address, const void* data, int length, int console) {
  return WriteThenSend(ConsoleArea(AREA_CONSOLE_SETUP, console), address,
                       static_cast<const uint8_t*>(data), length);
}
// The Send forms leave the image alone and wait for the echo. Use them where the local value must
// not change ahead of it, and the Set forms where it must.
bool CSystemData::SendConsoleSetupBit(int address, int bit, int value, int console) {
  return SendBit(ConsoleArea(AREA_CONSOLE_SETUP, console), address, bit, value);
}
bool CSystemData::SendConsoleSetupByte(int address, int value, int console) {
  return SendByte(ConsoleArea(AREA_CONSOLE_SETUP, console), address, value);
}
bool CSystemData::SendConsoleSetupStr(int address, const void* data, int length, int console) {
  return SendStr(ConsoleArea(AREA_CONSOLE_SETUP, console), address, data, length);
}
// Writes and sends for console A in full before console B starts. A false result means at least
// one failed; the other may have been changed all the same.
bool CSystemData::SetConsoleSetupBitBoth(int address, int bit, int value) {
  return ForBothConsoles([&](int c) { return SetConsoleSetupBit(address, bit, value, c); });
}
// The send-only form for both consoles: neither image is changed here.
bool CSystemData::SendConsoleSetupBitBoth(int address, int bit, int value) {
  return ForBothConsoles([&](int c) { return SendConsoleSetupBit(address, bit, value, c); });
}
bool CSystemData::SetConsoleSetupByteBoth(int address, int value) {
  return ForBothConsoles([&](int c) { return SetConsoleSetupByte(address, value, c); });
}
bool CSystemData::SendConsoleSetupByteBoth(int address, int value) {
  return ForBothConsoles([&](int c) { return SendConsoleSetupByte(address, value, c); });
}
bool CSystemData::SetConsoleSetupWordBoth(int address, int value) {
  return ForBothConsoles([&](int c) { return SetConsoleSetupWord(address, value, c); });
}
// The same source bytes are used twice, so the buffer must stay unchanged until both calls have
// returned.
bool CSystemData::SetConsoleSetupStrBoth(int address, const void* data, int length) {
  return ForBothConsoles([&](int c) { return SetConsoleSetupStr(address, data, length, c); });
}
bool CSystemData::SendConsoleSetupStrBoth(int address, const void* data, int length) {
  return ForBothConsoles([&](int c) { return SendConsoleSetupStr(address, data, length, c); });
}

// ---- Engine Setup ------------------------------------------------------------------------

int CSystemData::GetEngineSetupBit(int address, int bit, int engine) const {
  // An engine of -1 reads the selected engine, and 0 or 1 names one directly. This getter can
  // therefore look at the engine that is not selected.
  return ImageBit(EngineArea(AREA_ENGINE_SETUP, engine), address, bit);
}
int CSystemData::GetEngineSetupByte(int address, int engine) const {
  return ImageByte(EngineArea(AREA_ENGINE_SETUP, engine), address);
}
int CSystemData::GetEngineSetupWord(int address, int engine) const {
  return ImageWord(EngineArea(AREA_ENGINE_SETUP, engine), address);
}
void* CSystemData::GetEngineSetupStr(int address, void* destination, int length, int engine) const {
  return ImageStr(EngineArea(AREA_ENGINE_SETUP, engine), address, destination, length);
}
// Resolves the engine as the getters do but only sends, so the matching Get may return the old bit
// until the echo has been stored.
bool CSystemData::SetEngineSetupBit(int address, int bit, int value, int engine) {
  return SendBit(EngineArea(AREA_ENGINE_SETUP, engine), address, bit, value);
}
bool CSystemData::SetEngineSetupByte(int address, int value, int engine) {
  return SendByte(EngineArea(AREA_ENGINE_SETUP, engine), address, value);
}
bool CSystemData::SetEngineSetupWord(int address, int value, int engine) {
  return SendWord(EngineArea(AREA_ENGINE_SETUP, engine), address, value);
}
bool CSystemData::SetEngineSetupStr(int address, const void* data, int length, int engine) {
  return SendStr(EngineArea(AREA_ENGINE_SETUP, engine), address, data, length);
}

// ---- Console Status ----------------------------------------------------------------------

int CSystemData::GetConsoleStatusBit(int address, int bit, int console) const {
  return ImageBit(ConsoleArea(AREA_CONSOLE_STATUS, console), address, bit);
}
int CSystemData::GetConsoleStatusByte(int address, int console) const {
  return ImageByte(ConsoleArea(AREA_CONSOLE_STATUS, console), address);
}
int CSystemData::GetConsoleStatusWord(int address, int console) const {
  return ImageWord(ConsoleArea(AREA_CONSOLE_STATUS, console), address);
}
// Although it is chosen per console like Console Setup, this area is send-only on Set: its image
// changes only with the echo.
bool CSystemData::SetConsoleStatusBit(int address, int bit, int value, int console) {
  return SendBit(ConsoleArea(AREA_CONSOLE_STATUS, console), address, bit, value);
}
bool CSystemData::SetConsoleStatusByte(int address, int value, int console) {
  return SendByte(ConsoleArea(AREA_CONSOLE_STATUS, console), address, value);
}
bool CSystemData::SetConsoleStatusWord(int address, int value, int console) {
  return SendWord(ConsoleArea(AREA_CONSOLE_STATUS, console), address, value);
}
bool CSystemData::SetConsoleStatusStr(int address, const void* data, int length, int console) {
  return SendStr(ConsoleArea(AREA_CONSOLE_STATUS, console), address, data, length);
}

// ---- Engine Status -----------------------------------------------------------------------

int CSystemData::GetEngineStatusBit(int address, int bit, int engine) const {
  return ImageBit(EngineArea(AREA_ENGINE_STATUS, engine), address, bit);
}
int CSystemData::GetEngineStatusByte(int address, int engine) const {
  return ImageByte(EngineArea(AREA_ENGINE_STATUS, engine), address);
}
int CSystemData::GetEngineStatusWord(int address, int engine) const {
  return ImageWord(EngineArea(AREA_ENGINE_STATUS, engine), address);
}
bool CSystemData::SetEngineStatusBit(int address, int bit, int value, int engine) {
  return SendBit(EngineArea(AREA_ENGINE_STATUS, engine), address, bit, value);
}
bool CSystemData::SetEngineStatusByte(int address, int value, int engine) {
  return SendByte(EngineArea(AREA_ENGINE_STATUS, engine), address, value);
}
bool CSystemData::SetEngineStatusWord(int address, int value, int engine) {
  return SendWord(EngineArea(AREA_ENGINE_STATUS, engine), address, value);
}
// Takes no engine argument and passes -1, so it always addresses the selected engine. The bit,
// byte and word forms can name one.
bool CSystemData::SetEngineStatusStr(int address, const void* data, int length) {
  return SendStr(EngineArea(AREA_ENGINE_STATUS, -1), address, data, length);
}

// ---- MIDI --------------------------------------------------------------------------------

int CSystemData::GetMidiBit(int address, int bit) const { return ImageBit(AREA_MIDI, address, bit); }
int CSystemData::GetMidiByte(int address) const { return ImageByte(AREA_MIDI, address); }
int CSystemData::GetMidiWord(int address) const { return ImageWord(AREA_MIDI, address); }
// MIDI and TC Event use their plain codes for reading and writing alike, so the selected engine
// and console have no effect on them.
bool CSystemData::SetMidiBit(int address, int bit, int value) {
  return SendBit(AREA_MIDI, address, bit, value);
}
bool CSystemData::SetMidiByte(int address, int value) { return SendByte(AREA_MIDI, address, value); }
bool CSystemData::SetMidiWord(int address, int value) { return SendWord(AREA_MIDI, address, value); }
bool CSystemData::SetMidiStr(int address, const void* data, int length) {
  return SendStr(AREA_MIDI, address, data, length);
}

// ---- TC Event ----------------------------------------------------------------------------

int CSystemData::GetTcEventBit(int address, int bit) const { return ImageBit(AREA_TC_EVENT, address, bit); }
int CSystemData::GetTcEventByte(int address) const { return ImageByte(AREA_TC_EVENT, address); }
int CSystemData::GetTcEventWord(int address) const { return ImageWord(AREA_TC_EVENT, address); }
void* CSystemData::GetTcEventStr(int address, void* destination, int length) const {
  return ImageStr(AREA_TC_EVENT, address, destination, length);
}
bool CSystemData::SetTcEventBit(int address, int bit, int value) {
  return SendBit(AREA_TC_EVENT, address, bit, value);
}
bool CSystemData::SetTcEventByte(int address, int value) { return SendByte(AREA_TC_EVENT, address, value); }
bool CSystemData::SetTcEventWord(int address, int value) { return SendWord(AREA_TC_EVENT, address, value); }
bool CSystemData::SetTcEventStr(int address, const void* data, int length) {
  return SendStr(AREA_TC_EVENT, address, data, length);
}

// ---- Fader -------------------------------------------------------------------------------

int CSystemData::GetFaderBit(int address, int bit) const { return ImageBit(AREA_FADER, address, bit); }
int CSystemData::GetFaderByte(int address) const { return ImageByte(AREA_FADER, address); }

// ---- Tracking ----------------------------------------------------------------------------

int CSystemData::GetTrackingBit(int address, int bit) const { return ImageBit(AREA_TRACKING, address, bit); }
int CSystemData::GetTrackingByte(int address) const { return ImageByte(AREA_TRACKING, address); }
void* CSystemData::GetTrackingStr(int address, void* destination, int length) const {
  return ImageStr(AREA_TRACKING, address, destination, length);
}
// Tracking is kept per engine, so these setters follow the engine selection.
bool CSystemData::SetTrackingBit(int address, int bit, int value) {
  return SendBit(SelectedEngineArea(AREA_TRACKING), address, bit, value);
}
bool CSystemData::SetTrackingByte(int address, int value) {
  return SendByte(SelectedEngineArea(AREA_TRACKING), address, value);
}
bool CSystemData::SetTrackingStr(int address, const void* data, int length) {
  return SendStr(SelectedEngineArea(AREA_TRACKING), address, data, length);
}

// ---- Events ------------------------------------------------------------------------------

bool CSystemData::SendEventBit(int event, int bit, int value) {
  // For AREA_EVENT the address is the event number itself; the event senders below reuse the
  // ordinary send bodies on that basis.
  return SendBit(AREA_EVENT, event, bit, value);
}
// Calls SendAreaData directly because SendByte has no way to pass the source on. The value is cut
// to its low eight bits, as in SendByte.
bool CSystemData::SendEventByte(int event, int value, int source) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return SendAreaData(AREA_EVENT, event, &byte, 1, LINK_OP_DATA, source);
}
bool CSystemData::SendEventWord(int event, int value) { return SendWord(AREA_EVENT, event, value); }
bool CSystemData::SendEventStr(int event, const void* data, int length) {
  return SendStr(AREA_EVENT, event, data, length);
}

// The pairing is looked up at send time and moves the event up by 128. Channel 5 goes to base + 5
// when unlinked and to base + 133 when linked.
bool CSystemData::SendInputLibraryEvent(int base, int channel, const void* data, int length) {
  channel = ChannelModulo(channel);
  // The range is tested after the modulo, so 256 counts as channel 0 and is accepted, while a
  // result at or above INPUT_CHANNELS is refused before the pair lookup.
  if (channel < 0 || channel >= INPUT_CHANNELS) return false;
  int event = base + channel + (IsInputPairLinked(*this, channel) ? kPairedEventOffset : 0);
  return SendEventStr(event, data, length);
}

// Works like SendInputLibraryEvent but with the output count and the output pairing, so the two
// must not be swapped even where the channel numbers agree.
bool CSystemData::SendOutputLibraryEvent(int base, int channel, const void* data, int length) {
  channel = ChannelModulo(channel);
  if (channel < 0 || channel >= OUTPUT_CHANNELS) return false;
  int event = base + channel + (IsOutputChannelPaired(*this, channel) ? kPairedEventOffset : 0);
  return SendEventStr(event, data, length);
}

bool CSystemData::SendGeqLibraryEvent(int module, const void* data) {
  module = ChannelModulo(module);
  // The count is tested first so that IsGeqLinked is not asked about a module that does not exist.
  // Such a number is still sent, as an unlinked one.
  const bool linked = module < GEQ_COUNT && IsGeqLinked(*this, module);
  // Module 3 gives 2816 + 3 = 2819 unlinked and 2819 + 128 = 2947 linked.
  int event = kGeqEventBase + module + (linked ? kPairedEventOffset : 0);
  return SendEventStr(event, data, kGeqRecordLength);
}

// Effects have no pair offset, so the event is just the base plus the number: effect 2 goes to
// 3072 + 2 = 3074.
bool CSystemData::SendEffectLibraryEvent(int effect, const void* data) {
  effect = ChannelModulo(effect);
  return SendEventStr(kEffectEventBase + effect, data, kEffectRecordLength);
}
