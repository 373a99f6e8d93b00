// Every library window's STORE, APPLY EDIT and RECALL while the line writes the image the
// window reads or writes: the thread checker's run (scripts/tsan.sh) reports any access of that image the
// window makes without the image lock.
#include <functional>
#include <memory>

#include "data/accessors/geq_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/effect/effect/effect_library_opener.h"
#include "screens/library/windows/dynamics_library.h"
#include "screens/library/windows/eq_library.h"
#include "screens/library/windows/geq_library.h"
#include "screens/library/windows/input_channel_library.h"
#include "screens/library/windows/name_library.h"
#include "screens/library/windows/output_channel_library.h"
#include "screens/library/windows/patch_library.h"
#include "screens/library/windows/unit_library.h"
#include "screens/page/function_captions.h"
#include "tests/screens/library/library_fixture.h"
#include "tests/support/line_writer.h"

namespace {

constexpr int kChannel = 4;
constexpr int kGeq = 4;
constexpr int kRack = 1;
constexpr int kWrittenBytes = 16;
constexpr ui::UINT kUnitPageWindowId = 4700;
// Any function but the input PATCH: the patch library opens on the outputs.
constexpr int kOutputPatchFunction = FUNCTION_UTILITY;

class LibraryLineWritesTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
    store->m_abyConsoleSetup[0][CS_SELECTED_INPUT] = kChannel;
    store->m_abyConsoleSetup[0][CS_SELECTED_OUTPUT] = kChannel;
    store->m_abyConsoleSetup[0][CS_SELECTED_GEQ] = kGeq;
    SetGeqOn(kGeq, 1);
    ASSERT_TRUE(ServeUntil([] { return IsGeqOn(kGeq) == 1; }));
  }

 public:
  // The function the window opens under, put into the image alone: a write through the store
  // would come back as an echo that has the view build that function's page under the window.
  void SetFunction(int function) { store->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function); }
  template <class Window, class... Args>
  static std::unique_ptr<CPLibraryWindow> Make(Args... args) {
    return std::make_unique<Window>(args...);
  }
};

// One window of each kind: the image it stores from or recalls into, the bytes the line writes
// there, and how the window is opened.
struct Road {
  const char* window;
  AreaCode area;
  int address;
  std::function<std::unique_ptr<CPLibraryWindow>(LibraryLineWritesTest&, ui::Window*)> open;
};

TEST_F(LibraryLineWritesTest, EveryWindowStoresAppliesAndRecallsWhileTheLineWritesItsImage) {
  using T = LibraryLineWritesTest;
  const Road roads[] = {
      {"INPUT CHANNEL", AREA_SCENE, InputEqParamAddress(kChannel, 0, 0),
       [](T&, ui::Window* o) { return T::Make<CPInputChannelLibrary>(o, kChannel, 1); }},
      {"OUTPUT CHANNEL", AREA_SCENE, OutputEqParamAddress(kChannel, 0, 0),
       [](T& t, ui::Window* o) {
         t.SetFunction(FUNCTION_OUTPUT_CH_VIEW);
         return T::Make<CPOutputChannelLibrary>(o, kChannel, 1);
       }},
      {"INPUT EQ", AREA_SCENE, InputEqParamAddress(kChannel, 0, 0),
       [](T&, ui::Window* o) { return T::Make<CPInputEqLibrary>(o); }},
      {"OUTPUT EQ", AREA_SCENE, OutputEqParamAddress(kChannel, 0, 0),
       [](T&, ui::Window* o) { return T::Make<CPOutputEqLibrary>(o); }},
      {"GATE", AREA_SCENE, InputGateParamAddress(kChannel, 0),
       [](T& t, ui::Window* o) {
         t.SetFunction(FUNCTION_INPUT_GATE_COMP);
         return T::Make<CPDynamicsLibrary>("LIB", o, DYNAMICS_LIBRARY_GATE);
       }},
      {"OUTPUT COMP", AREA_SCENE, OutputCompParamAddress(kChannel, 0),
       [](T& t, ui::Window* o) {
         t.SetFunction(FUNCTION_OUTPUT_DYNAMICS);
         return T::Make<CPDynamicsLibrary>("LIB", o, DYNAMICS_LIBRARY_COMP);
       }},
      {"GEQ", AREA_SCENE, GeqBandAddress(kGeq, 0), [](T&, ui::Window* o) { return T::Make<CPGeqLibrary>(o); }},
      {"EFFECT", AREA_SCENE, EffectParamWordAddress(kRack, 0),
       [](T&, ui::Window* o) {
         std::unique_ptr<CPBase> opened = EffectLibrarySlot::Get().OpenEffectLibrary(o, kRack);
         return std::unique_ptr<CPLibraryWindow>(dynamic_cast<CPLibraryWindow*>(opened.release()));
       }},
      {"PATCH", AREA_PATCH, 200,
       [](T& t, ui::Window* o) {
         t.SetFunction(kOutputPatchFunction);
         return T::Make<CPPatchLibrary>(o);
       }},
      {"UNIT", AREA_UNIT, 900, [](T&, ui::Window* o) { return T::Make<CPUnitLibrary>(o, SIDE_INPUT, kUnitPageWindowId); }},
      {"NAME", AREA_NAME, 100, [](T&, ui::Window* o) { return T::Make<CPNameLibrary>(o); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.window);
    owner.results.clear();
    testsupport::LineWriter writer(*library, *store, road.area, road.address, kWrittenBytes);
    ASSERT_TRUE(ServeUntil([&] { return writer.Arrived(); }));

    std::unique_ptr<CPLibraryWindow> window = road.open(*this, &owner);
    ASSERT_TRUE(window && window->IsCreated());
    window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
    ASSERT_NE(window->Panel().StorePopup(), nullptr);
    Click(*window->Panel().StorePopup(), STORE_OK_ID);
    ASSERT_TRUE(WaitResult());
    const int stored = window->Panel().GetCurrentNumber();
    window.reset();

    // The entry just stored: it fits the channel it came from.
    window = road.open(*this, &owner);
    ASSERT_TRUE(window && window->IsCreated());
    ASSERT_EQ(window->Panel().GetCurrentNumber(), stored);
    // APPLY EDIT of the linked entry compares it with the current memory.
    CCLibraryPanel& panel = window->Panel();
    panel.SetEdited(true);
    panel.OperationButton(LIBRARY_PANEL_APPLY_EDIT).SetState(0, true);
    ASSERT_NE(panel.StorePopup(), nullptr);
    Click(*panel.StorePopup(), STORE_OK_ID);
    ASSERT_TRUE(ServeUntil([&] { return panel.StorePopup() == nullptr; }));
    const size_t events = NotedEvents().size();
    panel.OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
    EXPECT_TRUE(ServeUntil([&] { return NotedEvents().size() > events; })) << "the recall reached the console";
    window.reset();
  }
}

}  // namespace
