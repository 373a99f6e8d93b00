#pragma once
// CPProgress: the small "Processing ..." popup of long operations: two lines of text, a bar
// with the range 100 and one optional CANCEL or STOP button. The whole-system file load and
// save and the setup of the console link both use it.
#include <atomic>
#include <cstdint>
#include <string>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/base/progress_bar.h"
#include "controls/text/label.h"

constexpr const char* PROGRESS_TITLE = "Processing ...";
constexpr int PROGRESS_RANGE = 100;
constexpr ui::UINT PROGRESS_FILE_BASE_ID = 5120;
constexpr ui::UINT PROGRESS_PHASE_BASE_ID = 5121;

// The button: none; CANCEL or STOP that end the popup; CANCEL or STOP that only raise the
// cancel request for the operation that polls it.
enum ProgressCancelMode : uint8_t {
  PROGRESS_NO_BUTTON = 0,
  PROGRESS_CANCEL_ENDS = 1,
  PROGRESS_STOP_ENDS = 2,
  PROGRESS_CANCEL_REQUESTS = 3,
  PROGRESS_STOP_REQUESTS = 4,
};

class CPProgress : public CPBase {
 public:
  // Builds the popup hidden; Run shows it.
  CPProgress(ui::Window* owner, ui::UINT baseId, const char* title, int cancelMode);
  ~CPProgress() override;

  // A null line keeps its text.
  void SetText(const char* line1, const char* line2);
  void SetCancelMode(int mode);
  void SetPos(int position);
  void SetRange(int range);
  int Run();
  int End(int result);

  // Raised when the user pressed the button; the file workers poll it.
  bool CancelRequested() const { return m_bCancelRequest != 0; }
  void ClearCancelRequest() { m_bCancelRequest = 0; }
  // A flag outside the popup raised with the request, for a worker that outlives the popup.
  void ShareCancelRequest(std::atomic<int32_t>* flag) { m_pSharedRequest = flag; }
  int CancelMode() const { return m_byCancelMode; }
  int Position() const { return m_byPos; }
  CCProgressBar& Bar() { return m_Bar; }
  CCButton& Button() { return m_Button; }
  CCLabel& Line1() { return m_Line1; }
  CCLabel& Line2() { return m_Line2; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnButton();

  ui::UINT m_nBaseId;
  uint8_t m_byCancelMode;
  uint8_t m_byPos = 0;
  CCProgressBar m_Bar;
  CCButton m_Button;
  CCLabel m_Line1;
  CCLabel m_Line2;
  std::atomic<int32_t> m_bCancelRequest{0};
  std::atomic<int32_t>* m_pSharedRequest = nullptr;
};

// The file progress texts: line 1 of a load (kind 0-15, or 0x80-0x83 for the special steps)
// or a save (kind 0-15); scene kind 0 names the scene. Empty for a kind past the tables.
std::string FileLoadProgressText(int kind, int scene);
std::string FileSaveProgressText(int kind, int scene);
