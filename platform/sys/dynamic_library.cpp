/*
 * Loads one shared object at a time through dlopen, looks symbols up in it, and separately finds
 * the file that holds a given address. Opening first closes what was held, and a lookup needs the
 * handle of a successful open. Failed loads, unloads and lookups leave the loader's message in the
 * error string.
 */
#include "platform/sys/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <system_error>

namespace plat {

namespace {

// dlerror hands out a message once and then forgets it, so callers empty it before their own call
// and read it here right after.
std::string LastDlError(const char* fallback) {
  const char* text = dlerror();
  return text ? text : fallback;
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Close(); }

bool DynamicLibrary::Open(const std::string& fullPath) {
  Close();
  error_.clear();
  // A bare name would make the loader search the system paths.
  if (fullPath.find('/') == std::string::npos) {
    error_ = fullPath + ": not a full path";
    return false;
  }
  dlerror();
  // RTLD_NOW makes unresolved functions fail here instead of at their first call.
  handle_ = dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = LastDlError("cannot load library");
  return handle_ != nullptr;
}

bool DynamicLibrary::Close() {
  if (!handle_) return true;
  dlerror();
  if (dlclose(handle_) != 0) {
    error_ = LastDlError("cannot unload library");
    return false;   // still loaded: the handle stays valid
  }
  handle_ = nullptr;
  return true;
}

void* DynamicLibrary::Symbol(const char* name) {
  if (!handle_ || !name) {
    error_ = "no library loaded";
    return nullptr;
  }
  dlerror();
  void* symbol = dlsym(handle_, name);
  // A symbol whose value is null leaves no loader message and gets the fallback text.
  if (!symbol) error_ = LastDlError("symbol not found");
  return symbol;
}

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  link_map* module = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP)) return {};
  std::error_code error;
  // The loader records the main program without a name.
  if (!module || !module->l_name || module->l_name[0] == '\0') {
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
  }
  const auto path = std::filesystem::canonical(module->l_name, error);
  return error ? std::string(module->l_name) : path.string();
}

}  // namespace plat
