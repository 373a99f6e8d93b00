#pragma once
// CPSendOperation: the short list of send jobs for one input channel's sends to the MIX
// buses (send point, level copy, on/off, pan or balance copy, each for the channel, for the
// MIX or for everything; or the MIX MINUS of a MIX), sent to the console as one event per
// OK. The console carries the job out and sends the changed data back; the popup changes no
// data. The same class serves as a plain chooser of one of a caller's texts (kind 0).
#include <array>
#include <cstdint>
#include <string>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/lists/list.h"

enum SendJobKind : int {
  SEND_JOB_LIST = 0,
  SEND_JOB_MIX_MINUS = 1,
  SEND_JOB_POINT = 2,
  SEND_JOB_LEVEL = 3,
  SEND_JOB_ON = 4,
  SEND_JOB_PAN = 5,
};
// The first byte of a job event: whose sends the job concerns.
enum SendJobScope : uint8_t {
  SEND_SCOPE_CHANNEL = 0,   // the input channel's sends to every MIX
  SEND_SCOPE_MIX = 1,       // every input channel's send to the MIX
  SEND_SCOPE_ALL = 2,       // every send
};

constexpr ui::UINT SEND_OPERATION_LIST_ID = 1361;
constexpr ui::UINT SEND_OPERATION_SCROLL_ID = 1362;
constexpr ui::UINT SEND_OPERATION_OK_ID = 1363;
constexpr ui::UINT SEND_OPERATION_CANCEL_ID = 1364;
constexpr int SEND_OPERATION_ROWS = 48;
constexpr int SEND_OPERATION_ROW_CHARS = 47;
constexpr int SEND_OPERATION_HEADER_CHARS = 251;
constexpr int SEND_OPERATION_NONE = 255;   // the channel and MIX of a list chooser

class CPSendOperation : public CPBase {
 public:
  // A job popup for kinds 1-5, channel 0-111 and MIX 0-47; other arguments create nothing
  // and clear the view's dialog flag. The opener runs it.
  CPSendOperation(ui::Window* owner, int kind, int channel, int mix);
  // A chooser of one of `texts` (null-ended), `initialRow` 0-47 selected at first; its OK
  // ends with the row + 1.
  CPSendOperation(ui::Window* owner, int initialRow, const char* title, const char* header, const char* const* texts);
  ~CPSendOperation() override;

  int Kind() const { return m_nKind; }
  int Channel() const { return m_nChannel; }
  int Mix() const { return m_nMix; }
  CCList& List() { return m_List; }
  CCButton& OkButton() { return m_Ok; }
  CCButton& CancelButton() { return m_Cancel; }
  // The list's column header as shown.
  const std::string& Header() const { return m_strHeader; }

  void RefreshList(bool initial);
  void UpdateOk(int row);

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnOk();
  void OnCursorKey(int key, bool shift);
  void OnSelOutput(int mix);
  std::string ChannelText() const;
  std::string MixText(int mix) const;
  void AddRow(const std::string& text);
  int RowOfMix(int mix) const;
  // `indexFlag` goes into bit 7 of the index byte.
  void SendJob(int event, int row, uint8_t last, uint8_t indexFlag = 0);

  CCList m_List;
  CCButton m_Ok;
  CCButton m_Cancel;
  const char* const* m_ppTexts = nullptr;
  std::string m_strHeader;
  int m_nKind = SEND_JOB_LIST;
  int m_nChannel = SEND_OPERATION_NONE;
  int m_nMix = SEND_OPERATION_NONE;
  std::array<uint8_t, SEND_OPERATION_ROWS> m_abyRowMix{};
  int m_nRows = 0;
  int m_nInitialRow = 0;
  std::array<std::array<char, SEND_OPERATION_ROW_CHARS + 1>, SEND_OPERATION_ROWS> m_aszRows{};
};
