#pragma once
// A message target that stands in for the main view: it keeps every message it receives,
// sent or posted, in order, and answers sends with a settable result.
#include <mutex>
#include <vector>

#include "platform/sys/message.h"

namespace testsupport {

struct RecordedMessage {
  plat::UINT msg;
  plat::WPARAM wParam;
  plat::LPARAM lParam;
  bool sent;   // true for SendMessage, false for PostMessage
};

class RecordingView : public plat::MessageTarget {
 public:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  std::vector<RecordedMessage> Messages() const;
  std::vector<RecordedMessage> MessagesOf(plat::UINT msg) const;
  void Clear();
  void SetResult(plat::LRESULT result);

 private:
  mutable std::mutex m_;
  std::vector<RecordedMessage> messages_;
  plat::LRESULT result_ = 0;
};

}  // namespace testsupport
