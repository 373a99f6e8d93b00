#pragma once
// CWaitDlg: the modeless "Under processing ..." dialog shown while the program shuts down.
#include "platform/ui/dialog.h"

constexpr const char* kWaitLine1 = "Under processing ...";
constexpr const char* kWaitLine2 = "Please wait for a moment.";

class CWaitDlg : public ui::Dialog {
 public:
  CWaitDlg();
};
