#pragma once
// Loads a private copy of a built interface library from a fresh folder, as the program
// loads it from its own folder. Each test gets the library's state from scratch, and the
// communication log lands in that folder. The folders live in the build tree, because a
// temporary-files mount may forbid mapping code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace ifacetest
