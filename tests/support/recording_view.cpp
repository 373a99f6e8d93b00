/*
 * Logs window messages behind one mutex, so a test may read the log while another thread delivers
 * to it. Readers get copies, which stay valid when messages arrive or the log is cleared.
 */
#include "tests/support/recording_view.h"

namespace testsupport {

plat::LRESULT RecordingView::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  std::lock_guard lock(m_);
  // InSendMessage describes the message being handled now, so its answer is stored here.
  messages_.push_back(RecordedMessage{msg, wParam, lParam, plat::InSendMessage()});
  return result_;
}

std::vector<RecordedMessage> RecordingView::Messages() const {
  std::lock_guard lock(m_);
  return messages_;
}

std::vector<RecordedMessage> RecordingView::MessagesOf(plat::UINT msg) const {
  std::lock_guard lock(m_);
  std::vector<RecordedMessage> matching;
  for (const auto& m : messages_)
    if (m.msg == msg) matching.push_back(m);
  return matching;
}

void RecordingView::Clear() {
  std::lock_guard lock(m_);
  messages_.clear();
}

void RecordingView::SetResult(plat::LRESULT result) {
  std::lock_guard lock(m_);
  result_ = result;
}

}  // namespace testsupport
