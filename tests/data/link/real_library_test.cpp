// The interface libraries built beside the program, through the program's own loader: they
// are accepted, and offline a write travels through the library's loop-back into the image.
#include <filesystem>

#include "tests/data/link_fixture.h"

namespace linktest {
namespace {

namespace fs = std::filesystem;

// The libraries land in the build's bin folder; the test libraries in a folder below it.
fs::path BuiltLibrary(const char* file) { return fs::path(VX4E_TEST_IFACE_DIR).parent_path() / file; }

TEST_F(LinkTest, TheBuiltLibrariesLoadAndLoopBackOffline) {
  struct Case {
    const char* file;
    const char* device;
  } cases[] = {{"libzep.so", "/dev/ttyS0"}, {"libquillon.so", "HR6N USB OUT 9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!fs::exists(BuiltLibrary(c.file))) GTEST_SKIP() << "not built: " << c.file;
    fs::copy_file(BuiltLibrary(c.file), folder / c.file, fs::copy_options::overwrite_existing);
    testsupport::TestInterface::WriteVersionFile(folder.Path(), "1, 0, 0, 1");
    SetSetting("HOST", "DEVICE", c.device);
    line.midi = {c.device};
    store = std::make_unique<CSystemData>();
    store->SetView(nullptr, &view);
    ASSERT_TRUE(store->m_hInterfaceLib) << (endpoint.boxes.empty() ? "" : endpoint.boxes[0]);

    // Offline, a write to an area the simulation does not answer goes to the line and comes
    // back through the loop-back.
    view.Clear();
    const uint8_t data[] = {7, 8, 9};
    store->SendAreaData(AREA_MIDI, 20, data, 3);
    EXPECT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_MIDI) == 1; }));
    EXPECT_EQ(store->m_abyMidi[21], 8);
    store.reset();
  }
}

}  // namespace
}  // namespace linktest
