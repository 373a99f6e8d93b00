#pragma once
// A test page standing in for the main view: it records every control notification it gets,
// with a fresh skin host, popup stack and text images for each test.
#include <gtest/gtest.h>

#include <vector>

#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter_thread.h"
#include "controls/text/text_source.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window.h"
#include "tests/controls/store_host.h"

struct Notice {
  ui::UINT msg;
  ui::WPARAM wParam;
  ui::LPARAM lParam;
  friend bool operator==(const Notice&, const Notice&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Notice& n) {
  return os << "{0x" << std::hex << n.msg << std::dec << ", " << n.wParam << ", " << n.lParam << "}";
}

class RecordingWindow : public ui::Window {
 public:
  static constexpr ui::UINT kFirstRecorded = 0x0500;
  static constexpr ui::UINT kLastRecorded = 0x05FF;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= kFirstRecorded && msg <= kLastRecorded) notices.push_back({msg, wParam, lParam});
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<Notice> Of(ui::UINT msg) const {
    std::vector<Notice> out;
    for (const Notice& n : notices) {
      if (n.msg == msg) out.push_back(n);
    }
    return out;
  }
  std::vector<Notice> notices;
};

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ResetPopupStack();
    ui::gbScreenChanging = 0;   // the screen is built: the focus bookkeeping works
    SkinHostSlot::Set(&host_);
    page_.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
    host_.SetMainView(&page_);
  }
  void TearDown() override {
    // The meter threads serve the host of their start: each test's meters start their own.
    StopLevelMeterThread(kThreadStopMs);
    StopGeqMeterThread(kThreadStopMs);
    SkinHostSlot::Set(nullptr);
    SetTextSourceImages({});
    ui::Window::ReleaseCapture();
  }

  static constexpr uint32_t kThreadStopMs = 2000;
  StoreHost host_;
  RecordingWindow page_;
};

inline ui::LPARAM At(int x, int y) { return ui::MAKELPARAM(x, y); }
