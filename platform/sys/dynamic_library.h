#pragma once
#include <string>

namespace plat {

// A shared object loaded by full path (never through the system search path).
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();   // unloads
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool Open(const std::string& fullPath);   // on failure Error() says why
  // False when the system refuses: the library stays loaded and the handle valid.
  bool Close();
  bool IsOpen() const { return handle_ != nullptr; }
  void* Symbol(const char* name);           // nullptr and Error() when missing
  const std::string& Error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// Full path of the shared object (or program) that contains `address`; empty when unknown.
std::string ModulePathOf(const void* address);

}  // namespace plat
