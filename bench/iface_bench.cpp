// Link throughput of the two interface libraries and the compression of a scene upload.
// ZEP runs over a pseudo-terminal pair (no baud limit: what it shows is the library's own
// cost), QUILLON over JACK MIDI ports of a private server; the figures are set against what
// a real serial line at 115200 baud with 2 stop bits can carry.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "data/link/link_message.h"
#include "files/defaults/default_contents.h"
#include "iface/common/frame_compression.h"
#include "iface/common/interface_contract.h"
#include "platform/sys/dynamic_library.h"
#include "tests/support/jack_server.h"

namespace {

// With the 6 header bytes a full message has 246 bytes, so its length byte of 245 still fits.
constexpr size_t kWriteBytes = 240;
// One byte takes 11 bits on the line, which gives about 10473 bytes per second.
constexpr double kLineBytesPerSecond = 115200.0 / 11.0;   // start bit, 8 data bits, 2 stop bits

// Cuts a default scene into write messages of a 6-byte header and up to 240 data bytes; the last
// one carries what is left. Bytes 4 and 5 are the offset in the scene, high byte first: the third
// message starts at 480, sent as 0x01 0xE0.
std::vector<std::vector<uint8_t>> SceneUpload() {
  std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
  BuildDefaultScene(scene.data(), 0);
  std::vector<std::vector<uint8_t>> messages;
  for (size_t at = 0; at < SCENE_IMAGE_SIZE; at += kWriteBytes) {
    const size_t n = std::min(kWriteBytes, SCENE_IMAGE_SIZE - at);
    std::vector<uint8_t> m{0, 0x01, 0x1F, 0x02, static_cast<uint8_t>(at >> 8), static_cast<uint8_t>(at)};
    m.insert(m.end(), scene.begin() + static_cast<long>(at), scene.begin() + static_cast<long>(at + n));
    // The length leaves out its own byte and can only be filled in once the data is appended.
    m[0] = static_cast<uint8_t>(m.size() - 1);
    messages.push_back(m);
  }
  return messages;
}

void BM_SceneCompression(benchmark::State& state) {
  const auto messages = SceneUpload();
  size_t raw = 0, framed = 0;
  for (auto _ : state) {
    // Cleared on each pass, so the counters below describe one upload however many iterations run.
    raw = framed = 0;
    uint8_t frame[iface::kMaxFrameBytes];
    for (const auto& m : messages) {
      framed += iface::PackFrame(frame, m.data(), iface::FrameHead::Serial);
      raw += m.size() + 4;   // the same frame uncompressed
    }
    benchmark::DoNotOptimize(framed);
  }
  // Below 1 the compression saves line time; the two line_s counters give the seconds one upload
  // would take on the serial line.
  state.counters["ratio"] = static_cast<double>(framed) / static_cast<double>(raw);
  state.counters["line_s_compressed"] = static_cast<double>(framed) / kLineBytesPerSecond;
  state.counters["line_s_raw"] = static_cast<double>(raw) / kLineBytesPerSecond;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SCENE_IMAGE_SIZE));
}
BENCHMARK(BM_SceneCompression);

// Loads an interface library and looks up its entry points by name. The function pointers lead
// into the loaded library, so they may be called only while lib keeps it open.
struct Library {
  explicit Library(const char* path) {
    lib.Open(path);
    init = reinterpret_cast<InitInterfaceFn>(lib.Symbol("InitInterface"));
    close = reinterpret_cast<CloseInterfaceFn>(lib.Symbol("CloseInterface"));
    send = reinterpret_cast<MessageSendFn>(lib.Symbol("MessageSend"));
    loopBack = reinterpret_cast<LoopBackModeChangeFn>(lib.Symbol("LoopBackModeChange"));
  }
  plat::DynamicLibrary lib;
  InitInterfaceFn init;
  CloseInterfaceFn close;
  MessageSendFn send;
  LoopBackModeChangeFn loopBack;
};

// Sends the scene upload and waits until `arrived` has counted every frame's bytes.
template <class Drain>
void Upload(benchmark::State& state, Library& lib, Drain drainUntil) {
  auto messages = SceneUpload();
  size_t payload = 0;
  // The payload counts whole messages, headers included, but not what the framing adds.
  for (const auto& m : messages) payload += m.size();
  for (auto _ : state) {
    // The whole upload is handed over before anything is drained, so the library has to hold what
    // the other end has not yet taken.
    for (auto& m : messages) lib.send(m.data(), static_cast<int>(m.size()));
    drainUntil(messages.size());
  }
  state.counters["messages_per_s"] = benchmark::Counter(static_cast<double>(messages.size() * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["payload_per_s"] = benchmark::Counter(static_cast<double>(payload * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["line_limit_payload_per_s"] = kLineBytesPerSecond;
}

void BM_ZepOverPty(benchmark::State& state) {
  int master = -1, slave = -1;
  char name[256];
  // openpty fills in the path of the slave end, which the library then opens like a serial port.
  // Keeping our own slave descriptor open stops reads on the master from failing while the library
  // does not have the port open.
  openpty(&master, &slave, name, nullptr, nullptr);
  Library zep(ZEP_LIBRARY_PATH);
  zep.init(name, 200, 115200, 0, 1, 0);
  zep.loopBack(0);
  Upload(state, zep, [&](size_t frames) {
    size_t ends = 0;
    uint8_t buf[65536];
    while (ends < frames) {
      pollfd p{master, POLLIN, 0};
      // Two seconds without data, or a poll error, end the wait, so a lost frame cannot hang the
      // run.
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = read(master, buf, sizeof buf);
      // A read may return several frames or a part of one, so end bytes are counted and not reads.
      for (ssize_t i = 0; i < n; ++i) ends += buf[i] == iface::kFrameEnd;
    }
  });
  zep.close();
  close(master);
  close(slave);
}
BENCHMARK(BM_ZepOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuillonOverJack(benchmark::State& state) {
  // Declared first so that the server runs before the peer and the library connect, and goes away
  // after the peer.
  testsupport::JackServer server;
  testsupport::JackMidiPeer console("HR6N", "HR6N USB OUT 1", "HR6N USB IN 1");
  Library quillon(QUILLON_LIBRARY_PATH);
  // The port name must match the first one given to the peer above.
  quillon.init("HR6N USB OUT 1", 200, 0, 0, 1, 0);
  quillon.loopBack(0);
  Upload(state, quillon, [&](size_t frames) {
    testsupport::JackMidiPeer::Event event;
    // Only events of 20 bytes or more count as upload frames; shorter ones are taken and ignored.
    // A Receive that returns false ends the wait early.
    for (size_t got = 0; got < frames && console.Receive(&event, 2000);) got += event.bytes.size() > 19;
  });
  quillon.close();
}
BENCHMARK(BM_QuillonOverJack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
