#pragma once
// CPConnection: the "CONNECTION" popup that asks which way the data goes when the link comes
// up: UPLOAD (PC to console), DOWNLOAD (console to PC) or CANCEL. UPLOAD is offered to a
// console only when the console's answer allows it.
#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"

constexpr ui::UINT CONNECTION_CANCEL_ID = 1361;
constexpr ui::UINT CONNECTION_UPLOAD_ID = 1362;
constexpr ui::UINT CONNECTION_DOWNLOAD_ID = 1363;
constexpr ui::UINT CONNECTION_POPUP_ID = 1360;

// Who is on the other end.
enum ConnectionMode : int32_t {
  CONNECTION_MODE_CONSOLE = 0,
  CONNECTION_MODE_ENGINE = 1,                // an engine without a console
  CONNECTION_MODE_ENGINE_WITH_CONSOLE = 2,
};

// The popup's results.
constexpr int CONNECTION_RESULT_CANCEL = 0;
constexpr int CONNECTION_RESULT_UPLOAD = 1;
constexpr int CONNECTION_RESULT_DOWNLOAD = 2;

class CPConnection : public CPBase {
 public:
  // Builds the popup hidden; the opener runs it.
  CPConnection(ui::Window* owner, int mode, int answerFlag);
  ~CPConnection() override;

  CCButton& UploadButton() { return m_Upload; }
  CCButton& DownloadButton() { return m_Download; }
  CCButton& CancelButton() { return m_Cancel; }
  CCLabel& SourceLabel() { return m_Source; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  ui::LRESULT OnKey(ui::WPARAM key);
  void MoveFocusTo(CCButton& button);

  CCButton m_Cancel;
  CCButton m_Upload;
  CCButton m_Download;
  CCGroupPanel m_Frame;
  CCLabel m_Prompt;
  CCLabel m_Source;
  CCLabel m_Pc;
  CCLabel m_Arrow;
  ui::Bitmap m_Icon;
  int32_t m_nMode;
  int32_t m_nAnswerFlag;
};
