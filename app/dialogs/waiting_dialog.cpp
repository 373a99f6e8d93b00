#include "app/dialogs/waiting_dialog.h"

namespace {

constexpr int kWarningIcon = 325;

// Dialog 784: 207 x 54 dialog units in Arial 10, the warning icon and two static lines beside it.
ui::DialogTemplate WaitingTemplate() {
  return {kWaitingCaption,
          {207, 54},
          "Arial",
          10,
          true,
          {{ui::DialogItemKind::Icon, "", {8, 14, 8, 14}, kWarningIcon},
           {ui::DialogItemKind::Static, kWaitingLine1, {38, 14, 193, 22}},
           {ui::DialogItemKind::Static, kWaitingLine2, {38, 27, 193, 35}}}};
}

}  // namespace

CWaitingDialog::CWaitingDialog() : ui::Dialog(WaitingTemplate()) {}
