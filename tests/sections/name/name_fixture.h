#pragma once
// A name field and its keyboard on the recording test page; the shared copy buffer and
// keyboard state start fresh for every test.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/program_messages.h"
#include "sections/name/name_edit.h"
#include "sections/name/name_keyboard.h"
#include "tests/controls/skin_fixture.h"

class NameFieldTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    ResetNameCopyBuffer();
    ResetNameKeyboardState();
  }

  // A field of `cells` cells on the page.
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

  RecordingWindow& owner = page_;
  CCNameEdit field;
};
