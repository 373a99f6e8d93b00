#include "data/accessors/param_access.h"

#include <string>

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using ParamAccessTest = AccessorTest;

constexpr uint8_t kEngineLinkA = 0x01;
constexpr uint8_t kEngineLinkB = 0x03;

// Each area means the selected engine's image where every engine keeps one, else console A's
// Console Setup or the one Common Setup: reads come from that image, writes go out under its
// code, only the Console Setup is written before its echo, and the Patch area takes no bits.
TEST_F(ParamAccessTest, AreasResolveToTheSelectedEngineOrConsoleA) {
  struct Case {
    AreaCode area;
    AreaCode onEngineA;
    AreaCode onEngineB;
    bool imageFirst;
  };
  const Case cases[] = {
      {AREA_SCENE, AREA_SCENE, AREA_SCENE + AREA_SECOND_OFFSET, false},
      {AREA_PATCH, AREA_PATCH, AREA_PATCH + AREA_SECOND_OFFSET, false},
      {AREA_UNIT, AREA_UNIT, AREA_UNIT + AREA_SECOND_OFFSET, false},
      {AREA_ENGINE_SETUP, AREA_ENGINE_SETUP, AREA_ENGINE_SETUP + AREA_SECOND_OFFSET, false},
      {AREA_CONSOLE_SETUP, AREA_CONSOLE_SETUP, AREA_CONSOLE_SETUP, true},
      {AREA_COMMON_SETUP, AREA_COMMON_SETUP, AREA_COMMON_SETUP, false},
  };
  constexpr int kAddress = 100;   // inside every image
  for (int engine : {0, 1}) {
    sd->m_byLinkFlags = engine ? kEngineLinkB : kEngineLinkA;
    for (const Case& c : cases) {
      SCOPED_TRACE("engine " + std::to_string(engine) + " area " + std::to_string(c.area));
      const AreaCode code = engine ? c.onEngineB : c.onEngineA;
      uint8_t* image = sd->AreaImage(code);
      image[kAddress] = 0x21;
      EXPECT_EQ(param::GetByte(c.area, kAddress), 0x21);
      EXPECT_TRUE(param::SendByte(c.area, kAddress, 0x5A));
      EXPECT_EQ(image[kAddress], c.imageFirst ? 0x5A : 0x21);
      EXPECT_EQ(Sent(), std::vector<Write>{DataAt(code, kAddress, {0x5A})});

      const bool bits = c.area != AREA_PATCH;
      EXPECT_EQ(param::SendBit(c.area, kAddress + 1, 3, 7), bits);
      EXPECT_EQ(image[kAddress + 1], c.imageFirst ? 0x08 : 0);
      EXPECT_EQ(Sent(), bits ? std::vector<Write>{BitAt(code, kAddress + 1, 3, 1)} : std::vector<Write>{});
      image[kAddress] = image[kAddress + 1] = 0;
      ResetPendingBytes();
    }
  }
}

// Two field edits of one byte before the first echo keep both, on engine B's shared Scene
// image as on its own Engine Setup image.
TEST_F(ParamAccessTest, FieldEditsComposeBeforeTheEchoOnEngineB) {
  sd->m_byLinkFlags = kEngineLinkB;
  sd->m_abyEngineSetup[1][200] = 0x33;
  for (AreaCode area : {AREA_SCENE, AREA_ENGINE_SETUP}) {
    param::SendField(area, 200, 0x0F, 0x05);
    param::SendField(area, 200, 0xF0, 0xA0);
  }
  constexpr int kSceneB = AREA_SCENE + AREA_SECOND_OFFSET;
  constexpr int kEngineSetupB = AREA_ENGINE_SETUP + AREA_SECOND_OFFSET;
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(kSceneB, 200, {0x05}), DataAt(kSceneB, 200, {0xA5}),
                                         DataAt(kEngineSetupB, 200, {0x35}), DataAt(kEngineSetupB, 200, {0xA5})}));
  EXPECT_EQ(param::ComposedByte(AREA_ENGINE_SETUP, 200), 0xA5);
  EXPECT_EQ(param::GetByte(AREA_ENGINE_SETUP, 200), 0x33);
}

// An address past the end of the resolved image reads 0 and sends nothing.
TEST_F(ParamAccessTest, AddressesPastTheImageAreRefused) {
  sd->m_byLinkFlags = kEngineLinkB;
  struct Case {
    AreaCode area;
    int end;
  };
  const Case cases[] = {{AREA_COMMON_SETUP, 128}, {AREA_ENGINE_SETUP, 688}, {AREA_CONSOLE_SETUP, 416}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.area));
    EXPECT_EQ(param::GetWord(c.area, c.end - 1), param::GetByte(c.area, c.end - 1) << 8);
    EXPECT_FALSE(param::SendByte(c.area, c.end, 1));
    EXPECT_FALSE(param::SendWord(c.area, c.end - 1, 0x0101));
    EXPECT_FALSE(param::SendBit(c.area, c.end, 0, 1));
  }
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace datatest
