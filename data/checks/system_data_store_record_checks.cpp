// The data store's range checks: each check reports through its own sink, so checks on the
// UI, data-receive and load threads never share state.
#include <cstdio>

#include "data/checks/record_checks.h"
#include "data/store/system_data.h"

namespace {

// Report lines of one check that the message pane shows; the rest only go to the log.
constexpr int kPaneLinesPerCheck = 3;
constexpr const char* kMoreErrorsFormat = "[Data Error] %d more in the error log";

// Without a view every line goes to the error log. With one, a check's first lines go to
// the message pane (whose display writes them to the error log), the rest to the log, and
// the pane then gets the count of the rest.
class StoreCheckReport : public DataErrorSink {
 public:
  explicit StoreCheckReport(CSystemData& store) : m_Store(store), m_bView(store.m_pView.load() != nullptr) {}
  ~StoreCheckReport() override {
    if (m_nMore == 0) return;
    char text[kDataErrorLineMax];
    std::snprintf(text, sizeof text, kMoreErrorsFormat, m_nMore);
    m_Store.ShowMessage(0, text);
  }
  StoreCheckReport(const StoreCheckReport&) = delete;
  StoreCheckReport& operator=(const StoreCheckReport&) = delete;

  void Report(const char* line) override {
    if (m_bView && m_nShown < kPaneLinesPerCheck) {
      ++m_nShown;
      m_Store.ShowMessage(0, line);
      return;
    }
    m_Store.m_ErrorLog.LogOut("%s", line);
    if (m_bView) ++m_nMore;
  }

 private:
  CSystemData& m_Store;
  bool m_bView;
  int m_nShown = 0;
  int m_nMore = 0;
};

}  // namespace

int CSystemData::CheckDataRecord(CheckedRecord kind, uint8_t* record, int number) {
  StoreCheckReport report(*this);
  return CheckRecord(kind, record, number, &report);
}
