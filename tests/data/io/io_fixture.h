#pragma once
// The I/O model over a store online on a recording line: no unit and no card anywhere,
// nothing detected, until a test configures or reports one.
#include <algorithm>

#include "tests/data/accessor_fixture.h"

namespace datatest {

class IoTest : public AccessorTest {
 protected:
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
  void SetCommonWord(int address, int value) {
    sd->m_abyCommonSetup[address] = uint8_t(value >> 8);
    sd->m_abyCommonSetup[address + 1] = uint8_t(value);
  }
};

}  // namespace datatest
