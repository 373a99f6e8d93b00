/*
 * Builds the About box and fills its two text lines when it opens. AboutVersionLine makes the
 * version line from the store and needs no dialog to do so; OK closes the box with result 1.
 */
#include "app/dialogs/about_dialog.h"

#include "data/store/system_data.h"

namespace {

constexpr const char* kVersionHead = "VX4E Manager  Version";
constexpr const char* kNoVersion = "????????";
// The program's version resource carries no legal notice: the line stays a single blank.
constexpr const char* kLegalNotice = " ";

ui::FormTemplate AboutTemplate() {
  using K = ui::FormItemKind;
  return {"About VX4E Manager",
          {278, 55},
          "Sans Serif",
          8,
          {{K::Static, kVersionHead, {40, 10, 230, 18}, ABOUT_VERSION_ID},
           {K::Static, "", {40, 26, 230, 34}, ABOUT_LEGAL_ID},
           {K::DefaultButton, "OK", {239, 7, 271, 21}, ABOUT_OK_ID}}};
}

}  // namespace

std::string AboutVersionLine(const CSystemData& sd) {
  const std::string version = sd.m_VersionData.FieldText(VersionKey::ManagerText);
  // An empty text and one made of blanks alone both count as no version: the search finds no other
  // character in either.
  if (version.find_first_not_of(' ') == std::string::npos) return std::string(kVersionHead) + " " + kNoVersion;
  return std::string(kVersionHead) + " " + version;
}

// The store is held by reference and must outlive the dialog, since OnInitDialog reads it.
CAboutDlg::CAboutDlg(const CSystemData& sd) : ui::FormDialog(AboutTemplate()), m_Store(sd) {}

bool CAboutDlg::OnInitDialog() {
  SetItemText(ABOUT_VERSION_ID, AboutVersionLine(m_Store));
  SetItemText(ABOUT_LEGAL_ID, kLegalNotice);
  return true;
}

void CAboutDlg::OnCommand(int id, int) {
  if (id == ABOUT_OK_ID) EndDialog(1);
}
