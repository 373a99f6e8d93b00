#pragma once
// Loads a private copy of a built interface library from a fresh folder, as the program
// loads it from its own folder. Each test gets the library's state from scratch, and the
// communication log lands in that folder. The folders live in the build tree, because a
// temporary-files mount may forbid mapping code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "iface/common/interface_contract.h"
#include "platform/sys/dynamic_library.h"

namespace ifacetest {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const char* builtPath) {
    const std::filesystem::path source(builtPath);
    std::filesystem::create_directories(IFACE_TEST_SCRATCH);
    std::string pattern = std::string(IFACE_TEST_SCRATCH) + "/lib-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create " << pattern;
    folder_ = pattern;
    copy_ = folder_ / source.filename();
    std::filesystem::copy_file(source, copy_);
    if (!library_.Open(copy_.string())) ADD_FAILURE() << library_.Error();
  }
  ~LoadedLibrary() {
    Unload();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  template <class Fn>
  Fn Get(const char* name) {
    void* symbol = library_.Symbol(name);
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<Fn>(symbol);
  }
  bool Has(const char* name) { return library_.Symbol(name) != nullptr; }
  void Unload() { library_.Close(); }
  bool Loaded() const { return library_.IsOpen(); }

  std::filesystem::path Folder() const { return folder_; }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path copy_;
  plat::DynamicLibrary library_;
};

// The exports both libraries share.
struct ContractApi {
  explicit ContractApi(LoadedLibrary& lib)
      : init(lib.Get<InitInterfaceFn>("InitInterface")),
        close(lib.Get<CloseInterfaceFn>("CloseInterface")),
        send(lib.Get<MessageSendFn>("MessageSend")),
        receive(lib.Get<MessageReceiveFn>("MessageReceive")),
        activeSense(lib.Get<ActiveSenseOnOffFn>("ActiveSenseOnOff")),
        loopBack(lib.Get<LoopBackModeChangeFn>("LoopBackModeChange")),
        fullPath(lib.Get<GetDLLFullPathNameFn>("GetDLLFullPathName")) {}
  InitInterfaceFn init;
  CloseInterfaceFn close;
  MessageSendFn send;
  MessageReceiveFn receive;
  ActiveSenseOnOffFn activeSense;
  LoopBackModeChangeFn loopBack;
  GetDLLFullPathNameFn fullPath;
};

// The library's receive in loop-back, on an empty queue, initialised with `waitMs`: it returns
// 0 once that wait has run out. A receive still waiting after the bound is failed and then
// ended with a message from source 31, which every library loops back.
inline void ExpectAnEmptyLoopBackReceiveEndsAfterItsWait(ContractApi& api, int waitMs) {
  using Clock = std::chrono::steady_clock;
  const auto bound = std::chrono::milliseconds(2000);
  api.loopBack(1);
  std::atomic<bool> done{false};
  int result = 1;
  const auto start = Clock::now();
  Clock::time_point end;
  std::thread receiver([&] {
    uint8_t buf[VX4E_RECEIVE_BUFFER_MIN] = {};
    result = api.receive(buf);
    end = Clock::now();
    done = true;
  });
  while (!done && Clock::now() - start < bound) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!done) {
    ADD_FAILURE() << "MessageReceive still waits after " << bound.count() << " ms";
    uint8_t wake[] = {0x05, 0xC4, 0x1F, 0x1F, 0x06, 0x80};
    api.send(wake, sizeof wake);
  }
  receiver.join();
  EXPECT_EQ(result, 0);
  EXPECT_GE(end - start, std::chrono::milliseconds(waitMs / 2));
  EXPECT_LT(end - start, bound);
}

}  // namespace ifacetest
