#pragma once
// CPFileViewer: "FILE VIEWER", what one whole-system file holds, read from its header alone:
// per category a mark when the file holds it and the first and last number it holds. EXIT
// (the button, Enter on it, or Esc) ends it with 0; the owner deletes it.
#include <array>
#include <string>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "files/system_file/system_file_layout.h"
#include "screens/setup/file/file_utility_settings.h"

constexpr ui::UINT FILE_VIEWER_EXIT_ID = 1537;
constexpr int FILE_VIEWER_NAME_CHARS = 24;

// The numbers one row of the viewer shows: From and To as the header gives them (0xFFFF when
// the category is not held), the older formats' fixed ranges in place of a library's pair.
struct FileViewerRow {
  uint16_t from;
  uint16_t to;
  bool held;
};
FileViewerRow FileViewerNumbers(const sysfile::MainHeader& header, int category);
// Files written before format 5 carry a library's whole old range, whatever their pair says.
bool UseOldFormatRange(const sysfile::MainHeader& header, int category);
// The text of a FROM or TO cell: the category's number, two blanks past its selectable numbers.
std::string FileViewerCellText(int category, uint16_t value);

class CPFileViewer : public CPBase {
 public:
  CPFileViewer(const std::string& path, const sysfile::MainHeader& header, ui::Window* owner);
  ~CPFileViewer() override;

  const std::string& ShownName() const { return m_strName; }
  CCLabel& NameLabel() { return m_lblName; }
  CCLabel& Mark(int row) { return m_aMark[static_cast<size_t>(row)]; }
  CCLabel& FromCell(int row) { return m_aFrom[static_cast<size_t>(row)]; }
  CCLabel& ToCell(int row) { return m_aTo[static_cast<size_t>(row)]; }
  CCButton& ExitButton() { return m_btnExit; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnKey(ui::WPARAM key);

  std::string m_strName;
  sysfile::MainHeader m_Header;
  CCLabel m_lblName, m_lblFrom, m_lblTo;
  std::array<CCLabel, FILE_CATEGORY_COUNT> m_aName, m_aMark, m_aFrom, m_aTo;
  CCButton m_btnExit;
};
