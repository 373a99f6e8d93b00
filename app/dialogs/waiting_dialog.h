#pragma once
// CWaitingDialog: the modeless "WAITING" dialog shown while the console suspends the PC's
// operation; only the console's release (or going offline) closes it.
#include "platform/ui/dialog.h"

constexpr const char* kWaitingCaption = "WAITING";
constexpr const char* kWaitingLine1 = "PC operation is suspended by HR6N.";
constexpr const char* kWaitingLine2 = "Please wait for release.";

class CWaitingDialog : public ui::Dialog {
 public:
  CWaitingDialog();
};
