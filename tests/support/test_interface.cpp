/*
 * Puts a chosen build of the test library into a program folder, opens that same copy and turns
 * its exported control functions into pointers. The methods are thin calls through these pointers,
 * so what they report is the state held in the library and not in this object. Feeding goes in as
 * raw bytes; sent messages come back as copies.
 */
#include "tests/support/test_interface.h"

#include <fstream>

namespace testsupport {

namespace {

constexpr int kMessageMax = 256;

const char* VariantFile(TestIfaceVariant variant) {
  switch (variant) {
    case TestIfaceVariant::Good: return "libvx4e_test_iface_good.so";
    case TestIfaceVariant::NoUsbConnect: return "libvx4e_test_iface_no_usb_connect.so";
    case TestIfaceVariant::OldVersion: return "libvx4e_test_iface_old_version.so";
  }
  return "libvx4e_test_iface_good.so";
}

template <class Fn>
Fn Resolve(plat::DynamicLibrary& library, const char* name) {
  return reinterpret_cast<Fn>(library.Symbol(name));
}

}  // namespace

TestInterface::TestInterface(const std::filesystem::path& folder, const std::string& fileName,
                             TestIfaceVariant variant) {
  const std::filesystem::path target = folder / fileName;
  // The copy throws if it fails. Overwriting lets a second object replace a library left in the
  // folder by an earlier one.
  std::filesystem::copy_file(std::filesystem::path(VX4E_TEST_IFACE_DIR) / VariantFile(variant), target,
                             std::filesystem::copy_options::overwrite_existing);
  WriteVersionFile(folder, "1, 0, 0, 1");
  // After a failed open the pointers stay null and Loaded() answers false; the other methods need
  // it to be true.
  if (!library_.Open(target.string())) return;
  feed_ = Resolve<TestIfaceFeedFn>(library_, "TestIfaceFeed");
  sentCount_ = Resolve<TestIfaceSentCountFn>(library_, "TestIfaceSentCount");
  getSent_ = Resolve<TestIfaceGetSentFn>(library_, "TestIfaceGetSent");
  getStatus_ = Resolve<TestIfaceGetStatusFn>(library_, "TestIfaceGetStatus");
  setInitResult_ = Resolve<TestIfaceSetInitResultFn>(library_, "TestIfaceSetInitResult");
  setReceiveWithoutLimit_ = Resolve<TestIfaceSetReceiveWithoutLimitFn>(library_, "TestIfaceSetReceiveWithoutLimit");
}

void TestInterface::WriteVersionFile(const std::filesystem::path& folder, const std::string& version) {
  std::ofstream out(folder / "VERSION.DAT");
  out << "[VERSION]\n"
      << "ZEPDLL_VER_T=\"" << version << "\"\n"
      << "QUILLONDLL_VER_T=\"" << version << "\"\n";
}

void TestInterface::Feed(const std::vector<uint8_t>& message) const {
  feed_(message.data(), static_cast<int>(message.size()));
}

std::vector<std::vector<uint8_t>> TestInterface::SentTo(AreaCode area, size_t from) const {
  std::vector<std::vector<uint8_t>> to;
  const auto all = Sent();
  // Passing the earlier Sent().size() as from leaves out what went before. Messages too short to
  // hold the type byte are skipped before LinkArea sees them.
  for (size_t i = from; i < all.size(); ++i)
    if (all[i].size() > LINK_OFS_TYPE && LinkArea(all[i].data()) == area) to.push_back(all[i]);
  return to;
}

std::vector<std::vector<uint8_t>> TestInterface::Sent() const {
  std::vector<std::vector<uint8_t>> all;
  const int count = sentCount_();
  // The count is read once, so messages sent during the loop wait for the next call.
  for (int i = 0; i < count; ++i) {
    unsigned char message[kMessageMax];
    const int n = getSent_(i, message, kMessageMax);
    all.emplace_back(message, message + n);
  }
  return all;
}

TestIfaceStatus TestInterface::Status() const {
  TestIfaceStatus status{};
  getStatus_(&status);
  return status;
}

void TestInterface::SetInitResult(int result) const { setInitResult_(result); }

void TestInterface::SetReceiveWithoutLimit(bool on) const { setReceiveWithoutLimit_(on ? 1 : 0); }

}  // namespace testsupport
