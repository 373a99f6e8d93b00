#pragma once
// The I/O model over a store online on a recording line: no unit and no card anywhere,
// nothing detected, until a test configures or reports one.
#include <algorithm>
#include <cstdint>

#include "data/io/unit_model.h"
#include "tests/data/accessor_fixture.h"

namespace datatest {

class IoTest : public AccessorTest {
 protected:
  static constexpr uint8_t kSlotActive = 0x80;     // the slot record's flags: bit 7
  static constexpr uint8_t kSlotLinkHigh = 0x21;   // a link word's high byte: any link, not none
  void SetUp() override {
    AccessorTest::SetUp();
    std::fill_n(sd->m_abyUnit + 4, 144, 255);
    for (auto& status : sd->m_abyEngineStatus) {
      std::fill_n(status + 80, 16, 255);
      for (int s = 0; s < 16; ++s) std::fill_n(status + 104 + 160 * s, 8, 255);
    }
    std::copy_n(sd->m_abyUnit + 4, 144, sd->m_abyPatch + 4);
  }
  void Configure(int slot, int type, std::initializer_list<std::pair<int, int>> cards = {}) {
    sd->m_abyUnit[4 + slot] = uint8_t(type);
    for (auto [c, id] : cards) sd->m_abyUnit[20 + 8 * slot + c] = uint8_t(id);
  }
  void Detect(int engine, int slot, int type, std::initializer_list<std::pair<int, int>> cards = {}) {
    sd->m_abyEngineStatus[engine][80 + slot] = uint8_t(type);
    for (auto [c, id] : cards) sd->m_abyEngineStatus[engine][104 + 160 * slot + c] = uint8_t(id);
  }
  // A detected unit slot active and linked: usable.
  void MakeDetectedSlotUsable(int engine, int slot) {
    sd->m_abyEngineStatus[engine][STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * slot + STATUS_SLOT_FLAGS] = kSlotActive;
    sd->m_abyEngineStatus[engine][STATUS_SLOT_LINK + 2 * slot] = kSlotLinkHigh;
  }
  void SetCommonWord(int address, int value) {
    sd->m_abyCommonSetup[address] = uint8_t(value >> 8);
    sd->m_abyCommonSetup[address + 1] = uint8_t(value);
  }
};

}  // namespace datatest
