#pragma once
// A name field and its keyboard on a plain owner window that notes what they send it; the
// shared copy buffer and keyboard state start fresh for every test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/base/popup_stack.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window.h"
#include "sections/name/name_edit.h"
#include "sections/name/name_keyboard.h"

struct OwnerNotice {
  ui::UINT msg;
  ui::WPARAM wParam;
  ui::LPARAM lParam;
};

class NotingOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= 0x0500 && msg <= 0x06FF) notices.push_back({msg, wParam, lParam});
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<OwnerNotice> Of(ui::UINT msg) const {
    std::vector<OwnerNotice> out;
    for (const OwnerNotice& n : notices)
      if (n.msg == msg) out.push_back(n);
    return out;
  }
  std::vector<OwnerNotice> notices;
};

class NameFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ResetPopupStack();
    ResetNameCopyBuffer();
    ResetNameKeyboardState();
    owner.Create(nullptr, {0, 0, 400, 220}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  }
  void TearDown() override { owner.Destroy(); }

  // A field of `cells` cells on the owner.
  CCNameEdit& Field(int cells, const char* text, int n) {
    field.Create({10, 10}, &owner, 1, cells, 77);
    field.SetText(text, n);
    return field;
  }
  std::string Text(int n) const {
    char out[NAME_EDIT_MAX_CELLS + 1];
    field.GetText(out, n);
    return out;
  }

  NotingOwner owner;
  CCNameEdit field;
};
