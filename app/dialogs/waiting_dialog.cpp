#include "app/dialogs/waiting_dialog.h"

namespace {

// Dialog 784: 207 x 54 dialog units in Arial 10, two static lines beside the warning icon's place.
ui::DialogTemplate WaitingTemplate() {
  return {kWaitingCaption,
          {207, 54},
          "Arial",
          10,
          true,
          {{ui::DialogItemKind::Static, kWaitingLine1, {38, 14, 193, 22}},
           {ui::DialogItemKind::Static, kWaitingLine2, {38, 27, 193, 35}}}};
}

}  // namespace

CWaitingDialog::CWaitingDialog() : ui::Dialog(WaitingTemplate()) {}
