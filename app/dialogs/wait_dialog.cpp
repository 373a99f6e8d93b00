#include "app/dialogs/wait_dialog.h"

namespace {

// Dialog 103: 139 x 42 dialog units in Arial 10, centred, two static lines.
ui::DialogTemplate WaitTemplate() {
  return {"VX4E Manager",
          {139, 42},
          "Arial",
          10,
          true,
          {{ui::DialogItemKind::Static, kWaitLine1, {14, 8, 132, 18}},
           {ui::DialogItemKind::Static, kWaitLine2, {14, 22, 132, 32}}}};
}

}  // namespace

CWaitDlg::CWaitDlg() : ui::Dialog(WaitTemplate()) {}
