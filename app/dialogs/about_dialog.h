#pragma once
// CAboutDlg: "About VX4E Manager", the program's version as "VERSION.DAT" names it.
#include <string>

#include "platform/ui/form_dialog.h"

class CSystemData;

constexpr int ABOUT_VERSION_ID = 1004;
constexpr int ABOUT_LEGAL_ID = 1005;
constexpr int ABOUT_OK_ID = 1;

// "VX4E Manager  Version" and the 8-character program version, or eight question marks when
// the record holds none.
std::string AboutVersionLine(const CSystemData& sd);

class CAboutDlg : public ui::FormDialog {
 public:
  explicit CAboutDlg(const CSystemData& sd);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notification) override;

 private:
  const CSystemData& m_Store;
};
