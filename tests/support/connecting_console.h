#pragma once
// A scripted console that answers a whole connection as a console does: every area from a
// pattern image, the cue records, the engine's connect answer, the transfer control, the
// scene directory records one by one and each library kind in one block. Header-only: it
// uses the data store's area sizes, which only the executables that link it have.
#include <cstring>
#include <functional>
#include <vector>

#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "tests/support/scripted_console.h"

namespace testsupport {

// The areas a download reads.
inline constexpr AreaCode kDownloadAreas[] = {41, 10, 26, 11, 27, 40, 39, 15, 1, 2, 3, 0, 12, 28, 13, 29};

inline Bytes AreaPattern(AreaCode area) {
  Bytes image(CSystemData::AreaSize(area));
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + area);
  return image;
}

// A scene directory record as the console sends it: number, title, status, library numbers.
inline Bytes SceneRecord(int number, const char* title, uint8_t status) {
  Bytes r(73, ' ');
  r[0] = static_cast<uint8_t>(number >> 8);
  r[1] = static_cast<uint8_t>(number);
  std::memcpy(r.data() + 2, title, std::strlen(title));
  r[50] = status;
  r[51] = 4, r[52] = 5, r[53] = 6;
  return r;
}

class ConnectingConsole {
 public:
  explicit ConnectingConsole(ScriptedConsole& console) : console_(console) {}

  // A console, or an engine alone (no console attached) when `engine`.
  void Prepare(bool engine) {
    for (AreaCode area : kDownloadAreas) console_.SetImage(area, AreaPattern(area));
    console_.Image(13)[71] = 0;    // both engines readable through the console
    console_.Image(10)[174] = 0;   // the engine is engine A
    if (engine) console_.Image(12)[66] = console_.Image(12)[67] = 0;
    console_.Echo(EVT_SETUP_PROGRESS);
    console_.AddRule([this](const Bytes& m) { Answer(m); });
  }

  uint8_t connectAnswer = 0;
  std::vector<Bytes> records;   // the scene directory, sent one record per request
  // The one block of library kind 1-12 (after its block number); the default is two bytes.
  std::function<Bytes(int kind)> libraryBlock = [](int kind) { return Bytes{uint8_t(kind), 0xA5}; };

 private:
  void Answer(const Bytes& m) {
    const AreaCode area = AreaOf(m);
    const int address = AddressOf(m);
    const Bytes data = DataOf(m);
    const bool request = OperationOf(m) == LINK_OP_REQUEST;
    if (area == AREA_EVENT && request && address == EVT_CUE_RECORDS) {
      console_.QueueWrite(AREA_EVENT, EVT_CUE_RECORDS, Bytes(CUE_RECORDS_SIZE, 0x3C), LINK_OP_ANSWER);
    } else if (area == AREA_EVENT && !request && address == EVT_ENGINE_CONNECT) {
      console_.QueueEvent(EVT_ENGINE_CONNECT_ANSWER, {connectAnswer});
    } else if (area == AREA_EVENT && !request && address == EVT_TRANSFER_CONTROL) {
      console_.QueueEvent(EVT_TRANSFER_CONTROL, {data[0]});   // go on, then end
    } else if (area >= AREA_TRANSFER && request && address == 18) {
      console_.QueueWrite(area, 18, {0, 0x11, 0x22}, LINK_OP_ANSWER);
    } else if (area >= AREA_TRANSFER && !request && address == 256) {
      console_.QueueWrite(area, 257, {connectAnswer});
    } else if (area >= AREA_TRANSFER && request && address == 0) {
      // A request of length 0 starts the directory again; the following ones go on.
      if (data.size() >= 2 && data[0] == 0 && data[1] == 0) nextRecord_ = 0;
      const bool end = nextRecord_ >= records.size();
      console_.QueueWrite(area, 0, end ? Bytes{0xFF, 0xFF} : records[nextRecord_++], LINK_OP_ANSWER);
    } else if (area >= AREA_TRANSFER && request && address >= 1 && address <= 12) {
      Bytes block = {0xFF, 0xFF};
      if (data[0] == 0 && data[1] == 0) {
        block = {0, 0};
        const Bytes content = libraryBlock(address);
        block.insert(block.end(), content.begin(), content.end());
      }
      console_.QueueWrite(area, address, block, LINK_OP_ANSWER);
    }
  }

  ScriptedConsole& console_;
  size_t nextRecord_ = 0;
};

}  // namespace testsupport
