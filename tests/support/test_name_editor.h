#pragma once
// Stands in for the name editor: opens an empty popup, notes what it was asked, and hands back
// "SNR" and a long name of the test's choice as if they had been entered.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "controls/base/popup_base.h"
#include "sections/support/section_popups.h"

class TestNameEditor : public SectionPopupHooks {
 public:
  explicit TestNameEditor(std::string enteredLongName = "KEYS") : enteredLongName_(std::move(enteredLongName)) {}
  std::unique_ptr<CPBase> OpenNameEditor(ui::Window* owner, const NameEditRequest& request) override {
    lastMode = request.mode;
    lastName = request.longName ? request.longName : "";
    lastShortName = request.shortName ? request.shortName : "";
    auto popup = std::make_unique<CPBase>();
    popup->Create("NAME EDIT", {0, 0, 200, 100}, owner);
    popup->Run();
    return popup;
  }
  void ReadEditedNames(CPBase&, char* shortName, char* longName) override {
    std::snprintf(shortName, 5, "%s", "SNR");
    std::snprintf(longName, 9, "%s", enteredLongName_.c_str());
  }
  int lastMode = 0;
  std::string lastName;        // the long name it was opened with
  std::string lastShortName;   // the short name it was opened with

 private:
  std::string enteredLongName_;
};
