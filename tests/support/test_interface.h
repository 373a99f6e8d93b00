#pragma once
// The test interface library installed in a program folder under the name the loader looks
// for, with "VERSION.DAT" expecting it, and reached directly for feeding it messages and
// reading what it was sent. The program's loader and this object load the same file, so
// they share the library's state.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/link/link_message.h"
#include "platform/sys/dynamic_library.h"
#include "tests/support/test_iface/test_iface_control.h"

namespace testsupport {

enum class TestIfaceVariant { Good, NoUsbConnect, OldVersion };

class TestInterface {
 public:
  // Copies the variant into `folder` as `fileName` (libzep.so or libquillon.so) and writes
  // "VERSION.DAT" with "1, 0, 0, 1" for both libraries.
  TestInterface(const std::filesystem::path& folder, const std::string& fileName,
                TestIfaceVariant variant = TestIfaceVariant::Good);
  // Writes "VERSION.DAT" into `folder` with both expected library versions.
  static void WriteVersionFile(const std::filesystem::path& folder, const std::string& version);

  void Feed(const std::vector<uint8_t>& message) const;
  std::vector<std::vector<uint8_t>> Sent() const;
  // The messages for `area` among those sent from message `from` on: the simulation's answers
  // and the view's probes go out on the same line as the writes a test looks for.
  std::vector<std::vector<uint8_t>> SentTo(AreaCode area, size_t from = 0) const;
  TestIfaceStatus Status() const;
  // Nothing waits to be received and the receiving thread waits for more: every message the
  // line carried so far, the simulation's answers included, has been taken and handed on.
  bool Drained() const {
    const TestIfaceStatus status = Status();
    return status.receiving > 0 && status.queued == 0;
  }
  void SetInitResult(int result) const;
  void SetReceiveWithoutLimit(bool on) const;
  bool Loaded() const { return feed_ != nullptr; }

 private:
  plat::DynamicLibrary library_;
  TestIfaceFeedFn feed_ = nullptr;
  TestIfaceSentCountFn sentCount_ = nullptr;
  TestIfaceGetSentFn getSent_ = nullptr;
  TestIfaceGetStatusFn getStatus_ = nullptr;
  TestIfaceSetInitResultFn setInitResult_ = nullptr;
  TestIfaceSetReceiveWithoutLimitFn setReceiveWithoutLimit_ = nullptr;
};

}  // namespace testsupport
